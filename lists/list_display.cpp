/*
 * Puts a list on the screen and keeps its cells, active cell and scrolling in step with the stored
 * rows. ListOn lays out the columns, saves the screen cells the box will cover, draws the box and
 * leaves titles, grid and rows to ListRefill; ListOff puts the saved cells back. The functions
 * share Lrecd and Lcolm, and Listline writes into the console window that ListWindow set last. So
 * a list must be current before its columns, and a column before its rows. Moves rewrite single
 * cells where they can, and otherwise redraw the columns or the whole box.
 */
#include "lists/list_display.h"

#include <cstdlib>
#include <cstring>

#include "lists/list_values.h"
#include "screen/boxes.h"
#include "screen/grids.h"
#include "screen/print.h"
#include "screen/screenio.h"

namespace {

// Text forms of numbers may be longer than any text cell.
constexpr std::size_t ROWTEXT = 120;

ListColumn* column(int c) {
  if (!Lrecd || c < 0 || c >= MAXCOLUMNS) return nullptr;
  return Lrecd->List[c].get();
}

// Columns 0 to the last one that exists without a gap.
int lastColumn() {
  // The walk stops at the first missing column: with columns 0, 1 and 3 defined the result is 1,
  // and with none it is -1. Lrecd must be set.
  int t = -1;
  while (t + 1 <= Lrecd->topColumn && t + 1 < MAXCOLUMNS && Lrecd->List[t + 1]) ++t;
  return t;
}

// Writes at most `n` characters of `text` at the cursor. The console acts on
// bell, backspace, line feed and carriage return; a cell text from a file
// holding one must not move the cursor off its line, so it shows as a blank.
void putText(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n && text[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    con::putch(c == 7 || c == 8 || c == 10 || c == 13 ? ' ' : c);
  }
}

// The box rectangle (screen coordinates) whose cells Larea keeps.
struct Rect { int l, t, r, b; };
Rect boxRect(const Listrec* l) {
  // A last column is kept at least one cell wide, which can push listRight past the screen edge,
  // so the rectangle is cut there.
  return Rect{l->listLeft, l->listTop, l->listRight < screenRight ? l->listRight : screenRight,
              l->listBottom};
}
bool fitsArea(const Rect& a) {
  return a.r >= a.l && a.b >= a.t && (a.r - a.l + 1) * (a.b - a.t + 1) <= LISTAREACELLS;
}
// Needs the new rectangle in the record and must run before the box is drawn. A box of more than
// LISTAREACELLS cells is not copied; restoreUnder makes the same test, so it never puts back cells
// that were not saved for that rectangle.
void saveUnder(Listrec* l) {
  const Rect a = boxRect(l);
  if (fitsArea(a)) con::gettext(a.l, a.t, a.r, a.b, l->Larea);
}
void restoreUnder(const Listrec* l) {
  const Rect a = boxRect(l);
  if (fitsArea(a)) con::puttext(a.l, a.t, a.r, a.b, l->Larea);
}

// The bottom frame row: as low as the rows need, never on the two bottom
// screen rows.
int bottomFor(int top) {
  // With top 5, offset 5, 30 rows and screenBottom 25 this is 40, cut to 23, which leaves 23 - 5 -
  // 5 = 13 data lines.
  const int b = top + Lrecd->qtyInList + Lrecd->offset;
  return b < screenBottom - 2 ? b : screenBottom - 2;
}

}  // namespace

void ListOff(int list) {
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return;
  // The list becomes current even when it is not on screen; ListOn relies on this before it calls
  // ListLR.
  Lrecd = listSet[list].get();
  if (!listIsOn[list]) return;
  restoreUnder(Lrecd);
  listIsOn[list] = 0;
}

// Lays out the columns of Lrecd from the left frame L so that activeCol can be seen, and returns
// the right frame column. right(i) is the divider just after a column's cells: with L 1 and width
// 10, column 0 has cells 2 to 11, its divider at 12, and column 1 starts at 13.
int ListLR(int L, int activeCol) {
  const int T = lastColumn();
  int a = activeCol < 0 ? 0 : activeCol > T ? T : activeCol;
  auto left = [](int i) -> int16_t& { return Lrecd->List[i]->columnLeft; };
  auto width = [](int i) -> int16_t& { return Lrecd->List[i]->columnWidth; };
  auto right = [&](int i) { return left(i) + width(i); };

  for (int i = 0; i <= T; ++i) {
    Lrecd->List[i]->visible = 1;
    left(i) = static_cast<int16_t>(i == 0 ? L + 1 : right(i - 1) + 1);
  }

  // Column 0 stays in place while columns from 1 on are hidden until the active one fits. With L
  // 1, four columns of width 20 and screenRight 80, right(3) is 85 and the excess 5; hiding column
  // 1 shifts the others by 21, so column 3 then ends at 64.
  if (a >= 1 && right(a) > screenRight) {
    const int excess = right(a) - screenRight;
    int k = 1;
    while (k != a && left(k) - left(1) <= excess) ++k;
    const int shift = left(k) - left(1);
    for (int i = 1; i < k; ++i) Lrecd->List[i]->visible = 0;
    for (int i = k; i <= T; ++i) left(i) = static_cast<int16_t>(left(i) - shift);
  }

  // The first column whose divider reaches the screen edge is hidden together with all after it,
  // so no gap opens to the right of the active column.
  if (a < T) {
    int j = a + 1;
    while (j <= T && right(j) < screenRight) ++j;
    for (int i = j; i <= T; ++i) Lrecd->List[i]->visible = 0;
  }

  int R = L + 1;
  if (T >= 0) {
    int J = a;
    while (J + 1 <= T && Lrecd->List[J + 1]->visible) ++J;
    R = right(J);
    if (R > screenRight) {
      int w = width(J) - (R - screenRight);
      // The new width is stored in the column itself, so it outlasts this layout.
      width(J) = static_cast<int16_t>(w < 1 ? 1 : w);
      R = right(J);
    }
    // The last visible column is widened when the box would be too narrow for the list title, as
    // far as the screen allows.
    int M = L + static_cast<int>(Lrecd->listTitle.size()) + 3;
    if (M > screenRight) M = screenRight;
    if (R < M) {
      width(J) = static_cast<int16_t>(width(J) + M - R);
      R = M;
    }
  }

  for (int16_t& y : sety) y = 999;
  // Rows count from the top frame. Without a list title the column titles are on row 1, the rule
  // on 2 and data from 3; a list title pushes these down by two.
  sety[0] = 2;
  if (Lrecd->listTitle.empty()) {
    Lrecd->offset = 3;
  } else {
    sety[1] = 4;
    Lrecd->offset = 5;
  }
  Lrecd->listLeft = static_cast<int16_t>(L);
  Lrecd->listRight = static_cast<int16_t>(R);
  return R;
}

void ListOn(int list, int colm, int left, int top, char frame, int Tcolour, int Bcolour) {
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return;
  // An earlier showing must be taken off first, while the record still holds its rectangle and
  // Larea its saved cells.
  ListOff(list);
  const int R = ListLR(left, colm);
  const int B = bottomFor(top);
  Lrecd->listTop = static_cast<int16_t>(top);
  Lrecd->listBottom = static_cast<int16_t>(B);
  saveUnder(Lrecd);
  DrawWinBox(list, left, top, R, B, frame, 'c', Tcolour, Bcolour);
  ListRefill(list, 0, B - top - Lrecd->offset);
  listIsOn[list] = 1;
  if (Lrecd->columnmax > Lrecd->topColumn) Lrecd->columnmax = Lrecd->topColumn;
}

void ListRefill(int list, int origin, int display) {
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return;
  Lrecd = listSet[list].get();
  const int T = lastColumn();
  for (int i = 0; i <= (T > 0 ? T : 0); ++i) setx[i] = 999;
  for (int j = 0; j <= T; ++j) {
    ListColumn* c = Lrecd->List[j].get();
    if (!c->visible) continue;
    con::gotoxy(c->columnLeft - Lrecd->listLeft, Lrecd->offset - 2);
    // A title never runs into the next column or past the frame.
    putText(c->columnTitle.c_str(), static_cast<std::size_t>(c->columnWidth));
    // Each divider goes just left of the next visible column. Columns hidden in between share that
    // position, and the last visible column keeps 999.
    for (int i = 0; i < j; ++i)
      if (setx[i] == 999) setx[i] = static_cast<int16_t>(c->columnLeft - Lrecd->listLeft - 1);
  }
  DrawGridSet(list, 'S');
  con::textcolor(Lcolt);
  if (Lrecd->offset == 5) {
    char title[80];
    const int room = Lrecd->listRight - Lrecd->listLeft - 1;
    std::size_t n = 0;
    for (const char* p = Lrecd->listTitle.c_str(); *p && n + 1 < sizeof title && static_cast<int>(n) < room; ++p) {
      const unsigned char ch = static_cast<unsigned char>(*p);
      title[n++] = ch == 7 || ch == 8 || ch == 10 || ch == 13 ? ' ' : *p;
    }
    title[n] = '\0';
    PrintCharWindow('C', 1, Lcolt, Lcolb, title);
  }
  // Listline checks rows against displayed and rowOrigin, so both must be set before the values
  // are drawn.
  Lrecd->displayed = static_cast<int16_t>(display > 0 ? display : 0);
  Lrecd->rowOrigin = static_cast<int16_t>(origin);
  ListDisplayValues();
}

void ListRedisplay(int list, int row, int col) {
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return;
  Lrecd = listSet[list].get();
  // The old rectangle is restored before ListLR and the new bottom row change it; the box may have
  // grown by a row or a column layout.
  if (listIsOn[list]) restoreUnder(Lrecd);
  const int R = ListLR(Lrecd->listLeft, col);
  const int B = bottomFor(Lrecd->listTop);
  Lrecd->listBottom = static_cast<int16_t>(B);
  const int display = B - Lrecd->listTop - Lrecd->offset;
  saveUnder(Lrecd);
  listIsOn[list] = 1;
  DrawWinBox(list, Lrecd->listLeft, Lrecd->listTop, R, B, box[list].style, 'c', box[list].Tcol,
             box[list].Bcol);
  ListRefill(list, Lrecd->rowOrigin, display);
  ListWindow(col);
  Listline(row, Lcolat, 1);
}

// Makes a list already on screen current again: colours come from its box and the line count from
// its stored frame. No cell is rewritten here.
void ListRestart(int list, int col) {
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return;
  Lrecd = listSet[list].get();
  Lcolt = box[list].Tcol;
  Lcolb = box[list].Bcol;
  const int d = Lrecd->listBottom - Lrecd->listTop - Lrecd->offset;
  Lrecd->displayed = static_cast<int16_t>(d > 0 ? d : 0);
  SetTextColour(Lcolt, Lcolb);
  ListWindow(col);
}

void ListWindow(int col) {
  ListColumn* c = column(col);
  if (!c) return;
  // A hidden column becomes current too, but the console window then stays where it was.
  Lcolm = c;
  if (c->visible)
    con::window(c->columnLeft, Lrecd->listTop + Lrecd->offset, c->columnLeft + c->columnWidth - 1,
                Lrecd->listBottom);
}

void Listline(int row, int colour, int highlight) {
  if (!Lrecd || !Lcolm) return;
  // Only the data lines are written: the window also covers the bottom frame.
  const int line = row - Lrecd->rowOrigin;
  if (line < 0 || line >= Lrecd->displayed) return;
  con::gotoxy(1, line + 1);
  con::clreol();
  if (row >= Lcolm->qtyInColumn) return;
  con::textcolor(colour);
  char text[ROWTEXT];
  ListGetString(Lcolm, row, text);
  const std::size_t width = static_cast<std::size_t>(Lcolm->columnWidth);
  if (highlight) {
    // The active cell may run on over the lines below, but not onto the frame.
    putText(text, width * static_cast<std::size_t>(Lrecd->displayed - line));
    con::gotoxy(1, line + 1);
    con::textcolor(Lcolab);
    // An empty cell or a leading blank shows character 219, so the active cell can still be seen.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    con::putch(first == '\0' || first == ' ' ? 219 : first);
  } else if (std::strlen(text) >= width) {
    putText(text, width);
    // Clears what an earlier highlighted showing left on the lines below.
    for (int r = row + 1; r <= Lrecd->rowOrigin + Lrecd->displayed - 1; ++r) {
      con::gotoxy(1, r - Lrecd->rowOrigin + 1);
      con::clreol();
      // Lines past the column's last row stay cleared.
      if (r >= Lcolm->qtyInColumn) continue;
      char below[ROWTEXT];
      ListGetString(Lcolm, r, below);
      putText(below, width);
    }
  } else {
    putText(text, width);
  }
  con::gotoxy(1, line + 1);
}

void ListaColumn(int col) {
  ListWindow(col);
  ListColumn* c = column(col);
  // Without a window of its own, a hidden column would be written over another one.
  if (!c || !c->visible) return;
  for (int r = Lrecd->rowOrigin; r <= Lrecd->rowOrigin + Lrecd->displayed - 1; ++r) Listline(r, Lcolt, 0);
}

void ListDisplayValues() {
  if (!Lrecd) return;
  for (int c = 0; c <= lastColumn(); ++c) ListaColumn(c);
}

// Unless Refresh is 1, atrow loses its highlight in the column that is current on entry, before
// ListWindow switches to col.
int MoveDisplayrow(int list, int atrow, int row, int col, int Refresh) {
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return row;
  Lrecd = listSet[list].get();
  if (Refresh == 1)
    ListDisplayValues();
  else
    Listline(atrow, Lcolt, 0);
  ListWindow(col);
  Listline(row, Lcolat, 1);
  return row;
}

int MoveAtListrow(int row, int col, int newrow, int Refresh) {
  if (!Lrecd) return newrow;
  const int d = Lrecd->displayed;
  if (newrow < Lrecd->rowOrigin || newrow > Lrecd->rowOrigin + d - 1 || Refresh != 0) {
    const int candidate = std::abs(row - newrow) == d - 1 ? Lrecd->rowOrigin + (newrow - row) : newrow - (d - 1) / 2;
    int origin = candidate < newrow - d + 1 ? candidate : newrow - d + 1;
    Lrecd->rowOrigin = static_cast<int16_t>(origin > 0 ? origin : 0);
    // Drawing all columns leaves the last one current, so col must be selected again before newrow
    // is highlighted.
    ListDisplayValues();
    ListWindow(col);
  } else {
    Listline(row, Lcolt, 0);
  }
  Listline(newrow, Lcolat, 1);
  return newrow;
}

// Returns the column that is active afterwards, which is still col when newcolumn does not exist.
// A hidden target needs a new layout, hence the full redisplay.
int MoveAtListcolumn(int list, int row, int col, int newcolumn) {
  if (newcolumn == col) return newcolumn;
  if (list < 0 || list >= MAXLISTS || !listSet[list]) return col;
  Lrecd = listSet[list].get();
  ListColumn* c = column(newcolumn);
  if (!c) return col;
  if (c->visible) {
    Listline(row, Lcolt, 0);
    ListWindow(newcolumn);
    Listline(row, Lcolat, 1);
  } else {
    ListRedisplay(list, row, newcolumn);
  }
  return newcolumn;
}
