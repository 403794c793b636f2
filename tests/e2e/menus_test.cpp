#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "program_steps.h"
#include "support/screen_recorder.h"

namespace {

const char* const BAR = " Library     Defn     Edit     Options     Transfer     Help           VURN-ZEM";

// The program with its bar on screen; the bells it rings are counted in a
// file through tmux's bell hook.
class MenuRun {
 public:
  // With a library in the directory the start-up chooser waits over the
  // banner; without one the tables come straight up.
  explicit MenuRun(bool withLibrary = false) {
    if (withLibrary) std::ofstream(t.dir() + "/A.LIB") << "0 0\r\nEND DEFN\r\nEND RT\r\n";
    // The terminal's own colours, whose escapes the highlight checks read.
    t.start("--colours terminal", t.dir());
    started = t.waitFor("VURN-ZEM") && t.waitFor(withLibrary ? "version 2.0" : "DEFN");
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

  void quit() { QuitProgram(t); }

  Tmux t;
  bool started = false;
  std::string bellFile;
};

// The cells of a screen row from column `from` (1-based), `count` of them:
// rows come back as UTF-8, one code point a cell.
std::string cells(const std::string& row, int from, int count) { return testkit::Columns(row, from, count); }

}  // namespace

TEST(Menus, BarAndBannerAtStart) {
  REQUIRE_TMUX();
  MenuRun run(true);
  ASSERT_TRUE(run.started) << run.t.screen();
  EXPECT_EQ(run.t.row(1), BAR);
  // Right-aligned, ending one column before the edge; the start-up chooser
  // lies to the left of them.
  EXPECT_EQ(cells(run.t.row(4), 60, 20), std::string(12, ' ') + "BRASKLET");
  EXPECT_EQ(cells(run.t.row(5), 60, 20), std::string(13, ' ') + "ZEMLARK");
  EXPECT_EQ(cells(run.t.row(6), 60, 20), std::string(9, ' ') + "version 2.0");
  run.t.keys("Escape");  // no library: the banner goes, the tables come
  ASSERT_TRUE(run.t.waitFor("DEFN")) << run.t.screen();
  EXPECT_EQ(run.t.screen().find("BRASKLET"), std::string::npos);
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
  EXPECT_EQ(cells(t.row(2), 1, 17), " │     └────────┐");
  EXPECT_EQ(cells(t.row(10), 1, 17), " └──────────────┘");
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
  // Library reopens on the entry left highlighted; a hot letter of Options
  // (wrap mode, which is on already) chooses and closes it.
  t.keys("M-l");
  ASSERT_TRUE(run.waitEscapes("\x1b[31mLoad...    L")) << t.screenEscapes();
  t.keys("Right Right Right");
  ASSERT_TRUE(t.waitFor("│ Wrap edit field   W │")) << t.screen();
  t.keys("w");
  ASSERT_TRUE(t.waitGone("Wrap edit field"));
  // Nothing changes but the confirmation on the bottom row.
  ASSERT_TRUE(t.waitFor("Cells are now edited over several lines")) << t.screen();
  const auto allButLastRow = [](const std::string& s) {
    return s.substr(0, s.rfind('\n', s.size() - 2));
  };
  EXPECT_EQ(allButLastRow(t.screenEscapes()), allButLastRow(before));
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
  const std::string yesNo = "│                  Yes/No";  // the box at column 17, Yes/No at 36
  EXPECT_EQ(cells(t.row(13), 17, 25), yesNo) << t.screen();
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
