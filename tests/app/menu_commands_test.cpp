#include <filesystem>
#include <string>
#include <vector>

#include "app/zemuser.h"
#include "app_fixture.h"
#include "table_fixture.h"
#include "include/vurnzem.h"
#include "lists/list_model.h"
#include "platform/keyboard.h"

namespace {

class CommandTest : public AppTest {
 protected:
  CommandTest() { BuildBar(); }
  const std::string bar = " Library     Defn     Edit     Options     Transfer     Help           VURN-ZEM ";
};

}  // namespace

TEST_F(CommandTest, EntriesAreTakenAsWritten) {
  EXPECT_EQ(MenuTitle[4][2], "Verify  data");
  EXPECT_EQ(MenuTitle[4][3], "Export  ZEM");
  EXPECT_EQ(MenuTitle[0][5], "save As...");
  EXPECT_EQ(MenuForm[0][6], 1);
  EXPECT_EQ(MenuForm[0][7], 0);
  const int used[] = {7, 3, 5, 3, 4, 7};
  for (int m = 0; m < 6; ++m) EXPECT_EQ(SubMenused[m], used[m]) << m;
  EXPECT_STREQ(MenuChar[2], " TCPID    ");
  EXPECT_STREQ(MenuChar[5], " ZLDRATE  ");
}

TEST_F(CommandTest, QuitStopsTheLoopDeleteAndInsertComeBackAsKeys) {
  struct Case {
    int alt;
    char hot;
    uint16_t result;
    const char* more = "";  // the keys the command itself reads
  } cases[] = {
      {ALT_L, 'Q', MENU_QUIT}, {ALT_L, 'N', MENU_GO_ON, "\r"},
      {ALT_E, 'T', MENU_DEL_KEY}, {ALT_E, 'D', MENU_DEL_KEY}, {ALT_E, 'I', MENU_INS_KEY},
      {ALT_E, 'C', MENU_GO_ON}, {ALT_E, 'P', MENU_GO_ON}, {ALT_O, 'W', MENU_GO_ON}, {ALT_L, 27, MENU_GO_ON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hot);
    dev.key(c.hot).type(c.more);
    EXPECT_EQ(ProcessMenu(DEFNLIST, c.alt), c.result);
    EXPECT_EQ(con::screenRow(1), bar);
  }
  EXPECT_TRUE(dev.keys.empty());
}

TEST_F(CommandTest, HelpFramesTheScreenAndWaitsForAnyKey) {
  FillWorkArea();
  // An extended key ends the wait with both of its codes.
  dev.key('A').ext(59);
  EXPECT_EQ(ProcessMenu(RTLIST, ALT_H), MENU_GO_ON);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_FALSE(kbd::kbhit());
  const auto& wait = dev.shots.back();
  EXPECT_FALSE(wait.cursorVisible);
  EXPECT_EQ(wait.row(1), "╔" + Repeat("═", 78) + "╗");
  EXPECT_EQ(wait.row(2), "║" + std::string(35, ' ') + "ACRONYMS" + std::string(35, ' ') + "║");
  EXPECT_EQ(wait.row(24), "╚" + Repeat("═", 78) + "╝");
  EXPECT_EQ(wait.attr(40, 12), ON_GREY);
  // Afterwards the bar over a cleared screen.
  EXPECT_TRUE(con::cursorVisible());
  EXPECT_EQ(con::screenRow(1), bar);
  EXPECT_EQ(con::screenRow(12), std::string(80, ' '));
}

TEST_F(CommandTest, TransferRedrawsWithoutWaiting) {
  NullLists();
  FillWorkArea();
  dev.key('D').key(kbd::ESC);  // Display data, Esc in its pick list
  EXPECT_EQ(ProcessMenu(DEFNLIST, ALT_T), MENU_GO_ON);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(con::screenRow(1), bar);
  EXPECT_EQ(con::screenRow(12), std::string(80, ' '));
}

// Every help page is framed, waits for one key and then the bar is drawn
// again over a cleared screen, as the page above.
TEST_F(CommandTest, EveryHelpPageWaitsForAKeyThenRedraws) {
  struct Case {
    int alt;
    char hot;
    bool waits;
  };
  const Case cases[] = {
      {ALT_H, 'Z', true},  {ALT_H, 'L', true},  {ALT_H, 'D', true},  {ALT_H, 'R', true},
      {ALT_H, 'A', true},  {ALT_H, 'T', true},  {ALT_H, 'E', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hot);
    FillWorkArea();
    dev.shots.clear();
    dev.key(c.hot);
    if (c.waits) dev.key('x');
    EXPECT_EQ(ProcessMenu(DEFNLIST, c.alt), MENU_GO_ON);
    EXPECT_TRUE(dev.keys.empty());
    ASSERT_EQ(dev.shots.size(), c.waits ? 2u : 1u);
    if (c.waits) {
      EXPECT_EQ(dev.shots.back().row(1), "╔" + Repeat("═", 78) + "╗");
    }
    EXPECT_EQ(con::screenRow(1), bar);
    EXPECT_EQ(con::screenRow(12), std::string(80, ' '));
  }
}

TEST_F(CommandTest, EscRedrawsNothing) {
  FillWorkArea();
  const auto before = ShotDevice::Cells();
  dev.ext(77).ext(77).ext(77).ext(77).key(27);  // over to Transfer, then Esc
  EXPECT_EQ(ProcessMenu(DEFNLIST, ALT_L), MENU_GO_ON);
  EXPECT_TRUE(ShotDevice::Cells() == before);
}

// The commands of the Library, Defn and Options menus, run from the table
// loop on files of a working directory of their own.
namespace {

class StoreCommandTest : public TableLoopTest {
 protected:
  // A library of definitions without record types.
  static std::string PlainLib(const std::vector<std::string>& defs) {
    std::string s = "0 0\r\n";
    for (const auto& d : defs) s += d + "\r\n" + "of " + d + "\r\n0 \r\n";
    return s + "END DEFN\r\nEND RT\r\n";
  }
  static bool Shows(const ShotDevice::Shot& s, const std::string& text) {
    for (const auto& r : s.rows)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether the screen showed `text` while some key was read.
  bool Shown(const std::string& text) const {
    for (const auto& s : dev.shots)
      if (Shows(s, text)) return true;
    return false;
  }
};

}  // namespace

TEST_F(StoreCommandTest, OpenAddsALibraryUnderTheNextIndexAndKeepsTheCursor) {
  WriteLib({"A", "B"});
  WriteFile("zz.LIB", PlainLib({"Z"}));
  dev.ext(kbd::DOWN);
  dev.ext(ALT_L).key('o').ext(kbd::DOWN).key(13);  // the chooser offers demo, zz
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "B", "Z"}));
  EXPECT_EQ(DefnTail->source, 1);
  EXPECT_EQ(maxLibraries, 2);
  EXPECT_EQ(sourceName[1], dir + "/zz");  // as the chooser gives it
  const auto& after = dev.shots.at(dev.shots.size() - 2);  // back on the tables
  EXPECT_EQ(after.text(1, 16, 16), "║Z    │1   │of Z");
  EXPECT_EQ(after.text(78, 2, 2), "zz");  // the library's name on the first work line
  EXPECT_EQ(Urow[DEFNLIST], 1);
  EXPECT_EQ(CursorText(DEFNLIST, 2), "B ");
  EXPECT_EQ(saved, 1);
}

TEST_F(StoreCommandTest, LoadAsksBeforeDiscardingChangesAndReplacesTheStore) {
  WriteLib({"A", "B"});
  WriteFile("zz.LIB", PlainLib({"Z"}));
  dev.ext(kbd::DOWN).type("x").key(13);  // B renamed: unsaved
  dev.ext(kbd::UP);
  dev.ext(ALT_L).key('l').key('y').ext(kbd::DOWN).key(13);
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(Chain(), (std::vector<std::string>{"Z"}));
  EXPECT_EQ(DefnTail->source, 0);
  EXPECT_TRUE(Shown("Do you really wish to discard your amendments ?"));
  EXPECT_EQ(Urow[DEFNLIST], 0);
  EXPECT_EQ(CursorText(DEFNLIST, 2), "Z ");
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(saved, 1);
}

TEST_F(StoreCommandTest, NoToTheDiscardQuestionCancelsLoadAndNew) {
  struct Case {
    char hot;
    const char* nextStep;  // what the command would show after the question
  } cases[] = {{'l', "FILE LIST"}, {'n', "Library needed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hot);
    dev.shots.clear();
    ResetModules();
    WriteLib({"A", "B"});
    WriteFile("zz.LIB", PlainLib({"Z"}));
    dev.ext(kbd::DOWN).type("x").key(13);  // B renamed: unsaved
    dev.ext(ALT_L).key(c.hot).key('n');
    QueueQuit('y', true);
    UserZEM();
    EXPECT_TRUE(dev.keys.empty());
    std::size_t asked = 0;
    while (asked < dev.shots.size() && !Shows(dev.shots[asked], "discard your amendments")) ++asked;
    ASSERT_LT(asked, dev.shots.size());
    for (std::size_t i = asked; i < dev.shots.size(); ++i) EXPECT_FALSE(Shows(dev.shots[i], c.nextStep)) << i;
    EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "X"}));
    EXPECT_EQ(maxLibraries, 1);
    EXPECT_EQ(saved, 0);
  }
}

TEST_F(StoreCommandTest, LoadOfALibraryOfTheSameShapeShowsItsOwnRecords) {
  // The same numbers of definitions, record types and acronyms as the one
  // discarded, so the new records may well take the old ones' addresses.
  WriteLib({"A", "B"}, 1, 1);
  std::string other = PlainLib({"C", "D"});
  other = "1 1\r\nC\r\nabout C\r\n1 0 \r\nD\r\nabout D\r\n0 \r\nEND DEFN\r\n"
          "Q0\r\nrt q\r\n1 0 \r\nEND RT\r\nZ0\r\nF8.2\r\nzed\r\nm\r\n\r\n19753246.000000\r\n";
  WriteFile("zz.LIB", other);
  dev.ext(kbd::CTRL_RIGHT).ext(kbd::CTRL_RIGHT);  // the focus on the acronyms
  dev.ext(ALT_L).key('l').ext(kbd::DOWN).key(13);
  dev.type("W1").key(13);  // typed over the acronym on the cursor row
  QueueQuit('y', true);
  UserZEM();
  // Back on the tables after Load: the first shot showing the new library.
  std::size_t at = 0;
  while (at < dev.shots.size() && dev.shots[at].text(2, 14, 1) != "C") ++at;
  ASSERT_LT(at, dev.shots.size());
  const auto& after = dev.shots[at];
  EXPECT_EQ(after.text(16, 6, 2), "Z0") << after.row(6);
  EXPECT_EQ(after.text(11, 10, 2), "Q0") << after.row(10);
  EXPECT_EQ(after.text(2, 14, 1), "C") << after.row(14);
  ASSERT_EQ(maxAcronym, 1);
  EXPECT_EQ(Acronym_ptr[0]->acronym, "W1");
  EXPECT_EQ(Acronym_ptr[0]->format, "F8.2");
}

TEST_F(StoreCommandTest, NewStartsAnEmptyLibraryThatSaveWrites) {
  WriteLib({"A"}, 1, 1);
  dev.ext(kbd::CTRL_RIGHT);  // the new store must not be shown under the old record types
  dev.ext(ALT_L).key('n').type("fresh").key(13);
  dev.key(' ');  // "You have just created a NEW library called "
  dev.ext(kbd::CTRL_LEFT).type("d1").key(13);
  dev.ext(ALT_L).key('s');
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(Chain(), (std::vector<std::string>{"D1"}));
  EXPECT_EQ(maxRecType, 0);
  EXPECT_EQ(ReadFile("fresh.LIB"), "0 0\r\nD1\r\n\r\n0 \r\nEND DEFN\r\nEND RT\r\n");
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(Shown("You have just created a NEW library called "));
  EXPECT_FALSE(Shown("discard"));  // nothing unsaved to ask about
  // The record types table kept the focus and shows no record type of A.
  // Read as Ctrl+Left: after Enter, Ctrl+Right, Alt+L, N, five letters,
  // Enter and the alert's key.
  const auto& focus = dev.shots.at(11);
  EXPECT_EQ(OnTop(focus), RTLIST);
  // The new name alone on its line, none of the longer old one left beside it.
  EXPECT_EQ(focus.row(2), std::string(74, ' ') + "fresh ");
  EXPECT_FALSE(Shows(focus, "R0"));
}

TEST_F(StoreCommandTest, SaveAsAllIntoOneLibraryShowsTheNewLibraryIndexes) {
  WriteLib({"A"});
  WriteFile("zz.LIB", PlainLib({"Z"}));
  dev.ext(ALT_L).key('o').ext(kbd::DOWN).key(13);
  dev.ext(ALT_L).key('a').type("both").key(13).key('y');  // all definitions: yes
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(ReadFile("both.LIB"), "0 0\r\nA\r\nabout A\r\n0 \r\nZ\r\nof Z\r\n0 \r\nEND DEFN\r\nEND RT\r\n");
  EXPECT_EQ(sourceName[0], "both");
  EXPECT_EQ(DefnTail->source, 0);
  EXPECT_EQ(dev.shots.at(dev.shots.size() - 2).text(1, 15, 12), "║Z    │0   │");
}

TEST_F(StoreCommandTest, QuitWithUnsavedChangesOffersToSaveEverything) {
  WriteLib({"A"});
  WriteFile("zz.LIB", PlainLib({"Z"}));
  dev.ext(ALT_L).key('o').ext(kbd::DOWN).key(13);
  dev.type("k").key(13);  // A renamed K
  dev.ext(ALT_L).key('q').key('y').type("all").key(13);
  dev.key('n');  // not quitting after all: the loop goes on, all saved
  QueueQuit('y');  // no question about changes this time
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(ReadFile("all.LIB"), "0 0\r\nK\r\nabout A\r\n0 \r\nZ\r\nof Z\r\n0 \r\nEND DEFN\r\nEND RT\r\n");
  EXPECT_TRUE(Shown("Changes not saved"));
  EXPECT_TRUE(Shown("Do you wish to save ?"));
  EXPECT_TRUE(Shown("Saving as a new LIBRARY"));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(DefnTail->source, 0);
}

TEST_F(StoreCommandTest, GetAddsTheDefinitionAndTheCursorsStayWhereTheyWere) {
  struct Case {
    const char* name;
    std::vector<int> before;  // scans before Get
    int list;                 // the focused table
    int defnRow;
    std::string cursor;       // the focused table's cursor cell
  } cases[] = {
      {"definitions on A", {}, DEFNLIST, 0, "A "},
      {"definitions on the empty row", {kbd::END, kbd::DOWN}, DEFNLIST, 1, "g "},
      {"record types on R1", {kbd::CTRL_RIGHT, kbd::DOWN}, RTLIST, 0, "R1"},
      {"acronyms on A1 of R1", {kbd::CTRL_RIGHT, kbd::DOWN, kbd::CTRL_RIGHT, kbd::DOWN}, ACROLIST, 0, "A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dev.shots.clear();
    ResetModules();
    WriteLib({"A"}, 2, 2);
    WriteFile("g.DFN", "DEFN 1 ST=RECD,RT=GG; X: I2\r\nDEFN 2 ST=RECD,RT=GG; END DEFN\r\n");
    for (int scan : c.before) dev.ext(scan);
    dev.ext(ALT_D).key('g').key(13);
    QueueQuit('y');
    UserZEM();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "g"}));
    EXPECT_EQ(DefnTail->source, 1);
    EXPECT_EQ(Urow[DEFNLIST], c.defnRow);
    EXPECT_EQ(active[DEFNLIST], c.defnRow);
    EXPECT_EQ(CursorText(c.list, 2), c.cursor);
    EXPECT_EQ(OnTop(dev.shots.at(dev.shots.size() - 2)), c.list);
    EXPECT_EQ(dev.bells, 0);
  }
}

TEST_F(StoreCommandTest, MakeWritesTheCursorRowsDefinitionAndDeleteRemovesAFile) {
  WriteLib({"A", "B"}, 1, 1);
  dev.ext(ALT_D).key('m');
  dev.ext(kbd::END).ext(kbd::DOWN).ext(ALT_D).key('m').key(' ');  // the empty row: nothing to write
  dev.ext(ALT_D).key('d').key(13).key('n');  // asked, and kept
  dev.ext(ALT_D).key('d').key(13).key('y');
  dev.ext(ALT_D).key('d').key(' ');  // none left to delete
  QueueQuit('y');
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_TRUE(Shown("Select a Definition !"));
  EXPECT_TRUE(Shown("Do you actually want to delete the definition file"));
  EXPECT_TRUE(Shown(dir + "/A.DFN"));
  EXPECT_TRUE(Shown("There are no Definition files to delete !"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/A.DFN"));
  EXPECT_EQ(Chain(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(StoreCommandTest, MakeWritesTheDefinitionFile) {
  WriteLib({"A"}, 1, 1);
  dev.ext(ALT_D).key('m');
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(ReadFile("A.DFN"),
            "DEFN 1 ST=RECD,RT=R0; RT: A4\r\n"
            "DEFN 2 ST=RECD,RT=R0; A0: I6:  UNIT=unit, NAME=name, comment\r\n"
            "DEFN 3 ST=RECD,RT=R0; END DEFN\r\n");
}

TEST_F(StoreCommandTest, OptionsSetTheEditFieldModeAndTheWorkingDirectory) {
  std::filesystem::create_directory(dir + "/sub");
  dev.ext(ALT_O).key('s');
  const int before = wrap;
  dev.ext(ALT_O).key('d').type(dir + "/sub").key(13);
  QueueQuit('y');
  UserZEM();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(wrap, 0);
  EXPECT_EQ(workpath, dir + "/sub/");
  wrap = 1;
}

TEST_F(StoreCommandTest, FileCommandsConfirmOnTheBottomRowUntilTheNextKey) {
  struct Case {
    const char* name;
    int alt;
    std::string keys;  // the command's keys after its menu
    std::string confirmation;
  } cases[] = {
      {"Save", ALT_L, "sy", "Saved demo.LIB: 2 definitions"},
      {"save As", ALT_L, "a\x01", "Saved other.LIB: 2 definitions"},
      {"Make", ALT_D, "m", "Wrote A.DFN"},
      {"Delete", ALT_D, "d\ry", "Deleted old.DFN"},
      {"Scroll edit field", ALT_O, "s", "Cells are now edited on one line that scrolls"},
      {"Wrap edit field", ALT_O, "w", "Cells are now edited over several lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dev.shots.clear();
    ResetModules();
    WriteLib({"A", "B"}, 1, 1);
    WriteFile("old.DFN", "DEFN 1 ST=RECD,RT=; END DEFN\r\n");
    dev.ext(c.alt);
    for (char k : c.keys) {
      if (k == '\x01') dev.type("other").key(13);
      else dev.key(k);
    }
    dev.ext(kbd::DOWN);  // the next key
    QueueQuit('y');
    UserZEM();
    // The shot taken when Down was read shows the confirmation; the next one
    // the key hint in its place.
    std::size_t at = 0;
    for (std::size_t i = 0; i < dev.shots.size(); ++i)
      if (dev.shots[i].row(25).find(c.confirmation) != std::string::npos) at = i;
    ASSERT_NE(at, 0u);
    EXPECT_EQ(testkit::Trim(dev.shots[at].row(25)), c.confirmation);
    EXPECT_EQ(testkit::Trim(dev.shots.at(at + 1).row(25)), KEYHINT);
    EXPECT_EQ(dev.shots[at].attr(40, 25), WHITE_ON_BLACK);
  }
  wrap = 1;
}

TEST_F(StoreCommandTest, NothingIsConfirmedWhenNothingWasWritten) {
  WriteLib({"A"});
  dev.ext(ALT_L).key('a').key(13);  // save As without a name
  dev.ext(kbd::END).ext(kbd::DOWN).ext(ALT_D).key('m').key(' ');  // Make on the empty row
  dev.ext(ALT_D).key('d').key(' ');  // no definition file to delete
  QueueQuit('y');
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  for (const char* text : {"Saved", "Wrote", "Deleted", KEYHINT}) EXPECT_FALSE(Shown(text)) << text;
}

// A definition moved in the "lib" column to an index whose file Save does
// not write is never lost without a question: the Save leaves the store
// unsaved, Quit asks, and Yes there saves every definition.
TEST_F(StoreCommandTest, ADefinitionLeftOutOfTheSaveIsAskedAboutAtQuit) {
  struct Case {
    const char* name;
    const char* lib;  // typed into B's "lib" cell
    bool open;        // zz.LIB opened beside demo first
    bool asked;
  };
  const Case cases[] = {
      {"kept in the saved library", "0", false, false},
      {"moved to an index no library has", "5", false, true},
      {"moved into an opened library", "1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dev.shots.clear();
    ResetModules();
    WriteLib({"A", "B"});
    if (c.open) {
      WriteFile("zz.LIB", PlainLib({"Z"}));
      dev.ext(ALT_L).key('o').ext(kbd::DOWN).key(13);
    }
    dev.ext(kbd::DOWN).key(9).type(c.lib).key(13);  // B's "lib"
    dev.ext(ALT_L).key('s').key('y');                 // Save replaces demo.LIB
    dev.ext(ALT_L).key('q');
    if (c.asked) dev.key('y').type("all").key(13);    // save the changes: all of them
    dev.key('y');                                     // and quit
    UserZEM();
    EXPECT_TRUE(dev.keys.empty());
    EXPECT_EQ(Shown("Changes not saved"), c.asked);
    // The confirmation says at once what the Save left out.
    EXPECT_EQ(Shown(std::string("Saved demo.LIB: ") + (c.asked ? "1 definition; lib " + std::string(c.lib) + " is not saved"
                                                                : "2 definitions")),
              true);
    const bool inDemo = ReadFile("demo.LIB").find("\r\nB\r\nabout B\r\n") != std::string::npos;
    EXPECT_EQ(inDemo, !c.asked);
    if (c.asked) {
      EXPECT_NE(ReadFile("all.LIB").find("\r\nB\r\nabout B\r\n"), std::string::npos);
    }
    EXPECT_EQ(saved, 1);
  }
}
