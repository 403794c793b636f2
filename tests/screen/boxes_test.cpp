/*
 * Draws framed boxes and grids on the test console and reads the cells back as text and
 * attributes. DrawWinBox comes first: it records the box under its number and makes the interior
 * the current window. A grid test then fills the global lists setx and sety, closes them with 999
 * and calls DrawGridSet with the same box number. The positions in the lists count from the
 * interior, so position n lies n cells in from the frame.
 */
#include "screen_fixture.h"

using con::screenRow;
using con::screenText;

namespace {
// Repeats a string rather than a char, because a line-drawing character takes several bytes in
// UTF-8 and std::string(n, c) could not hold it.
std::string rep(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
}  // namespace

class BoxTest : public ScreenTest {};

TEST_F(BoxTest, WinBoxIsFramedBlankedAndBecomesTheWindow) {
  FillPattern();
  DrawWinBox(3, 10, 5, 20, 8, 'S', 'c', 14, 1);
  EXPECT_EQ(screenText(10, 5, 11), "┌─────────┐");
  EXPECT_EQ(screenText(10, 6, 11), "│         │");
  EXPECT_EQ(screenText(10, 7, 11), "│         │");
  EXPECT_EQ(screenText(10, 8, 11), "└─────────┘");
  // The pattern puts 'A' + (column + row) % 26 in a cell, so column 9 of row 6 gives 15, the
  // letter 'P'.
  EXPECT_EQ(con::charAt(9, 6), 'A' + 15 % 26);  // outside, untouched
  // An attribute is the text colour plus 16 times the background, here 14 + 16 * 1, on the frame
  // as well as inside it.
  EXPECT_EQ(con::attrAt(10, 5), 14 + 16);
  EXPECT_EQ(con::attrAt(15, 7), 14 + 16);
  const boxes& b = box[3];
  EXPECT_EQ(b.style, 'S');
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 20);
  EXPECT_EQ(b.top, 5);
  EXPECT_EQ(b.bottom, 8);
  EXPECT_EQ(b.Tcol, 14);
  EXPECT_EQ(b.Bcol, 1);
  const text_info ti = Info();
  // The window lies one cell inside the frame: columns 10 to 20 leave 11 to 19, and rows 5 to 8
  // leave 6 and 7.
  EXPECT_EQ(ti.winleft, 11);
  EXPECT_EQ(ti.wintop, 6);
  EXPECT_EQ(ti.winright, 19);
  EXPECT_EQ(ti.winbottom, 7);
  EXPECT_EQ(ti.curx, 1);
  EXPECT_EQ(ti.cury, 1);
}

TEST_F(BoxTest, WithoutClearingTheInteriorStays) {
  FillPattern();
  const uint8_t inside = con::charAt(15, 6);
  DrawWinBox(1, 10, 5, 20, 8, 'D', 'n', 15, 0);
  EXPECT_EQ(screenText(10, 5, 11), "╔═════════╗");
  EXPECT_EQ(screenText(10, 8, 11), "╚═════════╝");
  EXPECT_EQ(con::charAt(15, 6), inside);
}

TEST_F(BoxTest, BoxPastTheRightEdgeIsOpen) {
  DrawWinBox(2, 70, 3, 95, 6, 'D', 'c', 15, 1);
  // The right side asked for, 95, is cut to 80. No right frame is drawn, so the horizontal lines
  // run on through column 80, yet the window still ends one column short of it, at 79.
  EXPECT_EQ(box[2].right, 80);
  EXPECT_EQ(screenText(70, 3, 11), "╔" + rep("═", 10));
  EXPECT_EQ(screenText(70, 4, 11), "║          ");
  EXPECT_EQ(screenText(70, 6, 11), "╚" + rep("═", 10));
  EXPECT_EQ(Info().winright, 79);
}

TEST_F(BoxTest, BoxInTheScreenCornerDoesNotScroll) {
  FillPattern();
  const std::string top = screenRow(1);
  DrawWinBox(4, 60, 20, 80, 25, 'S', 'c', 0, 15);
  // Writing the cell at column 80 of row 25 could scroll the console, which would change row 1.
  EXPECT_EQ(screenRow(1), top);
  EXPECT_EQ(screenText(60, 20, 21), "┌" + rep("─", 19) + "┐");
  EXPECT_EQ(screenText(60, 25, 21), "└" + rep("─", 19) + "┘");
  // The window is still the interior of box 4; zero margins make it the whole screen again before
  // the 80 x 25 frame is drawn.
  SetWindow(0, 0, 0, 0);
  DrawDBox(1, 1, 80, 25);  // the same in the plain frame drawing
  EXPECT_EQ(screenText(80, 25, 1), "╝");
  EXPECT_EQ(screenText(1, 1, 1), "╔");
}

TEST_F(BoxTest, GridWithTitleRowInDoubleFrame) {
  DrawWinBox(0, 1, 2, 50, 12, 'D', 'c', 15, 1);
  // The interior starts at column 2 and row 3, so the lines at 2 and 4 fall on screen rows 4 and
  // 6, and those at 12 and 30 on screen columns 13 and 31.
  sety[0] = 2; sety[1] = 4; sety[2] = 999;
  setx[0] = 12; setx[1] = 30; setx[2] = 999;
  DrawGridSet(0, 'S');
  const std::string line = "╟" + rep("─", 11) + "┬" + rep("─", 17) + "┬" + rep("─", 18) + "╢";
  EXPECT_EQ(screenText(1, 2, 50), "╔" + rep("═", 48) + "╗");
  EXPECT_EQ(screenText(1, 3, 50), "║" + std::string(48, ' ') + "║");  // title row undivided
  EXPECT_EQ(screenText(1, 4, 50), line);
  EXPECT_EQ(screenText(1, 5, 50), "║" + std::string(11, ' ') + "│" + std::string(17, ' ') + "│" +
                                      std::string(18, ' ') + "║");
  EXPECT_EQ(screenText(1, 6, 50), "╟" + rep("─", 11) + "┼" + rep("─", 17) + "┼" + rep("─", 18) + "╢");
  EXPECT_EQ(screenText(13, 11, 1), "│");
  EXPECT_EQ(screenText(1, 12, 50), "╚" + rep("═", 11) + "╧" + rep("═", 17) + "╧" + rep("═", 18) + "╝");
  EXPECT_EQ(con::attrAt(13, 7), 15 + 16);
  const text_info ti = Info();
  EXPECT_EQ(ti.winleft, 2);
  EXPECT_EQ(ti.wintop, 3);
  EXPECT_EQ(ti.winright, 49);
  EXPECT_EQ(ti.winbottom, 11);
}

// Junctions for each frame and grid style: one horizontal line (the vertical
// lines then start at the top frame) and two lines (they start at the first).
TEST_F(BoxTest, JunctionsByFrameAndGridStyle) {
  struct Case {
    char frame, grid;
    const char *left, *right, *topFrame, *cross, *bottom, *innerTop;
  } cases[] = {
      {'D', 'D', "╠", "╣", "╦", "╬", "╩", "╦"},
      {'S', 'D', "╞", "╡", "╥", "╬", "╨", "╦"},
      {'D', 'S', "╟", "╢", "╤", "┼", "╧", "┬"},
      {'S', 'S', "├", "┤", "┬", "┼", "┴", "┬"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("frame ") + c.frame + " grid " + c.grid);
    DrawWinBox(5, 1, 1, 20, 10, c.frame, 'c', 15, 0);
    // With the interior starting at column 2 and row 2, these give a horizontal line on row 3 and
    // a vertical one in column 6.
    sety[0] = 2; sety[1] = 999;
    setx[0] = 5; setx[1] = 999;
    DrawGridSet(5, c.grid);
    EXPECT_EQ(screenText(1, 3, 1), c.left);
    EXPECT_EQ(screenText(20, 3, 1), c.right);
    EXPECT_EQ(screenText(6, 1, 1), c.topFrame);
    EXPECT_EQ(screenText(6, 3, 1), c.cross);
    EXPECT_EQ(screenText(6, 10, 1), c.bottom);

    // Drawing the box again with 'c' blanks the first grid, which would otherwise leave its
    // vertical line in the title row checked below.
    DrawWinBox(5, 1, 1, 20, 10, c.frame, 'c', 15, 0);
    sety[0] = 2; sety[1] = 4; sety[2] = 999;
    DrawGridSet(5, c.grid);
    EXPECT_EQ(screenText(6, 3, 1), c.innerTop);
    EXPECT_EQ(screenText(6, 2, 1), " ");
    EXPECT_EQ(screenText(6, 5, 1), c.cross);
  }
}

TEST_F(BoxTest, NoHorizontalLinesWhenFirstRowIsUnusable) {
  DrawWinBox(6, 1, 1, 20, 8, 'S', 'c', 15, 0);
  // Row 1 as the first entry switches off the whole list: the entry 4 would be screen row 5, which
  // shows no horizontal line either.
  sety[0] = 1; sety[1] = 4; sety[2] = 999;
  setx[0] = 5; setx[1] = 25; setx[2] = 8;  // 25 is past the box: the list ends there
  DrawGridSet(6, 'S');
  EXPECT_EQ(screenText(1, 1, 20), "┌────┬" + rep("─", 13) + "┐");
  EXPECT_EQ(screenText(1, 5, 20), "│    │" + std::string(13, ' ') + "│");
  EXPECT_EQ(screenText(1, 8, 20), "└────┴" + rep("─", 13) + "┘");
}
