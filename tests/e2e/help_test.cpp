// The Help menu in a terminal: every page opens in its frame, a plain key or
// an extended one leaves it, and the bar and the three tables come back as
// they stood, the focused table on top.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_steps.h"

namespace {

const char* const ALPHA =
    "1 1\r\nAL\r\nfirst\r\n1 0 \r\nEND DEFN\r\nDATA\r\nrecords\r\n1 0 \r\nEND RT\r\n"
    "DEPTH\r\nF8.2\r\nDepth\r\nm\r\n\r\n-99.000000\r\n";

// Rows 1 to 24: the bottom row holds the key hint or a prompt.
std::string Upper(Tmux& t) {
  std::string rows;
  for (int y = 1; y <= 24; ++y) rows += t.row(y) + "\n";
  return rows;
}

}  // namespace

TEST(Help, EveryPageLeavesTheTablesAsTheyStood) {
  REQUIRE_TMUX();
  Tmux t;
  std::ofstream(t.dir() + "/alpha.LIB", std::ios::binary) << ALPHA;
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║AL   │0   │first")) << t.screen();
  t.keys("C-Right");  // the record types table in front
  ASSERT_TRUE(t.waitFor("║DATA │records")) << t.screen();
  const std::string before = Upper(t);

  const struct {
    const char* hot;
    const char* title;
    const char* leave;  // a plain key, or an extended one
  } pages[] = {{"z", "The Brasklet", "x"},        {"l", "LIBRARIES", "F5"},   {"d", "DEFINITIONS", "Enter"},
               {"r", "RECORD TYPES", "Down"},     {"a", "ACRONYMS", "space"}, {"t", "DATA TRANSFERS", "PageDown"},
               {"e", "EDITING", "Escape"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.title);
    t.keys("M-h");
    ASSERT_TRUE(t.waitFor("│ Editing      E │")) << t.screen();
    t.keys(p.hot);
    ASSERT_TRUE(t.waitFor(p.title)) << t.screen();
    EXPECT_TRUE(Begins(t.row(1), "╔═")) << t.row(1);
    t.keys(p.leave);
    ASSERT_TRUE(t.waitGone(p.title)) << t.screen();
    ASSERT_TRUE(t.waitFor("║DATA │records")) << t.screen();
    EXPECT_EQ(Upper(t), before);
  }
  // The key that left the last page was not taken by the tables as well.
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitGone("│ Quit       Q │"));
  QuitProgram(t);
}
