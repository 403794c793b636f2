#include "lists/list_model.h"
#include "include/module_reset.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "lists/list_display.h"
#include "lists/list_values.h"
#include "utils/validation.h"
#include "utils/zemutils.h"
#include "include/vurnzem.h"

std::unique_ptr<Listrec> listSet[MAXLISTS];
int16_t listIsOn[MAXLISTS];
Listrec* Lrecd = nullptr;
ListColumn* Lcolm = nullptr;
int16_t ListOrigin[LISTSLOTS];
string9* rD9 = nullptr;
string21* rD21 = nullptr;
string41* rD41 = nullptr;
string101* rD101 = nullptr;
integer2* rD2 = nullptr;
float4* rD4 = nullptr;
double8* rD8 = nullptr;

namespace {

bool validList(int list) { return list >= 0 && list < MAXLISTS && listSet[list]; }

// The column, or null when the list or the column does not exist.
ListColumn* columnOf(int list, int column) {
  if (!validList(list) || column < 0 || column >= MAXCOLUMNS) return nullptr;
  return listSet[list]->List[column].get();
}

bool validSlot(int row) { return row >= 0 && row < LISTSLOTS; }

void clearViews() { rD9 = nullptr; rD21 = nullptr; rD41 = nullptr; rD101 = nullptr; rD2 = nullptr; rD4 = nullptr; rD8 = nullptr; }

// The record a kind code chooses: texts by capacity, numbers by size.
ListItem recordFor(uint8_t form) {
  if (form >= 9) {
    if (form < 10) return string9{};
    if (form < 22) return string21{};
    if (form < 42) return string41{};
    return string101{};
  }
  if (form == 2) return integer2{};
  if (form == 4) return float4{};
  return double8{};
}

// A 16-bit cell cannot hold every number: out-of-range values saturate, and
// the blank value (an emptied cell) and NaN hold 0.
int16_t toInteger2(double v) {
  if (std::isnan(v) || v == BLANKVALUE) return 0;
  if (v >= INT16_MAX) return INT16_MAX;
  if (v <= INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(std::trunc(v));
}

float toFloat4(double v) {
  if (v > FLT_MAX) return HUGE_VALF;
  if (v < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(v);
}

template <std::size_t N>
void putText(char (&content)[N], const char* text) {
  std::size_t n = std::strlen(text);
  if (n > N - 1) n = N - 1;
  std::memcpy(content, text, n);
  content[n] = '\0';
}

// Text form of a number for the column width rule: six decimals, tidied.
int numberWidth(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", 6, value);
  TrimZero(text);
  return static_cast<int>(std::strlen(text));
}

void releaseRows(ListColumn* c) {
  for (int r = 0; r < MAXLISTROWS; ++r) c->item[r].reset();
}

// The number a numeric cell is given: `value` when the text is empty, the
// blank value for a text of blanks, else what the text reads as wholly;
// nothing for a text that is no number, so junk never becomes a 0.
std::optional<double> cellNumber(const ListColumn* c, const char* description, double value) {
  if (description[0] == '\0') return value;
  if (std::strspn(description, " ") == std::strlen(description)) return BLANKVALUE;
  return ReadNumber(description, ListNumberForm(c->Cform));
}

// Writes a cell the column accepted: `number` into a numeric record, the
// text into a text record.
void store(ListItem& p, const char* description, double number) {
  clearViews();
  if ((rD2 = std::get_if<integer2>(&p))) {
    rD2->content = toInteger2(number);
  } else if ((rD4 = std::get_if<float4>(&p))) {
    rD4->content = toFloat4(number);
  } else if ((rD8 = std::get_if<double8>(&p))) {
    rD8->content = number;
  } else if ((rD9 = std::get_if<string9>(&p))) {
    putText(rD9->content, description);
  } else if ((rD21 = std::get_if<string21>(&p))) {
    putText(rD21->content, description);
  } else if ((rD41 = std::get_if<string41>(&p))) {
    putText(rD41->content, description);
  } else if ((rD101 = std::get_if<string101>(&p))) {
    putText(rD101->content, description);
  }
}

// The number to store, or nothing when the column refuses the text.
std::optional<double> accepted(const ListColumn* c, const char* description, double value) {
  return ListIsText(c) ? std::optional<double>(value) : cellNumber(c, description, value);
}

}  // namespace

void ListsReset() {
  for (int i = 0; i < MAXLISTS; ++i) {
    listSet[i].reset();
    listIsOn[i] = 0;
  }
  for (int16_t& o : ListOrigin) o = 0;
  Lrecd = nullptr;
  Lcolm = nullptr;
  clearViews();
}
namespace {
const ResetRegistration registered{ResetLayer::lists, ListsReset};
}  // namespace

void NullLists() {
  for (int i = 0; i < MAXLISTS; ++i) {
    listSet[i].reset(new (std::nothrow) Listrec);
    CheckRAM(listSet[i].get());
    listIsOn[i] = 0;
  }
}

void ListNew(int list, const char* header) {
  if (!validList(list)) return;
  ListColumnsDispose(list);
  Listrec* l = listSet[list].get();
  Lrecd = l;
  l->listTitle = header ? header : "";
  l->qtyInList = 0;
  l->topColumn = -1;
  l->rowOrigin = 0;
  l->columnmin = 0;
  l->columnmax = 7;
  listIsOn[list] = 0;
}

void ListFillInit(int list, int column, const char* title, uint8_t itemtype, int verify, double vmin,
                  double vmax, int deci) {
  if (!validList(list) || column < 0 || column >= MAXCOLUMNS) return;
  Lrecd = listSet[list].get();
  std::unique_ptr<ListColumn>& slot = Lrecd->List[column];
  if (!slot) {
    slot.reset(new (std::nothrow) ListColumn);
    CheckRAM(slot.get());
  }
  Lcolm = slot.get();
  Lcolm->columnTitle = title ? title : "";
  ListReSetColumnInit();
  if (Lrecd->topColumn < column) Lrecd->topColumn = static_cast<int16_t>(column);
  Lcolm->Cmin = vmin;
  Lcolm->Cmax = vmax;
  Lcolm->Cdeci = static_cast<int16_t>(deci);
  Lcolm->Cverify = static_cast<int16_t>(verify);
  if (itemtype >= 9) {
    if (Lcolm->columnWidth < vmin) Lcolm->columnWidth = static_cast<int16_t>(vmin < MAXCOLUMNWIDTH ? vmin : MAXCOLUMNWIDTH);
    const double n = std::trunc(vmax);
    Lcolm->Cform = n < 10 ? 9 : n < 22 ? 21 : n < 42 ? 41 : 101;
  } else {
    Lcolm->Cform = itemtype == 2 ? 2 : itemtype == 4 ? 4 : 8;
  }
  if (Lcolm->columnWidth > MAXCOLUMNWIDTH) Lcolm->columnWidth = MAXCOLUMNWIDTH;
}

void ListReSetColumnInit() {
  if (!Lcolm) return;
  releaseRows(Lcolm);
  Lcolm->qtyInColumn = 0;
  Lcolm->columnLeft = 1;
  const int w = static_cast<int>(Lcolm->columnTitle.size()) + 1;
  Lcolm->columnWidth = static_cast<int16_t>(w > MINCOLUMNWIDTH ? w : MINCOLUMNWIDTH);
}

bool ListFill(int list, int column, int row, const char* description, double value) {
  if (!validList(list)) return false;
  Lrecd = listSet[list].get();
  ListColumn* c = columnOf(list, column);
  // Rows from 249 on would reach the cut slot: such a fill is ignored.
  if (!c || row < 0 || row >= MAXLISTROWS) return false;
  Lcolm = c;
  if (!description) description = "";
  // A refused text appends no rows and widens nothing.
  if (!accepted(c, description, value)) return false;
  if (row < c->qtyInColumn) {
    FillListRow(c, row, description, value);
  } else {
    for (int r = c->qtyInColumn; r <= row; ++r) ListNewRow(c, r, description, value);
    c->qtyInColumn = static_cast<int16_t>(row + 1);
    if (Lrecd->qtyInList < c->qtyInColumn) Lrecd->qtyInList = c->qtyInColumn;
  }
  int width = c->columnWidth;
  if (ListIsText(c)) {
    char stored[LISTTEXT];
    ListGetString(c, row, stored);
    const int len = static_cast<int>(std::strlen(stored)) + 1;
    if (len > width) width = len;
  } else if (value != 0) {
    const int len = numberWidth(value);
    if (len > width) width = len;
  }
  c->columnWidth = static_cast<int16_t>(width < MAXCOLUMNWIDTH ? width : MAXCOLUMNWIDTH);
  return true;
}

void ListDefaultFill(int list, int cols, int colf, int row, int16_t deflt) {
  for (int c = cols; c <= colf; ++c) {
    ListColumn* col = columnOf(list, c);
    if (!col) continue;
    ListFill(list, c, row, "", col->Cform == 8 ? BLANKVALUE : static_cast<double>(deflt));
  }
  if (validSlot(row)) ListOrigin[row] = -1;
}

int ListFixFill(int list, int row) {
  ListColumn* c = columnOf(list, 0);
  if (!c || row < 0 || row >= MAXLISTROWS) return 0;
  char text[LISTTEXT];
  ListGetString(c, row, text);
  if (text[0] != '\0') return 0;
  char fix[16];
  if (list == DEFNLIST)
    std::snprintf(fix, sizeof fix, "%d", row);
  else
    std::snprintf(fix, sizeof fix, "%s", "<>");
  ListFill(list, 0, row, fix, 0);
  // Only a list on screen has a box to redraw.
  if (listIsOn[list]) ListRedisplay(list, row, 0);
  return 1;
}

namespace {
// Turns the cells of page rows `row` to the page's last row round by one in
// every column, down (insert) or up (delete), and resets the row that comes
// free. A row outside the page does nothing.
void RotatePageRows(int list, int row, bool down) {
  if (!validList(list)) return;
  Listrec* l = listSet[list].get();
  const int last = l->displayed - 1;
  if (row < 0 || row > last || last >= MAXLISTROWS) return;
  for (int c = 0; c <= l->topColumn && c < MAXCOLUMNS; ++c) {
    ListColumn* col = l->List[c].get();
    if (!col) continue;
    std::rotate(col->item + row, col->item + (down ? last : row + 1), col->item + last + 1);
  }
  ListDefaultFill(list, 0, l->topColumn, down ? row : last, 0);
}
}  // namespace

void ListInsertRow(int list, int row) { RotatePageRows(list, row, true); }

void ListDeleteRow(int list, int row) { RotatePageRows(list, row, false); }

void SetColumnMin(int list, int min) {
  if (validList(list)) listSet[list]->columnmin = static_cast<int16_t>(min);
}

bool FillListRow(ListColumn* col, int row, const char* description, double value) {
  if (!col || !validSlot(row)) return false;
  if (!col->item[row]) return ListNewRow(col, row, description, value);
  if (!description) description = "";
  const std::optional<double> number = accepted(col, description, value);
  if (!number) return false;
  store(*col->item[row], description, *number);
  return true;
}

bool ListNewRow(ListColumn* col, int row, const char* description, double value) {
  if (!col || !validSlot(row)) return false;
  if (!description) description = "";
  const std::optional<double> number = accepted(col, description, value);
  if (!number) return false;
  // A slot owns its cell: whatever it held is released, never shared.
  col->item[row].reset(new (std::nothrow) ListItem(recordFor(col->Cform)));
  CheckRAM(col->item[row].get());
  store(*col->item[row], description, *number);
  return true;
}

void ListitemDuplicate(ListColumn* col, int source, int destination) {
  if (!col || !validSlot(source) || !validSlot(destination)) return;
  if (ListIsText(col)) {
    char text[LISTTEXT];
    ListGetString(col, source, text);
    ListNewRow(col, destination, text, 0);
  } else {
    ListNewRow(col, destination, "", ListGetValue(col, source));
  }
}

void RowDispose(ListColumn* col, int row) {
  if (col && validSlot(row)) col->item[row].reset();
}

void ListColumnsDispose(int list) {
  if (!validList(list)) return;
  ListOff(list);
  Listrec* l = listSet[list].get();
  for (std::unique_ptr<ListColumn>& c : l->List) {
    if (c.get() == Lcolm) Lcolm = nullptr;
    c.reset();
  }
}
