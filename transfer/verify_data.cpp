#include "transfer/verify_data.h"

#include <memory>
#include <string_view>

#include "include/module_reset.h"
#include "lists/cell_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "store/defn_store.h"
#include "store/record_check.h"
#include "store/record_layout.h"
#include "transfer/transfer_files.h"

namespace {

// Of the record type being checked: the columns of its heading and the rows
// one of its records takes.
int scrnWidth = 0;
int Nlines = 1;
bool atEnd = false;
bool stopped = false;
RecordVerdict verdict;
// The active definition laid out for the run.
std::unique_ptr<RecordChecker> checker;

// The rows of a page.
int PageRows() { return screenBottom - 5; }

void Reset() {
  scrnWidth = 0;
  Nlines = 1;
  atEnd = false;
  stopped = false;
  verdict = RecordVerdict();
  checker.reset();
}
const ResetRegistration registered{ResetLayer::transfer, Reset};

// A run of good records shows nothing: the count moves and Esc stops it.
RunPoll progress;

// The rows a heading takes: for a run of records of no record type the blank
// row and its line; for a record type the blank row, its line, its names
// (wrapping at the screen's edge) and a blank row.
int HeadingRows(const RECTYPE* rt) { return rt ? 3 + HeadingNameRows(*rt, scrnWidth) : 2; }

// The rows the reasons and the record take.
int FailureRows(std::string_view record) {
  const std::size_t chars = RecordChars(record);
  switch (verdict.fault) {
    case RecordFault::unrecognised: return RecordRows(chars);
    case RecordFault::length: return 1 + RecordRows(chars);
    case RecordFault::fields: return verdict.badCount + RecordRows(chars);
    case RecordFault::none: break;
  }
  return 0;
}

// The heading of a new record type (or of a run of records of none).
void Heading(const RECTYPE* rt, const char* rectyp) {
  ClearLine(0, 15, 0);
  const long number = dataReader.recordNumber();
  if (!rt) {
    PrintInt(1, con::wherey(), "\nNot a recognised RT starting at record %d\r\n", static_cast<int32_t>(number));
    Nlines = 1;
    return;
  }
  PrintChar(1, con::wherey(), "\nRecord type of %s", rectyp);
  con::cprintf(" with length %d", rt->order);
  con::cprintf(" starting at record %ld\r\n", number);
  Nlines = wrap ? rt->order / screenRight + 1 : 1;
  // Each name in a cell as wide as its field; what a name has beyond its
  // field is shown in the reversed colours. A name is shown when its cell
  // starts within the record type's columns, as in the display.
  int X = 1;
  bool drawn = false;
  for (int j = 0; j < rt->Aused; ++j) {
    const ACRONYM* a = AcronymAt(rt->Aid[j]);
    if (!a) continue;
    if (X > scrnWidth) break;
    const std::string_view name = a->acronym.view();
    const std::size_t w = static_cast<std::size_t>(a->fwidth);
    for (std::size_t i = 0; i < static_cast<std::size_t>(a->order); ++i) {
      // Without wrap the names stay on their row, the last cut at the edge.
      if (!wrap && X + static_cast<int>(i) > screenRight) break;
      if (i + 1 == static_cast<std::size_t>(a->order))
        SetTextColour(15, 0);  // the blank between cells
      else
        SetTextColour(i < w ? 7 : 1, i < w ? 1 : 7);
      con::putglyph(i < name.size() ? name[i] : ' ');
    }
    X += a->order;
    drawn = true;
  }

  // Down to the row after the names, unless they filled their last row, and
  // one blank row more.
  if (!drawn || con::wherex() != 1) {
    con::gotoxy(1, con::wherey());
    con::putch('\n');
  }
  con::putch('\n');
}

// The reasons a record failed, then the record.
void ShowFailure(std::string_view record) {
  const int32_t number = static_cast<int32_t>(dataReader.recordNumber());
  switch (verdict.fault) {
    case RecordFault::unrecognised:
      cputText(record);
      return;
    case RecordFault::length:
      PrintCharWindow(253, con::wherey(), 4, 15, "inconsistant with defined record length at record ");
      con::cprintf("%d\r\n", number);
      ClearLine(0, 0, 15);
      cputText(record);
      return;
    case RecordFault::fields:
      for (int i = 0; i < verdict.badCount; ++i) {
        PrintCharWindow(253, con::wherey(), 4, 15, "format error in record ");
        con::cprintf("%d", number);
        con::cprintf(" at item %s\r\n", verdict.bad[i].acronym->acronym.c_str());
      }
      ClearLine(0, 0, 15);
      cputText(record);
      return;
    case RecordFault::none:
      return;
  }
}

}  // namespace

bool ReadVerifyFile(int& lines) {
  FollowTerminal(0, RecordsTaken(), false);
  Nlines = 1;
  bool shownAny = false;
  std::string_view record;
  do {
    if (!NextRecord(record)) {
      atEnd = true;
      break;
    }
    if (checker)
      checker->check(record, verdict);
    else
      CheckRecord(*DefnActive, record, verdict);
    const int R = verdict.rtPosition;
    const bool changed = R != displayRT;
    const bool failed = verdict.fault != RecordFault::none;
    if (!changed && !failed) {
      // A good record draws nothing.
      if (progress.due(dataReader.recordNumber())) {
        ShowRecordCount(dataReader.recordNumber(), false);
        FollowTerminal(0, dataReader.recordNumber(), false);
        if (progress.escPressed()) {
          stopped = true;
          break;
        }
      }
      continue;
    }
    const RECTYPE* rt = R < DefnActive->RTused ? RecTypeAt(DefnActive->RTid[R]) : nullptr;
    if (changed && rt) scrnWidth = wrap ? rt->order + 1 : screenRight;
    // What it takes is worked out first: a record whose rows would push rows
    // of this page out of the window before they were seen waits for the
    // next page (a page shows at least one).
    const int need = (changed ? HeadingRows(rt) : 0) + (failed ? FailureRows(record) : 0);
    if (shownAny && lines + need > PageRows()) {
      PutBack(record);
      break;
    }
    if (changed) {
      Heading(rt, verdict.rectyp);
      displayRT = R;
    }
    if (failed) {
      SetTextColour(0, 15);
      ShowFailure(record);
    }
    lines += need;
    shownAny = true;
    ClearLine(0, 0, 15);
    ShowRecordCount(RecordsTaken(), false);
  } while (lines < screenBottom - 4 - Nlines);
  ShowRecordCount(RecordsTaken(), atEnd);
  return !atEnd && !stopped;
}

void VerifyData() {
  if (GetFile("Verification file", dataname, ' ') != 1) return;
  FormatWidths();
  checker = std::make_unique<RecordChecker>(*DefnActive);
  // However the command ends, the checker goes with it: it points into the
  // definition's record types.
  struct DropChecker {
    ~DropChecker() { checker.reset(); }
  } dropChecker;
  displayRT = -1;
  atEnd = stopped = false;
  int lines = 0;
  const TransferScreen screen;
  ClearTick(0, 15, 0);
  ShowFileRow(dataname);
  for (;;) {
    progress.start();
    ReadVerifyFile(lines);
    if (stopped) break;
    // Another key rings the bell and waits for the next: it changes nothing.
    int key, scan;
    for (;;) {
      bool followed = false;
      key = PageKey(0, RecordsTaken(), atEnd, followed);
      scan = key == kbd::EXTENDED_PREFIX ? kbd::getch() : -1;
      if (atEnd || key == kbd::ESC || key == kbd::ENTER || scan == kbd::PGDN || scan == kbd::END ||
          scan == kbd::DOWN)
        break;
      con::beep();
    }
    if (atEnd || key == kbd::ESC) break;
    if (scan == kbd::PGDN || scan == kbd::END)
      lines = 0;
    else if (scan == kbd::DOWN)
      lines -= 10;
    else
      lines -= 3;  // Enter
  }
  ReportReadFailure();
  dataReader.close();
}
