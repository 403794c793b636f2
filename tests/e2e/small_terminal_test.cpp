// A terminal smaller than the screen: the notice says how to go on and how
// to leave; Q leaves only when nothing is unsaved.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program_steps.h"

namespace {

// The program on its tables, started in an empty folder (no library, no
// VURNZEM.INI).
bool StartOnTables(Tmux& t) {
  t.start("", t.dir());
  return t.waitFor("║DEFN │");
}

}  // namespace

TEST(SmallTerminal, WithNothingUnsavedQLeavesAsANormalEndDoes) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnTables(t)) << t.screen();
  t.resize(40, 10);
  ASSERT_TRUE(t.waitFor("too small")) << t.screen();
  EXPECT_TRUE(Has(t, "Or press Q to leave VURN-ZEM: nothing is")) << t.screen();
  // Very narrow and low: the way out is still on it.
  t.resize(12, 3);
  ASSERT_TRUE(t.waitFor("Q leaves.")) << t.screen();
  t.keys("x");  // any other key is not taken
  t.keys("q");
  ASSERT_TRUE(t.waitExit()) << t.screen();
  EXPECT_EQ(t.exitStatus(), 0);
  // The terminal given back, and the setting written as at any end.
  ExpectTerminalRestored(t);
  EXPECT_EQ(ReadFile(t.dir() + "/VURNZEM.INI"), "1");
}

TEST(SmallTerminal, WithAnUnsavedChangeQWaitsForALargerTerminal) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnTables(t)) << t.screen();
  t.text("zz");
  ASSERT_TRUE(t.waitFor("zz█"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║ZZ   │0")) << t.screen();
  t.resize(50, 12);
  ASSERT_TRUE(t.waitFor("There are unsaved changes, so Q does not leave:")) << t.screen();
  EXPECT_EQ(t.screen().find("press Q to leave"), std::string::npos) << t.screen();
  t.keys("q");
  t.resize(80, 25);
  ASSERT_TRUE(t.waitFor("║ZZ   │0")) << t.screen();
  EXPECT_TRUE(t.waitGone("too small")) << t.screen();
  EXPECT_EQ(t.exitStatus(), -1) << "still running";
  EXPECT_EQ(t.screen().find("q█"), std::string::npos) << "the Q was not typed into a cell\n" << t.screen();
  QuitProgram(t, true);
}
