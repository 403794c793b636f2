// Display data and Verify data on the whole terminal: the pages take the
// terminal's size, records wider than 80 columns keep to one row, the
// layout follows a new size at the next page, and the tables get their
// 80 x 25 back at the end.
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "transfer/display_data.h"
#include "transfer/verify_data.h"
#include "transfer_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// "record 001" to "record <n>".
Lines Numbered(int n) {
  Lines lines;
  for (int i = 1; i <= n; ++i) {
    std::string number = std::to_string(i);
    lines.push_back("record " + std::string(3 - number.size(), '0') + number);
  }
  return lines;
}

// The ruler of ClearTick for a screen `width` columns wide.
std::string RulerOf(int width) {
  std::string r(static_cast<std::size_t>(width), ' ');
  for (int k = 10; k <= width; k += 10) {
    char mark[8];
    std::snprintf(mark, sizeof mark, "%3i |", k);
    r.replace(static_cast<std::size_t>(k - 5), 5, mark);
  }
  return r;
}

class WholeTerminalTest : public TransferTest {
 protected:
  WholeTerminalTest() {
    UseWholeTerminal([this] { return size(); }, false);
  }
  ~WholeTerminalTest() override { UseWholeTerminal(nullptr, false); }

  // The terminal's size: 132 x 43 unless a test changes it.
  std::function<ScreenSize()> size = [] { return ScreenSize{132, 43}; };

  // After the command: the tables' screen again.
  static void ExpectTablesScreen() {
    EXPECT_EQ(con::width(), 80);
    EXPECT_EQ(con::height(), 25);
    EXPECT_EQ(screenRight, 80);
    EXPECT_EQ(screenBottom, 25);
  }
};

TEST_F(WholeTerminalTest, RawPagesFillTheTerminal) {
  // The menu bar, as the tables' screen has it on its first row.
  con::textattr(BLACK_ON_GREY);
  con::clreol();
  con::cputs(" Library");
  const Lines records = Numbered(60);
  UseFile("raw.dat", records);
  PickDataname();
  dev.ext(kbd::PGDN).key('x');
  DisplayData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 2);
  EXPECT_EQ(dev.shots[0].width, 80) << "the pick list comes on the tables' screen";

  const Shot& first = dev.shots[PICKSHOTS];
  ASSERT_EQ(first.width, 132);
  ASSERT_EQ(first.rows.size(), 43u);
  EXPECT_EQ(first.text(1, 1, 8), " Library");
  EXPECT_EQ(OtherAttr(first, 1, 1, 132, BLACK_ON_GREY), 0) << "the bar's colour runs on to the edge";
  EXPECT_EQ(first.row(2), RulerOf(132));
  EXPECT_EQ(first.row(42), RulerOf(132));
  EXPECT_EQ(Rows(first, 3, 40), Lines(records.begin(), records.begin() + 38)) << "38 rows of records, not 20";
  EXPECT_EQ(Rows(first, 41, 41), Lines{""});
  EXPECT_EQ(first.text(1, 43, 10), "record 38 ");
  EXPECT_EQ(first.text(63, 43, 7), "raw.dat") << "the file's name centred on the wide row";

  const Shot& last = dev.shots[PICKSHOTS + 1];
  EXPECT_EQ(Rows(last, 3, 24), Lines(records.begin() + 38, records.end()));
  EXPECT_EQ(last.text(1, 43, 24), "End-of-File at record 60");
  ExpectTablesScreen();
  EXPECT_EQ(ScreenRows(1, 25), Lines(25, "")) << "the tables' screen is left blank for the tables to be drawn";
}

// Three fields of 30 characters: records of 94 characters, which take two
// rows on 80 columns and one on 132, wrap or not.
class WholeWideRecordTest : public WholeTerminalTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeWideRecordTest, OneRowEachAcrossTheTerminal) {
  wrap = GetParam();
  WideDefinition();
  auto run = [](char c) { return std::string(30, c); };
  UseFile("wide.dat", {"WIDE" + run('a') + run('b') + run('c'), "WIDE" + run('d') + run('e') + run('f')});
  PickDataname();
  dev.key('y').key('x');
  DisplayData();
  const Shot& page = dev.shots.back();
  ASSERT_EQ(page.width, 132);
  EXPECT_EQ(Rows(page, 3, 8), (Lines{"", "Record type of WIDE",
                                     "F1" + std::string(29, ' ') + "F2" + std::string(29, ' ') + "F3",
                                     run('a') + " " + run('b') + " " + run('c'),
                                     run('d') + " " + run('e') + " " + run('f'), ""}));
  EXPECT_EQ(OtherAttr(page, 63, 5, 30, RED_ON_GREY), 0) << "F3's cell whole on the names' row";
  ExpectTablesScreen();
}

INSTANTIATE_TEST_SUITE_P(Wrap, WholeWideRecordTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param ? "on" : "off");
                         });

// The terminal made smaller after the first page: the next row comes in the
// new layout, what the window showed kept as far as it fits (its rows up to
// the cursor), the frame drawn for the new size.
TEST_F(WholeTerminalTest, FollowsASmallerTerminalAtTheNextRow) {
  const Lines records = Numbered(100);
  UseFile("raw.dat", records);
  size = [this] { return dev.shots.size() > PICKSHOTS ? ScreenSize{100, 30} : ScreenSize{132, 43}; };
  PickDataname();
  dev.key(kbd::ENTER).ext(kbd::PGDN).key(kbd::ESC);
  DisplayData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 3);

  const Shot& more = dev.shots[PICKSHOTS + 1];
  ASSERT_EQ(more.width, 100);
  ASSERT_EQ(more.rows.size(), 30u);
  EXPECT_EQ(more.row(2), RulerOf(100));
  EXPECT_EQ(more.row(29), RulerOf(100));
  // 26 rows of window now: the last 25 records kept, then one more.
  EXPECT_EQ(Rows(more, 3, 28), [&] {
    Lines l(records.begin() + 14, records.begin() + 39);
    l.push_back("");
    return l;
  }());
  EXPECT_EQ(more.text(1, 30, 10), "record 39 ");

  const Shot& page = dev.shots[PICKSHOTS + 2];
  EXPECT_EQ(Rows(page, 3, 27), Lines(records.begin() + 39, records.begin() + 64)) << "a page of 25 rows";
  EXPECT_EQ(page.text(1, 30, 10), "record 64 ");
  ExpectTablesScreen();
}

// With the definition, the page after a new size starts with the record
// type's heading again, its names laid out for the new width.
TEST_F(WholeTerminalTest, HeadingAgainAfterANewSize) {
  wrap = 0;
  WideDefinition();
  const std::string record = "WIDE" + std::string(90, 'w');
  UseFile("wide.dat", Lines(60, record));
  // The pick list and the question, the first page, then the new size.
  constexpr std::size_t QUESTION = PICKSHOTS + 1;
  size = [this] { return dev.shots.size() > QUESTION ? ScreenSize{90, 30} : ScreenSize{132, 43}; };
  PickDataname();
  dev.key('y').ext(kbd::PGDN).key(kbd::ESC);
  DisplayData();
  ASSERT_EQ(dev.shots.size(), QUESTION + 2);
  const std::string names = "F1" + std::string(29, ' ') + "F2" + std::string(29, ' ') + "F3";
  EXPECT_EQ(dev.shots[QUESTION].width, 132);
  EXPECT_EQ(Rows(dev.shots[QUESTION], 3, 5), (Lines{"", "Record type of WIDE", names}));
  const Shot& page = dev.shots[QUESTION + 1];
  ASSERT_EQ(page.width, 90);
  const std::string w30(30, 'w');
  EXPECT_EQ(Rows(page, 3, 6), (Lines{"", "Record type of WIDE", names, w30 + " " + w30 + " " + std::string(28, 'w')}))
      << "the record cut at the new edge";
  EXPECT_EQ(OtherAttr(page, 63, 5, 28, RED_ON_GREY), 0) << "F3's cell cut at the new edge";
  EXPECT_EQ(page.attr(90, 5), RED_ON_GREY);
}

// Sizes the screen takes: never less than the tables' 80 x 25, never more
// than the console holds.
struct SizeCase {
  ScreenSize terminal;
  ScreenSize screen;
};
std::ostream& operator<<(std::ostream& os, const SizeCase& c) {
  return os << c.terminal.width << "x" << c.terminal.height;
}

class WholeScreenSizeTest : public WholeTerminalTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WholeScreenSizeTest, WithinTheTablesAndTheConsole) {
  const SizeCase c = GetParam();
  size = [c] { return c.terminal; };
  {
    const TransferScreen screen;
    EXPECT_EQ(con::width(), c.screen.width);
    EXPECT_EQ(con::height(), c.screen.height);
    EXPECT_EQ(screenRight, c.screen.width);
    EXPECT_EQ(screenBottom, c.screen.height);
  }
  ExpectTablesScreen();
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeScreenSizeTest,
                         ::testing::Values(SizeCase{{132, 43}, {132, 43}}, SizeCase{{80, 25}, {80, 25}},
                                           SizeCase{{70, 20}, {80, 25}}, SizeCase{{100, 20}, {100, 25}},
                                           SizeCase{{400, 300}, {255, 255}}, SizeCase{{0, 0}, {80, 25}}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           const ScreenSize t = info.param.terminal;
                           return casenames::CaseName(info.index,
                                                      std::to_string(t.width) + "x" + std::to_string(t.height));
                         });

// Verify on 132 columns: a record of 93 characters with the wrong length
// takes its message and one row, so 17 fit on a page (5 on 80 x 25).
TEST_F(WholeTerminalTest, VerifyShowsWideRecordsWholeAndMoreOfThem) {
  PosnDefinition();
  AddAcro(AddRT(DefnActive, "WIDE"), "TEXT", "A90");
  const std::string bad = "WIDE" + std::string(89, 'x');
  UseFile("bad.dat", Lines(30, bad));
  PickDataname();
  dev.key(kbd::ESC);
  VerifyData();
  const Shot& page = dev.shots.back();
  ASSERT_EQ(page.width, 132);
  EXPECT_EQ(Rows(page, 3, 9), (Lines{"", "Record type of WIDE with length 95 starting at record 1", "TEXT", "",
                                     "  inconsistant with defined record length at record 1", bad,
                                     "  inconsistant with defined record length at record 2"}));
  EXPECT_EQ(page.text(1, 43, 10), "record 17 ");
  ExpectTablesScreen();
}

}  // namespace
