// The list store: seven framed, multi-column lists of typed cells, their
// columns and the operations that define columns and write, append, move and
// release cells. Drawing lives in list_display.h, cell texts in list_values.h.
#pragma once
#include <cstdint>
#include <memory>
#include <variant>

#include "include/fixed_text.h"
#include "platform/console.h"
#include "utils/validation.h"  // NumberForm

constexpr int MAXLISTS = 7;       // lists 0 to 6, also their box numbers
constexpr int MAXCOLUMNS = 7;     // columns per list
constexpr int LISTSLOTS = 250;    // cell slots per column
constexpr int MAXLISTROWS = 249;  // data rows 0 to 248; slot 249 is the cut slot
constexpr int16_t cutItem = 249;  // the cut slot of every column
constexpr int MAXCOLUMNWIDTH = 64;
constexpr int MINCOLUMNWIDTH = 4;
constexpr int LISTAREACELLS = 4000;
constexpr int LISTTEXT = 101;     // a buffer of this size holds the text of any text cell

// Cell records. A column's kind code Cform is the size of its record, so the
// code alone says both the type and, for texts, the capacity.
struct integer2 { int16_t content = 0; };
struct float4 { float content = 0; };
struct double8 { double content = 0; };
struct string9 { char content[9] = {}; };
struct string21 { char content[21] = {}; };
struct string41 { char content[41] = {}; };
struct string101 { char content[101] = {}; };
static_assert(sizeof(integer2) == 2 && sizeof(float4) == 4 && sizeof(double8) == 8);
static_assert(sizeof(string9) == 9 && sizeof(string21) == 21 && sizeof(string41) == 41 &&
              sizeof(string101) == 101);

// One cell: the record its column's Cform chooses. A slot owns its cell.
using ListItem = std::variant<integer2, float4, double8, string9, string21, string41, string101>;
using ListItemPtr = std::unique_ptr<ListItem>;

struct ListColumn {
  FixedText<75> columnTitle;
  int16_t columnWidth = MINCOLUMNWIDTH;  // 4 to 64
  int16_t columnLeft = 1;                // screen column of the first cell
  int16_t qtyInColumn = 0;               // rows 0 to qtyInColumn - 1 hold a cell
  uint8_t Cform = 0;                     // 2, 4, 8 numeric; 9, 21, 41, 101 text
  int16_t Cverify = 0;                   // Verify flags applied when an edit ends
  double Cmin = 0;  // numeric: smallest value; text: shortest text and narrowest width
  double Cmax = 0;  // numeric: largest value; text: capacity including the terminator
  int16_t Cdeci = 0;    // decimals in the text form of float4 and double8 cells
  int16_t visible = 0;  // 1 when the layout put the column on screen
  ListItemPtr item[LISTSLOTS];  // item[cutItem] is the cut slot
};

// A Cform of 8 or less is numeric, 9 or more text.
inline bool ListIsText(const ListColumn* c) { return c->Cform >= 9; }
// How the text of a numeric cell of kind `form` is read: whole numbers for
// integer2, decimal numbers for float4 and double8.
inline NumberForm ListNumberForm(uint8_t form) { return form == 2 ? NumberForm::whole : NumberForm::decimal; }

struct Listrec {
  FixedText<75> listTitle;
  int16_t offset = 3;  // rows from the top frame to the first data line: 5 with a title, 3 without
  std::unique_ptr<ListColumn> List[MAXCOLUMNS];
  int16_t qtyInList = 0;
  int16_t topColumn = -1;  // last defined column
  int16_t columnmin = 0;
  int16_t columnmax = 7;
  int16_t activeColumn = 0;  // reserved
  int16_t listLeft = 1, listTop = 1, listRight = 1, listBottom = 1;
  int16_t rowOrigin = 0;  // row shown on the first data line
  int16_t displayed = 0;  // data lines in the box
  con::Cell Larea[LISTAREACELLS] = {};  // the screen under the box while the list is on
};

extern std::unique_ptr<Listrec> listSet[MAXLISTS];
extern int16_t listIsOn[MAXLISTS];
extern Listrec* Lrecd;     // the current list
extern ListColumn* Lcolm;  // the current column
extern int16_t ListOrigin[LISTSLOTS];
// Views of the cell in hand during one operation.
extern string9* rD9;
extern string21* rD21;
extern string41* rD41;
extern string101* rD101;
extern integer2* rD2;
extern float4* rD4;
extern double8* rD8;

// Releases every list and puts this module's state back to its start values
// (no list allocated: call NullLists before use).
void ListsReset();

void NullLists();
void ListNew(int list, const char* header);
void ListFillInit(int list, int column, const char* title, uint8_t itemtype, int verify, double vmin,
                  double vmax, int deci);
void ListReSetColumnInit();
// Writes (or appends) the cell of `row`; true when written. A numeric cell
// takes `value` when `description` is empty, the blank value when it holds
// only blanks, and otherwise the number it reads as wholly (ReadNumber); a
// text that is no number is refused and nothing changes. Fills that reach no
// cell (no list or column, a row from 249 on) are ignored and give false.
bool ListFill(int list, int column, int row, const char* description, double value);
void ListDefaultFill(int list, int cols, int colf, int row, int16_t deflt);
int ListFixFill(int list, int row);
void ListInsertRow(int list, int row);
void ListDeleteRow(int list, int row);
void SetColumnMin(int list, int min);

// Operations on a column given by pointer; rows outside 0 to 249 are ignored.
// FillListRow and ListNewRow read `description` and `value` as ListFill does
// and give false, leaving the slot as it was, when they write nothing.
bool FillListRow(ListColumn* col, int row, const char* description, double value);
bool ListNewRow(ListColumn* col, int row, const char* description, double value);
void ListitemDuplicate(ListColumn* col, int source, int destination);
void RowDispose(ListColumn* col, int row);
void ListColumnsDispose(int list);
