#include <string>

#include "app_fixture.h"
#include "include/vurnzem.h"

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
  } cases[] = {
      {ALT_L, 'Q', MENU_QUIT}, {ALT_L, 'N', MENU_GO_ON}, {ALT_D, 'G', MENU_GO_ON},
      {ALT_E, 'T', MENU_DEL_KEY}, {ALT_E, 'D', MENU_DEL_KEY}, {ALT_E, 'I', MENU_INS_KEY},
      {ALT_E, 'C', MENU_GO_ON}, {ALT_E, 'P', MENU_GO_ON}, {ALT_O, 'W', MENU_GO_ON}, {ALT_L, 27, MENU_GO_ON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hot);
    dev.key(c.hot);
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
  EXPECT_EQ(wait.row(2), "║" + std::string(78, ' ') + "║");
  EXPECT_EQ(wait.row(24), "╚" + Repeat("═", 78) + "╝");
  EXPECT_EQ(wait.attr(40, 12), ON_GREY);
  // Afterwards the bar over a cleared screen.
  EXPECT_TRUE(con::cursorVisible());
  EXPECT_EQ(con::screenRow(1), bar);
  EXPECT_EQ(con::screenRow(12), std::string(80, ' '));
}

TEST_F(CommandTest, TransferRedrawsWithoutWaiting) {
  FillWorkArea();
  dev.key('D');
  EXPECT_EQ(ProcessMenu(DEFNLIST, ALT_T), MENU_GO_ON);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(con::screenRow(1), bar);
  EXPECT_EQ(con::screenRow(12), std::string(80, ' '));
}

TEST_F(CommandTest, EscRedrawsNothing) {
  FillWorkArea();
  const auto before = ShotDevice::Cells();
  dev.ext(77).ext(77).ext(77).ext(77).key(27);  // over to Transfer, then Esc
  EXPECT_EQ(ProcessMenu(DEFNLIST, ALT_L), MENU_GO_ON);
  EXPECT_TRUE(ShotDevice::Cells() == before);
}
