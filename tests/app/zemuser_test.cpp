#include <string>
#include <vector>

#include "app/editor_session.h"
#include "app/zemuser.h"
#include "app_fixture.h"
#include "table_fixture.h"

namespace {

std::vector<std::string> Names(const char* prefix, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

}  // namespace

TEST(QueuedKey, ComesOutAsTheKeyboardWouldGiveIt) {
  con::ScriptSession session;
  uint16_t exitkey = 0x5300;  // Del
  EXPECT_EQ(TakeKey(exitkey), 0);
  EXPECT_EQ(TakeScan(exitkey), 0x53);
  EXPECT_EQ(exitkey, 0);
  exitkey = 27;
  EXPECT_EQ(TakeKey(exitkey), 27);
  EXPECT_EQ(exitkey, 0);
  // A scan code above 127 survives the queue.
  exitkey = 0x8600;
  EXPECT_EQ(TakeKey(exitkey), 0);
  EXPECT_EQ(TakeScan(exitkey), 0x86);
  // Nothing queued: the keyboard.
  session.device.ext(72);
  EXPECT_EQ(TakeKey(exitkey), 0);
  EXPECT_EQ(TakeScan(exitkey), 72);
}

TEST_F(TableLoopTest, StartsOnTheEmptyTablesWithoutALibrary) {
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(dev.bells, 0);
  const auto& s = dev.shots.at(0);  // the first key read: nothing was asked
  EXPECT_EQ(s.row(3), "              ╔════════╤═══════╤════════╤══════╤═══════════════╤═════════╗      ");
  EXPECT_EQ(s.row(4), "              ║Acronym │Format │Null    │Units │Name           │Comments ║      ");
  EXPECT_EQ(s.row(8), "         ║RT  │Description ║   │        │      │               │         ║      ");
  EXPECT_EQ(s.row(12), "║DEFN │lib │Description ║  ║   │        │      │               │         ║      ");
  EXPECT_EQ(s.row(14), "║█    │0   │            ║  ║   │        │      │               │         ║      ");
  EXPECT_EQ(s.row(23), "╚═════╧════╧════════════╝══╝═══╧════════╧══════╧═══════════════╧═════════╝      ");
  // Cursor on row 0 of the definitions table, which lies in front.
  EXPECT_NE(s.attr(2, 14), s.attr(2, 15));
  EXPECT_EQ(s.attr(2, 15), 0x60);
  EXPECT_EQ(OnTop(s), DEFNLIST);
  EXPECT_EQ(Urow[DEFNLIST], 0);
  EXPECT_EQ(Lt[DEFNLIST].row, 0);
  // No banner left beside the tables.
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(s.text(75, y, 6), "      ") << y;
}

TEST_F(TableLoopTest, BannerShowsWhileTheFirstLibraryIsChosenAndGoesAfter) {
  WriteLib({"A", "B", "C"});
  QueueQuit('y');
  UserZEM();
  const auto& chooser = dev.shots.at(0);
  EXPECT_EQ(chooser.text(60, 4, 21), "            BRASKLET ");
  EXPECT_EQ(chooser.text(60, 5, 21), "             ZEMLARK ");
  EXPECT_EQ(chooser.text(60, 6, 21), "         version 2.0 ");
  EXPECT_EQ(chooser.attr(72, 4), WHITE_ON_BLACK);
  EXPECT_EQ(chooser.text(6, 4, 11), "║ FILE LIST");
  const auto& tables = dev.shots.at(1);
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(tables.text(75, y, 6), "      ") << y;
  EXPECT_EQ(tables.text(1, 14, 15), "║A    │0   │abo");
  EXPECT_EQ(tables.text(1, 16, 15), "║C    │0   │abo");
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(TableLoopTest, QuitQuestionThenYesEnds) {
  QueueQuit('y');
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(dev.bells, 0);
  const auto& q = dev.shots.back();  // while the question waits
  EXPECT_EQ(q.text(17, 10, 44), "┌" + Repeat("─", 42) + "┐");
  EXPECT_EQ(q.text(17, 11, 44), "│ Do you really wish to quit from VURN-ZEM │");
  EXPECT_EQ(q.text(17, 13, 44), "│                  Yes/No                  │");
  EXPECT_EQ(q.text(17, 14, 44), "└" + Repeat("─", 42) + "┘");
}

TEST_F(TableLoopTest, QuitAnsweredNoReturnsToTheTablesUnchanged) {
  WriteLib({"A", "B", "C"}, 2, 3);
  dev.ext(kbd::DOWN);
  QueueQuit('n');
  dev.key(27);  // the loop reads on: this is where the screen is looked at
  QueueQuit('Y');
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  ASSERT_EQ(dev.shots.size(), 9u);
  EXPECT_TRUE(dev.shots[5].cells == dev.shots[2].cells);
  EXPECT_EQ(Urow[DEFNLIST], 1);
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "B", "C"}));
}

// Keys that leave the tables as they are; those without an action beep.
TEST_F(TableLoopTest, KeysWithoutAnActionBeepAndChangeNothing) {
  struct Case {
    const char* name;
    bool extended;
    int key;
    int bells;
  } cases[] = {
      {"Esc", false, 27, 0},      {"Enter", false, 13, 0},    {"Ctrl+B", false, 2, 1},
      {"Backspace", false, 8, 1}, {"Ctrl+O", false, 15, 1},   {"F1", true, 59, 1},
      {"F5", true, 63, 1},        {"F10", true, 68, 1},       {"Ctrl+Home", true, 119, 1},
      {"Home", true, 71, 0},      {"PgUp", true, 73, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::ScriptSession fresh;
    con::setDevice(&dev);
    dev.bells = 0;
    dev.shots.clear();
    ScreenReset();
    MenusReset();
    ResetModules();
    GetScreen();
    WriteLib({"A", "B", "C"}, 2, 2);
    if (c.extended)
      dev.ext(c.key);
    else
      dev.key(c.key);
    dev.ext(ALT_X);  // an Alt of no menu beeps too, and then opens menu 0
    dev.key(27);
    QueueQuit('y');
    UserZEM();
    EXPECT_EQ(dev.bells, c.bells + 1);
    EXPECT_TRUE(dev.shots[2].cells == dev.shots[1].cells);
    EXPECT_EQ(Urow[DEFNLIST], 0);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "B", "C"}));
  }
}

TEST_F(TableLoopTest, RowKeysMoveTheCursorWithinTheListingRules) {
  struct Case {
    const char* name;
    int defs;
    std::vector<int> scans;
    int row;    // Urow afterwards
    int start;  // first table row on the page
  } cases[] = {
      {"Up on row 0 of 5 goes to the empty row", 5, {kbd::UP}, 5, 0},
      {"Up on row 0 of 12 shows the last at the top", 12, {kbd::UP}, 11, 11},
      {"End on an empty table", 0, {kbd::END}, 0, 0},
      {"Down stops on the empty row", 3, {kbd::DOWN, kbd::DOWN, kbd::DOWN, kbd::DOWN}, 3, 0},
      {"Up from the empty row", 3, {kbd::END, kbd::DOWN, kbd::UP}, 2, 0},
      {"PgDn a page", 20, {kbd::PGDN}, 9, 1},
      {"PgDn stops on the last", 20, {kbd::PGDN, kbd::PGDN, kbd::PGDN}, 19, 18},
      {"PgUp a page", 20, {kbd::END, kbd::PGUP}, 10, 10},
      {"PgUp stops on row 0", 20, {kbd::DOWN, kbd::DOWN, kbd::PGUP}, 0, 0},
      {"End then Home", 20, {kbd::END, kbd::HOME}, 0, 0},
      {"PgDn on a short table", 3, {kbd::PGDN}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dev.shots.clear();
    dev.bells = 0;
    ResetModules();
    if (c.defs) WriteLib(Names("D", c.defs));
    for (int scan : c.scans) dev.ext(scan);
    QueueQuit('y');
    UserZEM();
    EXPECT_EQ(dev.bells, 0);
    EXPECT_EQ(Urow[DEFNLIST], c.row);
    EXPECT_EQ(Lt[DEFNLIST].start, c.start);
    EXPECT_EQ(Lt[DEFNLIST].start + Lt[DEFNLIST].row, c.row);
    EXPECT_EQ(active[DEFNLIST], c.row);
    // The cursor cell shows the definition of that row.
    EXPECT_EQ(CursorText(DEFNLIST, 4), c.row < c.defs ? ("D" + std::to_string(c.row) + "   ").substr(0, 4) : "█   ");
  }
}

TEST_F(TableLoopTest, TabAndShiftTabWrapRoundTheColumns) {
  WriteLib({"A"}, 1, 1);
  dev.key(9).key(9);  // to "Description"
  dev.key(9);         // past the last: back to "DEFN"
  dev.ext(kbd::SHIFT_TAB);
  dev.ext(kbd::CTRL_LEFT);  // the acronyms table
  dev.ext(kbd::SHIFT_TAB);
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(dev.bells, 0);
  const auto& twoTabs = dev.shots.at(3);
  EXPECT_EQ(twoTabs.text(12, 14, 8), "│about A");
  EXPECT_NE(twoTabs.attr(13, 14), twoTabs.attr(13, 15));  // "Description" highlighted
  EXPECT_EQ(twoTabs.attr(2, 14), twoTabs.attr(2, 15));
  EXPECT_EQ(Lt[DEFNLIST].column, 0);  // left in the first column when the focus moved
  EXPECT_EQ(Ucolumn[ACROLIST], 5);
  EXPECT_EQ(Lt[ACROLIST].column, 5);
  EXPECT_EQ(CursorText(ACROLIST, 7), "comment");
}

TEST_F(TableLoopTest, LeavingTheDefinitionsOnTheEmptyRowNamesTheNewDefinitionByItsRow) {
  struct Case {
    int defs;
    const char* name;
  } cases[] = {{3, "3"}, {12, "12"}, {0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dev.shots.clear();
    ResetModules();
    if (c.defs) WriteLib(Names("D", c.defs));
    dev.ext(kbd::END).ext(kbd::DOWN).ext(kbd::CTRL_RIGHT);
    dev.key('x').key(13);  // a record type in the new definition
    QueueQuit('y', true);
    UserZEM();
    std::vector<std::string> want = Names("D", c.defs);
    want.push_back(c.name);
    EXPECT_EQ(Chain(), want);
    EXPECT_EQ(Lt[DEFNLIST].used, c.defs + 1);
    EXPECT_EQ(OnTop(dev.shots.at(dev.shots.size() - 6)), RTLIST);
    ASSERT_EQ(DefnTail->RTused, 1);
    EXPECT_EQ(RT_ptr[DefnTail->RTid[0]]->rt, "X");
    EXPECT_EQ(saved, 0);
  }
}

TEST_F(TableLoopTest, LeavingTheRecordTypesOnTheEmptyRowMakesTheNullRecordType) {
  WriteLib({"A"});
  dev.ext(kbd::CTRL_RIGHT).ext(kbd::CTRL_RIGHT);  // through the empty record types table
  dev.type("ht").key(13);
  dev.ext(kbd::CTRL_RIGHT);  // back to the definitions: nothing is named there
  QueueQuit('y', true);
  UserZEM();
  ASSERT_EQ(DefnRoot->RTused, 1);
  const RECTYPE& rt = *RT_ptr[DefnRoot->RTid[0]];
  EXPECT_EQ(rt.rt, "<>");
  ASSERT_EQ(rt.Aused, 1);
  EXPECT_EQ(Acronym_ptr[rt.Aid[0]]->acronym, "ht");
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(OnTop(dev.shots.back()), DEFNLIST);
}

TEST_F(TableLoopTest, ChangingTablesGoesRoundInBothDirections) {
  WriteLib({"A"}, 3, 2);
  dev.ext(kbd::CTRL_LEFT);   // definitions -> acronyms
  dev.ext(kbd::CTRL_LEFT);   // -> record types
  dev.ext(kbd::DOWN).ext(kbd::DOWN);
  dev.ext(kbd::CTRL_RIGHT);  // -> acronyms
  dev.ext(kbd::DOWN);
  dev.ext(kbd::CTRL_LEFT);   // back to the record types, on the row left
  dev.ext(kbd::CTRL_LEFT);   // -> definitions
  dev.ext(kbd::CTRL_RIGHT);  // -> record types, from its first row
  QueueQuit('y');
  UserZEM();
  const std::vector<int> tops = {ACROLIST, RTLIST, RTLIST, RTLIST, ACROLIST, ACROLIST, RTLIST, DEFNLIST, RTLIST};
  for (size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(OnTop(dev.shots.at(i + 2)), tops[i]) << i;
  EXPECT_EQ(Urow[RTLIST], 0);
  EXPECT_EQ(Urow[ACROLIST], 0);
  // Back from the acronyms, the record types cursor is still on R2.
  EXPECT_EQ(dev.shots.at(8).text(11, 12, 2), "R2");
  EXPECT_NE(dev.shots.at(8).attr(11, 12), dev.shots.at(8).attr(11, 11));
  EXPECT_EQ(dev.bells, 0);
}

TEST_F(TableLoopTest, TypingOnTheEmptyRecordTypeRowAddsOneAndEscAddsNothing) {
  WriteLib({"A"}, 2, 0);
  dev.ext(kbd::CTRL_RIGHT).ext(kbd::END).ext(kbd::DOWN);  // the empty row 2
  dev.type("new").key(13);
  dev.ext(kbd::DOWN);       // on to the next empty row
  dev.type("ab").key(27);   // Esc: nothing added
  dev.ext(kbd::DOWN);       // still the empty row
  QueueQuit('y', true);
  UserZEM();
  ASSERT_EQ(DefnRoot->RTused, 3);
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[2]]->rt, "NEW");  // upper case in this column
  EXPECT_EQ(Urow[RTLIST], 3);
  EXPECT_EQ(Lt[RTLIST].used, 3);
  EXPECT_EQ(maxRecType, 3);
}

TEST_F(TableLoopTest, MovingPastRow99OfAFullAcronymsTableIsRefused) {
  WriteLib({"A"}, 1, 100);
  dev.ext(kbd::CTRL_LEFT).ext(kbd::END);
  dev.ext(kbd::DOWN).key(' ');  // the alert waits for a key
  dev.ext(kbd::PGDN);
  QueueQuit('y');
  UserZEM();
  const auto& a = dev.shots.at(4);
  EXPECT_NE(a.rows[10].find("Maximum number of entries"), std::string::npos) << a.rows[10];
  EXPECT_NE(a.rows[12].find("has already been used"), std::string::npos) << a.rows[12];
  EXPECT_EQ(Urow[ACROLIST], 99);
  EXPECT_EQ(Lt[ACROLIST].start + Lt[ACROLIST].row, 99);
  EXPECT_EQ(CursorText(ACROLIST, 3), "A99");
  EXPECT_EQ(Lt[ACROLIST].used, 100);
}

TEST_F(TableLoopTest, CutAnsweredNoKeepsTheRowCopiedForALaterPaste) {
  WriteLib({"A", "B", "C"});
  dev.ext(kbd::DOWN).key(20).key('n');  // Ctrl+T on B, then No
  dev.ext(kbd::END).ext(kbd::DOWN).key(16);  // Ctrl+P on the empty row
  QueueQuit('y', true);
  UserZEM();
  const auto& q = dev.shots.at(3);
  EXPECT_NE(q.rows[10].find("Do you actually want to"), std::string::npos) << q.rows[10];
  EXPECT_NE(q.rows[12].find("DELETE the WHOLE LINE ?"), std::string::npos) << q.rows[12];
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "B", "C", "B"}));
  EXPECT_EQ(Urow[DEFNLIST], 3);  // back on the row pasted onto
  EXPECT_EQ(active[DEFNLIST], 3);
  EXPECT_EQ(CursorText(DEFNLIST, 2), "B ");
}

TEST_F(TableLoopTest, DelAnsweredYesDeletesTheRowAndTheCursorStays) {
  WriteLib({"A", "B", "C"});
  dev.ext(kbd::DOWN).ext(kbd::DEL).key('y');
  dev.ext(kbd::END).ext(kbd::DEL).key('y');  // the last: the cursor ends on the empty row
  QueueQuit('y', true);
  UserZEM();
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Lt[DEFNLIST].used, 1);
  EXPECT_EQ(Urow[DEFNLIST], 1);
  EXPECT_EQ(CursorText(DEFNLIST, 2), "█ ");
}

TEST_F(TableLoopTest, CopyAndPasteARecordTypeWithCtrlCAndCtrlP) {
  WriteLib({"A"}, 2, 1);
  dev.ext(kbd::CTRL_RIGHT).key(3);        // copy R0
  dev.ext(kbd::DOWN).ext(kbd::DOWN).key(16);  // paste on the empty row
  QueueQuit('y', true);
  UserZEM();
  ASSERT_EQ(DefnRoot->RTused, 3);
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[2]]->rt, "R0");
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[2]]->Aused, 1);
  EXPECT_EQ(Urow[RTLIST], 2);
  EXPECT_EQ(CursorText(RTLIST, 2), "R0");
}

// The Edit menu's row commands, each beside the key it stands for.
TEST_F(TableLoopTest, InsertARowFromTheMenuIsTheInsKey) {
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "menu" : "key");
    dev.shots.clear();
    ResetModules();
    WriteLib({"A", "B", "C"}, 2, 0);
    dev.ext(kbd::DOWN);
    if (menu)
      dev.ext(ALT_E).key('i');
    else
      dev.ext(kbd::INS);
    dev.key('N').key(13);  // names the inserted definition: the cursor is on it
    dev.ext(kbd::CTRL_RIGHT).ext(kbd::DOWN);
    if (menu)
      dev.ext(ALT_E).key('i');
    else
      dev.ext(kbd::INS);
    QueueQuit('y', true);
    UserZEM();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "N", "B", "C"}));
    EXPECT_EQ(Lt[DEFNLIST].used, 4);
    // The inserted definition has no record types, so nothing to insert before.
    EXPECT_EQ(DefnRoot->next->RTused, 0);
    EXPECT_EQ(Urow[DEFNLIST], 1);
  }
}

TEST_F(TableLoopTest, InsertOnARecordTypeLeavesTheCursorOnTheNewEmptyRow) {
  WriteLib({"A"}, 3, 0);
  dev.ext(kbd::CTRL_RIGHT).ext(kbd::DOWN).ext(ALT_E).key('i');
  dev.type("mid").key(13);
  QueueQuit('y', true);
  UserZEM();
  ASSERT_EQ(DefnRoot->RTused, 4);
  const char* want[] = {"R0", "MID", "R1", "R2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RT_ptr[DefnRoot->RTid[i]]->rt, want[i]) << i;
  EXPECT_EQ(Urow[RTLIST], 1);
}

TEST_F(TableLoopTest, EditMenuCutAnsweredNoFillsTheCopyBufferOnly) {
  WriteLib({"A"}, 1, 3);
  dev.ext(kbd::CTRL_LEFT).ext(kbd::DOWN);
  dev.ext(ALT_E).key('t').key('n');
  QueueQuit('y');
  UserZEM();
  const auto& q = dev.shots.at(5);
  EXPECT_NE(q.rows[12].find("DELETE the WHOLE LINE ?"), std::string::npos) << q.rows[12];
  EXPECT_EQ(RT_ptr[0]->Aused, 3);
  EXPECT_EQ(selected[ACROLIST], 1);
  EXPECT_EQ(AcroKept.acronym, "A1");
  EXPECT_EQ(Urow[ACROLIST], 1);
  EXPECT_EQ(saved, 1);
}

TEST_F(TableLoopTest, EditMenuDeleteCopyAndPaste) {
  WriteLib({"A", "B", "C"});
  dev.ext(ALT_E).key('c');                      // copy A
  dev.ext(kbd::DOWN).ext(ALT_E).key('d').key('y');  // delete B
  dev.ext(ALT_E).key('p');                      // paste A onto C
  QueueQuit('y', true);
  UserZEM();
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(Urow[DEFNLIST], 1);
  EXPECT_EQ(dev.bells, 0);
}

TEST_F(TableLoopTest, RestartRedrawsTheTablesWithTheFocusedOneOnTop) {
  WriteLib({"A"}, 2, 2);
  dev.ext(kbd::CTRL_RIGHT).ext(kbd::DOWN);
  dev.ext(ALT_T).key('d').key(kbd::ESC);  // a transfer redraws the whole screen
  QueueQuit('y');
  UserZEM();
  const auto& before = dev.shots.at(3);
  const auto& after = dev.shots.at(6);  // after the pick list's Esc
  EXPECT_EQ(OnTop(after), RTLIST);
  for (int y = 3; y <= 25; ++y) EXPECT_EQ(after.row(y), before.row(y)) << y;
  // The line under the bar holds the library's name again, alone.
  const std::string name = dir + "/demo";
  EXPECT_EQ(after.row(2), std::string(80 - name.size() - 1, ' ') + name + " ");
  EXPECT_EQ(after.attr(11, 11), before.attr(11, 11));  // the record types cursor on R1
  EXPECT_EQ(Urow[RTLIST], 1);
}

TEST_F(TableLoopTest, MainRunsTheEditorBetweenTwoClearScreens) {
  QueueQuit('y');
  EXPECT_EQ(EditorSession(), 0);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(dev.shots.at(0).row(1).substr(0, 8), " Library");
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(con::screenRow(y), std::string(80, ' ')) << y;
  EXPECT_EQ(con::attrAt(1, 1), 0x07);
  text_info ti;
  con::gettextinfo(&ti);
  EXPECT_EQ(ti.wintop, 1);
  EXPECT_EQ(ti.winbottom, 25);
}

TEST_F(TableLoopTest, AnAcronymTypedWithoutARecordTypeCountsTheOneItMakes) {
  WriteLib({"A"});
  dev.ext(kbd::CTRL_LEFT).type("ac").key(13);  // makes a record type with an empty label
  dev.ext(kbd::CTRL_LEFT).ext(kbd::DOWN);      // on the record types: past it
  dev.type("r2").key(13);
  QueueQuit('y', true);
  UserZEM();
  ASSERT_EQ(DefnRoot->RTused, 2);
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[0]]->rt, "");
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[0]]->Aused, 1);
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[1]]->rt, "R2");
  EXPECT_EQ(Urow[RTLIST], 1);
}

TEST_F(TableLoopTest, ARefusedRecordTypeDoesNotCountAsARow) {
  // 999 record types in the store, none of them in the definition.
  std::string lib = "999 0\r\nA\r\n\r\n0 \r\nEND DEFN\r\n";
  for (int i = 0; i < 999; ++i) lib += "R\r\n\r\n0 \r\n";
  lib += "END RT\r\n";
  WriteFile("big.LIB", lib);
  dev.key(13);
  dev.ext(kbd::CTRL_RIGHT).key('x').key(13);  // the thousandth
  dev.ext(kbd::DOWN).key('y').key(13).key(' ');  // refused: the alert waits
  dev.ext(kbd::DOWN);
  QueueQuit('y', true);
  UserZEM();
  const auto& a = dev.shots.at(dev.shots.size() - 6);
  EXPECT_NE(a.rows[10].find("Maximum number of Record Types"), std::string::npos) << a.rows[10];
  EXPECT_EQ(DefnRoot->RTused, 1);
  EXPECT_EQ(Lt[RTLIST].used, 1);
  EXPECT_EQ(Urow[RTLIST], 1);  // still the empty row: the refused text is no entry
}
