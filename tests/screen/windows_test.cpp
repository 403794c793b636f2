/*
 * Checks the calls that set the current window and clear parts of the screen. SetWindow takes
 * margins and measures them from the size GetScreen last read, so GetScreen has to run again when
 * the console changes. The tests compare the window, cursor and attribute left behind as well as
 * the cells.
 */
#include "screen_fixture.h"

using con::screenRow;
using con::screenText;

class WindowTest : public ScreenTest {};

TEST_F(WindowTest, GetScreenReadsTheConsole) {
  // A second console of another size: the fixture has already read 80 x 25, and only the new
  // GetScreen call makes the bottom margin of 2 end at row 28.
  con::ScriptSession wide(100, 30);
  GetScreen();
  EXPECT_EQ(screenRight, 100);
  EXPECT_EQ(screenBottom, 30);
  SetWindow(0, 2, 0, 2);
  const text_info ti = Info();
  EXPECT_EQ(ti.winright, 100);
  EXPECT_EQ(ti.wintop, 3);
  EXPECT_EQ(ti.winbottom, 28);
}

TEST_F(WindowTest, MarginsFromTheScreenEdges) {
  struct Case {
    int l, t, r, b, left, top, right, bottom;
  } cases[] = {
      {0, 0, 0, 0, 1, 1, 80, 25},
      {0, 1, 0, 0, 1, 2, 80, 25},
      {0, 2, 0, 2, 1, 3, 80, 23},
      {5, 3, 10, 4, 6, 4, 70, 21},
  };
  for (const Case& c : cases) {
    // Moves the cursor off the corner, so that finding it at 1, 1 shows SetWindow put it there.
    con::gotoxy(2, 2);
    SetWindow(c.l, c.t, c.r, c.b);
    const text_info ti = Info();
    EXPECT_EQ(ti.winleft, c.left);
    EXPECT_EQ(ti.wintop, c.top);
    EXPECT_EQ(ti.winright, c.right);
    EXPECT_EQ(ti.winbottom, c.bottom);
    EXPECT_EQ(ti.curx, 1);
    EXPECT_EQ(ti.cury, 1);
  }
}

TEST_F(WindowTest, ClearLineBlanksFromColumnOneThenSetsTextColours) {
  SetWindow(10, 0, 10, 0);
  con::cputs(std::string(120, 'x').c_str());  // rows 1 and 2 of the window
  // Starting in mid-row shows that the blanking covers the columns to the left as well.
  con::gotoxy(20, 2);
  // The blanks take 14 on 1, while later text gets 14 on 4.
  ClearLine(1, 14, 4);
  EXPECT_EQ(screenText(11, 2, 60), std::string(60, ' '));
  EXPECT_EQ(con::attrAt(11, 2), 14 + 16 * 1);
  EXPECT_EQ(con::attrAt(70, 2), 14 + 16 * 1);
  EXPECT_EQ(screenText(10, 2, 1), " ");  // outside the window, untouched
  EXPECT_EQ(screenText(71, 2, 1), " ");
  EXPECT_EQ(screenText(11, 1, 3), "xxx");
  EXPECT_EQ(getx(), 1);
  EXPECT_EQ(gety(), 2);
  EXPECT_EQ(con::attribute(), 14 + 16 * 4);
}

TEST_F(WindowTest, ClearScreenWholeScreenGreyOnBlack) {
  FillPattern();
  // A small window must not limit the clearing.
  con::window(5, 5, 10, 10);
  ClearScreen();
  EXPECT_EQ(screenRow(1), std::string(80, ' '));
  EXPECT_EQ(screenRow(25), std::string(80, ' '));
  EXPECT_EQ(con::attrAt(80, 25), 7);
  EXPECT_EQ(Info().winright, 80);
}

TEST_F(WindowTest, RulersWithTickTen) {
  FillPattern();
  ClearTick(10, 15, 0);
  // The bar for k stands in column k.
  const std::string expected =
      "      10 |      20 |      30 |      40 |      50 |      60 |      70 |      80 |";
  EXPECT_EQ(screenRow(2), expected);
  EXPECT_EQ(screenRow(24), expected);
  EXPECT_EQ(screenText(7, 2, 4), "10 |");
  EXPECT_EQ(screenText(77, 24, 4), "80 |");
  EXPECT_EQ(screenRow(3), std::string(80, ' '));
  EXPECT_EQ(screenRow(25), std::string(80, ' '));
  EXPECT_EQ(con::charAt(1, 1), 'A' + 2 % 26);  // row 1 is left alone
  EXPECT_EQ(con::attrAt(10, 2), 15);
  const text_info ti = Info();
  EXPECT_EQ(ti.wintop, 3);
  EXPECT_EQ(ti.winbottom, 23);
  EXPECT_EQ(ti.curx, 1);
  EXPECT_EQ(ti.cury, 1);
}

// Without a ruler, the window still starts at row 3.
TEST_F(WindowTest, TickOfFiveDrawsNoRuler) {
  ClearTick(5, 15, 0);
  EXPECT_EQ(screenRow(2), std::string(80, ' '));
  EXPECT_EQ(screenRow(24), std::string(80, ' '));
  EXPECT_EQ(Info().wintop, 3);
}
