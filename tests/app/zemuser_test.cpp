#include <string>

#include "app/vurnzem.h"
#include "app/zemuser.h"
#include "app_fixture.h"

namespace {

class LoopTest : public AppTest {
 protected:
  // Library / Quit, then the answer.
  void QueueQuit(char answer) { dev.ext(ALT_L).key('q').key(answer); }
};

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

TEST_F(LoopTest, BannerStandsRightAlignedInWhiteOnBlack) {
  QueueQuit('y');
  UserZEM();
  const auto& s = dev.shots.at(0);
  EXPECT_EQ(s.text(60, 4, 21), "            BRASKLET ");
  EXPECT_EQ(s.text(60, 5, 21), "             ZEMLARK ");
  EXPECT_EQ(s.text(60, 6, 21), "         version 2.0 ");
  EXPECT_EQ(s.attr(72, 4), WHITE_ON_BLACK);
  EXPECT_EQ(s.attr(69, 6), WHITE_ON_BLACK);
  EXPECT_EQ(s.row(1).substr(0, 8), " Library");
}

TEST_F(LoopTest, QuitQuestionThenYesEnds) {
  QueueQuit('y');
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(dev.bells, 0);
  const auto& q = dev.shots.back();  // while the question waits
  EXPECT_EQ(q.text(17, 10, 44), "┌" + Repeat("─", 42) + "┐");
  EXPECT_EQ(q.text(17, 11, 44), "│ Do you really wish to quit from VURN-ZEM │");
  EXPECT_EQ(q.text(17, 13, 44), "│                  Yes/No                  │");
  EXPECT_EQ(q.text(36, 13, 6), "Yes/No");
  EXPECT_EQ(q.text(17, 14, 44), "└" + Repeat("─", 42) + "┘");
  EXPECT_EQ(q.text(16, 12, 1), " ");
  EXPECT_EQ(q.text(61, 12, 1), " ");
}

TEST_F(LoopTest, NoReturnsToTheLoopUnchanged) {
  QueueQuit('n');
  dev.key(27);  // the loop reads on: this is where the screen is looked at
  QueueQuit('Y');
  UserZEM();
  EXPECT_TRUE(dev.keys.empty());
  ASSERT_EQ(dev.shots.size(), 7u);
  EXPECT_TRUE(dev.shots[3].cells == dev.shots[0].cells);
}

TEST_F(LoopTest, KeysWithoutAMeaningBeep) {
  struct Case {
    const char* name;
    bool extended;
    int key;
    int bells;
  } cases[] = {
      {"Esc", false, 27, 0},       {"Enter", false, 13, 0},     {"Ctrl+B", false, 2, 1},
      {"Backspace", false, 8, 1},  {"F1", true, 59, 1},         {"F10", true, 68, 1},
      {"Up", true, 72, 0},         {"Ctrl+Right", true, 116, 0}, {"Ctrl+Home", true, 119, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::ScriptSession fresh;
    con::setDevice(&dev);
    dev.bells = 0;
    dev.shots.clear();
    ScreenReset();
    MenusReset();
    GetScreen();
    if (c.extended)
      dev.ext(c.key);
    else
      dev.key(c.key);
    dev.ext(ALT_X);  // an Alt of no menu beeps too, and then opens menu 0
    dev.key(27);
    QueueQuit('y');
    UserZEM();
    EXPECT_EQ(dev.bells, c.bells + 1);
    EXPECT_TRUE(dev.shots[1].cells == dev.shots[0].cells);
  }
}

TEST_F(LoopTest, MainRunsTheEditorBetweenTwoClearScreens) {
  QueueQuit('y');
  EXPECT_EQ(VURNZEMmain(), 0);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(dev.shots.at(0).row(1).substr(0, 8), " Library");
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(con::screenRow(y), std::string(80, ' ')) << y;
  EXPECT_EQ(con::attrAt(1, 1), 0x07);
  text_info ti;
  con::gettextinfo(&ti);
  EXPECT_EQ(ti.wintop, 1);
  EXPECT_EQ(ti.winbottom, 25);
}
