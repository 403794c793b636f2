#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lists/cell_editor.h"
#include "list_fixture.h"
#include "support/screen_recorder.h"
#include "utils/validation.h"
#include "include/vurnzem.h"

namespace {

int Attr(int fg, int bg) { return (fg & 0x8F) | ((bg & 7) << 4); }

constexpr int UP = 72, LEFT = 75, RIGHT = 77, HOME = 71, END = 79, INS = 82, DEL = 83;
constexpr uint8_t START_RIGHT = 128 + RIGHT;
constexpr uint8_t START_END = 128 + END;
constexpr uint8_t START_EMPTY = 8;
constexpr uint8_t TEXT21 = 21;  // a text kind
constexpr uint8_t INT2 = 2, DOUBLE8 = 8;

// What the screen showed each time the editor waited for a key.
struct Seen {
  int cx, cy, attr;  // the cursor cell
  std::string row2, row3;
  int statusAttr;  // of the first counter
  std::string row24;
  int messageAttr;  // of the middle of row 24
};

class PeekDevice : public testkit::ScreenRecorder {
 public:
  std::vector<Seen> seen;

 protected:
  void record() override {
    const int x = con::screenCursorX(), y = con::screenCursorY();
    seen.push_back({x, y, con::attrAt(x, y), con::screenText(1, 2, 14), con::screenText(1, 3, 14),
                    con::attrAt(3, 3), con::screenRow(24), con::attrAt(40, 24)});
  }
};

}  // namespace

class CellEditorTest : public ListTest {
 protected:
  CellEditorTest() { con::setDevice(&dev); }
  ~CellEditorTest() override { con::setDevice(&session.device); }

  // Runs the line editor in a one-row window 10 wide at screen column 11 of
  // row 5 and returns the text it gives back.
  std::string Field(const char* start, uint8_t editkey, uint8_t Ttype = TEXT21, double Tmin = 0,
                    double Tmax = 21, int verify = 0) {
    con::window(11, 5, 20, 5);
    char text[LISTTEXT];
    snprintf(text, sizeof text, "%s", start);
    ListEditField(Ttype, Tmin, Tmax, verify, editkey, text);
    return text;
  }

  PeekDevice dev;
};

// ---- text handling of the line editor (one line, no wrap) ----

TEST_F(CellEditorTest, KeysChangeTheText) {
  struct Case {
    const char* name;
    const char* start;
    uint8_t editkey;
    int insertMode;
    std::vector<int> keys;  // plain keys; 256 + scan for an extended key
    const char* result;
  };
  const std::vector<Case> cases = {
      {"a character replaces the text", "old", 'x', 0, {}, "x"},
      {"Backspace as start empties the text", "old", START_EMPTY, 0, {'n'}, "n"},
      {"Right starts on the old text", "ACD", START_RIGHT, 0, {'B'}, "ABCD"},
      {"overwrite mode replaces", "ACD", START_RIGHT, 1, {'B'}, "ABD"},
      {"Ins switches to overwrite", "ACD", START_RIGHT, 0, {256 + INS, 'B'}, "ABD"},
      {"Backspace in the first cell does nothing", "abc", START_RIGHT, 0, {256 + LEFT, 8}, "abc"},
      {"Backspace removes the character before", "abc", START_RIGHT, 0, {8}, "bc"},
      {"Del removes the character under the cursor", "abc", START_RIGHT, 0, {256 + DEL}, "ac"},
      {"Del past the end does nothing", "ab", START_END, 0, {256 + RIGHT, 256 + DEL}, "ab"},
      {"End goes onto the last character", "abc", START_END, 0, {'X'}, "abXc"},
      {"End past the end does nothing", "", 'a', 0, {'b', 256 + END, 'c'}, "abc"},
      {"Right stops just after the end", "ab", START_RIGHT, 0, {256 + RIGHT, 256 + RIGHT, 8, 'c'}, "ac"},
      {"Home goes to the first character", "abc", START_END, 0, {256 + HOME, 'X'}, "Xabc"},
      {"characters outside the range are ignored", "", START_EMPTY, 0, {'a', 127, 128, 1, 'b'}, "ab"},
      {"blanks around the text are removed", "", START_EMPTY, 0, {' ', ' ', 'a', 'b', ' ', ' '}, "ab"},
      {"inner blanks stay", "", START_EMPTY, 0, {'a', ' ', ' ', 'b'}, "a  b"},
      {"a text of blanks keeps one", "", START_EMPTY, 0, {' ', ' ', ' '}, " "},
  };
  for (const Case& c : cases) {
    textInsert = static_cast<int16_t>(c.insertMode);
    dev.keys.clear();
    for (int k : c.keys) k >= 256 ? dev.ext(k - 256) : dev.key(k);
    dev.key(13);
    EXPECT_EQ(Field(c.start, c.editkey), c.result) << c.name;
    EXPECT_EQ(outkey, 13) << c.name;
  }
}

TEST_F(CellEditorTest, NumericCellsTakeOnlyNumberCharacters) {
  dev.type("-1a 2").key(13);
  EXPECT_EQ(Field("", START_EMPTY, INT2, -100, 100), "-12");
  dev.type("   ").key(13);
  EXPECT_EQ(Field("7", START_EMPTY, DOUBLE8, 0, 10), "");  // blank, no range applied
}

TEST_F(CellEditorTest, TheStartingCursorCell) {
  struct Case {
    const char* start;
    uint8_t editkey;
    int cell;  // window cell holding the cursor when the first key is read
  };
  for (const Case& c : {Case{"abc", START_RIGHT, 2}, Case{"", START_RIGHT, 1}, Case{"old", 'x', 2},
                        Case{"old", START_EMPTY, 1}}) {
    dev.seen.clear();
    dev.key(27);
    Field(c.start, c.editkey);
    ASSERT_EQ(dev.seen.size(), 1u);
    EXPECT_EQ(dev.seen[0].cx, 10 + c.cell) << c.start;
    EXPECT_EQ(dev.seen[0].cy, 5);
    EXPECT_EQ(dev.seen[0].attr, Attr(Lcolat, 0)) << c.start;
  }
}

TEST_F(CellEditorTest, EndingKeysAreReturned) {
  struct Case {
    std::vector<int> keys;
    uint16_t outkey;
  };
  const std::vector<Case> cases = {
      {{256 + UP}, 72 * 256},         {{9}, 9},   {{27}, 27}, {{15}, 15},
      {{256 + 15}, 15 * 256},         {{256 + 81}, 81 * 256},
      {{224, UP}, 72 * 256},  // a byte above 128 announces a scan code
  };
  for (const Case& c : cases) {
    for (int k : c.keys) k >= 256 ? dev.ext(k - 256) : dev.key(k);
    Field("abc", START_RIGHT);
    EXPECT_EQ(outkey, c.outkey) << c.outkey;
    EXPECT_TRUE(dev.keys.empty());
  }
}

TEST_F(CellEditorTest, EscBringsBackTheTextOfTheStart) {
  dev.type("new").key(27);
  EXPECT_EQ(Field("old", START_EMPTY), "old");
  EXPECT_EQ(outkey, 27);
  EXPECT_EQ(con::screenText(11, 5, 10), "old       ");
}

TEST_F(CellEditorTest, ScrollModeShowsNineCharactersOfATenWideCell) {
  wrap = 0;
  dev.type("abcdefghijkl").key(13);
  EXPECT_EQ(Field("", START_EMPTY), "abcdefghijkl");
  // The shown part moved left by one for each character after the ninth cell.
  EXPECT_EQ(con::screenText(11, 5, 10), "efghijkl█ ");
  EXPECT_EQ(con::screenAttr(19, 5), Attr(Lcolat, 0));
  EXPECT_EQ(con::screenAttr(11, 5), Attr(Lcoledit, 0));
  // The cursor stayed in the ninth cell from the ninth character on.
  ASSERT_EQ(dev.seen.size(), 13u);
  for (size_t i = 8; i < dev.seen.size(); ++i) EXPECT_EQ(dev.seen[i].cx, 19) << i;
}

TEST_F(CellEditorTest, WrapModeUsesEveryRowAndNeverScrollsTheWindow) {
  // A numeric cell wraps over two rows; the last cell stays free.
  con::window(11, 5, 20, 6);
  char number[LISTTEXT] = "";
  dev.type("123456789012").key(13);
  ListEditField(DOUBLE8, 0, 1e20, 0, START_EMPTY, number);
  EXPECT_STREQ(number, "123456789012");
  EXPECT_EQ(con::screenText(11, 5, 10), "1234567890");
  EXPECT_EQ(con::screenText(11, 6, 10), "12█       ");

  // A text cell whose shown part would pass a one-row window is cut at its
  // last cell: the text scrolls there and the row below stays as it was.
  con::window(1, 1, 80, 25);
  con::gotoxy(11, 6);
  con::cputs("under-row!");
  dev.type("abcdefghijkl").key(13);
  EXPECT_EQ(Field("", START_EMPTY, TEXT21, 0, 41), "abcdefghijkl");
  EXPECT_EQ(con::screenText(11, 5, 10), "defghijkl█");
  EXPECT_EQ(con::screenText(11, 6, 10), "under-row!");
}

TEST_F(CellEditorTest, StatusRowsOfATextEdit) {
  dev.type("ab").key(13);
  Field("", START_EMPTY, TEXT21, 0, 21);
  ASSERT_EQ(dev.seen.size(), 3u);
  EXPECT_EQ(dev.seen[0].row2, " at len max   ");
  EXPECT_EQ(dev.seen[0].row3, "  1   0  20   ");
  EXPECT_EQ(dev.seen[2].row3, "  3   2  20   ");
  EXPECT_EQ(dev.seen[0].statusAttr, Attr(2, 1));
  // Blanked in black when the edit ends.
  EXPECT_EQ(con::screenText(1, 2, 14), std::string(14, ' '));
  EXPECT_EQ(con::screenText(1, 3, 14), std::string(14, ' '));
  EXPECT_EQ(con::screenAttr(1, 3), Attr(0, 0));

  // A numeric edit shows no status.
  dev.seen.clear();
  dev.key(13);
  Field("1", START_RIGHT, DOUBLE8, 0, 10);
  EXPECT_EQ(dev.seen[0].row2, std::string(14, ' '));
}

// ---- validation when an edit is left ----

TEST_F(CellEditorTest, TooLongKeepsTheEditOpenUntilEsc) {
  dev.type("123456789").key(13);  // 9 characters where 8 fit
  dev.key(27);
  EXPECT_EQ(Field("old", START_EMPTY, TEXT21, 0, 9), "old");
  EXPECT_EQ(outkey, 27);
  ASSERT_EQ(dev.seen.size(), 11u);  // the editor read on after the refusal
  // Centred: 13 characters and the bell.
  EXPECT_EQ(con::screenText(34, 24, 13), "text too long");
  EXPECT_EQ(con::screenAttr(34, 24), Attr(4, 15));
  EXPECT_EQ(dev.bells, 1);
}

TEST_F(CellEditorTest, ErrorsShowUntilAValidTextClearsThem) {
  struct Case {
    uint8_t Ttype;
    double Tmin, Tmax;
    int verify;
    const char* typed;
    const char* message;
    const char* fix;
    const char* result;
  };
  const std::vector<Case> cases = {
      {TEXT21, 2, 21, 0, "a", "text too short", "ab", "ab"},
      {INT2, 0, 10, 0, "12", "value too large", "7", "7"},
      {INT2, 5, 10, 0, "-3", "value too small", "7", "7"},
      {TEXT21, 0, 9, 19, "f12,3", "invalid format", "f12.3", "F12.3"},
      {TEXT21, 0, 9, 6, ".dfn", "invalid value", "a.dfn", "A"},
  };
  for (const Case& c : cases) {
    dev.bells = 0;
    dev.type(c.typed).key(13);
    // Then empty the text and type a valid one.
    dev.ext(HOME);
    for (int i = 0; i < 10; ++i) dev.ext(DEL);
    dev.type(c.fix).key(13);
    EXPECT_EQ(Field("", START_EMPTY, c.Ttype, c.Tmin, c.Tmax, c.verify), c.result) << c.message;
    EXPECT_EQ(dev.bells, 1) << c.message;
    // The message row is blank again, in black.
    EXPECT_EQ(con::screenRow(24), std::string(80, ' ')) << c.message;
    EXPECT_EQ(con::screenAttr(40, 24), Attr(0, 0)) << c.message;
  }
  dev.type("12").key(13).key(27);
  Field("", START_EMPTY, INT2, 0, 10);
  EXPECT_EQ(con::screenText(33, 24, 15), "value too large");
}

TEST_F(CellEditorTest, TidyingKeepsTheCursorInsideTheText) {
  // "ab   " is refused and tidied to "ab": the cursor comes back to its end.
  dev.type("ab   ").key(13).key(8).type("xy").key(13);
  EXPECT_EQ(Field("", START_EMPTY, TEXT21, 3, 21), "axy");
}

TEST_F(CellEditorTest, WorkingTextHoldsAtMost254Characters) {
  std::string full(254, 'a');
  std::vector<char> buffer(300);
  snprintf(buffer.data(), buffer.size(), "%s", full.c_str());
  con::window(11, 5, 20, 5);
  dev.ext(END).ext(RIGHT).key('x');        // append: refused
  dev.ext(HOME).key('y');                  // insert: refused
  dev.key(13);
  ListEditField(TEXT21, 0, 300, 0, START_RIGHT, buffer.data(), buffer.size());
  EXPECT_EQ(std::string(buffer.data()), full);
  EXPECT_EQ(dev.bells, 2);
}

TEST_F(CellEditorTest, ANumberTooLongForTheCellBufferIsRefused) {
  const std::string digits = "1" + std::string(100, '0');  // 101 characters, within range
  dev.type(digits).key(13).key(27);
  EXPECT_EQ(Field("5", START_EMPTY, DOUBLE8, 0, 1e200), "5");
  EXPECT_EQ(con::screenText(34, 24, 13), "text too long");
}

TEST_F(CellEditorTest, NotANumberIsRefused) {
  dev.type("nan").key(13).key(27);
  EXPECT_EQ(Field("5", START_EMPTY, DOUBLE8, 0, 10), "5");
  EXPECT_EQ(con::screenText(34, 24, 13), "invalid value");
}

TEST_F(CellEditorTest, SeparatorsOfADefinitionFileAreRefused) {
  // The flag sets of the acronyms table's Acronym, Units and Comments columns.
  constexpr int ACRONYM = VERIFY_NOBLANKS | VERIFY_NOSEPARATORS;
  constexpr int UNITS = VERIFY_TIDY | VERIFY_NOSEPARATORS;
  constexpr int FORMAT = VERIFY_NOBLANKS | VERIFY_UPPER | VERIFY_FORMAT | VERIFY_NOSEPARATORS;
  struct Case {
    int verify;
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* result;
  };
  const std::vector<Case> cases = {
      {ACRONYM, "DE,PTH", "invalid value", nullptr},
      {ACRONYM, "DE PTH", nullptr, "DEPTH"},
      {UNITS, "m; s", "invalid value", nullptr},
      {UNITS, " m / s ", nullptr, "m / s"},
      {VERIFY_NOSEPARATORS, "one, two", "invalid value", nullptr},
      {VERIFY_NOSEPARATORS, "one: two = 3", nullptr, "one: two = 3"},
      {FORMAT, "f12,3", "invalid format", nullptr},  // the more telling message
  };
  for (const Case& c : cases) {
    dev.seen.clear();
    dev.type(c.typed).key(13);
    if (c.message) dev.key(27);
    const std::string result = Field("old", START_EMPTY, TEXT21, 0, 41, c.verify);
    if (c.message) {
      EXPECT_EQ(result, "old") << c.typed;
      EXPECT_EQ(outkey, 27) << c.typed;
      EXPECT_NE(dev.seen.back().row24.find(c.message), std::string::npos) << c.typed;
    } else {
      EXPECT_EQ(result, c.result) << c.typed;
      EXPECT_EQ(outkey, 13) << c.typed;
    }
  }
}

// ---- editing a cell of a list on screen ----

class DoEditTest : public CellEditorTest {
 protected:
  // List 1 at column 1, row 2: a text column (8 characters), an integer and
  // a double column, each 10 wide; rows "r0", "r1", "r2".
  void ThreeDump() {
    ListNew(1, "");
    ListFillInit(1, 0, "Name     ", 9, 0, 0, 9, 0);
    ListFillInit(1, 1, "Int      ", 2, 0, -100, 100, 0);
    ListFillInit(1, 2, "Comment  ", 9, 0, 0, 21, 0);
    ListFillInit(1, 3, "Double   ", 8, 0, -1e6, 1e6, 2);
    for (int r = 0; r < 3; ++r) {
      ListFill(1, 0, r, ("r" + std::to_string(r)).c_str(), 0);
      ListFill(1, 1, r, "", r + 1);
      ListFill(1, 2, r, ("c" + std::to_string(r)).c_str(), 0);
      ListFill(1, 3, r, "", 1.5);
    }
    ListOn(1, 0, 1, 2, 'D', Lcolt, Lcolb);
  }
  // Row 0 is on screen row 5.
  static int Line(int row) { return 5 + row; }
};

TEST_F(DoEditTest, ACharacterReplacesTheCellAndEnterStoresIt) {
  ThreeDump();
  dev.key(13);
  EXPECT_EQ(DoEdit(1, 0, 'x', 1), 13);
  EXPECT_EQ(Text(1, 0, 1), "x");
  EXPECT_EQ(saved, 0);
  // The row is drawn again as an ordinary row of the list.
  EXPECT_EQ(con::screenText(1, Line(1), 12), "║x         │");
  EXPECT_EQ(con::screenAttr(2, Line(1)), Attr(Lcolt, Lcolb));
  // The edit window sat over the cell, on black.
  EXPECT_EQ(dev.seen[0].cx, 3);
  EXPECT_EQ(dev.seen[0].cy, Line(1));
  EXPECT_EQ(dev.seen[0].attr, Attr(Lcolat, 0));
}

TEST_F(DoEditTest, EscAfterARefusalStoresNothing) {
  ThreeDump();
  dev.type("123456789").key(13).key(27);
  EXPECT_EQ(DoEdit(0, 0, START_EMPTY, 1), 27);
  EXPECT_EQ(Text(1, 0, 0), "r0");
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(con::screenText(1, Line(0), 12), "║r0        │");
}

TEST_F(DoEditTest, NumericCellsStoreTheNumberOrBlank) {
  ThreeDump();
  dev.type("-42").key(9);
  EXPECT_EQ(DoEdit(0, 1, START_EMPTY, 1), 9);
  EXPECT_EQ(ListGetValue(Col(1, 1), 0), -42);
  // An emptied integer cell holds 0; an emptied double cell is blank.
  dev.key(13);
  DoEdit(1, 1, START_EMPTY, 1);
  EXPECT_EQ(ListGetValue(Col(1, 1), 1), 0);
  dev.type("   ").key(13);
  DoEdit(2, 3, START_EMPTY, 1);
  EXPECT_EQ(ListGetValue(Col(1, 3), 2), BLANKVALUE);
  dev.ext(END).key('7').ext(UP);
  EXPECT_EQ(DoEdit(0, 3, START_RIGHT, 1), 72 * 256);
  EXPECT_EQ(ListGetValue(Col(1, 3), 0), 1.75);
}

// What a numeric cell does with a typed text: the number stored, refused
// with "invalid value" (the edit stays open and the cell keeps its value),
// or the blank value. The first character starts the edit as a key typed on
// the table does; an integer cell takes only "-", ".", "/" and digits after
// it, so its table holds texts made of those.
TEST_F(DoEditTest, TypedNumbersAreTakenWholeOrRefused) {
  struct Case {
    const char* typed;
    std::optional<double> stored;  // nullopt: refused
  };
  const std::vector<Case> integerCases = {
      {"7", 7},           {"-12", -12},      {"+5", 5},         {"007", 7},      {"-0", 0},
      {" 42", 42},        {"4.5", {}},       {"5.", {}},        {".5", {}},      {"---9", {}},
      {"/", {}},          {"-", {}},         {"1.2.3-", {}},    {"9-9", {}},     {"1/2", {}},
      {"a", {}},          {" ", 0},  // blank: an integer cell's blank value is 0
  };
  const std::vector<Case> doubleCases = {
      {"1.5", 1.5},       {"-.5", -0.5},     {"5.", 5},         {"+2", 2},       {"1e3", 1000},
      {"2.5E-1", 0.25},   {"  42  ", 42},    {"007", 7},        {"abc", {}},     {"x y", {}},
      {"---9", {}},       {"/", {}},         {"-- --5", {}},    {"99a", {}},     {"1.2.3-", {}},
      {"1,5", {}},        {"0x10", {}},      {"inf", {}},       {"nan", {}},     {"1e", {}},
      {".", {}},          {"1 2", {}},       {"O", {}},  // a letter O for a zero
      {"   ", BLANKVALUE},
  };
  struct Column {
    int column;
    const std::vector<Case>& cases;
  };
  for (const Column& col : {Column{1, integerCases}, Column{3, doubleCases}}) {
    for (const Case& c : col.cases) {
      ThreeDump();
      const double before = ListGetValue(Col(1, col.column), 0);
      saved = 1;
      dev.seen.clear();
      dev.type(c.typed + 1).key(13);
      if (!c.stored) dev.key(27);
      const uint16_t out = DoEdit(0, col.column, static_cast<uint8_t>(c.typed[0]), 1);
      const std::string what = "column " + std::to_string(col.column) + " \"" + c.typed + "\"";
      EXPECT_TRUE(dev.keys.empty()) << what;
      if (c.stored) {
        EXPECT_EQ(out, 13) << what;
        EXPECT_EQ(ListGetValue(Col(1, col.column), 0), *c.stored) << what;
        EXPECT_EQ(con::screenRow(24), std::string(80, ' ')) << what;
      } else {
        // Enter did not end the edit: the editor read on until Esc.
        EXPECT_EQ(out, 27) << what;
        EXPECT_EQ(dev.seen.back().row24.find("invalid value"), 33u) << what;
        EXPECT_EQ(ListGetValue(Col(1, col.column), 0), before) << what;
        EXPECT_EQ(saved, 1) << what;
      }
      ListOff(1);
      con::window(1, 1, 80, 25);
      con::textattr(0);
      con::clrscr();
    }
  }
}

TEST_F(DoEditTest, ARefusedNumberShowsOnLine24AndTheEditStaysOpen) {
  ThreeDump();
  // A letter O typed for a zero into the double cell of row 1 (screen row 6).
  const int left = Col(1, 3)->columnLeft;
  dev.type("1O").key(13);
  dev.key(8).type("0").key(13);
  EXPECT_EQ(DoEdit(1, 3, START_EMPTY, 1), 13);
  ASSERT_EQ(dev.seen.size(), 6u);
  // The wait after the refusal: the message centred on line 24 in red on
  // white, and the edit window still over the cell with the text and cursor.
  const Seen& after = dev.seen[3];
  EXPECT_EQ(after.row24, std::string(33, ' ') + "invalid value" + std::string(34, ' '));
  EXPECT_EQ(after.messageAttr, Attr(4, 15));
  EXPECT_EQ(after.cy, Line(1));
  EXPECT_EQ(after.cx, left + 2);
  EXPECT_EQ(dev.bells, 1);
  // Once a number is accepted the message goes and the cell holds it.
  EXPECT_EQ(con::screenRow(24), std::string(80, ' '));
  EXPECT_EQ(ListGetValue(Col(1, 3), 1), 10);
  EXPECT_EQ(Text(1, 3, 1), "10");
}

TEST_F(DoEditTest, WrapModeGrowsDownwardAndTheRowsBelowAreRedrawn) {
  ThreeDump();
  // The comment column (third) gets (21 - 1) div 10 + 1 more rows: four
  // rows from row 0, cut to the last data line (row 2).
  ASSERT_EQ(Col(1, 2)->columnWidth, 10);
  const int left = Col(1, 2)->columnLeft;
  dev.type("abcdefghijklmnop").key(13);
  EXPECT_EQ(DoEdit(0, 2, START_EMPTY, 1), 13);
  EXPECT_EQ(Text(1, 2, 0), "abcdefghijklmnop");
  // While typing, the text wrapped onto the row below.
  EXPECT_EQ(dev.seen.back().cx, left + 6);
  EXPECT_EQ(dev.seen.back().cy, Line(1));
  // Afterwards the rows show the list again and the bottom frame is whole.
  EXPECT_EQ(con::screenText(left, Line(0), 10), "abcdefghij");
  EXPECT_EQ(con::screenText(left, Line(1), 10), "c1        ");
  EXPECT_EQ(con::screenText(left, Line(2), 10), "c2        ");
  EXPECT_EQ(con::screenText(left, Line(3), 10), "══════════");
}

// ---- the cut slot ----

class CutTest : public CellEditorTest {
 protected:
  // Column 0 of list 4 with rows "r0" to "r{n-1}", each its own origin.
  void Fill(int n) {
    ListNew(4, "");
    TextColumn(4, 0, "Value");
    for (int r = 0; r < n; ++r) {
      ListFill(4, 0, r, ("r" + std::to_string(r)).c_str(), 0);
      ListOrigin[r] = static_cast<int16_t>(r);
    }
  }
  std::string Dump() {
    std::string out;
    for (int r = 0; r < Col(4, 0)->qtyInColumn; ++r)
      out += Text(4, 0, r) + "/" + std::to_string(ListOrigin[r]) + " ";
    return out;
  }
};

TEST_F(CutTest, DelCutClosesTheGapAndKeepsTheCountWithADefaultAtTheBottom) {
  Fill(5);
  DelCut(4, 0, 2);
  EXPECT_EQ(Dump(), "r0/0 r1/1 r3/3 r4/4 /-1 ");
  EXPECT_EQ(Col(4, 0)->qtyInColumn, 5);
  EXPECT_EQ(Text(4, 0, cutItem), "r2");
  EXPECT_EQ(cutOrigin, 2);
  EXPECT_FALSE(Col(4, 0)->item[5]);
}

TEST_F(CutTest, InsCutOpensADefaultCell) {
  Fill(5);
  InsCut(4, 0, 2);
  EXPECT_EQ(Dump(), "r0/0 r1/1 /-1 r2/2 r3/3 r4/4 ");
  EXPECT_EQ(Col(4, 0)->qtyInColumn, 6);
  EXPECT_EQ(listSet[4]->qtyInList, 6);
}

TEST_F(CutTest, ACutCellIsPastedOnce) {
  Fill(3);
  PasteCut(1);  // empty slot
  EXPECT_EQ(Dump(), "r0/0 r1/1 r2/2 ");
  StoreCut(0);
  EXPECT_EQ(Dump(), "r0/0 r1/1 r2/2 ");  // a copy: the row keeps its cell
  PasteCut(2);
  EXPECT_EQ(Dump(), "r0/0 r1/1 r0/0 ");
  EXPECT_FALSE(Col(4, 0)->item[cutItem]);
  ListFill(4, 0, 2, "changed", 0);
  PasteCut(1);
  EXPECT_EQ(Dump(), "r0/0 r1/1 changed/0 ");
}

TEST_F(CutTest, AFullColumnNeverReachesTheCutSlot) {
  Fill(MAXLISTROWS);
  DelCut(4, 0, 0);
  EXPECT_EQ(Col(4, 0)->qtyInColumn, MAXLISTROWS);
  EXPECT_EQ(Text(4, 0, 0), "r1");
  EXPECT_EQ(Text(4, 0, MAXLISTROWS - 1), "");
  EXPECT_EQ(ListOrigin[MAXLISTROWS - 1], -1);
  EXPECT_EQ(Text(4, 0, cutItem), "r0");

  InsCut(4, 0, 0);  // no room: refused with the bell
  EXPECT_EQ(dev.bells, 1);
  EXPECT_EQ(Col(4, 0)->qtyInColumn, MAXLISTROWS);
  EXPECT_EQ(Text(4, 0, 0), "r1");
  EXPECT_EQ(Text(4, 0, cutItem), "r0");
}
