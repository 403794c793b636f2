/*
 * Checks where text lands for a placement code, first as the bare number PlaceColumn returns, then
 * on the console through the print calls. PrintCharWindow counts rows and columns within the
 * current window and leaves the cursor after the text, while PrintCharScreen counts from the
 * screen's corner and puts window, attribute and cursor back. The tests set up a window or fill
 * rows first, so that wrapping, clipping, blanking or scrolling shows in the cells read back.
 */
#include "screen_fixture.h"

using con::screenRow;
using con::screenText;

// 'R' gives width - len, which keeps the last column free: 80 - 3 = 77. 'C' gives (width - len) /
// 2 + 1, rounding down: 36 for 10 characters and 35 for 11. A plain number is a column, lowered to
// width - len if the text would not fit, so 100 becomes 75, and no result is below 1. The case of
// 97 needs a width of 120, since in 80 columns it would be lowered too.
TEST(PlaceColumn, ByPlacementCode) {
  struct Case {
    int posn, width, len, column;
  } cases[] = {
      {'L', 80, 5, 1},   {'l', 80, 5, 1},    {'R', 80, 3, 77},   {'r', 80, 3, 77},
      {'C', 80, 10, 36}, {'C', 80, 11, 35},  {'c', 80, 10, 36},  {0, 80, 5, 1},
      {8, 80, 5, 8},     {23, 80, 5, 23},    {253, 80, 5, 3},    {129, 80, 5, 75},
      {100, 80, 5, 75},  {70, 80, 20, 60},   {'C', 80, 90, 1},   {'R', 80, 90, 1},
      {'R', 10, 10, 1},  {97, 120, 5, 97},  // 'a' is a column, not folded to 'A'
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceColumn(static_cast<uint8_t>(c.posn), c.width, c.len), c.column)
        << "posn " << c.posn << " width " << c.width << " len " << c.len;
}

class PrintTest : public ScreenTest {};

TEST_F(PrintTest, RightAndCentredInFullWindow) {
  PrintCharWindow('R', 1, 15, 0, "abc");
  EXPECT_EQ(screenText(76, 1, 5), " abc ");
  PrintCharWindow('C', 2, 15, 0, "0123456789");
  EXPECT_EQ(screenText(35, 2, 12), " 0123456789 ");
  PrintCharWindow('C', 3, 15, 0, "0123456789A");
  EXPECT_EQ(screenText(34, 3, 13), " 0123456789A ");
}

TEST_F(PrintTest, BlankingCodesClearTheRowFirst) {
  // Eighty characters fill row 1 exactly, so the next eighty land on row 2.
  con::cputs(std::string(80, 'x').c_str());
  con::cputs(std::string(80, 'y').c_str());
  PrintCharWindow(253, 1, 14, 1, "hi");
  EXPECT_EQ(screenRow(1), "  hi" + std::string(76, ' '));
  EXPECT_EQ(con::attrAt(80, 1), 14 + 16 * 1);  // blanks take the new colours
  // An empty text still clears the row.
  PrintCharWindow('l', 2, 15, 0, "");
  EXPECT_EQ(screenRow(2), std::string(80, ' '));
  PrintCharWindow('L', 3, 15, 0, "abc");  // no blanking
  EXPECT_EQ(screenText(1, 3, 3), "abc");
}

TEST_F(PrintTest, PlainCodeKeepsRestOfRow) {
  con::cputs(std::string(80, 'x').c_str());
  PrintCharWindow(8, 1, 15, 0, "ab");
  EXPECT_EQ(screenText(1, 1, 12), "xxxxxxxabxxx");
}

TEST_F(PrintTest, WideTextStartsAtColumnOneAndWraps) {
  SetWindow(10, 5, 60, 10);  // 10 columns, rows 6 to 15
  // Twelve characters do not fit ten columns, so the start is held at column 1 and the last two
  // wrap to the next row.
  PrintCharWindow('C', 2, 15, 0, "ABCDEFGHIJKL");
  EXPECT_EQ(screenText(11, 7, 10), "ABCDEFGHIJ");
  EXPECT_EQ(screenText(11, 8, 2), "KL");
  PrintCharWindow('R', 4, 15, 0, "abcdefghijk");
  EXPECT_EQ(screenText(11, 9, 10), "abcdefghij");
}

TEST_F(PrintTest, RowBeyondWindowGoesToLastRow) {
  SetWindow(0, 2, 0, 2);  // rows 3 to 23
  PrintCharWindow('L', 40, 15, 0, "bottom");
  EXPECT_EQ(screenText(1, 23, 6), "bottom");
  EXPECT_EQ(screenText(1, 24, 6), "      ");
}

TEST_F(PrintTest, WindowPrintRestoresAttributeAndLeavesCursorAfterText) {
  con::textattr(0x1E);
  SetWindow(4, 2, 0, 0);
  PrintCharWindow('L', 3, 4, 15, "abc");
  EXPECT_EQ(con::attribute(), 0x1E);
  // Only the low three bits of the background count: 15 becomes 7, giving 4 + 16 * 7.
  EXPECT_EQ(con::attrAt(5, 5), 4 + 16 * 7);
  // getx and gety count within the window, WhereY on the screen: window row 3 below a top margin
  // of 2 is screen row 5.
  EXPECT_EQ(getx(), 4);
  EXPECT_EQ(gety(), 3);
  EXPECT_EQ(WhereY(), 5);
}

TEST_F(PrintTest, ScreenPrintRestoresWindowAttributeAndCursor) {
  con::window(10, 5, 40, 12);
  con::textattr(0x2A);
  con::gotoxy(7, 3);
  PrintCharScreen('R', 25, 14, 4, "status");
  // The column comes from the screen's width, 80 - 6 = 74, though the window ends at column 40.
  EXPECT_EQ(screenText(74, 25, 6), "status");
  EXPECT_EQ(con::attrAt(74, 25), 14 + 16 * 4);
  const text_info ti = Info();
  EXPECT_EQ(ti.winleft, 10);
  EXPECT_EQ(ti.wintop, 5);
  EXPECT_EQ(ti.winright, 40);
  EXPECT_EQ(ti.winbottom, 12);
  EXPECT_EQ(ti.attribute, 0x2A);
  EXPECT_EQ(ti.curx, 7);
  EXPECT_EQ(ti.cury, 3);
}

TEST_F(PrintTest, ScreenPrintOnLastRowNeverScrolls) {
  PrintCharWindow('L', 1, 15, 0, "menu");
  // Uncut, the 100 characters would wrap past the last cell and push the menu off row 1.
  const std::string name(100, 'n');  // a long file name on the status row
  PrintCharScreen('L', 25, 15, 0, name.c_str());
  EXPECT_EQ(screenText(1, 1, 4), "menu");
  EXPECT_EQ(screenRow(25), std::string(80, 'n'));
  // The line feed must neither scroll the last row nor take up a cell, so the text starts at
  // column 1.
  PrintCharScreen('l', 25, 15, 0, "\nnext");
  EXPECT_EQ(screenText(1, 1, 4), "menu");
  EXPECT_EQ(screenText(1, 25, 4), "next");
}

TEST_F(PrintTest, NumbersOnTheScreen) {
  // Each number is right-aligned in its width of 3, with a blank between them.
  Print3IntScreen(1, 3, 15, 0, 12, 5, 7, 3, 3, 3);
  EXPECT_EQ(screenText(1, 3, 12), " 12   5   7 ");
  // The lowest int is written as a subtraction because 2147483648 itself does not fit an int.
  PrintIntScreen('L', 4, 15, 0, -2147483647 - 1);
  EXPECT_EQ(screenText(1, 4, 12), "-2147483648 ");
  PrintInt(1, 5, "%d records", 40000);
  EXPECT_EQ(screenText(1, 5, 14), "40000 records ");
  EXPECT_STREQ(buff, "40000 records");
}

TEST_F(PrintTest, PrintCharFormatsIntoBufferAndCutsAt199) {
  PrintChar(3, 2, "[%s]", "abc");
  EXPECT_EQ(screenText(3, 2, 5), "[abc]");
  EXPECT_EQ(getx(), 8);
  const std::string percent = "100%s%d";  // text is never a format
  PrintChar(1, 3, "%s", percent.c_str());
  EXPECT_EQ(screenText(1, 3, 7), "100%s%d");
  const std::string huge(300, 'z');
  PrintChar(1, 4, "%s", huge.c_str());
  // The shared buffer keeps 199 of the 300 characters.
  EXPECT_EQ(std::string(buff), std::string(199, 'z'));
}
