/*
 * Drives ListEdit with scripted keys in its four modes and checks the returned row, the cells, the
 * screen and the bell count; further tests cover SortList. A test fills the list, queues the keys
 * and then calls ListEdit, since reading from an empty queue throws OutOfKeys. A run gives the
 * active row on Enter, -1 on Esc, and 250 plus the scan code on an Alt letter in the modes that
 * accept one. ListEdit leaves the list on the screen and its edits in the store, so a later run in
 * the same test starts from them unless the list is filled again.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lists/cell_editor.h"
#include "lists/pick_list.h"
#include "lists/sort_list.h"
#include "list_fixture.h"
#include "include/vurnzem.h"

namespace {

constexpr int L = PICKLIST;

// Scan codes run on along each keyboard row, from 16, 30 and 44, so a letter's code is the start
// of its row plus its place in it: U gives 16 + 6 = 22. Pass a capital letter, as only those are
// looked up.
int AltScan(char letter) {
  const std::string row1 = "QWERTYUIOP", row2 = "ASDFGHJKL", row3 = "ZXCVBNM";
  if (auto p = row1.find(letter); p != std::string::npos) return 16 + static_cast<int>(p);
  if (auto p = row2.find(letter); p != std::string::npos) return 30 + static_cast<int>(p);
  return 44 + static_cast<int>(row3.find(letter));
}

}  // namespace

class PickListTest : public ListTest {
 protected:
  explicit PickListTest(int width = 80, int height = 25) : ListTest(width, height) { CellEditorReset(); }

  // The key queue that ListEdit reads. Its bell count runs on over all runs of a test, so later
  // expectations include earlier bells.
  con::ScriptDevice& keys() { return session.device; }

  // One text column holding "r0", "r1", ...
  static void Rows(int n, const char* title = "") {
    ListNew(L, title);
    TextColumn(L, 0, "Name");
    for (int r = 0; r < n; ++r) ListFill(L, 0, r, ("r" + std::to_string(r)).c_str(), 0);
  }
  // A text, an integer and a double column over `n` rows.
  static void Mixed(int n) {
    ListNew(L, "");
    TextColumn(L, 0, "Name");
    ListFillInit(L, 1, "Count", 2, 0, -100, 100, 0);
    ListFillInit(L, 2, "Value", 8, 0, -1e6, 1e6, 2);
    // Row r holds r, 10 + r and 0.5 + r, so a row that shifts in one column but not in another is
    // noticed.
    for (int r = 0; r < n; ++r) {
      ListFill(L, 0, r, ("r" + std::to_string(r)).c_str(), 0);
      ListFill(L, 1, r, "", 10 + r);
      ListFill(L, 2, r, "", 0.5 + r);
    }
  }
  static std::vector<std::string> Column(int column) {
    std::vector<std::string> out;
    for (int r = 0; r < Col(L, column)->qtyInColumn; ++r) out.push_back(Text(L, column, r));
    return out;
  }
  // Finds the current column by comparing Lcolm with each column's address. Lcolm is tested for
  // null first, because an undefined column is null as well and would match. The result -1 means
  // that no column of this list is current.
  static int ActiveColumn() {
    for (int c = 0; c < MAXCOLUMNS; ++c)
      if (Lcolm && Lcolm == Col(L, c)) return c;
    return -1;
  }
  // Runs until the keys run out, for a look at the screen mid-run.
  static void RunDry(int style, int row = 0) {
    // The exception cuts the run short, which leaves the prompt, the list and any question on the
    // screen. A test that goes on from here calls ListOff itself.
    EXPECT_THROW(ListEdit(L, 3, 2, 0, row, style), con::OutOfKeys);
  }
};

TEST_F(PickListTest, RowKeysWrapAndJumpInEveryMode) {
  struct Case { int rows; int start; int scan; int expect; };
  const Case cases[] = {
      {5, 0, kbd::UP, 4},   {5, 4, kbd::DOWN, 0}, {5, 2, kbd::UP, 1}, {5, 2, kbd::DOWN, 3},
      {5, 3, kbd::HOME, 0}, {5, 1, kbd::END, 4},  {5, 4, 13, 0},      {1, 0, kbd::DOWN, 0},
  };
  for (int style : {PICKEDIT, PICKONLY, PICKARRANGE}) {
    for (const Case& c : cases) {
      Rows(c.rows);
      keys().ext(c.scan).key(13);
      const int start = style == PICKARRANGE ? 0 : c.start;
      // The rearranging mode starts on row 0: move there first.
      for (int i = 0; style == PICKARRANGE && i < c.start; ++i) keys().keys.push_front(con::EXTENDED + kbd::DOWN);
      // The fifth argument is the starting row, but in PICKARRANGE it is the number of rows.
      EXPECT_EQ(ListEdit(L, 3, 2, 0, style == PICKARRANGE ? c.rows : start, style), c.expect)
          << "mode " << style << " from row " << c.start << " scan " << c.scan;
    }
  }
}

class TallPickListTest : public PickListTest {
 protected:
  TallPickListTest() : PickListTest(80, 26) {}
};

TEST_F(TallPickListTest, PageKeysMoveByTheDataLines) {
  Rows(100);
  struct Case { int start; int scan; int expect; };
  // A page is the 20 data lines that 26 screen lines leave for a list at top 1. The keys stop at
  // the ends instead of wrapping: 85 + 20 is held at 99, the last row, and 19 - 20 at 0.
  const Case cases[] = {{20, kbd::PGUP, 0}, {25, kbd::PGUP, 5}, {19, kbd::PGUP, 0},
                        {0, kbd::PGDN, 20}, {85, kbd::PGDN, 99}, {79, kbd::PGDN, 99}, {60, kbd::PGDN, 80}};
  for (const Case& c : cases) {
    keys().ext(c.scan).key(13);
    EXPECT_EQ(ListEdit(L, 3, 1, 0, c.start, PICKONLY), c.expect) << "from " << c.start << " scan " << c.scan;
    EXPECT_EQ(listSet[L]->displayed, 20);
  }
  // The row reached is shown, highlighted, on the bottom data line.
  keys().ext(kbd::PGDN).ext(kbd::PGDN).key(13);
  EXPECT_EQ(ListEdit(L, 3, 1, 0, 0, PICKONLY), 40);
  EXPECT_EQ(con::screenText(4, 23, 3), "r40");
  EXPECT_EQ(con::screenAttr(5, 23) & 0x0F, Lcolat);
}

TEST_F(PickListTest, TabAndLeftStayBetweenTheFirstAndLastPermittedColumn) {
  struct Case { int start; std::vector<int> scans; int expect; };  // scan 9 stands for Tab
  const Case cases[] = {
      {2, {9}, 1},  {1, {9}, 2},  {1, {kbd::LEFT}, 2}, {2, {kbd::LEFT}, 1},
      {1, {kbd::SHIFT_TAB}, 2}, {0, {}, 1}, {1, {9, 9, 9}, 2},
  };
  for (const Case& c : cases) {
    Mixed(3);
    // Has to follow Mixed, because ListNew sets columnmin back to 0. Column 0 is then out of
    // reach, and a run started there begins in column 1.
    SetColumnMin(L, 1);
    for (int s : c.scans) {
      if (s == 9) keys().key(9); else keys().ext(s);
    }
    keys().key(13);
    EXPECT_EQ(ListEdit(L, 3, 2, c.start, 1, PICKONLY), 1);
    EXPECT_EQ(ActiveColumn(), c.expect) << "from column " << c.start;
  }
  // The highlight stands in the column reached.
  EXPECT_EQ(con::screenAttr(Col(L, 2)->columnLeft + 1, 2 + 3 + 1) & 0x0F, Lcolat);
}

TEST_F(PickListTest, ThePromptOfEachModeShowsOnTheBottomRowUntilTheRunEnds) {
  const char* prompts[] = {"Enter selects entry;  Esc picks none", "", "Enter selects entry;  Esc exits",
                           "Scroll to see selection;  Esc selects entry",
                           "Re-arrange values: Del,Ins,Cut,Paste ;  Esc to accept"};
  for (int style : {PICKEDIT, PICKONLY, PICKSCROLL, PICKARRANGE}) {
    Rows(3);
    RunDry(style, style == PICKARRANGE ? 3 : 0);
    const std::string p = prompts[style];
    // Centres the prompt on 80 columns: one of 31 characters starts at (82 - 31) / 2 = 25 and ends
    // at 55.
    const int at = (80 + 2 - static_cast<int>(p.size())) / 2;
    EXPECT_EQ(con::screenText(at, 25, static_cast<int>(p.size())), p);
    EXPECT_EQ(con::screenAttr(at, 25), 0x0F);
    ListOff(L);
  }
  Rows(3);
  keys().key(13);
  ListEdit(L, 3, 2, 0, 0, PICKONLY);
  EXPECT_EQ(con::screenRow(25), std::string(80, ' '));
  EXPECT_EQ(listIsOn[L], 1);  // the caller takes the list off
}

TEST_F(PickListTest, PickOnlyIgnoresEditingKeysAndEndsOnAltLetters) {
  Rows(3);
  // The six keys before Alt+U must be passed over without a bell.
  keys().type("xy").key(8).ext(kbd::RIGHT).ext(kbd::INS).ext(kbd::DEL).ext(AltScan('U'));
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 1, PICKONLY), 250 + 22);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "r1", "r2"}));
  EXPECT_EQ(keys().bells, 0);

  for (char letter : {'Q', 'A', 'M', 'P'}) {
    keys().ext(AltScan(letter));
    EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKONLY), 250 + AltScan(letter)) << letter;
  }
  // Extended keys without a meaning sound the bell; F8 picks like Enter.
  keys().ext(kbd::F1).ext(kbd::DOWN).ext(kbd::F8);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKONLY), 1);
  EXPECT_EQ(keys().bells, 1);
}

TEST_F(PickListTest, EditModeBeepsOnAltLettersAndEditsTypedCells) {
  Rows(3);
  keys().ext(AltScan('U')).type("new").key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 1, PICKEDIT), 1);  // the Enter that ends the edit ends the run
  EXPECT_EQ(keys().bells, 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "new", "r2"}));

  // The key that ends an edit does its work in the list: Down moves on.
  keys().type("a").ext(kbd::DOWN).key(8).type("b").key(13);
  // Row 1 still holds "new" from the run above. Backspace opens its edit with an empty text, so
  // typing b leaves just "b".
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKEDIT), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "r2"}));
}

TEST_F(PickListTest, EscAfterAStoredEditAsksBeforeDiscarding) {
  Rows(3);
  keys().type("x").ext(kbd::DOWN).key(27);
  RunDry(PICKEDIT);
  bool shown = false;
  for (int y = 1; y <= 25; ++y) shown |= con::screenRow(y).find("DISCARD your edits?") != std::string::npos;
  EXPECT_TRUE(shown);
  ListOff(L);

  Rows(3);
  // Down ends the edit by storing x, which is what makes Esc ask. N goes back to the list, still
  // on row 1, where Enter picks it; y leaves with -1.
  keys().type("x").ext(kbd::DOWN).key(27).key('N').key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKEDIT), 1);
  keys().type("x").ext(kbd::DOWN).key(27).key('y');
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKEDIT), -1);

  // Without a stored edit Esc leaves at once; an edit left with Esc stores nothing.
  keys().key(27);
  // The list still holds x from the earlier runs, so only an edit stored in the same run makes Esc
  // ask.
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKEDIT), -1);
  // One Esc ends both the edit and the run. If a question came up, the queue would be empty and
  // the read would throw.
  keys().type("z").key(27);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 2, PICKEDIT), -1);
  EXPECT_EQ(Text(L, 0, 2), "r2");
}

TEST_F(PickListTest, EditModeInsertsAndDeletesRowsAcrossAllColumns) {
  Mixed(3);
  keys().ext(kbd::INS).key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 1, PICKEDIT), 1);
  // Ins opens a row at the active place in all three columns, and the list grows from 3 to 4. The
  // new cells get the defaults: empty text, 1 for the integer and BLANKVALUE for the double.
  EXPECT_EQ(listSet[L]->qtyInList, 4);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "", "r1", "r2"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"10", "1", "11", "12"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"0.5", "", "1.5", "2.5"}));
  EXPECT_EQ(ListGetValue(Col(L, 2), 1), BLANKVALUE);
  EXPECT_EQ(ListOrigin[1], -1);
  // The inserted row is shown in place: the rows are rewritten.
  EXPECT_EQ(con::screenText(4, 7, 2), "r1");

  // Delete in the middle, then on the last row, which moves the active row up.
  keys().ext(kbd::DEL).key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 1, PICKEDIT), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "r1", "r2"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"10", "11", "12"}));
  keys().ext(kbd::DEL).key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 2, PICKEDIT), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "r1"}));
  EXPECT_EQ(Col(L, 2)->qtyInColumn, 2);
  EXPECT_EQ(listSet[L]->qtyInList, 2);

  // The only row cannot be taken out: its cells go back to the defaults and the list keeps one
  // row.
  Mixed(1);
  keys().ext(kbd::DEL).key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKEDIT), 0);
  EXPECT_EQ(listSet[L]->qtyInList, 1);
  EXPECT_EQ(Text(L, 0, 0), "");
  EXPECT_EQ(Text(L, 1, 0), "1");
  EXPECT_EQ(ListGetValue(Col(L, 2), 0), BLANKVALUE);
}

TEST_F(PickListTest, InsertingIntoAFullListBeepsAndChangesNothing) {
  // The list is filled to its limit, rows r0 to r248. One more row would push r248 out, so Ins in
  // the edit mode and i in the rearranging mode both refuse with a bell.
  Rows(MAXLISTROWS);
  keys().ext(kbd::INS).key(13);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 5, PICKEDIT), 5);
  EXPECT_EQ(keys().bells, 1);
  EXPECT_EQ(listSet[L]->qtyInList, MAXLISTROWS);
  EXPECT_EQ(Text(L, 0, 5), "r5");
  EXPECT_EQ(Text(L, 0, MAXLISTROWS - 1), "r248");
  EXPECT_EQ(Col(L, 0)->item[cutItem], nullptr);

  keys().key('i').key(27);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, MAXLISTROWS, PICKARRANGE), -1);
  EXPECT_EQ(keys().bells, 2);
  EXPECT_EQ(Col(L, 0)->qtyInColumn, MAXLISTROWS);
  EXPECT_EQ(Text(L, 0, 0), "r0");
  EXPECT_EQ(Text(L, 0, MAXLISTROWS - 1), "r248");
}

TEST_F(PickListTest, ScrollModeEndsOnAnyRowChange) {
  Rows(5);
  struct Case { int start; int scan; int expect; };
  // No Enter is queued, because the first change of row ends the run and returns the new row.
  // Wrapping counts as a change, so Up from 0 gives 4; PgDn stops at the last row.
  const Case cases[] = {{1, kbd::DOWN, 2}, {0, kbd::UP, 4}, {2, kbd::END, 4}, {2, kbd::HOME, 0}, {1, kbd::PGDN, 4}};
  for (const Case& c : cases) {
    keys().ext(c.scan);
    EXPECT_EQ(ListEdit(L, 3, 2, 0, c.start, PICKSCROLL), c.expect) << "scan " << c.scan;
  }
  // Keys that keep the row do not end it.
  keys().ext(kbd::HOME).ext(kbd::RIGHT).key(27);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKSCROLL), -1);
  keys().ext(AltScan('U'));
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 0, PICKSCROLL), 272);
}

TEST_F(PickListTest, RearrangingCutsAndPastesWithTheOriginOfEachValue) {
  // T cuts as Ctrl+A does: the editing help page names it.
  for (const int cut : {'t', 'T'}) {
    Rows(3);
    // The cut leaves row 0 empty and keeps r0 aside. The paste then writes it over r1, so the
    // number of rows stays 3.
    keys().key(cut).ext(kbd::DOWN).key('p').key(27);
    EXPECT_EQ(ListEdit(L, 3, 2, 0, 3, PICKARRANGE), -1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"", "r0", "r2"})) << static_cast<char>(cut);
  }
  Rows(3);
  keys().key(1).ext(kbd::DOWN).ext(kbd::DOWN).key('P').key(27);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 3, PICKARRANGE), -1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"", "r1", "r0"}));
  // ListGetOriginal tells which row a value stood in when the run began. The r0 now in row 2 gives
  // 0, the unmoved r1 gives 1, and the emptied row 0 gives -1, as does row 3 past the end.
  EXPECT_EQ(ListGetOriginal(0), -1);
  EXPECT_EQ(ListGetOriginal(1), 1);
  EXPECT_EQ(ListGetOriginal(2), 0);
  EXPECT_EQ(ListGetOriginal(3), -1);
  EXPECT_EQ(Col(L, 0)->item[cutItem], nullptr);
  EXPECT_EQ(keys().bells, 0);
  // The rows on screen follow the rearrangement.
  EXPECT_EQ(con::screenText(4, 5, 2), "  ");
  EXPECT_EQ(con::screenText(4, 7, 2), "r0");
}

TEST_F(PickListTest, RearrangingDeletesAndInsertsCellsByLetterOrKey) {
  Rows(4);
  // D on row 1, then Ins on row 0, then Enter on row 0.
  keys().ext(kbd::DOWN).key('d').ext(kbd::UP).ext(kbd::INS).key(13);
  // The delete closes the gap and leaves a blank at the end: r0, r2, r3, blank. The insert at row
  // 0 then lengthens the list to five rows, and both blanks have the origin -1.
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 4, PICKARRANGE), 0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"", "r0", "r2", "r3", ""}));
  const int16_t origins[] = {-1, 0, 2, 3, -1};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(ListGetOriginal(r), origins[r]) << "row " << r;
  // The cut-out cell does not outlive the run.
  EXPECT_EQ(Col(L, 0)->item[cutItem], nullptr);

  Rows(3);
  keys().key('x').key(8).key(27);
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 3, PICKARRANGE), -1);
  EXPECT_EQ(keys().bells, 2);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"r0", "r1", "r2"}));
}

TEST_F(PickListTest, CutCellsLeftInAnyColumnAreReleasedAtTheEnd) {
  Mixed(3);
  SetColumnMin(L, 1);
  // StoreCut takes no column, and Mixed has left column 2 current, so Lcolm is pointed at column 0
  // first. With columnmin at 1 the run cannot reach column 0, yet the cut cell there has to be
  // released as well.
  Lcolm = Col(L, 0);
  StoreCut(0);
  ASSERT_NE(Col(L, 0)->item[cutItem], nullptr);
  keys().key(1).key(27);  // a cut in column 1, never pasted
  EXPECT_EQ(ListEdit(L, 3, 2, 1, 3, PICKARRANGE), -1);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Col(L, c)->item[cutItem], nullptr) << "column " << c;
  EXPECT_EQ(Text(L, 1, 0), "0");
}

TEST_F(PickListTest, AListNeverFilledReturnsTheRowAndBlanksThePrompt) {
  // Without a list record there is nothing to pick from, so the starting row comes back with no
  // key read. The prompt line must be blanked all the same.
  ListsReset();  // no list records at all
  con::gotoxy(10, 25);
  con::cputs("leftover");
  EXPECT_EQ(ListEdit(L, 3, 2, 0, 7, PICKONLY), 7);
  EXPECT_EQ(con::screenRow(25), std::string(80, ' '));
}

using SortTestFixture = ListTest;

TEST_F(SortTestFixture, SortsByCharacterCode) {
  ListNew(L, "");
  TextColumn(L, 0, "name");
  const char* texts[] = {"b", "abc", "Zed", "B", "ab", "a", "10", "9", "", "ab"};
  int r = 0;
  for (const char* t : texts) ListFill(L, 0, r++, t, 0);
  SortList(0, r - 1);
  std::vector<std::string> got;
  for (int i = 0; i < r; ++i) got.push_back(Text(L, 0, i));
  // Digits come before capitals and capitals before small letters, compared character by
  // character, so "10" precedes "9". A text that begins another comes first, and both copies of
  // "ab" are kept.
  EXPECT_EQ(got, (std::vector<std::string>{"", "10", "9", "B", "Zed", "a", "ab", "ab", "abc", "b"}));
  EXPECT_EQ(SortTest, nullptr);
}

TEST_F(SortTestFixture, SortsAnyOrderAndOnlyMovesTheCells) {
  std::mt19937 rng(7);
  for (int n : {2, 3, 17, 249}) {
    ListNew(L, "");
    TextColumn(L, 0, "name");
    std::vector<std::string> want;
    std::vector<const ListItem*> cells;
    for (int i = 0; i < n; ++i) {
      std::string t;
      for (int k = rng() % 4; k >= 0; --k) t += "aAbB"[rng() % 4];
      ListFill(L, 0, i, t.c_str(), 0);
      want.push_back(t);
      cells.push_back(Col(L, 0)->item[i].get());
    }
    SortList(0, n - 1);
    std::sort(want.begin(), want.end());
    std::vector<std::string> got;
    std::vector<const ListItem*> after;
    for (int i = 0; i < n; ++i) {
      got.push_back(Text(L, 0, i));
      after.push_back(Col(L, 0)->item[i].get());
    }
    EXPECT_EQ(got, want) << n << " rows";
    // The same addresses before and after, in whatever order, mean that cells were moved and none
    // was copied, lost or doubled.
    std::sort(cells.begin(), cells.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, cells) << n << " rows";
  }
}

TEST_F(SortTestFixture, SortsOnlyTheGivenRowsAndNothingOfAnEmptyList) {
  ListNew(L, "");
  TextColumn(L, 0, "name");
  // The last row of an empty list is -1, and the sort has to accept that as nothing to do.
  SortList(0, -1);
  EXPECT_EQ(Col(L, 0)->qtyInColumn, 0);
  for (const char* t : {"d", "c", "b", "a"}) ListFill(L, 0, Col(L, 0)->qtyInColumn, t, 0);
  // Rows 0 and 3 hold d and a, which are out of order themselves, so a sort reaching past rows 1
  // and 2 would show.
  SortList(1, 2);
  EXPECT_EQ(Text(L, 0, 0), "d");
  EXPECT_EQ(Text(L, 0, 1), "b");
  EXPECT_EQ(Text(L, 0, 2), "c");
  EXPECT_EQ(Text(L, 0, 3), "a");
}
