#include "transfer/display_data.h"

#include <string>
#include <string_view>

#include "include/module_reset.h"
#include "lists/cell_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/alerts.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "store/defn_store.h"
#include "store/record_check.h"
#include "store/record_layout.h"
#include "transfer/transfer_files.h"

int useDefn = 0;

namespace {

// The rows of one page.
int PageRows() { return screenBottom - 5; }

// Of the record type being shown: the columns its fields may use.
int scrnWidth = 0;
bool atEnd = false;

void Reset() {
  useDefn = 0;
  scrnWidth = 0;
  atEnd = false;
}
const ResetRegistration registered{ResetLayer::transfer, Reset};

// Down to the first column of the next row, unless the cursor already
// stands there after filling a row.
void NewRow(bool wroteSomething) {
  if (wroteSomething && con::wherex() == 1) return;
  con::putch('\r');
  con::putch('\n');
}

// The rows a heading takes: the blank row, the title, and the names.
int HeadingRows(const RECTYPE* rt) { return rt ? 2 + HeadingNameRows(*rt, scrnWidth) : 2; }

// The heading of a new record type: its label, and on the row below the name
// of every acronym whose field starts within the record type's columns, each
// in a cell as wide as the field's column.
void RecordTypeHeading(const RECTYPE& rt, const char* rectyp) {
  const std::string title = std::string("\nRecord type of ") + rectyp;
  PrintCharWindow('l', con::wherey(), 15, 0, title.c_str());
  NewRow(false);
  int X = 1;
  bool wrote = false;
  for (int j = 0; j < rt.Aused; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    if (X > scrnWidth) break;
    const std::string_view name = a->acronym.view();
    for (int i = 0; i < a->order; ++i) {
      // Without wrap the names stay on their row, the last cut at the edge.
      if (!wrap && X + i > screenRight) break;
      if (i + 1 == a->order)
        SetTextColour(15, 0);  // the blank between cells
      else
        SetTextColour(4, 15);
      con::putglyph(static_cast<std::size_t>(i) < name.size() ? name[static_cast<std::size_t>(i)] : ' ');
    }
    wrote = true;
    X += a->order;
  }
  SetTextColour(0, 15);
  NewRow(wrote);
}

// The cells of a record of a known record type, each field at its heading's
// column: a field starts at its column and is cut at the edge of the screen
// (wrap off) or runs on over the following rows under its name as the
// heading does (wrap on); what follows the fields shown (the part of a
// record beyond its layout) comes after the last of them. The cells between
// fields stay blank in the row's colours. Returns the cells to show.
std::string cells;
std::string filled;  // 1 for a cell that a field or the record's rest fills

std::size_t LayFields(const RECTYPE& rt, std::string_view record, int labelWidth) {
  record = record.substr(0, RecordChars(record));
  std::string_view text = record.size() > static_cast<std::size_t>(labelWidth) ? record.substr(labelWidth)
                                                                              : std::string_view();
  const int width = screenRight;
  cells.clear();
  filled.clear();
  auto put = [&](std::size_t at, char c) {
    if (cells.size() <= at) {
      cells.resize(at + 1, ' ');
      filled.resize(at + 1, 0);
    }
    cells[at] = c;
    filled[at] = 1;
  };
  int X = 1;
  std::size_t end = 0;
  for (int j = 0; j < rt.Aused && !text.empty() && X <= scrnWidth; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    const std::size_t w = static_cast<std::size_t>(a->fwidth);
    std::string_view field = text.substr(0, w);
    if (!wrap && X - 1 + static_cast<int>(field.size()) > width)
      field = field.substr(0, static_cast<std::size_t>(width - (X - 1)));
    for (std::size_t i = 0; i < field.size(); ++i) put(static_cast<std::size_t>(X - 1) + i, field[i]);
    end = static_cast<std::size_t>(X - 1) + field.size();
    X += a->order;
    text = text.size() > w ? text.substr(w) : std::string_view();
  }
  for (std::size_t i = 0; i < text.size(); ++i) put(end + i, text[i]);
  std::size_t shown = cells.size();
  if (!wrap && shown > static_cast<std::size_t>(width)) shown = static_cast<std::size_t>(width);
  return shown;
}

// Shows the cells laid out; the cursor ends at the start of the next row.
void ShowCells(std::size_t shown) {
  const int attr = con::attribute();
  for (std::size_t i = 0; i < shown; ++i) {
    con::textattr(filled[i] ? attr : 0);
    con::putglyph(static_cast<unsigned char>(cells[i]));
  }
  con::textattr(attr);
  // Without wrap a row filled to the edge has moved the cursor on already.
  if (wrap || shown < static_cast<std::size_t>(screenRight)) {
    con::putch('\n');
    con::putch('\r');
  }
}

}  // namespace

bool ReadWriteFile(int lines) {
  SetTextColour(0, 15);
  int count = 0;
  bool shownAny = false;
  std::string_view record;
  while (count < lines) {
    if (!NextRecord(record)) {
      atEnd = true;
      break;
    }
    // What the record takes, its heading included, is worked out first: a
    // record that would push rows of this page out of the window before
    // they were seen waits for the next page (a page shows at least one).
    int R = -1;
    char rectyp[5] = "";
    const RECTYPE* rt = nullptr;
    bool newType = false;
    int need;
    std::size_t shown = 0;
    if (!useDefn) {
      need = RecordRows(RecordChars(record));
    } else {
      R = GetRT(*DefnActive, record, rectyp);
      rt = R < DefnActive->RTused ? RecTypeAt(DefnActive->RTid[R]) : nullptr;
      newType = R != displayRT;
      if (newType && rt) scrnWidth = wrap ? rt->order + 1 : screenRight;
      need = newType ? HeadingRows(rt) : 0;
      if (rt) {
        shown = LayFields(*rt, record, R == DefnActive->RTnull ? 0 : 4);
        need += shown == 0 ? 1 : wrap ? 1 + static_cast<int>(shown / static_cast<std::size_t>(screenRight)) : 1;
      } else {
        need += RecordRows(RecordChars(record));
      }
    }
    if (shownAny && count + need > lines) {
      PutBack(record);
      break;
    }
    if (!useDefn) {
      cputText(record);
    } else {
      if (newType) {
        if (rt)
          RecordTypeHeading(*rt, rectyp);
        else {
          PrintCharWindow(253, con::wherey(), 15, 0, "\nnot a recognised RT !");
          NewRow(false);
        }
        SetTextColour(0, 15);
        displayRT = R;
      }
      if (rt)
        ShowCells(shown);
      else
        cputText(record);
    }
    ClearLine(0, 0, 15);
    count += need;
    shownAny = true;
  }
  ShowRecordCount(RecordsTaken(), atEnd);
  return !atEnd;
}

void DisplayData() {
  if (PickFile("Display file", dataname, 'S') != 1) return;
  useDefn = DefnActive ? alertYesNo("Do you want to use the active Definition ?", "Yes/No ") : 0;
  atEnd = false;
  const TransferScreen screen;
  const int tick = useDefn ? 0 : 10;
  ClearTick(tick, 15, 0);
  if (useDefn) {
    ClearWindow();
    FormatWidths();
    displayRT = -1;
  }
  ShowFileRow(dataname);
  ReadWriteFile(PageRows());
  // After the screen took a new size the next record starts with its
  // heading again, its names laid out for the new width.
  auto follow = [tick] {
    if (FollowTerminal(tick, RecordsTaken(), atEnd)) displayRT = -1;
  };
  for (;;) {
    bool followed = false;
    const int key = PageKey(tick, RecordsTaken(), atEnd, followed);
    if (followed) displayRT = -1;
    const int scan = key == kbd::EXTENDED_PREFIX ? kbd::getch() : -1;
    if (atEnd) break;
    if (key == kbd::ESC) break;
    if (key == kbd::ENTER || scan == kbd::DOWN) {
      follow();
      ReadWriteFile(1);
    } else if (scan == kbd::PGDN) {
      follow();
      SetTextColour(15, 0);
      ClearWindow();
      SetTextColour(0, 15);
      ReadWriteFile(PageRows());
    } else {
      con::beep();
    }
  }
  ReportReadFailure();
  dataReader.close();
}
