/*
 * Runs a keyboard loop that moves an active cell through a list until a key ends the run. ListEdit
 * sets up one Run, draws the list and feeds it keys: plainKey and extendedKey change the wanted
 * row and column or the cells themselves, and afterKey then brings the highlight to them. A cell
 * edit hands the key that ended it to KeySource, so the loop acts on it like a typed one. The
 * current list and column are shared through Lrecd and Lcolm, so ListWindow is called for the
 * right column before cells are edited or drawn.
 */
#include "lists/pick_list.h"

#include "lists/cell_editor.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/alerts.h"
#include "screen/print.h"
#include "screen/screenio.h"
#include "include/vurnzem.h"

namespace {

// Indexed by mode number, so the order must follow the PICK constants; entry 1 belongs to a number
// that has no constant.
const char* const prompts[PICKMODES] = {
    "Enter selects entry;  Esc picks none",
    "Enter moves down a row;  Esc cancels changes or exits",
    "Enter selects entry;  Esc exits",
    "Scroll to see selection;  Esc selects entry",
    "Re-arrange values: Del,Ins,Cut,Paste ;  Esc to accept",
};

constexpr int PROMPTFORE = 15;
constexpr int PROMPTBACK = 0;

// Keys come first from the key that ended a cell edit, split as two reads
// of the keyboard deliver an extended key, then from the keyboard. Every
// ending key is taken, whatever its code: a plain one as one read, an
// extended one as two.
class KeySource {
 public:
  // Replaces whatever is queued. No read is lost, because an edit starts only after the loop has
  // taken the whole of the previous key.
  void push(kbd::QueuedKey key) {
    queued_ = key;
    reads_ = kbd::queuedIsExtended(key) ? 2 : 1;
  }
  int get() {
    if (reads_ == 0) return kbd::getch();
    --reads_;
    const kbd::QueuedSplit s = kbd::splitQueued(queued_);
    queued_ = s.rest;
    return s.next;
  }

 private:
  kbd::QueuedKey queued_ = 0;
  int reads_ = 0;
};

void BlankBottomRow() { PrintCharScreen('l', screenBottom, PROMPTFORE, PROMPTBACK, ""); }

// Null both for a number out of range and for an empty column slot, so callers need one test for
// the two.
ListColumn* ColumnOf(Listrec* L, int c) {
  if (c < 0 || c >= MAXCOLUMNS) return nullptr;
  return L->List[c].get();
}

// Slots left empty inside a column's rows (a column shorter than the list
// that takes the list's row count) get a default cell, so every row shown
// has one.
void FillGaps(ListColumn* col, int16_t deflt) {
  // Cells already present are kept. A column with Cform 8 gets BLANKVALUE whatever default the
  // caller passes.
  for (int r = 0; r < col->qtyInColumn && r < MAXLISTROWS; ++r)
    if (!col->item[r]) ListNewRow(col, r, "", col->Cform == 8 ? BLANKVALUE : deflt);
}

// Keys change row and col; hrow and hcol keep the cell last drawn as active until afterKey moves
// the highlight. The difference between the pairs shows whether a key moved.
struct Run {
  Run(int list_, Listrec* L_, int style_) : list(list_), L(L_), style(style_) {}
  int list;
  Listrec* L;
  int style;
  int row = 0, col = 0;    // the active cell
  int hrow = 0, hcol = 0;  // the highlighted cell
  bool edited = false;
  bool redraw = true;
  bool done = false;
  bool escaped = false;
  int16_t result = 0;
  KeySource keys;

  // topColumn is the highest column number, not a count, so loops run up to and including this
  // value.
  int lastColumn() const { return L->topColumn < MAXCOLUMNS ? L->topColumn : MAXCOLUMNS - 1; }
  int colMin() const {
    int m = L->columnmin;
    if (m < 0) m = 0;
    return m > lastColumn() ? lastColumn() : m;
  }
  // A maximum below the minimum gives way to it: with three columns, columnmin 2 and columnmax 1,
  // both ends are 2 and Tab stays on that column.
  int colMax() const {
    int m = L->columnmax > lastColumn() ? lastColumn() : L->columnmax;
    return m < colMin() ? colMin() : m;
  }
  // Counts the active column's own rows, which may be fewer than the list's; an empty column gives
  // 0, never -1.
  int lastRow() const {
    const ListColumn* c = ColumnOf(L, col);
    const int q = c ? c->qtyInColumn : 0;
    return q > 0 ? q - 1 : 0;
  }

  void finish(int16_t r) {
    result = r;
    done = true;
  }

  void edit(uint8_t option) {
    ListWindow(col);
    const kbd::QueuedKey k = DoEdit(row, col, option, list);
    // An edit ended by anything but a plain Esc counts as a change, even if the text is the same.
    if (k != kbd::queuedPlain(kbd::ESC)) edited = true;
    keys.push(k);
  }

  void escape() {
    if (style == PICKEDIT && edited) {
      ListWindow(col);
      // Answering no leaves done false, so the run goes on with the edits in place.
      if (!alertYesNo("DISCARD your edits?", "Yes/No")) return;
    }
    escaped = true;
    finish(-1);
  }

  void insertRow();
  void deleteRow();
  void plainKey(int k);
  void extendedKey(int scan);
  void afterKey();
};

void Run::insertRow() {
  // Moving the last row of a full list down would land it in the cut slot.
  if (L->qtyInList >= MAXLISTROWS) {
    con::beep();
    return;
  }
  const int16_t q = static_cast<int16_t>(L->qtyInList + 1);
  L->qtyInList = q;
  for (int c = 0; c <= lastColumn(); ++c) {
    ListColumn* column = ColumnOf(L, c);
    if (!column) continue;
    // Works from the bottom up so that no cell is overwritten before it has moved. With 3 rows and
    // row 1, q is 4: slot 3 takes 2, slot 2 takes 1, and slot 1 is left empty for ListDefaultFill.
    for (int r = q - 1; r > row; --r) column->item[r] = std::move(column->item[r - 1]);
    column->qtyInColumn = q;
  }
  ListDefaultFill(list, 0, lastColumn(), row, 1);
  for (int c = 0; c <= lastColumn(); ++c)
    if (ListColumn* column = ColumnOf(L, c)) FillGaps(column, 1);
}

void Run::deleteRow() {
  if (L->qtyInList <= 0) return;
  // The only row is refilled with defaults instead of removed, so the count stays 1.
  if (L->qtyInList == 1) {
    ListDefaultFill(list, 0, lastColumn(), row, 1);
    return;
  }
  const int16_t q = static_cast<int16_t>(L->qtyInList - 1);
  L->qtyInList = q;
  for (int c = 0; c <= lastColumn(); ++c) {
    ListColumn* column = ColumnOf(L, c);
    if (!column) continue;
    column->item[row].reset();
    // With 4 rows and row 1, q is 3: slot 1 takes 2, slot 2 takes 3, and the slots from 3 on are
    // then cleared.
    for (int r = row; r < q; ++r) column->item[r] = std::move(column->item[r + 1]);
    for (int r = q; r < MAXLISTROWS; ++r) column->item[r].reset();
    column->qtyInColumn = q;
    FillGaps(column, 1);
  }
  // After the bottom row is deleted the active cell would lie past the end, so it steps up one.
  if (row > q - 1) row = q - 1;
}

void Run::plainKey(int k) {
  switch (k) {
    case kbd::ENTER: finish(static_cast<int16_t>(row)); return;
    case kbd::ESC: escape(); return;
    case kbd::TAB: col = col >= colMax() ? colMin() : col + 1; return;
    default: break;
  }
  if (style == PICKEDIT) {
    if (k == kbd::BACKSPACE || (k >= kbd::SPACE && k < kbd::RUBOUT)) edit(static_cast<uint8_t>(k));
    return;
  }
  if (style != PICKARRANGE) return;
  redraw = true;
  switch (k) {
    case kbd::CTRL_A:
    case 'T':  // as the editing help page names it
    case 't':
      StoreCut(row);
      ListDefaultFill(list, col, col, row, 0);
      break;
    case 'P': case 'p': PasteCut(row); break;
    case 'I': case 'i': extendedKey(kbd::INS); break;
    case 'D': case 'd': extendedKey(kbd::DEL); break;
    default: con::beep(); break;
  }
}

void Run::extendedKey(int scan) {
  const int last = lastRow();
  const int d = L->displayed;
  switch (scan) {
    case kbd::UP: row = row <= 0 ? last : row - 1; return;
    case kbd::DOWN:
    case kbd::DOWN_ALSO: row = row >= last ? 0 : row + 1; return;
    case kbd::HOME: row = 0; return;
    case kbd::END: row = last; return;
    case kbd::PGUP: row = row >= d ? row - d : 0; return;
    // With 30 rows and 10 displayed, row 19 goes to 29 and row 20 to the last row. The second test
    // serves an active column shorter than the list.
    case kbd::PGDN: row = row < L->qtyInList - d ? row + d : last; if (row > last) row = last; return;
    case kbd::LEFT:
    case kbd::SHIFT_TAB: col = col <= colMin() ? colMax() : col - 1; return;
    case kbd::F8: finish(static_cast<int16_t>(row)); return;
    case kbd::RIGHT:
      if (style == PICKEDIT) edit(EditStartingWith(kbd::RIGHT));
      return;
    case kbd::INS:
    case kbd::DEL:
      // PICKONLY and PICKSCROLL take Ins and Del without effect or beep; an unknown mode beeps.
      if (style == PICKEDIT) {
        if (scan == kbd::INS) insertRow(); else deleteRow();
      } else if (style == PICKARRANGE) {
        if (scan == kbd::INS) {
          // A full column has no room below for its last cell.
          ListColumn* c = ColumnOf(L, col);
          if (c && c->qtyInColumn >= MAXLISTROWS) con::beep();
          else InsCut(list, col, row);
        } else {
          DelCut(list, col, row);
        }
      } else if (style != PICKONLY && style != PICKSCROLL) {
        con::beep();
        return;
      }
      redraw = true;
      return;
    default: break;
  }
  // PICKEDIT is left out, so an Alt letter only beeps there.
  if (kbd::isAltScan(scan) && (style == PICKONLY || style == PICKSCROLL || style == PICKARRANGE)) {
    finish(static_cast<int16_t>(PICKALTKEY + scan));
    return;
  }
  con::beep();
}

void Run::afterKey() {
  // After Esc or an Alt key the highlight stays where it is; a run ended by a row still draws its
  // final move below.
  if (done && (escaped || result >= PICKALTKEY)) return;
  if (row > lastRow()) row = lastRow();
  // A move that wraps back to the same row, as in a list of one row, does not end the run.
  if (style == PICKSCROLL && row != hrow) finish(static_cast<int16_t>(row));
  // Cell operations may leave another column current; the moves draw in the highlighted one.
  ListWindow(hcol);
  hrow = MoveAtListrow(hrow, hcol, row, redraw ? 1 : 0);
  redraw = false;
  hcol = MoveAtListcolumn(list, hrow, hcol, col);
}

}  // namespace

const char* ListEditPrompt(int style) { return style >= 0 && style < PICKMODES ? prompts[style] : ""; }

int16_t ListEdit(int list, int left, int top, int column, int row, int style) {
  // A list that cannot be run gives the caller's row back unchanged, and no key is read.
  if (list < 0 || list >= MAXLISTS || !listSet[list] || listSet[list]->topColumn < 0 ||
      !listSet[list]->List[0]) {
    BlankBottomRow();
    return static_cast<int16_t>(row);
  }
  Run run(list, listSet[list].get(), style);
  Lrecd = run.L;
  run.col = column;
  if (run.col > run.colMax()) run.col = run.colMax();
  if (run.col < run.colMin()) run.col = run.colMin();
  // Column 0 was checked on entry, so Lcolm is not null from here on.
  if (!ColumnOf(run.L, run.col)) run.col = 0;
  Lcolm = ColumnOf(run.L, run.col);

  if (style == PICKARRANGE) {
    // The cut slot starts empty; whatever an earlier run left there is released.
    Lcolm->item[cutItem].reset();
    // Here `row` is a count: 3 gives the origins 0, 1 and 2, and -1 for the remaining slots.
    for (int i = 0; i < LISTSLOTS; ++i) ListOrigin[i] = static_cast<int16_t>(i < row ? i : -1);
    run.row = 0;
  } else {
    run.row = row;
  }
  if (run.row > run.lastRow()) run.row = run.lastRow();
  if (run.row < 0) run.row = 0;

  if (listIsOn[list])
    ListRestart(list, run.col);
  else
    ListOn(list, run.col, left, top, 'D', Lcolt, Lcolb);
  PrintCharScreen('c', screenBottom, PROMPTFORE, PROMPTBACK, ListEditPrompt(style));

  ListWindow(run.col);
  run.hrow = MoveAtListrow(run.row, run.col, run.row, 1);
  run.hcol = MoveAtListcolumn(list, run.hrow, run.col, run.col);
  run.redraw = false;

  while (!run.done) {
    // Both reads of an extended key are taken in one turn, so afterKey never runs between the
    // prefix and its scan code.
    const int k = run.keys.get();
    if (k == kbd::EXTENDED_PREFIX)
      run.extendedKey(run.keys.get());
    else
      run.plainKey(k);
    run.afterKey();
  }

  // No cut cell outlives the run, in this column or any other.
  for (int c = 0; c <= run.lastColumn(); ++c)
    if (ListColumn* col = ColumnOf(run.L, c)) RowDispose(col, cutItem);
  BlankBottomRow();
  return run.result;
}
