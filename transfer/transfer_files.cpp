#include "transfer/transfer_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "defn/library_file.h"
#include "include/module_reset.h"
#include "include/vurnzem.h"
#include "lists/cell_editor.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "lists/pick_list.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/keyboard.h"
#include "screen/alerts.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "store/defn_store.h"
#include "utils/validation.h"

FileNameText dataname;
FileNameText dataSource;
FileNameText dataDestination;
RecordReader dataReader;
int displayRT = -1;

namespace {
bool holding = false;
std::string_view held;

// The whole terminal, as the command line chose it.
std::function<ScreenSize()> wholeSize;
bool wholeWatched = false;

// The screen a TransferScreen took over: the tables' size and cursor.
struct Taken {
  bool on = false;
  int width = con::DEFAULT_WIDTH, height = con::DEFAULT_HEIGHT;
  bool cursor = true;
};
Taken taken;
}  // namespace

namespace {

const ResetRegistration registered{ResetLayer::transfer, TransferFilesReset};

// Where the pick list stands.
constexpr int PICKLEFT = 47;
constexpr int PICKTOP = 2;
// Its title column is at most this wide.
constexpr std::size_t PICKTITLEMAX = 13;

// A name is a mask when it holds a wildcard; anything else, '-', lower case
// and long names included, names a file.
bool IsMask(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// The chooser on `kind`; an empty name when nothing was chosen or nothing
// matched (the user is told).
void Choose(FileNameText& name, const char* title, const char* kind) {
  const std::string chosen = FileList(title, kind, 0);
  if (chosen == "?") {
    alert('A', "There are no data files to open !", "");
    name.clear();
    return;
  }
  name = std::string_view(chosen);
}

void Prompt(FileNameText& name, char useFile, bool addZem) {
  const char* note1 = useFile == 'S'   ? "need a SOURCE filename"
                      : useFile == 'D' ? "need a DESTINATION filename"
                                       : "need a filename";
  std::string typed = alert('S', note1, "please enter a name : ");
  if (addZem && !typed.empty() && typed.find('.') == std::string::npos) typed += ".ZEM";
  name = std::string_view(typed);
}

// Opens the data file to read: only a regular file, said as the other files
// of the program say it.
int OpenToRead(const FileNameText& name) {
  if (!MayOpen(std::string(name.view()), false)) return 2;
  holding = false;
  Fault fault;
  if (dataReader.open(std::string(name.view()), workpath.view(), &fault)) return 1;
  alert('A', fault.text.c_str(), fault.second.c_str());
  return 2;
}

}  // namespace

void TransferFilesReset() {
  dataname.clear();
  dataSource.clear();
  dataDestination.clear();
  dataReader.close();
  displayRT = -1;
  holding = false;
  taken = Taken();
}

bool NextRecord(std::string_view& record) {
  if (holding) {
    holding = false;
    record = held;
    return true;
  }
  return dataReader.next(record);
}

// The reader's view of the record stays valid while no other is read.
void PutBack(std::string_view record) {
  holding = true;
  held = record;
}

long RecordsTaken() { return dataReader.recordNumber() - (holding ? 1 : 0); }

std::size_t RecordChars(std::string_view record) {
  return record.size() - (!record.empty() && record.back() == '\n' ? 1 : 0);
}

int HeadingNameRows(const RECTYPE& rt, int columns) {
  int X = 1;
  for (int j = 0; j < rt.Aused; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    if (X > columns) break;
    X += a->order;
  }
  const int cells = X - 1;
  if (!wrap || cells == 0) return 1;
  return (cells + screenRight - 1) / screenRight;
}

int RecordRows(std::size_t chars) {
  const std::size_t width = screenRight > 0 ? static_cast<std::size_t>(screenRight) : 1;
  return wrap ? 1 + static_cast<int>(chars / width) : 1;
}

int TransOpen(FileNameText& name, const char* title, char form, char useFile) {
  switch (form) {
    case 'M':
      if (IsMask(name.view())) Choose(name, title, name.c_str());
      break;
    case 'E': Choose(name, title, std::string(name.view()).c_str()); break;
    case 'A': Choose(name, title, ".*"); break;
    case 'G': Choose(name, title, ".ZEM"); break;
    case 'F': Prompt(name, useFile, true); break;
    default: Prompt(name, useFile, false); break;
  }
  if (name.empty()) return 0;
  if (useFile == 'D') return OpenFile(name.c_str(), "w", 1, 'D') == 1 ? 1 : 2;
  return OpenToRead(name);
}

int PickFile(const char* title, FileNameText& name, char useFile) {
  std::string heading(title ? title : "");
  if (heading.size() > PICKTITLEMAX) heading.resize(PICKTITLEMAX);
  ListNew(PICKLIST, "FILENAME or MASK of");
  ListFillInit(PICKLIST, 0, heading.c_str(), 9, VERIFY_NOBLANKS, 0, FILENAMEMAX + 1, 0);
  if (!listSet[PICKLIST] || !listSet[PICKLIST]->List[0]) return 0;  // the lists are not set up
  const std::string zem = "*.ZEM";
  const char* rows[] = {"*.*", zem.c_str(), dataname.c_str(), dataSource.c_str(), dataDestination.c_str(), ""};
  int row = 0;
  for (const char* r : rows) ListFill(PICKLIST, 0, row++, r, 0);

  const int colt = Lcolt, colb = Lcolb;
  Lcolt = 15;
  Lcolb = 0;
  const int chosen = ListEdit(PICKLIST, PICKLEFT, PICKTOP, 0, 0, PICKEDIT);
  Lcolt = colt;
  Lcolb = colb;
  if (chosen < 0 || chosen >= PICKALTKEY) {
    ListOff(PICKLIST);
    ListColumnsDispose(PICKLIST);
    return 0;
  }
  char text[LISTTEXT];
  ListGetString(listSet[PICKLIST]->List[0].get(), chosen, text);
  ListOff(PICKLIST);
  ListColumnsDispose(PICKLIST);
  name = text;
  return TransOpen(name, "AVAILABLE FILES", name.empty() ? ' ' : 'M', useFile);
}

int GetFile(const char* title, FileNameText& name, char useFile) {
  if (!DefnActive) {
    alert('C', "You must write or select a Definition first", "press a key to ABORT");
    return 0;
  }
  return PickFile(title, name, useFile);
}

int cputText(std::string_view record) {
  record = record.substr(0, RecordChars(record));
  const std::size_t width = screenRight > 0 ? static_cast<std::size_t>(screenRight) : 1;
  if (wrap) {
    for (const char c : record) con::putglyph(static_cast<unsigned char>(c));
    // The line end goes down a row, after a record that filled its last row
    // too: records of one length take the same rows whatever they hold.
    con::putch('\n');
    con::putch('\r');
    return RecordRows(record.size());
  }
  const std::size_t shown = record.size() < width ? record.size() : width;
  for (std::size_t i = 0; i < shown; ++i) con::putglyph(static_cast<unsigned char>(record[i]));
  // A row filled to the edge has moved the cursor on already.
  if (shown < width) {
    con::putch('\n');
    con::putch('\r');
  }
  return 1;
}

void ShowFileRow(const FileNameText& name) {
  // The count and "End-of-File at record" take the row's first 33 columns;
  // a name too long to stand centred beside them goes to the right, cut at
  // its start, so that its end (the file's own name) shows whole.
  constexpr int COUNTCOLUMNS = 33;
  const int width = screenRight;
  std::string text(name.view());
  if ((width + 2 - static_cast<int>(text.size())) / 2 > COUNTCOLUMNS) {
    PrintCharScreen('C', screenBottom, 0, 15, text.c_str());
  } else {
    const int room = width - COUNTCOLUMNS - 1;
    if (room > 3 && static_cast<int>(text.size()) > room) text = "..." + text.substr(text.size() - (room - 3));
    PrintCharScreen('R', screenBottom, 0, 15, text.c_str());
  }
  PrintCharScreen('L', screenBottom, 15, 0, "record");
}

void ShowRecordCount(long count, bool atEnd) {
  const int32_t shown = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
  if (atEnd) {
    PrintCharScreen('L', screenBottom, 15, 0, "End-of-File at record");
    PrintIntScreen(23, screenBottom, 15, 0, shown);
  } else {
    PrintIntScreen(8, screenBottom, 15, 0, shown);
  }
}

void ReportReadFailure() {
  if (dataReader.failed()) alert('A', "The file could not be read to its end : ", dataReader.path().c_str());
}

bool RunPoll::due(long recordNumber) {
  if (recordNumber % RECORDS_BETWEEN_LOOKS != 0) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < TIME_BETWEEN_POLLS) return false;
  last_ = now;
  return true;
}

bool RunPoll::escPressed() {
  while (kbd::kbhit()) {
    const int key = kbd::getch();
    if (key == kbd::EXTENDED_PREFIX) {
      kbd::getch();
      continue;
    }
    if (key == kbd::ESC) return true;
  }
  return false;
}

namespace {

// How often a page's wait for a key looks at the terminal's size.
constexpr std::chrono::milliseconds SIZE_LOOKS{40};

// The size the screen should have now; false when there is nothing to go by.
bool WantedSize(int& width, int& height) {
  if (!wholeSize || !taken.on) return false;
  const ScreenSize s = wholeSize();
  if (s.width < 1 || s.height < 1) return false;
  width = std::clamp(s.width, taken.width, con::MAX_WIDTH);
  height = std::clamp(s.height, taken.height, con::MAX_HEIGHT);
  return true;
}

// A fresh screen of the new size, with the first row of the old one (the
// menu bar) kept and its last cell's colour carried on to the new edge.
void Resize(int width, int height) {
  const int oldWidth = con::width();
  std::vector<con::Cell> bar(static_cast<std::size_t>(oldWidth));
  con::gettext(1, 1, oldWidth, 1, bar.data());
  const bool cursor = con::cursorVisible();
  con::reset(width, height);
  const int kept = std::min(oldWidth, width);
  con::puttext(1, 1, kept, 1, bar.data());
  if (width > oldWidth) {
    con::window(oldWidth + 1, 1, width, 1);
    con::textattr(con::cellAttr(bar.back()));
    con::clrscr();
    con::window(1, 1, width, height);
    con::textattr(7);
  }
  con::setCursorVisible(cursor);
  GetScreen();
}

}  // namespace

void UseWholeTerminal(std::function<ScreenSize()> size, bool watch) {
  wholeSize = std::move(size);
  wholeWatched = wholeSize && watch;
}

TransferScreen::TransferScreen() {
  if (!wholeSize || taken.on) return;
  taken.on = true;
  taken.width = con::width();
  taken.height = con::height();
  taken.cursor = con::cursorVisible();
  int width, height;
  if (WantedSize(width, height) && (width != con::width() || height != con::height())) Resize(width, height);
}

TransferScreen::~TransferScreen() {
  if (!taken.on) return;
  taken.on = false;
  if (con::width() == taken.width && con::height() == taken.height) return;
  // Blank first, so that the terminal keeps nothing of the transfer beyond
  // the tables' screen.
  con::window(1, 1, con::width(), con::height());
  con::textattr(7);
  con::clrscr();
  if (con::Device* d = con::device()) d->present();
  con::reset(taken.width, taken.height);
  con::setCursorVisible(taken.cursor);
  GetScreen();
}

bool FollowTerminal(int tick, long count, bool atEnd) {
  int width, height;
  if (!WantedSize(width, height) || (width == con::width() && height == con::height())) return false;
  // The working window: screen rows 3 to the third last, as ClearTick sets it.
  constexpr int TOP = 3;
  const int oldWidth = con::width(), oldRows = con::height() - 4;
  text_info before;
  con::gettextinfo(&before);
  const bool inWindow = before.wintop == TOP && before.winbottom == TOP + oldRows - 1;
  const int cursorRow = inWindow ? before.cury : 1, cursorColumn = inWindow ? before.curx : 1;
  std::vector<con::Cell> page(static_cast<std::size_t>(oldWidth) * static_cast<std::size_t>(oldRows));
  con::gettext(1, TOP, oldWidth, TOP + oldRows - 1, page.data());

  Resize(width, height);
  ClearTick(tick, 15, 0);
  const int rows = height - 4;
  const int skip = cursorRow > rows ? cursorRow - rows : 0;
  const int keptRows = std::min(oldRows - skip, rows), keptColumns = std::min(oldWidth, width);
  for (int r = 0; r < keptRows; ++r)
    con::puttext(1, TOP + r, keptColumns, TOP + r,
                 &page[static_cast<std::size_t>(skip + r) * static_cast<std::size_t>(oldWidth)]);
  con::textattr(before.attribute);
  con::gotoxy(std::min(cursorColumn, width), cursorRow - skip);
  ShowFileRow(dataname);
  ShowRecordCount(count, atEnd);
  return true;
}

int PageKey(int tick, long count, bool atEnd, bool& followed) {
  followed = false;
  if (!wholeWatched || !taken.on) return kbd::getch();
  for (;;) {
    if (FollowTerminal(tick, count, atEnd)) followed = true;
    if (kbd::kbhit()) return kbd::getch();
    std::this_thread::sleep_for(SIZE_LOOKS);
  }
}
