/*
 * Draws lists on a scripted console and reads the characters and colours back, checking where the
 * box, titles, rows and active-cell marker land. A typical test builds a list with ListNew,
 * TextColumn and ListFill, shows it with ListOn, then moves the active cell or takes the box away
 * with ListOff. The order matters, because fills widen columns and ListOn lays the box out from
 * those widths. Tests share the globals listSet, listIsOn, Lcolm, Lcolt and Lcolb, which the
 * ListTest fixture resets around each test.
 */
#include <string>
#include <vector>

#include "list_fixture.h"
#include "support/screen_cells.h"
#include "include/vurnzem.h"

namespace {

using testkit::FillPattern;
using testkit::Snapshot;

// Packs an attribute byte: the low four bits and bit 7 come from the foreground, bits 4 to 6 from
// the background. A background of 15 is cut to 7 here.
int Attr(int fg, int bg) { return (fg & 0x8F) | ((bg & 7) << 4); }

}  // namespace

class DisplayTest : public ListTest {
 protected:
  // Two text columns 5 wide holding "r0", "r1", ... in column 0.
  static void NineRows(const char* title) {
    ListNew(0, title);
    TextColumn(0, 0, "Name");
    TextColumn(0, 1, "Size");
    for (int r = 0; r < 9; ++r) ListFill(0, 0, r, ("r" + std::to_string(r)).c_str(), 0);
    // This one call gives column 1 nine empty cells, since filling past the end of a column
    // appends every row up to the given one.
    ListFill(0, 1, 8, "", 0);
  }
};

TEST_F(DisplayTest, BoxWithoutTitle) {
  NineRows("");
  ListOn(0, 0, 1, 11, 'D', Lcolt, Lcolb);
  EXPECT_EQ(con::screenText(1, 11, 13), "╔═════╤═════╗");
  EXPECT_EQ(con::screenText(1, 12, 13), "║Name │Size ║");
  EXPECT_EQ(con::screenText(1, 13, 13), "╟─────┼─────╢");
  EXPECT_EQ(con::screenText(1, 14, 13), "║r0   │     ║");
  EXPECT_EQ(con::screenText(1, 22, 13), "║r8   │     ║");
  EXPECT_EQ(con::screenText(1, 23, 13), "╚═════╧═════╝");
  EXPECT_EQ(con::screenText(1, 24, 13), std::string(13, ' '));
  EXPECT_EQ(listSet[0]->displayed, 9);
  EXPECT_EQ(listSet[0]->offset, 3);
  EXPECT_EQ(listIsOn[0], 1);
  EXPECT_EQ(listSet[0]->columnmax, 1);
  EXPECT_EQ(con::screenAttr(2, 14), Attr(Lcolt, Lcolb));
}

TEST_F(DisplayTest, BoxWithTitleIsCutAboveTheTwoBottomRows) {
  NineRows("Files");
  ListOn(0, 0, 1, 11, 'D', Lcolt, Lcolb);
  EXPECT_EQ(con::screenText(1, 11, 13), "╔═══════════╗");
  EXPECT_EQ(con::screenText(1, 12, 13), "║   Files   ║");
  EXPECT_EQ(con::screenText(1, 13, 13), "╟─────┬─────╢");
  EXPECT_EQ(con::screenText(1, 14, 13), "║Name │Size ║");
  EXPECT_EQ(con::screenText(1, 15, 13), "╟─────┼─────╢");
  EXPECT_EQ(con::screenText(1, 16, 13), "║r0   │     ║");
  EXPECT_EQ(con::screenText(1, 22, 13), "║r6   │     ║");
  EXPECT_EQ(con::screenText(1, 23, 13), "╚═════╧═════╝");
  EXPECT_EQ(con::screenText(1, 24, 13), std::string(13, ' '));
  EXPECT_EQ(listSet[0]->displayed, 7);
  EXPECT_EQ(listSet[0]->listBottom, 23);
}

TEST_F(DisplayTest, ColumnsSideBySideAndATitleWiderThanThem) {
  ListNew(0, "");
  TextColumn(0, 0, "Column8");   // 8 wide
  TextColumn(0, 1, "Colm7 ");    // 7 wide
  TextColumn(0, 2, "Column 10"); // 10 wide
  ListFill(0, 0, 0, "a", 0);
  ListOn(0, 0, 15, 2, 'D', Lcolt, Lcolb);
  // Each left edge is the previous one plus its width and one separator: 16 + 8 + 1 = 25, then 25
  // + 7 + 1 = 33. The right border follows the last column at 33 + 10 = 43.
  EXPECT_EQ(Col(0, 0)->columnLeft, 16);
  EXPECT_EQ(Col(0, 1)->columnLeft, 25);
  EXPECT_EQ(Col(0, 2)->columnLeft, 33);
  EXPECT_EQ(listSet[0]->listRight, 43);
  EXPECT_EQ(con::screenText(15, 3, 29), "║Column8 │Colm7  │Column 10 ║");
  EXPECT_EQ(con::screenText(15, 5, 29), "║a       │       │          ║");

  ListNew(1, "A list title of thirty letters");
  TextColumn(1, 0, "ab");
  ListFill(1, 0, 0, "x", 0);
  // The 30-letter title outgrows the only column and sets the right border to 43. The column
  // starts at 11 and is stretched to 32 so that it still ends against the border.
  EXPECT_EQ(ListLR(10, 0), 10 + 30 + 3);
  EXPECT_EQ(Col(1, 0)->columnWidth, 32);
  ListNew(1, std::string(75, 't').c_str());
  TextColumn(1, 0, "ab");
  EXPECT_EQ(ListLR(10, 0), 80);
}

struct LayoutCase {
  int left;
  std::vector<int> widths;
  int active;
  std::vector<int> visible;
  std::vector<int> lefts;  // of the visible columns, 0 elsewhere
  int right;
  int activeWidth;
};

// Calls ListLR without ListOn and reads the layout back from the columns. In the second case all
// five columns would end at 96; dropping column 1 moves the later ones left by 21 and ends them at
// 75. In the fifth, the active column starts at 32 and may only reach 80, so 64 becomes 48.
TEST_F(DisplayTest, LayoutHidesAndNarrowsAroundTheActiveColumn) {
  const LayoutCase cases[] = {
      // Everything fits.
      {1, {10, 20, 20}, 2, {1, 1, 1}, {2, 13, 34}, 54, 20},
      // Active column 4 passes column 80: column 1 is hidden, the rest shift left.
      {1, {10, 20, 20, 20, 20}, 4, {1, 0, 1, 1, 1}, {2, 0, 13, 34, 55}, 75, 20},
      // Active column 1: the columns after the last one that fits are hidden.
      {1, {10, 20, 20, 20, 20}, 1, {1, 1, 1, 1, 0}, {2, 13, 34, 55, 0}, 75, 20},
      // A column after the active one ending exactly at column 80 is hidden too.
      {1, {10, 20, 20, 25}, 1, {1, 1, 1, 0}, {2, 13, 34, 0}, 54, 20},
      // An active column too wide even alone is narrowed to end at the screen edge.
      {20, {10, 64}, 1, {1, 1}, {21, 32}, 80, 48},
      {40, {50}, 0, {1}, {41}, 80, 39},
  };
  for (const LayoutCase& c : cases) {
    ListNew(0, "");
    for (size_t i = 0; i < c.widths.size(); ++i) {
      TextColumn(0, static_cast<int>(i), "c");
      // TextColumn derives a width from the title, so the width under test has to be written after
      // it.
      Col(0, static_cast<int>(i))->columnWidth = static_cast<int16_t>(c.widths[i]);
    }
    const int right = ListLR(c.left, c.active);
    std::vector<int> visible, lefts;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      visible.push_back(Col(0, static_cast<int>(i))->visible);
      lefts.push_back(visible.back() ? Col(0, static_cast<int>(i))->columnLeft : 0);
    }
    EXPECT_EQ(visible, c.visible) << "active " << c.active;
    EXPECT_EQ(lefts, c.lefts) << "active " << c.active;
    EXPECT_EQ(right, c.right) << "active " << c.active;
    EXPECT_EQ(Col(0, c.active)->columnWidth, c.activeWidth) << "active " << c.active;
  }
}

TEST_F(DisplayTest, MovingToAHiddenColumnLaysTheListOutAgain) {
  ListNew(0, "");
  const char* titles[] = {"zero", "one", "two", "three", "four"};
  for (int i = 0; i < 5; ++i) {
    TextColumn(0, i, titles[i]);
    Col(0, i)->columnWidth = i == 0 ? 10 : 20;
    ListFill(0, i, 0, titles[i], 0);
  }
  ListOn(0, 0, 1, 2, 'D', Lcolt, Lcolb);
  // With column 0 active there is no room for column 4, which would end at 96. Moving to column 4
  // hides column 1 instead, while column 0 stays at the left.
  EXPECT_EQ(con::screenText(1, 3, 75), "║zero      │one                 │two                 │three               ║");
  EXPECT_EQ(MoveAtListcolumn(0, 0, 0, 4), 4);
  EXPECT_EQ(con::screenText(1, 3, 75), "║zero      │two                 │three               │four                ║");
  EXPECT_EQ(con::screenText(1, 5, 75), "║zero      │two                 │three               │four                ║");
  EXPECT_EQ(con::screenAttr(55, 5), Attr(Lcolab, Lcolb));  // the marker on the new active cell
  EXPECT_EQ(con::screenAttr(56, 5), Attr(Lcolat, Lcolb));
  EXPECT_EQ(con::screenAttr(2, 5), Attr(Lcolt, Lcolb));
}

class ScrollTest : public ListTest {
 protected:
  // 26 rows give a list at top 1 without a title 20 data lines (rows 4 to 23).
  ScrollTest() : ListTest(80, 26) {}
  void SetUp() override {
    ListNew(0, "");
    TextColumn(0, 0, "Row");
    for (int r = 0; r < 100; ++r) ListFill(0, 0, r, ("row" + std::to_string(r)).c_str(), 0);
    ListOn(0, 0, 1, 1, 'D', Lcolt, Lcolb);
  }
  static std::string Line(int k) { return con::screenText(2, 4 + k, 6); }
};

TEST_F(ScrollTest, RowsMoveSoTheActiveRowEndsOnTheBottomLine) {
  ASSERT_EQ(listSet[0]->displayed, 20);
  struct Case { int from, to, origin; };
  // Each case starts where the one before it ended, so their order matters. A target off the page,
  // above or below it, lands on the bottom line: the origin is target - 19 but not below 0, so 61
  // gives 42. A target on the page keeps the origin.
  const Case cases[] = {
      {0, 99, 80},   // far down: shown from 80, row 99 on the bottom line
      {80, 79, 60},  // up from the top line
      {79, 0, 0},
      {0, 19, 0},    // inside the page: nothing scrolls
      {19, 38, 19},  // a jump of exactly d - 1 rows keeps the step
      {38, 61, 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveAtListrow(c.from, 0, c.to, 0), c.to);
    EXPECT_EQ(listSet[0]->rowOrigin, c.origin) << c.from << " to " << c.to;
    EXPECT_EQ(Line(0), ("row" + std::to_string(c.origin) + "   ").substr(0, 6));
    const int k = c.to - c.origin;
    // x = 3 is the second position of the cell; the first carries the marker colour Lcolab instead
    // of Lcolat.
    EXPECT_EQ(con::screenAttr(3, 4 + k), Attr(Lcolat, Lcolb)) << c.from << " to " << c.to;
  }
  // Within the page only the two rows change their colour.
  MoveAtListrow(61, 0, 60, 0);
  EXPECT_EQ(con::screenAttr(3, 4 + 19), Attr(Lcolt, Lcolb));
  EXPECT_EQ(con::screenAttr(3, 4 + 18), Attr(Lcolat, Lcolb));
}

// The marker colours the first position of the active cell with Lcolab. A blank there, from an
// empty text or a leading space, would show no foreground colour and is drawn as a block; leaving
// the row brings the blank back.
TEST_F(DisplayTest, ActiveCellMarker) {
  ListNew(0, "");
  TextColumn(0, 0, "Name");
  ListFill(0, 0, 0, "abc", 0);
  ListFill(0, 0, 1, "", 0);
  ListFill(0, 0, 2, " lead", 0);
  ListOn(0, 0, 1, 2, 'D', Lcolt, Lcolb);
  for (int row : {0, 1, 2}) MoveAtListrow(row, 0, row, 1);
  EXPECT_EQ(con::screenText(2, 5, 3), "abc");
  EXPECT_EQ(con::screenAttr(2, 5), Attr(Lcolt, Lcolb));  // no longer active
  EXPECT_EQ(con::screenText(2, 7, 5), "█lead");
  EXPECT_EQ(con::screenAttr(2, 7), Attr(Lcolab, Lcolb));
  EXPECT_EQ(con::screenAttr(3, 7), Attr(Lcolat, Lcolb));
  MoveAtListrow(2, 0, 1, 0);
  EXPECT_EQ(con::screenText(2, 6, 5), "█    ");
  EXPECT_EQ(con::screenAttr(2, 6), Attr(Lcolab, Lcolb));
  EXPECT_EQ(con::screenText(2, 7, 5), " lead");
}

TEST_F(DisplayTest, LongActiveTextRunsOverTheRowsBelowButNeverOntoTheFrame) {
  ListNew(0, "");
  TextColumn(0, 0, "Name", 101);
  Col(0, 0)->columnWidth = 5;
  ListFill(0, 0, 0, "short", 0);
  ListFill(0, 0, 1, "abcdefghijklmnopqrstuvwxyz0123456789", 0);
  ListFill(0, 0, 2, "two", 0);
  // Filling the 36-character text widened the column to 37, so the width is set back to 5. Only
  // then does the text need more than one line.
  Col(0, 0)->columnWidth = 5;
  ListOn(0, 0, 1, 2, 'D', Lcolt, Lcolb);
  const auto frame = con::screenText(1, 8, 7);
  EXPECT_EQ(con::screenText(2, 6, 5), "abcde");
  MoveAtListrow(1, 0, 1, 1);
  EXPECT_EQ(con::screenText(2, 6, 5), "abcde");
  EXPECT_EQ(con::screenText(2, 7, 5), "fghij");  // over row 2
  EXPECT_EQ(con::screenText(1, 8, 7), frame);
  EXPECT_EQ(con::screenText(1, 5, 7), "║short║");  // nothing scrolled
  MoveAtListrow(1, 0, 0, 0);
  EXPECT_EQ(con::screenText(2, 7, 5), "two  ");  // the row below is put back
}

TEST_F(DisplayTest, ControlCharactersInATextDoNotMoveTheCursor) {
  ListNew(0, "");
  TextColumn(0, 0, "Name");
  ListFill(0, 0, 0, "a\nb\rc", 0);
  ListFill(0, 0, 1, "next", 0);
  ListOn(0, 0, 1, 2, 'D', Lcolt, Lcolb);
  MoveAtListrow(0, 0, 0, 1);
  EXPECT_EQ(con::screenText(1, 5, 8), "║a b c ║");
  EXPECT_EQ(con::screenText(1, 6, 8), "║next  ║");
}

TEST_F(DisplayTest, EmptyListDrawsOnlyItsBox) {
  ListNew(0, "");
  TextColumn(0, 0, "Name");
  TextColumn(0, 1, "Kind");
  FillPattern();
  const auto before = Snapshot();
  ListOn(0, 0, 1, 2, 'D', Lcolt, Lcolb);
  MoveAtListrow(0, 0, 0, 1);
  MoveAtListcolumn(0, 0, 0, 1);
  EXPECT_EQ(listSet[0]->displayed, 0);
  EXPECT_EQ(con::screenText(1, 2, 13), "╔═════╤═════╗");
  EXPECT_EQ(con::screenText(1, 3, 13), "║Name │Kind ║");
  EXPECT_EQ(con::screenText(1, 4, 13), "╟─────┼─────╢");
  EXPECT_EQ(con::screenText(1, 5, 13), "╚═════╧═════╝");
  const auto after = Snapshot();
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      if (x > 13 || y < 2 || y > 5) {
        ASSERT_EQ(after[(y - 1) * 80 + x - 1], before[(y - 1) * 80 + x - 1]) << x << "," << y;
      }
}

TEST_F(DisplayTest, OffPutsTheScreenBackExactly) {
  NineRows("Files");
  FillPattern();
  const auto before = Snapshot();
  ListOff(0);  // off already: nothing happens
  EXPECT_EQ(Snapshot(), before);
  ListOn(0, 0, 30, 3, 'D', Lcolt, Lcolb);
  MoveAtListrow(0, 0, 3, 0);
  EXPECT_NE(Snapshot(), before);
  ListOff(0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(listIsOn[0], 0);
  // Switching on again over the restored screen, then releasing the list.
  ListOn(0, 0, 30, 3, 'D', Lcolt, Lcolb);
  // Starting the list afresh while it is still shown must also put the covered screen back,
  // without a call to ListOff.
  ListNew(0, "");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DisplayTest, FixFillRedrawsTheGrownList) {
  ListNew(DEFNLIST, "");
  TextColumn(DEFNLIST, 0, "Name");
  ListFill(DEFNLIST, 0, 0, "first", 0);
  ListOn(DEFNLIST, 0, 1, 2, 'D', Lcolt, Lcolb);
  ListFill(DEFNLIST, 0, 2, "", 0);
  EXPECT_EQ(ListFixFill(DEFNLIST, 2), 1);
  EXPECT_EQ(con::screenText(1, 7, 8), "║2     ║");
  EXPECT_EQ(con::screenAttr(2, 7), Attr(Lcolab, Lcolb));
  EXPECT_EQ(con::screenText(1, 8, 8), "╚══════╝");
  EXPECT_EQ(listSet[DEFNLIST]->displayed, 3);
}

TEST_F(DisplayTest, RestartTakesTheBoxColoursBack) {
  NineRows("");
  ListOn(0, 1, 1, 2, 'D', 0, 15);
  Lcolt = 3;
  Lcolb = 4;
  con::window(1, 1, 80, 25);
  ListRestart(0, 1);
  EXPECT_EQ(Lcolt, 0);
  EXPECT_EQ(Lcolb, 15);
  EXPECT_EQ(Lcolm, Col(0, 1));
  text_info ti;
  con::gettextinfo(&ti);
  // The window covers the active column only, from x = 2 + 5 + 1 = 8 to 12. It begins on the first
  // data line, 5, and its bottom, 14, is the line under r8.
  EXPECT_EQ(ti.winleft, 8);
  EXPECT_EQ(ti.wintop, 5);
  EXPECT_EQ(ti.winright, 12);
  EXPECT_EQ(ti.winbottom, 14);
}
