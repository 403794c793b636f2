#include "lists/cell_editor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "lists/list_display.h"
#include "lists/list_values.h"
#include "include/module_reset.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/print.h"
#include "screen/screenio.h"
#include "utils/validation.h"
#include "utils/zemutils.h"
#include "include/vurnzem.h"

int16_t textInsert = 0;
int wrap = 1;
uint16_t outkey = 0;
int16_t cutOrigin = 0;

void CellEditorReset() {
  textInsert = 0;
  wrap = 1;
  outkey = 0;
  cutOrigin = 0;
  saved = 1;
}

namespace {
const ResetRegistration registered{ResetLayer::lists, CellEditorReset};
}  // namespace

namespace {

// The status rows of a text edit, in green on blue.
constexpr int STATUSFORE = 2;
constexpr int STATUSBACK = 1;
constexpr const char* STATUSLABEL = " at len max ";
constexpr const char* STATUSBLANK = "              ";  // 14 blanks

bool isTextKind(uint8_t Ttype) { return Ttype >= 9; }

struct WindowSize {
  int width, height;
};

WindowSize currentWindow() {
  text_info w;
  con::gettextinfo(&w);
  return {w.winright - w.winleft + 1, w.winbottom - w.wintop + 1};
}

// A column maximum as a whole number of characters; kept small so a stray
// numeric maximum cannot overflow the arithmetic of the layout.
int wholeChars(double v) {
  if (!(v > -1000.0)) return -1000;
  if (v > 1000.0) return 1000;
  return static_cast<int>(std::trunc(v));
}

// The state of one edit. The cursor stands on index startchar + I - 1 of
// the text; one past the last character is the place where typing appends.
struct Edit {
  char text[EDITTEXT + 1] = {};
  int used = 0;
  int startchar = 0;
  int I = 1;
  int limit = 1;

  int pos() const { return startchar + I - 1; }
  bool onChar() const { return pos() < used; }
  char underCursor() const { return onChar() ? text[pos()] : ' '; }

  void set(const char* t) {
    std::size_t n = std::strlen(t);
    if (n > static_cast<std::size_t>(EDITTEXT)) n = EDITTEXT;
    std::memcpy(text, t, n);
    text[n] = '\0';
    used = static_cast<int>(n);
  }
  void redraw() const { renew(text, startchar, limit); }

  // One cell right; returns true when the shown part scrolled instead.
  bool advance() {
    if (I < limit) {
      ++I;
      return false;
    }
    ++startchar;
    return true;
  }
  void removeAt(int index) {
    std::memmove(text + index, text + index + 1, static_cast<std::size_t>(used - index));
    --used;
  }
  // After the text was tidied it may be shorter than the cursor's place:
  // the cursor goes back to just after its end.
  void clampCursor() {
    int p = pos();
    if (p > used) p = used;
    if (p < startchar) startchar = p;
    I = p - startchar + 1;
  }
};

void typeChar(Edit& e, char c) {
  if (textInsert == 0 && e.onChar()) {
    // The working text has a fixed size: a character that would not fit is refused.
    if (e.used >= EDITTEXT) {
      con::beep();
      return;
    }
    const int p = e.pos();
    std::memmove(e.text + p + 1, e.text + p, static_cast<std::size_t>(e.used - p + 1));
    e.text[p] = c;
    ++e.used;
    e.advance();
    e.redraw();
    return;
  }
  if (e.onChar()) {
    e.text[e.pos()] = c;
  } else {
    if (e.used >= EDITTEXT) {
      con::beep();
      return;
    }
    straddchr(e.text, c, e.used);
    ++e.used;
  }
  if (e.I < e.limit) ShowChar(e.I, c, Lcoledit, 0);
  if (e.advance()) e.redraw();
}

// The extended keys the editor knows; false for any other, which ends the edit.
bool applyExtended(Edit& e, int scan) {
  switch (scan) {
    case kbd::HOME:
      if (e.pos() > 0) {
        e.I = 1;
        e.startchar = 0;
      }
      break;
    case kbd::LEFT:
      if (e.I > 1) --e.I;
      else if (e.startchar > 0) --e.startchar;
      break;
    case kbd::RIGHT:
      if (e.onChar()) e.advance();
      break;
    case kbd::END:
      if (e.onChar()) {
        if (e.used - e.startchar > e.limit) {
          e.I = e.limit;
          e.startchar = e.used - e.limit;
        } else {
          e.I = e.used - e.startchar;
        }
      }
      break;
    case kbd::INS:
      textInsert = textInsert ? 0 : 1;
      break;
    case kbd::DEL:
      if (e.used > 0 && e.onChar()) e.removeAt(e.pos());
      break;
    default:
      return false;
  }
  e.redraw();
  return true;
}

// Trailing blanks go, but a text of blanks keeps one (a numeric cell reads
// it as blank); then leading blanks go.
void tidy(char* t) {
  const std::size_t n = std::strlen(t);
  if (n > 0 && std::strspn(t, " ") == n) {
    t[1] = '\0';
    return;
  }
  strRemoveRspace(t);
  strRemoveLspace(t);
}

// Tidies and checks the text of an edit that is being left; returns the
// error code, 0 when the text is accepted.
int validate(Edit& e, uint8_t Ttype, double Tmin, double Tmax, int verify, std::size_t size) {
  tidy(e.text);
  int err = 0;
  const double L = static_cast<double>(std::strlen(e.text));
  if (isTextKind(Ttype)) {
    if (L < Tmin) err = 1;
    else if (L > Tmax - 1) err = 2;
  } else if (e.text[0] == '\0' || e.text[0] == ' ') {
    e.text[0] = '\0';
  } else {
    // The whole text must be the number: "99a" is no 99, and no part of
    // "abc" is a 0 (ReadNumber also refuses "nan", which no range refuses).
    const std::optional<double> v = ReadNumber(e.text, ListNumberForm(Ttype));
    if (!v) err = 3;
    else if (*v < Tmin) err = 4;
    else if (*v > Tmax) err = 5;
  }
  if (err == 0) err = Verify(verify, e.text, EDITTEXT);
  // The caller's buffer holds the accepted text, so a longer one is refused.
  if (err == 0 && std::strlen(e.text) >= size) err = 2;
  e.used = static_cast<int>(std::strlen(e.text));
  return err;
}

}  // namespace

void ShowChar(int where, char thechar, int colour, int keep) {
  text_info w;
  con::gettextinfo(&w);
  const int width = w.winright - w.winleft + 1;
  const int height = w.winbottom - w.wintop + 1;
  if (where < 1 || where > width * height) return;
  const int x = (where - 1) % width + 1;
  const int y = (where - 1) / width + 1;
  uint8_t c = static_cast<uint8_t>(thechar);
  if (c == ' ' && colour != Lcoledit) c = 219;
  con::textcolor(colour);
  // Written in place: the last cell of the window must not scroll it, and a
  // stray control byte in a cell's text is shown, not obeyed.
  const con::Cell cell = con::makeCell(c, static_cast<uint8_t>(con::attribute()));
  const int sx = w.winleft + x - 1, sy = w.wintop + y - 1;
  con::puttext(sx, sy, sx, sy, &cell);
  if (keep) con::gotoxy(x, y);
  else if (x < width) con::gotoxy(x + 1, y);
  else con::gotoxy(1, y + 1);
}

void renew(const char* Ttemp, int startchar, int limit) {
  con::textcolor(Lcoledit);
  con::clrscr();
  if (!Ttemp || startchar < 0) return;
  const int len = static_cast<int>(std::strlen(Ttemp));
  for (int k = 1; k <= limit && startchar + k - 1 < len; ++k) ShowChar(k, Ttemp[startchar + k - 1], Lcoledit, 0);
}

void straddchr(char* Ttemp, char editkey, int used) {
  Ttemp[used] = editkey;
  Ttemp[used + 1] = '\0';
}

void ListEditField(uint8_t Ttype, double Tmin, double Tmax, int verify, uint8_t editkey, char* usertext,
                   std::size_t size) {
  const bool text = isTextKind(Ttype);
  const WindowSize win = currentWindow();
  const int cw = win.width;
  const int maxLen = wholeChars(Tmax) - 1;

  Edit e;
  if (wrap && text) e.limit = cw * ((wholeChars(Tmax) - 1) / cw + 2);
  else if (wrap) e.limit = 2 * cw - 1;
  else e.limit = cw - 1;
  // The shown part never runs past the window's last cell.
  if (e.limit > win.width * win.height) e.limit = win.width * win.height;
  if (e.limit < 1) e.limit = 1;

  const char lo = text || Ttype == 8 ? ' ' : '-';
  const char hi = text || Ttype == 8 ? '~' : '9';

  char original[EDITTEXT + 1];
  {
    Edit keep;
    keep.set(usertext ? usertext : "");
    std::memcpy(original, keep.text, sizeof original);
  }

  int pending = -1;  // the scan code of the starting key
  if (editkey >= EDIT_EXTENDED) {
    e.set(original);
    e.I = 1;
    pending = editkey - EDIT_EXTENDED;
  } else if (editkey >= 32) {
    const char one[2] = {static_cast<char>(editkey), '\0'};
    e.set(one);
    e.I = 2;
  } else {
    e.set("");
    e.I = 1;
  }

  if (text) PrintCharScreen('L', 2, STATUSFORE, STATUSBACK, STATUSLABEL);
  e.redraw();

  kbd::QueuedKey ending = 0;
  for (;;) {
    if (text) Print3IntScreen(1, 3, STATUSFORE, STATUSBACK, e.startchar + e.I, e.used, maxLen, 3, 3, 3);
    ShowChar(e.I, e.underCursor(), Lcolat, 1);
    int key = -1, scan = -1;
    if (pending >= 0) {
      scan = pending;
      pending = -1;
    } else {
      key = kbd::getch();
      // 0 announces an extended key; so does any byte above 128.
      if (key == kbd::EXTENDED_PREFIX || key > EDIT_EXTENDED) scan = kbd::getch();
    }
    ShowChar(e.I, e.underCursor(), Lcolat, 1);

    bool ends = false;
    if (scan >= 0) {
      if (!applyExtended(e, scan)) {
        ends = true;
        ending = kbd::queuedScan(scan);
      }
    } else if (key == kbd::ENTER || key == kbd::ESC || key == kbd::TAB || key == kbd::CTRL_O) {
      ends = true;
      ending = kbd::queuedPlain(key);
    } else if (key == kbd::BACKSPACE) {
      if (e.I > 1) {
        e.removeAt(e.pos() - 1);
        --e.I;
        e.redraw();
      }
    } else if (key >= lo && key <= hi) {
      typeChar(e, static_cast<char>(key));
    }
    if (!ends) continue;

    if (ending == kbd::queuedPlain(kbd::ESC)) {
      e.set(original);
      e.startchar = 0;
      e.I = 1;
      e.redraw();
      break;
    }
    const int err = validate(e, Ttype, Tmin, Tmax, verify, size);
    if (err != 0) {
      PrintCharScreen('C', screenBottom - 1, 4, 15, errMsg[err]);
      e.clampCursor();
      e.redraw();
      continue;
    }
    PrintCharScreen('C', screenBottom - 1, 0, 0, errMsg[0]);
    break;
  }

  if (text) {
    PrintCharScreen('L', 2, 0, 0, STATUSBLANK);
    PrintCharScreen('L', 3, 0, 0, STATUSBLANK);
  }
  if (usertext && size > 0) {
    std::size_t n = static_cast<std::size_t>(e.used);
    if (n > size - 1) n = size - 1;  // only an Esc can bring back a text, and it came from here
    std::memcpy(usertext, e.text, n);
    usertext[n] = '\0';
  }
  outkey = ending;
}

uint16_t DoEdit(int row, int column, uint8_t option, int list) {
  if (list < 0 || list >= MAXLISTS || !listSet[list] || column < 0 || column >= MAXCOLUMNS ||
      !listSet[list]->List[column] || row < 0 || row >= MAXLISTROWS) {
    outkey = kbd::queuedPlain(kbd::ESC);  // nothing to edit: nothing is stored
    return outkey;
  }
  Lrecd = listSet[list].get();
  Lcolm = Lrecd->List[column].get();
  ListColumn* c = Lcolm;

  char text[LISTTEXT];
  ListGetString(c, row, text);

  const int Y1 = Lrecd->listTop + Lrecd->offset + row - Lrecd->rowOrigin;
  int Y2 = Y1;
  if (wrap) {
    const int cw = c->columnWidth > 0 ? c->columnWidth : 1;
    if (ListIsText(c)) Y2 = Y1 + (wholeChars(c->Cmax) - 1) / cw + (column > 1 ? 1 : 0);
    else Y2 = Y1 + 1;
    if (Y2 > Lrecd->listBottom - 1) Y2 = Lrecd->listBottom - 1;
    if (Y2 < Y1) Y2 = Y1;
  }
  con::window(c->columnLeft, Y1, c->columnLeft + c->columnWidth - 1, Y2);
  con::textbackground(0);

  ListEditField(c->Cform, c->Cmin, c->Cmax, c->Cverify, option, text);

  ListRestart(list, column);
  if (outkey != kbd::queuedPlain(kbd::ESC)) {
    // Only the three tables hold the store; a name typed in a pick list
    // changes nothing that a save would keep.
    if (list == DEFNLIST || list == RTLIST || list == ACROLIST) saved = 0;
    // A numeric text was read as a number when the edit ended; an empty one
    // is the blank value.
    FillListRow(c, row, text, ListIsText(c) ? 0 : BLANKVALUE);
  }
  for (int r = row + 1; r <= row + (Y2 - Y1); ++r) Listline(r, Lcolt, 0);
  Listline(row, Lcolt, 0);
  return outkey;
}

namespace {

// Makes the column current; false when it does not exist.
bool makeCurrent(int list, int column) {
  if (list < 0 || list >= MAXLISTS || !listSet[list] || column < 0 || column >= MAXCOLUMNS ||
      !listSet[list]->List[column])
    return false;
  Lrecd = listSet[list].get();
  Lcolm = Lrecd->List[column].get();
  return true;
}

void moveSlot(ListColumn* c, int from, int to) {
  c->item[to] = std::move(c->item[from]);
  ListOrigin[to] = ListOrigin[from];
}

}  // namespace

void StoreCut(int row) {
  ListColumn* c = Lcolm;
  if (!c || row < 0 || row >= MAXLISTROWS) return;
  RowDispose(c, cutItem);
  cutOrigin = ListOrigin[row];
  ListitemDuplicate(c, row, cutItem);
}

void PasteCut(int row) {
  ListColumn* c = Lcolm;
  // A paste outside the column's rows would leave a cell nothing shows.
  if (!c || row < 0 || row >= c->qtyInColumn || !c->item[cutItem]) return;
  c->item[row] = std::move(c->item[cutItem]);  // the old cell goes, the slot empties
  ListOrigin[row] = cutOrigin;
}

void DelCut(int list, int column, int row) {
  if (!makeCurrent(list, column)) return;
  ListColumn* c = Lcolm;
  const int q = c->qtyInColumn;
  if (row < 0 || row >= q) return;
  StoreCut(row);
  if (q < MAXLISTROWS) {
    ListDefaultFill(list, column, column, q, 0);
    RowDispose(c, row);
    for (int r = row; r < q; ++r) moveSlot(c, r + 1, r);
    c->qtyInColumn = static_cast<int16_t>(q);
  } else {
    // A full column has no row to append below (the next slot is the cut
    // slot): close the gap first, then give the freed last row its default.
    RowDispose(c, row);
    for (int r = row; r < q - 1; ++r) moveSlot(c, r + 1, r);
    ListDefaultFill(list, column, column, q - 1, 0);
  }
}

void InsCut(int list, int column, int row) {
  if (!makeCurrent(list, column)) return;
  ListColumn* c = Lcolm;
  const int q = c->qtyInColumn;
  if (row < 0 || row > q) return;
  // Moving the last row of a full column down would land it in the cut slot.
  if (q >= MAXLISTROWS) {
    con::beep();
    return;
  }
  c->qtyInColumn = static_cast<int16_t>(q + 1);
  if (Lrecd->qtyInList < q + 1) Lrecd->qtyInList = static_cast<int16_t>(q + 1);
  for (int r = q; r > row; --r) moveSlot(c, r - 1, r);
  ListDefaultFill(list, column, column, row, 0);
}
