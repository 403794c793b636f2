// Display data with --whole-terminal in a terminal larger than 80 x 25: a
// record of 120 characters on one row and 38 records a page, against two
// rows and 10 records on 80 x 25 or without the option; the page follows the
// terminal when it is made smaller, and the tables come back on 80 x 25.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "program_steps.h"

namespace {

// Record n: "REC<nnn>", dots, "END<nnn>": 120 characters.
std::string Record(int n) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", n);
  return std::string("REC") + number + std::string(108, '.') + "END" + number;
}

// The program in an empty folder (the tables come straight up) holding one
// data file of 100 such records, then Display data on it, raw.
bool DisplayRecords(Tmux& t, const std::string& args) {
  {
    std::ofstream data(t.dir() + "/WIDE.DAT", std::ios::binary);
    for (int n = 1; n <= 100; ++n) data << Record(n) << "\r\n";
  }
  t.start(args, t.dir());
  if (!t.waitFor("DEFN")) return false;
  t.keys("M-t");
  if (!t.waitFor("Display data")) return false;
  t.keys("d");
  if (!t.waitFor("FILENAME or MASK of")) return false;
  t.keys("Enter");  // "*.*": the chooser
  if (!t.waitFor("WIDE.DAT")) return false;
  t.keys("Enter");
  return t.waitFor("REC001");
}

struct SizeCase {
  const char* name;
  int cols, rows;
  const char* args;
  int perPage;     // records on the first page
  int bottom;      // the row of the record count
  bool wholeRow;   // a record on one row
};

class WholeTerminal : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WholeTerminal, PageOfRecords) {
  REQUIRE_TMUX();
  const SizeCase& c = GetParam();
  Tmux t(c.cols, c.rows);
  ASSERT_TRUE(DisplayRecords(t, c.args)) << t.screen();
  const std::string count = "record " + std::to_string(c.perPage);
  ASSERT_TRUE(t.waitFor(count)) << t.screen();
  EXPECT_TRUE(Begins(t.row(c.bottom), count)) << t.screen();
  EXPECT_EQ(t.row(3), c.wholeRow ? Record(1) : Record(1).substr(0, 80)) << t.screen();
  const std::string last = Record(c.perPage);
  EXPECT_NE(t.screen().find(c.wholeRow ? last : last.substr(80)), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find(Record(c.perPage + 1).substr(0, 6)), std::string::npos) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("DEFN")) << t.screen();
  QuitProgram(t);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WholeTerminal,
    ::testing::Values(SizeCase{"whole_132x43", 132, 43, "--whole-terminal", 38, 43, true},
                      SizeCase{"fixed_132x43", 132, 43, "", 10, 25, false},
                      SizeCase{"whole_80x25", 80, 25, "--whole-terminal", 10, 25, false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Polls until screen row `y` begins with `text`.
bool WaitRow(Tmux& t, int y, const std::string& text) {
  for (int i = 0; i < 250; ++i) {
    if (Begins(t.row(y), text)) return true;
    t.waitFor("\x01", 20);  // a pause of 20 ms
  }
  return false;
}

// The characters of a row (UTF-8 code points).
std::size_t Cells(const std::string& row) {
  std::size_t n = 0;
  for (unsigned char c : row) n += (c & 0xC0) != 0x80;
  return n;
}

// Made smaller while a page shows: the page's frame moves to the new bottom
// at once, the next page holds the new number of rows; back on the tables
// nothing of the transfer is left beyond column 80.
TEST(WholeTerminal, FollowsTheTerminalsSize) {
  REQUIRE_TMUX();
  Tmux t(132, 43);
  ASSERT_TRUE(DisplayRecords(t, "--whole-terminal")) << t.screen();
  ASSERT_TRUE(t.waitFor("record 38")) << t.screen();
  t.resize(125, 30);
  ASSERT_TRUE(WaitRow(t, 30, "record 38")) << t.screen();
  EXPECT_EQ(t.row(29).size(), 120u) << "the ruler across the new width, its last mark at 120: " << t.row(29);
  EXPECT_EQ(t.row(27), Record(38)) << "the page kept up to its last record";
  t.keys("PageDown");
  ASSERT_TRUE(WaitRow(t, 30, "record 63")) << t.screen();
  EXPECT_EQ(t.row(3), Record(39));
  EXPECT_EQ(t.row(27), Record(63));
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("DEFN")) << t.screen();
  const std::string screen = t.screen();
  EXPECT_EQ(screen.find("REC"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(" |"), std::string::npos) << "no ruler left: " << screen;
  for (int y = 1; y <= 30; ++y) EXPECT_LE(Cells(t.row(y)), 80u) << y << ": " << t.row(y);
  QuitProgram(t);
}

}  // namespace
