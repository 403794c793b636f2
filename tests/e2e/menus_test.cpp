#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tmux_harness.h"

namespace {

const char* const BAR = " Library     Defn     Edit     Options     Transfer     Help           VURN-ZEM";

// The program with its bar on screen; the bells it rings are counted in a
// file through tmux's bell hook.
class MenuRun {
 public:
  MenuRun() {
    t.start("", t.dir());
    started = t.waitFor("VURN-ZEM") && t.waitFor("version 2.0");
    bellFile = t.dir() + "/bells";
    t.tmux({"set-option", "-g", "monitor-bell", "on"});
    t.tmux({"set-option", "-g", "bell-action", "any"});
    t.tmux({"set-hook", "-g", "alert-bell", "run-shell \"echo bell >> '" + bellFile + "'\""});
  }

  int bells() {
    std::ifstream in(bellFile);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  // Waits until `n` bells have rung, then a little longer for any extra one.
  bool waitBells(int n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bells() < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return bells() == n;
  }

  // Waits for text with its colours: "\x1b[31m" starts the red highlight.
  bool waitEscapes(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (t.screenEscapes().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return true;
  }

  void quit() {
    t.keys("M-l");
    ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
    t.keys("q");
    ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM"));
    t.keys("y");
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.exitStatus(), 0);
  }

  Tmux t;
  bool started = false;
  std::string bellFile;
};

}  // namespace

TEST(Menus, BarAndBannerAtStart) {
  REQUIRE_TMUX();
  MenuRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  EXPECT_EQ(run.t.row(1), BAR);
  EXPECT_EQ(run.t.row(4), std::string(71, ' ') + "BRASKLET");
  EXPECT_EQ(run.t.row(5), std::string(72, ' ') + "ZEMLARK");
  EXPECT_EQ(run.t.row(6), std::string(68, ' ') + "version 2.0");
  run.quit();
}

TEST(Menus, AltArrowsAndHotLettersMoveThroughTheMenus) {
  REQUIRE_TMUX();
  MenuRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  const std::string before = t.screenEscapes();
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │")) << t.screen();
  EXPECT_EQ(t.row(2), " │     └────────┐");
  EXPECT_EQ(t.row(10), " └──────────────┘");
  t.keys("Down");
  ASSERT_TRUE(run.waitEscapes("\x1b[31mLoad...    L")) << t.screenEscapes();
  t.keys("Right");
  ASSERT_TRUE(t.waitFor("│ Get    G │")) << t.screen();
  EXPECT_EQ(t.screen().find("Quit       Q"), std::string::npos);
  t.keys("Left");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("Left");  // from the first menu to the last
  ASSERT_TRUE(t.waitFor("│ Record Types R │")) << t.screen();
  t.keys("M-e");  // Alt of another menu inside the menu
  ASSERT_TRUE(t.waitFor("│ Paste onto row P │")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitGone("Paste onto row"));
  EXPECT_EQ(t.screenEscapes(), before);
  // Library reopens on the entry left highlighted; a hot letter closes it.
  t.keys("M-l");
  ASSERT_TRUE(run.waitEscapes("\x1b[31mLoad...    L")) << t.screenEscapes();
  t.keys("o");
  ASSERT_TRUE(t.waitGone("Quit       Q"));
  EXPECT_EQ(t.screenEscapes(), before);
  EXPECT_EQ(run.bells(), 0);
  run.quit();
}

TEST(Menus, QuitAsksAndNoGoesBack) {
  REQUIRE_TMUX();
  MenuRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  const std::string before = t.screenEscapes();
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("Q");
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM"));
  const std::string yesNo = std::string(16, ' ') + "│                  Yes/No";  // at column 36
  EXPECT_EQ(t.row(13).substr(0, yesNo.size()), yesNo);
  t.keys("n");
  ASSERT_TRUE(t.waitGone("Do you really wish"));
  EXPECT_EQ(t.screenEscapes(), before);
  EXPECT_EQ(t.exitStatus(), -1);
  run.quit();
  EXPECT_EQ(run.bells(), 0);
}

TEST(Menus, UnknownKeysBeepAndChangeNothing) {
  REQUIRE_TMUX();
  MenuRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  const std::string before = t.screenEscapes();
  t.keys("F5");
  ASSERT_TRUE(run.waitBells(1)) << run.bells();
  EXPECT_EQ(t.screenEscapes(), before);
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  const std::string open = t.screenEscapes();
  t.keys("x");
  ASSERT_TRUE(run.waitBells(2)) << run.bells();
  EXPECT_EQ(t.screenEscapes(), open);
  t.keys("Escape");
  ASSERT_TRUE(t.waitGone("Quit       Q"));
  run.quit();
}
