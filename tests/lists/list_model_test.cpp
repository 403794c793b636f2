/*
 * Checks the list store without showing a list: how columns are set up, how cells are made,
 * changed, copied and released, and how rows shift. ListFillInit describes a column and must come
 * before ListFill, which writes a cell and appends any rows up to it. ListGetString and
 * ListGetValue read the cells back, so the tests compare what was stored with what was passed in.
 * Table-driven tests call ListNew to start over between cases, and Lrecd and Lcolm follow the list
 * and column last worked on.
 */
#include <string>
#include <vector>

#include "list_fixture.h"
#include "include/vurnzem.h"

using ModelTest = ListTest;

// For text (itemtype 9) vmax picks the smallest form of 9, 21, 41 or 101 that holds it, so 10 goes
// to 21, while 150 stays at the largest. The fraction in 9.9 does not push it to the next form.
// Itemtype 3 is treated like 8, a double.
TEST_F(ModelTest, FillInitChoosesTheRecordByKindAndCapacity) {
  // record: the alternative of ListItem a cell of the column is made as.
  struct Case { uint8_t itemtype; double vmax; uint8_t form; std::size_t record; };
  const Case cases[] = {{9, 9, 9, 3},     {9, 10, 21, 4},   {9, 21, 21, 4}, {9, 22, 41, 5},
                        {9, 41, 41, 5},   {9, 42, 101, 6},  {9, 101, 101, 6}, {9, 150, 101, 6},
                        {9, 9.9, 9, 3},   {2, 0, 2, 0},     {4, 0, 4, 1},   {8, 0, 8, 2},
                        {3, 0, 8, 2}};
  for (const Case& c : cases) {
    ListNew(0, "");
    ListFillInit(0, 0, "t", c.itemtype, 0, 0, c.vmax, 0);
    ListFill(0, 0, 0, "", 0);
    EXPECT_EQ(Col(0, 0)->Cform, c.form) << "itemtype " << int(c.itemtype) << " vmax " << c.vmax;
    EXPECT_EQ(Col(0, 0)->item[0]->index(), c.record) << "itemtype " << int(c.itemtype) << " vmax " << c.vmax;
  }
}

// The width is the larger of vmin and the title length plus 1, cut at 64. Blanks at the end of the
// title count. The column is defined again without ListNew, so each call must replace the old
// width.
TEST_F(ModelTest, ColumnWidthFromTitleAndShortestText) {
  struct Case { std::string title; double vmin; int width; };
  const Case cases[] = {{"lib", 0, 4},
                        {"Description", 0, 12},
                        {"Name          ", 0, 15},
                        {std::string(70, 'x'), 0, 64},
                        {"Format", 2, 7},
                        {"Format", 10, 10},
                        {"Format", 90, 64}};
  for (const Case& c : cases) {
    ListFillInit(0, 0, c.title.c_str(), 9, 0, c.vmin, 9, 0);
    EXPECT_EQ(Col(0, 0)->columnWidth, c.width) << '"' << c.title << "\" vmin " << c.vmin;
  }
}

// Filling row 5 of an empty column creates rows 0 to 5, each with its own record, so that changing
// row 2 leaves row 3 alone. The list counts as many rows as its longest column, 6 here, while
// column 1 keeps its own 2.
TEST_F(ModelTest, FillPastTheEndAppendsCopiesOfTheContent) {
  TextColumn(0, 0, "Name");
  TextColumn(0, 1, "Other");
  ListFill(0, 1, 1, "b", 0);
  ListFill(0, 0, 5, "abc", 0);
  EXPECT_EQ(Col(0, 0)->qtyInColumn, 6);
  EXPECT_EQ(listSet[0]->qtyInList, 6);
  for (int r = 0; r <= 5; ++r) EXPECT_EQ(Text(0, 0, r), "abc");
  // Every row is its own record.
  EXPECT_NE(Col(0, 0)->item[0].get(), Col(0, 0)->item[5].get());
  ListFill(0, 0, 2, "x", 0);
  EXPECT_EQ(Text(0, 0, 2), "x");
  EXPECT_EQ(Text(0, 0, 3), "abc");
  EXPECT_EQ(Col(0, 1)->qtyInColumn, 2);
  EXPECT_EQ(listSet[0]->qtyInList, 6);
  EXPECT_EQ(Lcolm, Col(0, 0));
}

// Text asks for its length plus 1, measured after the cut: a string9 keeps 8 characters, hence 9.
// The title "ab" would ask for 3, yet no width here is below 4. The 81 digits of 1e80 are held to
// the limit of 64.
TEST_F(ModelTest, FillWidensTheColumn) {
  struct Case { uint8_t itemtype; double vmax; const char* text; double value; int width; };
  const Case cases[] = {
      {9, 21, "abcdefghij", 0, 11},          // text length + 1
      {9, 9, "abcdefghijklmnop", 0, 9},      // cut to what a string9 holds
      {9, 101, "", 0, 4},
      {8, 0, "", 123.125, 7},
      {8, 0, "", 0, 4},                      // 0 leaves the width alone
      {8, 0, "123456789", 0, 4},             // a number from its text alone does not widen
      {8, 0, "", BLANKVALUE, 8},
      {2, 0, "", -1234, 5},
      {8, 0, "", 1e80, 64},
  };
  for (const Case& c : cases) {
    ListNew(0, "");
    ListFillInit(0, 0, "ab", c.itemtype, 0, 0, c.vmax, 2);
    ListFill(0, 0, 0, c.text, c.value);
    EXPECT_EQ(Col(0, 0)->columnWidth, c.width) << '"' << c.text << "\" " << c.value;
  }
}

// A text must be a number from end to end, apart from blanks around it, and value counts only when
// the text is empty. Blanks alone empty the cell even though 7 or 5 is passed: an integer then
// holds 0, a double BLANKVALUE. Integers drop the fraction, so -3.9 becomes -3, and stop at the
// 16-bit limits instead of wrapping.
TEST_F(ModelTest, NumericCellsFromTextOrValue) {
  // written false: the text is no number, so the fill is refused and no row
  // is appended (an empty slot reads as 0).
  struct Case { uint8_t itemtype; const char* text; double value; bool written; double stored; };
  const Case cases[] = {
      {2, "-5", 0, true, -5},          {2, "  +12abc", 0, false, 0}, {2, "x", 7, false, 0},
      {2, "", -3.9, true, -3},         {2, "", BLANKVALUE, true, 0},  // an emptied integer cell holds 0
      {2, "99999", 0, true, 32767},    {2, "", -40000, true, -32768}, // 16 bits saturate
      {2, " 12 ", 0, true, 12},        {2, "4.5", 0, false, 0},       {2, "  ", 7, true, 0},
      {4, "2.5e1junk", 0, false, 0},   {4, "2.5e1", 0, true, 25},     {4, "", 1.25, true, 1.25},
      {4, "", BLANKVALUE, true, BLANKVALUE},
      {8, "abc", 5, false, 0},         {8, "", -0.125, true, -0.125}, {8, "  ", 5, true, BLANKVALUE},
  };
  for (const Case& c : cases) {
    ListNew(0, "");
    ListFillInit(0, 0, "n", c.itemtype, 0, 0, 0, 3);
    EXPECT_EQ(ListFill(0, 0, 0, c.text, c.value), c.written) << int(c.itemtype) << " \"" << c.text << "\"";
    EXPECT_EQ(Col(0, 0)->qtyInColumn, c.written ? 1 : 0) << int(c.itemtype) << " \"" << c.text << "\"";
    EXPECT_EQ(ListGetValue(Col(0, 0), 0), c.stored) << int(c.itemtype) << " \"" << c.text << "\" " << c.value;
  }
}

TEST_F(ModelTest, ATextThatIsNoNumberLeavesTheCellAsItWas) {
  struct Case { uint8_t itemtype; const char* junk; };
  for (const Case& c : {Case{2, "99a"}, Case{2, "---9"}, Case{8, "1.2.3-"}, Case{8, "-- --5"}, Case{8, "/"},
                        Case{8, "nan"}, Case{8, "1,5"}}) {
    ListNew(0, "");
    ListFillInit(0, 0, "n", c.itemtype, 0, 0, 0, 3);
    // The known value 3 makes a wrong write visible: neither a 0 nor a number read from the front
    // of the text, such as 99 from "99a", can pass for it.
    ListFill(0, 0, 0, "", 3);
    const int width = Col(0, 0)->columnWidth;
    EXPECT_FALSE(ListFill(0, 0, 0, c.junk, 0)) << c.junk;
    EXPECT_FALSE(FillListRow(Col(0, 0), 0, c.junk, 0)) << c.junk;
    EXPECT_EQ(ListGetValue(Col(0, 0), 0), 3) << c.junk;
    // Appending past the end is refused as a whole: no rows in between either.
    EXPECT_FALSE(ListFill(0, 0, 4, c.junk, 0)) << c.junk;
    EXPECT_EQ(Col(0, 0)->qtyInColumn, 1) << c.junk;
    EXPECT_EQ(Col(0, 0)->columnWidth, width) << c.junk;
    // A new row is not made from it, and the slot stays empty.
    EXPECT_FALSE(ListNewRow(Col(0, 0), 5, c.junk, 0)) << c.junk;
    EXPECT_FALSE(Col(0, 0)->item[5]) << c.junk;
  }
}

TEST_F(ModelTest, DefaultFillByKind) {
  TextColumn(0, 0, "t");
  ListFillInit(0, 1, "i", 2, 0, 0, 0, 0);
  ListFillInit(0, 2, "f", 4, 0, 0, 0, 0);
  ListFillInit(0, 3, "d", 8, 0, 0, 0, 3);
  for (int c = 0; c <= 3; ++c) ListFill(0, c, 0, "7", 7);
  ListOrigin[0] = 5;
  // One call gives row 0 of columns 0 to 3 their defaults: the text becomes empty, the integer and
  // the float take the last argument, 1, and the double becomes BLANKVALUE, which reads as empty
  // text. The row also loses its origin.
  ListDefaultFill(0, 0, 3, 0, 1);
  EXPECT_EQ(Text(0, 0, 0), "");
  EXPECT_EQ(ListGetValue(Col(0, 1), 0), 1);
  EXPECT_EQ(ListGetValue(Col(0, 2), 0), 1);
  EXPECT_EQ(ListGetValue(Col(0, 3), 0), BLANKVALUE);
  EXPECT_EQ(Text(0, 3, 0), "");
  EXPECT_EQ(ListGetOriginal(0), -1);
  EXPECT_EQ(Lcolm, Col(0, 3));
}

// An empty name in column 0 is replaced, by the row number in DEFNLIST and by "<>" in RTLIST, and
// the call returns 1. A name already there is kept and the call returns 0.
TEST_F(ModelTest, FixFillNamesAnEmptyFirstCell) {
  for (int list : {DEFNLIST, RTLIST}) {
    TextColumn(list, 0, "Name");
    ListFill(list, 0, 4, "", 0);
    ListFill(list, 0, 1, "kept", 0);
  }
  EXPECT_EQ(ListFixFill(DEFNLIST, 3), 1);
  EXPECT_EQ(Text(DEFNLIST, 0, 3), "3");
  EXPECT_EQ(ListFixFill(RTLIST, 3), 1);
  EXPECT_EQ(Text(RTLIST, 0, 3), "<>");
  EXPECT_EQ(ListFixFill(RTLIST, 1), 0);
  EXPECT_EQ(Text(RTLIST, 0, 1), "kept");
}

class PageTest : public ListTest {
 protected:
  // Two columns of a 9-row page: texts "r0".."r8" and numbers 0..8.
  void SetUp() override {
    TextColumn(0, 0, "Name");
    ListFillInit(0, 1, "N", 8, 0, 0, 0, 0);
    for (int r = 0; r < 9; ++r) {
      ListFill(0, 0, r, ("r" + std::to_string(r)).c_str(), 0);
      ListFill(0, 1, r, "", r);
    }
    // ListOn would set displayed, but no list is shown here, so the size of the page that insert
    // and delete work in is given by hand.
    listSet[0]->displayed = 9;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> v;
    for (int r = 0; r < 9; ++r) v.push_back(Text(0, 0, r));
    return v;
  }
  static std::vector<double> Numbers() {
    std::vector<double> v;
    for (int r = 0; r < 9; ++r) v.push_back(ListGetValue(Col(0, 1), r));
    return v;
  }
};

TEST_F(PageTest, InsertOpensADefaultRowAndDropsTheLast) {
  ListItem* moved = Col(0, 0)->item[4].get();
  // Rows 2 to 7 move down one place, r8 falls off the page and row 2 gets the defaults. The count
  // stays 9, unlike an insert with the Ins key in ListEdit, which lengthens the list.
  ListInsertRow(0, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "r1", "", "r2", "r3", "r4", "r5", "r6", "r7"}));
  EXPECT_EQ(Numbers(), (std::vector<double>{0, 1, BLANKVALUE, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Col(0, 0)->item[5].get(), moved);  // pointers move, records stay
  EXPECT_EQ(Col(0, 0)->qtyInColumn, 9);
  EXPECT_EQ(listSet[0]->qtyInList, 9);
  EXPECT_EQ(ListOrigin[2], -1);
}

TEST_F(PageTest, DeleteClosesTheGapAndDefaultsTheLastRow) {
  ListDeleteRow(0, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "r1", "r3", "r4", "r5", "r6", "r7", "r8", ""}));
  EXPECT_EQ(Numbers(), (std::vector<double>{0, 1, 3, 4, 5, 6, 7, 8, BLANKVALUE}));
  EXPECT_EQ(Col(0, 0)->qtyInColumn, 9);
}

TEST_F(PageTest, RowsOutsideThePageChangeNothing) {
  const auto before = Names();
  for (int row : {-1, 9, 200}) {
    ListInsertRow(0, row);
    ListDeleteRow(0, row);
  }
  EXPECT_EQ(Names(), before);
}

TEST_F(ModelTest, FillsBeyondTheLimitsAreIgnored) {
  TextColumn(0, 0, "Name", 9);
  // Row 248 is the last one allowed, so this single call fills the column to its limit of 249
  // rows. The calls after it go past a limit or name an undefined column, and must leave the
  // counts, topColumn and the cut slot alone.
  ListFill(0, 0, 248, "last", 0);
  EXPECT_EQ(Col(0, 0)->qtyInColumn, 249);
  ListFill(0, 0, 249, "cut", 0);
  ListFill(0, 0, 300, "far", 0);
  ListFill(0, 7, 0, "col", 0);
  ListFill(0, 3, 0, "undefined column", 0);
  ListFill(9, 0, 0, "list", 0);
  ListFillInit(0, 7, "seventh", 9, 0, 0, 9, 0);
  EXPECT_EQ(Col(0, 0)->qtyInColumn, 249);
  EXPECT_EQ(listSet[0]->qtyInList, 249);
  EXPECT_FALSE(Col(0, 0)->item[cutItem]);
  EXPECT_EQ(listSet[0]->topColumn, 0);
}

TEST_F(ModelTest, ResetAndNewReleaseCellsButKeepWhatTheySay) {
  ListFillInit(0, 0, "Format", 9, 16, 2, 9, 0);
  // The text is cut to 8 characters and widens the column to 9, so the 7 found after the reset
  // shows that the width again comes from the title.
  ListFill(0, 0, 3, "F12.3456789", 0);
  ListReSetColumnInit();
  ListColumn* c = Col(0, 0);
  EXPECT_EQ(c->qtyInColumn, 0);
  EXPECT_EQ(c->columnWidth, 7);
  EXPECT_FALSE(c->item[0]);
  EXPECT_EQ(c->columnTitle, "Format");
  EXPECT_EQ(c->Cform, 9);
  EXPECT_EQ(c->Cverify, 16);
  EXPECT_EQ(c->Cmax, 9);

  // These are values a fresh list does not have, so the checks below can tell that ListNew sets
  // both limits back, to 0 and 7.
  listSet[0]->columnmax = 2;
  listSet[0]->columnmin = 1;
  ListNew(0, "Header");
  EXPECT_FALSE(listSet[0]->List[0]);
  EXPECT_EQ(listSet[0]->topColumn, -1);
  EXPECT_EQ(listSet[0]->columnmin, 0);
  EXPECT_EQ(listSet[0]->columnmax, 7);
  EXPECT_EQ(listSet[0]->listTitle, "Header");
  EXPECT_EQ(Lrecd, listSet[0].get());
  EXPECT_EQ(Lcolm, nullptr);  // no view of a released column is left
}

TEST_F(ModelTest, DuplicateMakesAnOwnCopyOfTheTextForm) {
  TextColumn(0, 0, "Name");
  ListFill(0, 0, 0, "alpha", 0);
  ListitemDuplicate(Col(0, 0), 0, cutItem);
  EXPECT_EQ(Text(0, 0, cutItem), "alpha");
  EXPECT_NE(Col(0, 0)->item[cutItem].get(), Col(0, 0)->item[0].get());

  ListFillInit(0, 1, "d", 8, 0, 0, 0, 1);
  ListFill(0, 1, 0, "", 2.25);  // more digits than the text form shows
  // One decimal cannot show 2.25, so finding 2.25 in the new row means that the value was copied
  // and not its text form.
  ListitemDuplicate(Col(0, 1), 0, 1);
  EXPECT_EQ(ListGetValue(Col(0, 1), 1), 2.25);
  RowDispose(Col(0, 1), 1);
  EXPECT_FALSE(Col(0, 1)->item[1]);
}
