/*
 * Checks a bar of drop-down menus by running it on a scripted console and comparing screen cells,
 * colours, return codes and bell counts. Keys are queued on the device before the menu call that
 * consumes them, and the device keeps a shot of the screen for each key read, so the shot index
 * follows the key order. Menu titles, positions and remembered entries live in globals, so a test
 * that needs a clean start resets them and builds the bar again before opening a menu.
 */
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

class MenuTest : public AppTest {
 protected:
  MenuTest() { BuildBar(); }
};

// One run of MenuChoice: the Alt key that opens a menu, the keys then typed, and what the call
// must return and ring.
struct Script {
  const char* name;
  int alt;                 // the Alt scan code that opens the interaction
  std::vector<int> keys;   // plain keys as themselves, extended ones as 256 + scan
  // Menu index times ten plus entry number, both taken from where the choice was made: entry 7 of
  // menu 5 gives 57, and entry 1 of menu 0 gives plain 1.
  int result;
  int bells;
};

constexpr int X = 256;  // marks an extended key in a script

void Queue(con::ScriptDevice& d, const std::vector<int>& keys) {
  for (int k : keys) {
    // Scan codes are shifted by 256 so that they cannot collide with plain characters: 328 is
    // queued as extended key 72, while 72 would be the letter H.
    if (k >= X)
      d.ext(k - X);
    else
      d.key(k);
  }
}

}  // namespace

TEST_F(MenuTest, BarShowsTheTitlesAndTheProgramName) {
  EXPECT_EQ(con::screenRow(1),
            " Library     Defn     Edit     Options     Transfer     Help           VURN-ZEM ");
  // Titles start at column 2, and each next one follows after the title's length plus five:
  // Library has 7 letters, so Defn stands at 2 + 7 + 5 = 14.
  const int columns[] = {2, 14, 23, 32, 44, 57};
  for (int m = 0; m < 6; ++m) {
    EXPECT_EQ(MainPos[m], columns[m]);
    EXPECT_EQ(con::attrAt(columns[m], 1), RED_ON_GREY) << "first letter of menu " << m;
    EXPECT_EQ(con::attrAt(columns[m] + 1, 1), ON_GREY);
  }
  // The slot after the last title holds 90, a column beyond the 80 of the screen, instead of a
  // title position.
  EXPECT_EQ(MainPos[6], 90);
  EXPECT_STREQ(MenuCharAlt, "LDEOTH");
  // Column 72 is the V of the program name, which unlike a menu title gets no red first letter.
  EXPECT_EQ(con::attrAt(72, 1), ON_GREY);
  EXPECT_EQ(con::attrAt(80, 1), ON_GREY);
  // The work area below is the window, blank in white on black.
  text_info ti;
  con::gettextinfo(&ti);
  EXPECT_EQ(ti.wintop, 2);
  EXPECT_EQ(ti.winbottom, 25);
  EXPECT_EQ(con::attrAt(1, 2), 0x07);
}

TEST_F(MenuTest, LibraryBoxHangsFromItsTitle) {
  dev.key(27);
  // Esc leaves without a choice, which is reported as 0. No entry can produce that code, since
  // entry 0 is the title.
  EXPECT_EQ(MenuChoice(ALT_L), 0);
  ASSERT_EQ(dev.shots.size(), 1u);
  const auto& s = dev.shots[0];
  const std::vector<std::string> box = {
      "│     └────────┐",
      "│ New        N │",
      "│ Load...    L │",
      "│ Open...    O │",
      "│ Save       S │",
      "│ save As... A │",
      "│              │",
      "│ Quit       Q │",
      "└──────────────┘",
  };
  // The box is six columns wider than its longest entry: "save As..." has 10 characters, giving
  // 16. Its top line stays open below the title, so title and box read as one shape.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s.text(2, 2 + i, 16), box[i]) << "line " << 2 + i;
  // Nothing outside columns 2 to 17 and lines 2 to 10.
  for (int y = 2; y <= 11; ++y) {
    EXPECT_EQ(s.text(1, y, 1), " ");
    EXPECT_EQ(s.text(18, y, 1), " ");
  }
  EXPECT_EQ(s.text(2, 11, 16), std::string(16, ' '));
  // The open title is red, the first entry highlighted, the others black.
  for (int x = 2; x <= 8; ++x) EXPECT_EQ(s.attr(x, 1), RED_ON_GREY);
  EXPECT_EQ(s.attr(4, 3), RED_ON_GREY);
  EXPECT_EQ(s.attr(15, 3), RED_ON_GREY);
  EXPECT_EQ(s.attr(4, 4), ON_GREY);
  EXPECT_EQ(s.attr(2, 2), ON_GREY);
}

// The longest entry, "Record Types", has 12 characters, so the box is 18 wide and ends at 57 + 17
// = 74, still inside the 80 columns.
TEST_F(MenuTest, HelpBoxSpansColumns57To74) {
  dev.key(27);
  MenuChoice(ALT_H);
  const auto& s = dev.shots.at(0);
  EXPECT_EQ(s.text(57, 2, 18), "│  └─────────────┐");
  EXPECT_EQ(s.text(57, 3, 18), "│ VURN-ZEM     Z │");
  EXPECT_EQ(s.text(57, 6, 18), "│ Record Types R │");
  EXPECT_EQ(s.text(57, 10, 18), "└────────────────┘");
  EXPECT_EQ(s.text(75, 2, 1), " ");
  EXPECT_EQ(s.text(57, 11, 18), std::string(18, ' '));
}

// A box that would pass the right edge opens to the left, its right side
// under the title's last character.
class NarrowMenuTest : public AppTest {
 protected:
  NarrowMenuTest() : AppTest(28, 25) {
    // The string is indexed by Alt scan code: Q is at 16 and Z at 44, which is why 44 opens the
    // menu with hot letter Z below.
    for (int i = 0; i < 51; ++i) Altset[i] = "                QWERTYUIOP    ASDFGHJKL     ZXCVBNM"[i];
    SetMenu(0, 0, 0, "Library", 'L');
    SetMenu(0, 1, 0, "New", 'N');
    SetMenu(1, 0, 0, "Zed", 'Z');
    SetMenu(1, 1, 0, "Ten chars!", 'T');
    SetMenu(1, 2, 0, "Two", 'W');
    MenuWrite();
  }
};

TEST_F(NarrowMenuTest, BoxOpensToTheLeftNearTheRightEdge) {
  // The box needs 10 + 6 = 16 columns and would run from 14 to 29 on a 28-column screen. Opened to
  // the left, it ends under the d of Zed at column 16 and starts at column 1.
  ASSERT_EQ(MainPos[1], 14);
  dev.key(27);
  MenuChoice(44);  // Alt+Z
  const auto& s = dev.shots.at(0);
  EXPECT_EQ(s.text(1, 1, 17), " Library     Zed ");
  EXPECT_EQ(s.text(1, 2, 17), "┌────────────┘ │ ");
  EXPECT_EQ(s.text(1, 3, 17), "│ Ten chars! T │ ");
  EXPECT_EQ(s.text(1, 4, 17), "│ Two        W │ ");
  EXPECT_EQ(s.text(1, 5, 17), "└──────────────┘ ");
}

TEST_F(MenuTest, KeysGiveTheChoiceCodes) {
  const int up = X + 72, down = X + 80, left = X + 75, right = X + 77;
  const int home = X + 71, end = X + 79, pgup = X + 73, pgdn = X + 81;
  // Library's entry 6 is the separator, so five Downs from entry 1 pass 2, 3, 4 and 5 and land on
  // 7.
  const std::vector<Script> scripts = {
      {"Enter on the first entry", ALT_L, {13}, 1, 0},
      {"Help, End", ALT_H, {end, 13}, 57, 0},
      {"Down steps over the separator", ALT_L, {down, down, down, down, down, 13}, 7, 0},
      {"Up from the last entry steps over it", ALT_L, {end, up, 13}, 5, 0},
      {"Up from entry 1 wraps to Quit", ALT_L, {up, 13}, 7, 0},
      {"Down from Quit wraps to entry 1", ALT_L, {pgdn, down, 13}, 1, 0},
      {"Home and PgUp go to entry 1", ALT_E, {down, down, home, 13}, 21, 0},
      {"PgUp", ALT_E, {end, pgup, 13}, 21, 0},
      {"Left from menu 0 opens the last menu", ALT_L, {left, 13}, 51, 0},
      {"Right from the last menu opens menu 0", ALT_H, {right, 13}, 1, 0},
      {"Right twice", ALT_L, {right, right, 13}, 21, 0},
      {"Hot letter, upper case", ALT_L, {'Q'}, 7, 0},
      {"Hot letter, lower case", ALT_L, {'q'}, 7, 0},
      {"Hot letter of the menu moved to", ALT_L, {right, right, 'p'}, 23, 0},
      {"Same letter, other menu", ALT_O, {'d'}, 33, 0},
      {"Unknown letter beeps, menu stays open", ALT_L, {'x', 13}, 1, 1},
      {"Blank and control keys beep", ALT_L, {' ', 1, 13}, 1, 2},
      {"Alt of another menu", ALT_L, {X + ALT_T, 'i'}, 44, 0},
      {"Alt of no menu beeps and changes nothing", ALT_D, {X + ALT_K, 13}, 11, 1},
      {"Opened by an Alt of no menu: beep, menu 0", ALT_X, {13}, 1, 1},
      {"Function key beeps", ALT_L, {X + 59, 13}, 1, 1},
  };
  for (const Script& sc : scripts) {
    SCOPED_TRACE(sc.name);
    con::ScriptSession fresh;
    // The new session comes first, then output is pointed back at the fixture's device, because
    // that is where the keys are queued and the bells counted.
    con::setDevice(&dev);
    dev.bells = 0;
    ScreenReset();
    // Without this reset a menu would reopen on the entry the previous script left, and the
    // expected codes would depend on the order of the scripts.
    MenusReset();
    GetScreen();
    BuildBar();
    Queue(dev, sc.keys);
    EXPECT_EQ(MenuChoice(sc.alt), sc.result);
    EXPECT_EQ(dev.bells, sc.bells);
    // A leftover key would mean that the menu closed earlier than the script intended, even if the
    // code happened to match.
    EXPECT_TRUE(dev.keys.empty());
  }
}

TEST_F(MenuTest, LeavingPutsEveryCellAndTheConsoleBack) {
  FillWorkArea();
  // A small window, a moved cursor and an unusual colour make it visible if the menu, which draws
  // outside this window, fails to restore any of them.
  con::window(5, 6, 50, 20);
  con::gotoxy(7, 3);
  con::textattr(0x1E);
  const auto before = ShotDevice::Cells();
  // Esc after moving through several menus, then a choice by Enter.
  dev.ext(77).ext(80).ext(77).ext(75).ext(ALT_H).ext(79).key(27);
  EXPECT_EQ(MenuChoice(ALT_L), 0);
  EXPECT_TRUE(ShotDevice::Cells() == before);
  dev.ext(80).key(13);
  EXPECT_EQ(MenuChoice(ALT_T), 42);
  EXPECT_TRUE(ShotDevice::Cells() == before);
  text_info ti;
  con::gettextinfo(&ti);
  EXPECT_EQ(con::attribute(), 0x1E);
  EXPECT_EQ(ti.winleft, 5);
  EXPECT_EQ(ti.wintop, 6);
  EXPECT_EQ(con::wherex(), 7);
  EXPECT_EQ(con::wherey(), 3);
  EXPECT_TRUE(PDMoff);
  // With no menu open, menuat holds MAXMENUS rather than a menu index.
  EXPECT_EQ(menuat, MAXMENUS);
}

TEST_F(MenuTest, MovingTakesDownTheOldBoxAndRedrawsTheHighlight) {
  FillWorkArea();
  const auto before = ShotDevice::Cells();
  dev.ext(80).ext(77).key(27);
  MenuChoice(ALT_L);
  // One shot per key: Library as opened, after Down, and after Right has opened Defn.
  ASSERT_EQ(dev.shots.size(), 3u);
  const auto& afterDown = dev.shots[1];
  EXPECT_EQ(afterDown.attr(4, 3), ON_GREY);
  EXPECT_EQ(afterDown.attr(4, 4), RED_ON_GREY);
  const auto& defn = dev.shots[2];
  // Library's cells are back, Defn's box is drawn, the titles recoloured.
  for (int y = 2; y <= 10; ++y)
    for (int x = 2; x <= 13; ++x)
      EXPECT_EQ(defn.cells[static_cast<size_t>(y - 1) * 80 + x - 1], before[static_cast<size_t>(y - 1) * 80 + x - 1])
          << x << "," << y;
  EXPECT_EQ(defn.text(14, 2, 12), "│  └───────┐");
  EXPECT_EQ(defn.text(14, 3, 12), "│ Get    G │");
  EXPECT_EQ(defn.attr(3, 1), ON_GREY);
  // Column 2 is red again as the hot letter of a closed title, whereas column 3 has lost the red
  // of an open one.
  EXPECT_EQ(defn.attr(2, 1), RED_ON_GREY);
  EXPECT_EQ(defn.attr(15, 1), RED_ON_GREY);
}

TEST_F(MenuTest, MenuReopensOnItsLastEntry) {
  dev.ext(80).ext(80).key(13);
  EXPECT_EQ(MenuChoice(ALT_L), 3);
  dev.key(13);
  EXPECT_EQ(MenuChoice(ALT_L), 3);
  EXPECT_EQ(dev.shots.back().attr(4, 5), RED_ON_GREY);
  EXPECT_EQ(dev.shots.back().attr(4, 3), ON_GREY);
  // Left highlighted without a choice, and across a visit to another menu.
  dev.ext(80).ext(77).ext(80).ext(75).key(27);
  EXPECT_EQ(MenuChoice(ALT_L), 0);
  dev.key(13);
  // Down moved Library from entry 3 to 4 before the visit to Defn, where another Down went from 1
  // to 2; hence 4 here and 12 below.
  EXPECT_EQ(MenuChoice(ALT_L), 4);
  dev.key(13);
  EXPECT_EQ(MenuChoice(ALT_D), 12);
}

TEST(MenuTree, SetMenuRules) {
  con::ScriptSession session;
  ScreenReset();
  MenusReset();
  GetScreen();
  SetMenu(0, 0, 0, "File", 'F');
  SetMenu(-0, -2, 0, "Second", 'S');  // negative numbers count as positive
  SetMenu(0, 10, 0, "ignored", 'I');
  SetMenu(8, 0, 0, "ignored", 'I');
  EXPECT_EQ(maintop, 0);
  // The highest entry number defined, not a count of the calls: entry 2 was set while entry 1 was
  // skipped.
  EXPECT_EQ(SubMenused[0], 2);
  EXPECT_EQ(SubMenulen[0], 6);
  // Entry 1 was never defined: it is a separator with a blank hot letter.
  EXPECT_TRUE(MenuTitle[0][1].empty());
  EXPECT_STREQ(MenuChar[0], "  S       ");
  // A menu skipped over is created empty; positions follow the titles.
  SetMenu(2, 0, 0, "Third", 'T');
  EXPECT_EQ(maintop, 2);
  // -1 marks a menu without even a title, while 0 would mean a title and no entries.
  EXPECT_EQ(SubMenused[1], -1);
  EXPECT_EQ(MainPos[1], 11);
  // The empty title still takes the five-column gap: 11 + 0 + 5 = 16.
  EXPECT_EQ(MainPos[2], 16);
  EXPECT_EQ(MainPos[3], 90);
  // Renaming a title moves the titles after it.
  SetMenu(0, 0, 0, "Library", 'L');
  EXPECT_EQ(MainPos[1], 14);
  EXPECT_EQ(MainPos[2], 19);
  // Titles and entries keep at most 19 characters.
  SetMenu(2, 1, 0, "An entry much longer than nineteen", 'A');
  EXPECT_EQ(SubMenulen[2], 19);
  // All eight menus fit, with the column after the last one.
  SetMenu(7, 0, 0, "Last", 'Z');
  EXPECT_EQ(maintop, 7);
  EXPECT_EQ(MainPos[8], 90);
  EXPECT_EQ(MenuCharAlt[8], '\0');
}

TEST_F(MenuTest, DownOverAGapOfUndefinedEntries) {
  MenusReset();
  SetMenus();
  SetMenu(2, 9, 0, "Far", 'F');  // entries 6 to 8 left undefined
  MenuWrite();
  // End goes to entry 9 and Up passes the three undefined entries to 5. The second call reopens on
  // 5, and Down crosses the same gap the other way.
  dev.ext(79).ext(72).key(13);
  EXPECT_EQ(MenuChoice(ALT_E), 25);
  dev.ext(80).key(13);
  EXPECT_EQ(MenuChoice(ALT_E), 29);
}

TEST_F(MenuTest, MenuKeyChoosesByHotLetterOnly) {
  struct Case {
    int key, menu, chosen, entry, bells;
  } cases[] = {
      {'Q', 0, 1, 7, 0},
      {'D', 2, 1, 5, 0},
      {'X', 0, 0, -1, 1},
      {' ', 0, 0, -1, 1},  // the separator's blank hot letter is no key
      {9, 0, 0, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MenusReset();
    SetMenus();
    dev.bells = 0;
    EXPECT_EQ(MenuKey(c.key, c.menu), c.chosen);
    // A refused key leaves the remembered entry at -1, its value before the menu has been used; a
    // matching letter moves it to the chosen entry.
    EXPECT_EQ(SubMenuat[c.menu], c.entry);
    EXPECT_EQ(dev.bells, c.bells);
  }
}
