// What every transfer shares: the names of the files last used, the reader
// of the file being read, and the steps that ask for a file and open it.
#pragma once
#include <chrono>
#include <functional>
#include <string_view>

#include "lists/file_chooser.h"
#include "store/data_file.h"
#include "store/defn_store.h"

// The file last displayed or verified, the last source and the last
// destination of an export or import; offered again by the next pick list.
extern FileNameText dataname;
extern FileNameText dataSource;
extern FileNameText dataDestination;
// The data file being read by the current transfer.
extern RecordReader dataReader;
// The record type (position in the active definition's RTid) of the last
// record shown or tested; -1 at the start of a file.
extern int displayRT;

// Puts this module's state back to its start values.
void TransferFilesReset();

// Asks for a data file in the "FILENAME or MASK of" list and opens it (for
// 'S' and ' ' on dataReader, for 'D' on destStream). 0 nothing chosen, 1 the
// file is open, 2 it could not be opened (the user has been told).
int PickFile(const char* title, FileNameText& name, char useFile);
// PickFile once a definition is active; 0 after telling the user otherwise.
int GetFile(const char* title, FileNameText& name, char useFile);
// Opens the file `name` stands for, as `form` says: 'M' the name as given, or
// the chooser when it is a mask; 'F' typed, ".ZEM" added when it has no
// point; 'E' the chooser on `name` as the kind; 'A' the chooser on all files;
// 'G' the chooser on ".ZEM" files; anything else typed. 0 no name, 1 open,
// 2 not opened.
int TransOpen(FileNameText& name, const char* title, char form, char useFile);

// The next record of dataReader, or the record put back by a page that had
// no room left for it; false at the end of the file.
bool NextRecord(std::string_view& record);
void PutBack(std::string_view record);
// The records read and shown or checked: a record put back is not counted.
long RecordsTaken();

// The rows cputText takes for a record of `chars` characters, its line end
// not counted.
int RecordRows(std::size_t chars);
// A record's characters, its line end not counted.
std::size_t RecordChars(std::string_view record);

// The rows the names of a record type's heading take: every name whose cell
// (its `order` columns) starts within `columns`; the cells wrap at the
// screen's edge with wrap on, and are cut there to one row without it.
int HeadingNameRows(const RECTYPE& rt, int columns);

// Shows a record as read at the cursor of the current window, its bytes as
// they stand (a control code as its glyph); with the edit-field wrap on the
// whole record over as many rows as it needs, otherwise its first row's
// worth. Leaves the cursor at the start of the next row and returns the
// rows used.
int cputText(std::string_view record);

// The bottom row of a transfer's page: the file's name centred and "record"
// at its start; then the count of records read so far at column 8, or at the
// end of the file "End-of-File at record" and the count at column 23.
void ShowFileRow(const FileNameText& name);
void ShowRecordCount(long count, bool atEnd);

// Tells the user when reading stopped on an error of the system rather than
// at the file's end: what was shown is not the whole file.
void ReportReadFailure();

// The whole terminal for Display data and Verify data (--whole-terminal).
struct ScreenSize {
  int width = 0, height = 0;
};
// While their pages show, the two transfers take the terminal's size as
// `size` tells it (0 x 0 when unknown), never less than the tables' screen
// and at most what the console holds, and follow it when it changes; the
// tables get their screen back afterwards. `watch`: the size may change
// while a page waits for a key (a real terminal), so the wait looks at it
// every 40 ms; it is looked at anyway whenever a page starts. An empty
// `size` leaves the transfers on the tables' screen, as without the option.
// The command line's choice for the whole run: no reset puts it back.
void UseWholeTerminal(std::function<ScreenSize()> size, bool watch);

// Held by Display data and Verify data from before their first page is
// drawn to their end: with the whole terminal, the screen takes the
// terminal's size (the menu bar kept on the first row, its colour carried on
// across) and, at the end, is blanked and given its own size back.
class TransferScreen {
 public:
  TransferScreen();
  ~TransferScreen();
  TransferScreen(const TransferScreen&) = delete;
  TransferScreen& operator=(const TransferScreen&) = delete;
};

// When the terminal no longer has the screen's size: the screen takes the
// new size, the page's frame is drawn again (ClearTick with `tick`, the file
// row and `count`, as at the end of the file with `atEnd`), and what the
// working window showed is put back where it fits: its first rows, or the
// rows up to the cursor when the window has fewer rows now. True when it
// did; false without a TransferScreen and the whole terminal.
bool FollowTerminal(int tick, long count, bool atEnd);
// Waits for a key of a page as kbd::getch does; when the size is watched,
// follows the terminal meanwhile (FollowTerminal) and sets `followed`.
int PageKey(int tick, long count, bool atEnd, bool& followed);

// A long run of records must not look hung and must stop on Esc, without a
// look at the clock or the keyboard for every record: the clock is looked at
// every 4096 records, and a run is due for showing its progress and reading
// the keyboard at most ten times a second.
class RunPoll {
 public:
  static constexpr long RECORDS_BETWEEN_LOOKS = 4096;
  static constexpr std::chrono::milliseconds TIME_BETWEEN_POLLS{100};

  void start() { last_ = std::chrono::steady_clock::now(); }
  // True when the run should show its progress and call escPressed().
  bool due(long recordNumber);
  // Reads the keys waiting; true when one of them is Esc (the others are
  // dropped).
  static bool escPressed();

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};
