// Verify data on the script device: the headings, the reasons a record fails
// with their words and colours, the paging keys, and a long run of good
// records that the user may stop.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "transfer/verify_data.h"
#include "transfer_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class VerifyTest : public TransferTest {};

const char* const GOOD = "POSN  12    100.50";

TEST_F(VerifyTest, FailedRecordsWithTheirReasons) {
  PosnDefinition();
  UseFile("posn.dat", {GOOD, GOOD, "POSN abc      x.yz", "POSNabcd    100.5", "ZZZZ hello", "ZZZZ again", GOOD});
  // The last line has no line end.
  tmp.put("posn.dat", tmp.read("posn.dat") + GOOD);
  PickDataname();
  dev.key('x');
  VerifyData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 1);
  EXPECT_TRUE(dev.keys.empty());
  const Shot& page = dev.shots.back();
  EXPECT_EQ(Rows(page, 3, 23), (Lines{"",
                                      "Record type of POSN with length 19 starting at record 1",
                                      "NORTHING EAST",
                                      "",
                                      "  format error in record 3 at item NORTHING",
                                      "  format error in record 3 at item EAST",
                                      "POSN abc      x.yz",
                                      "  inconsistant with defined record length at record 4",
                                      "POSNabcd    100.5",
                                      "",
                                      "Not a recognised RT starting at record 5",
                                      "ZZZZ hello",
                                      "ZZZZ again",
                                      "",
                                      "Record type of POSN with length 19 starting at record 7",
                                      "NORTHING EAST",
                                      "",
                                      "  inconsistant with defined record length at record 8",
                                      "POSN  12    100.50",
                                      "",
                                      ""}));
  EXPECT_EQ(page.text(1, 25, 23), "End-of-File at record 8");
  EXPECT_EQ(page.attr(23, 25), WHITE_ON_BLACK);

  EXPECT_EQ(OtherAttr(page, 1, 4, 55, WHITE_ON_BLACK), 0) << "the heading";
  // A name wider than its field shows its overhang reversed.
  EXPECT_EQ(OtherAttr(page, 1, 5, 4, GREY_ON_BLUE), 0) << "NORT";
  EXPECT_EQ(OtherAttr(page, 5, 5, 4, BLUE_ON_GREY), 0) << "HING";
  EXPECT_EQ(page.attr(9, 5), WHITE_ON_BLACK);
  EXPECT_EQ(OtherAttr(page, 10, 5, 10, GREY_ON_BLUE), 0) << "EAST in its field's width";
  EXPECT_EQ(page.attr(20, 5), WHITE_ON_BLACK);

  EXPECT_EQ(OtherAttr(page, 3, 7, 23, RED_ON_GREY), 0) << "format error in record";
  EXPECT_EQ(OtherAttr(page, 26, 7, 18, BLACK_ON_GREY), 0) << "the number and the item";
  EXPECT_EQ(OtherAttr(page, 1, 9, 18, BLACK_ON_GREY), 0) << "the record";
  EXPECT_EQ(OtherAttr(page, 3, 10, 50, RED_ON_GREY), 0) << "inconsistant with defined record length";
  EXPECT_EQ(page.attr(53, 10), BLACK_ON_GREY);
  EXPECT_EQ(OtherAttr(page, 1, 13, 40, WHITE_ON_BLACK), 0) << "Not a recognised RT";
  EXPECT_EQ(OtherAttr(page, 1, 14, 10, BLACK_ON_GREY), 0) << "the unrecognised record";
  EXPECT_FALSE(dataReader.isOpen());
}

// Every name whose cell starts within the record type's columns is shown,
// with wrap on (the record type's own width) as with wrap off.
TEST_F(VerifyTest, TheHeadingNamesEveryFieldOfTheRecord) {
  DataDefinition();
  UseFile("data.dat", {"DATA      1.50ABCD"});
  for (const int w : {1, 0}) {
    SCOPED_TRACE(w);
    wrap = w;
    dev.shots.clear();
    PickDataname();
    dev.key('x');
    VerifyData();
    EXPECT_EQ(Rows(dev.shots.back(), 4, 5),
              (Lines{"Record type of DATA with length 19 starting at record 1", "X          NAME"}));
  }
}

TEST_F(VerifyTest, NullRecordTypeIsCheckedFromTheRecordsStart) {
  DEFN* d = PosnDefinition();
  AddAcro(AddRT(d, "<>"), "DEPTH", "F6.1");
  UseFile("posn.dat", {GOOD, "  45.3", "  4x.3", " 45.3"});
  PickDataname();
  dev.key('x');
  VerifyData();
  EXPECT_EQ(Written(dev.shots.back(), 6, 23),
            (Lines{"Record type of null with length 7 starting at record 2", "DEPTH", "  format error in record 3 at item DEPTH",
                   "  4x.3", "  inconsistant with defined record length at record 4", " 45.3"}));
}

// The names of a record type wider than the screen: every name whose cell
// starts within the record type's columns; with wrap on the last cell runs
// onto the next row, with wrap off it is cut at the screen's edge.
struct WideCase {
  const char* name;
  int wrap;
  Lines heading;  // screen rows 5 and 6
};
std::ostream& operator<<(std::ostream& os, const WideCase& c) { return os << c.name; }

class WideHeadingTest : public VerifyTest, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideHeadingTest, NamesWithinTheWidth) {
  wrap = GetParam().wrap;
  WideDefinition();
  UseFile("wide.dat", {"WIDE" + std::string(90, 'a')});
  PickDataname();
  dev.key('x');
  VerifyData();
  const Shot& page = dev.shots.back();
  EXPECT_EQ(Rows(page, 4, 6), (Lines{"Record type of WIDE with length 95 starting at record 1", GetParam().heading[0],
                                     GetParam().heading[1]}));
  if (wrap) {
    EXPECT_EQ(OtherAttr(page, 1, 6, 12, GREY_ON_BLUE), 0) << "the end of F3's cell";
  }
  EXPECT_EQ(Written(page, 7, 23), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Wrap, WideHeadingTest,
    ::testing::Values(WideCase{"on", 1, {"F1" + std::string(29, ' ') + "F2" + std::string(29, ' ') + "F3", ""}},
                      WideCase{"off", 0, {"F1" + std::string(29, ' ') + "F2" + std::string(29, ' ') + "F3", ""}}),
    [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

// A blank numeric field is how a missing value is written when its acronym
// has no null value; with one, the value should have been written.
struct BlankCase {
  const char* name;
  double null;
  bool bad;
};
std::ostream& operator<<(std::ostream& os, const BlankCase& c) { return os << c.name; }

class BlankFieldTest : public VerifyTest, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankFieldTest, GoodOnlyWithoutANullValue) {
  PosnDefinition();
  AcronymAt(RecTypeAt(DefnActive->RTid[0])->Aid[0])->null = GetParam().null;
  UseFile("posn.dat", {GOOD, "POSN        100.50"});
  PickDataname();
  dev.key('x');
  VerifyData();
  const Lines expected = GetParam().bad ? Lines{"  format error in record 2 at item NORTHING", "POSN        100.50"}
                                        : Lines{};
  EXPECT_EQ(Written(dev.shots.back(), 6, 23), expected);
}

INSTANTIATE_TEST_SUITE_P(Nulls, BlankFieldTest,
                         ::testing::Values(BlankCase{"none", BLANKVALUE, false}, BlankCase{"minus999", -999, true},
                                           BlankCase{"zero", 0, true}),
                         [](const ::testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.name); });

// "ZZZZ 01" to "ZZZZ <n>": one run of unrecognised records, each shown on
// one row.
std::vector<std::string> Unrecognised(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "ZZZZ %02d", i);
    lines.push_back(line);
  }
  return lines;
}

TEST_F(VerifyTest, PagingKeys) {
  PosnDefinition();
  UseFile("zz.dat", Unrecognised(70));
  PickDataname();
  dev.key(kbd::ENTER).ext(kbd::DOWN).ext(kbd::PGDN).key('q').ext(kbd::END).key('x');
  VerifyData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 6);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(dev.bells, 1);
  // The first page: the note and 18 records. Enter: three rows more, Down
  // ten, PgDn and End a page; another key only rings the bell and reads
  // nothing.
  const struct {
    const char* after;
    int count;
  } pages[] = {{"the first page", 18}, {"Enter", 21}, {"Down", 31}, {"PgDn", 51}, {"q", 51}};
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    const Shot& s = dev.shots[PICKSHOTS + i];
    char last[16];
    std::snprintf(last, sizeof last, "ZZZZ %02d", pages[i].count);
    EXPECT_EQ(s.text(1, 25, 9), "record " + std::to_string(pages[i].count)) << pages[i].after;
    EXPECT_EQ(Written(s, 3, 23).back(), last) << pages[i].after;
  }
  EXPECT_EQ(Written(dev.shots[PICKSHOTS], 3, 5), (Lines{"Not a recognised RT starting at record 1", "ZZZZ 01"}));
  const Shot& end = dev.shots.back();
  EXPECT_EQ(end.text(1, 25, 24), "End-of-File at record 70");
  EXPECT_EQ(Written(end, 3, 23).back(), "ZZZZ 70");
  EXPECT_EQ(RowsWith(end, "Not a recognised RT"), 0) << "scrolled away, never repeated";
}

// How many failed records of one kind fill the first page: the heading takes
// four of its twenty rows (five when a record takes two rows), a record that
// fails takes its own rows and one for each line of its reasons, and a record
// whose rows no longer fit waits for the next page.
struct PageCase {
  const char* name;
  std::string record;
  int perPage;
};
std::ostream& operator<<(std::ostream& os, const PageCase& c) { return os << c.name; }

class PageTest : public VerifyTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTest, FailedRecordsFillThePage) {
  PosnDefinition();
  // Records of 94 characters, which wrap onto a second row.
  AddAcro(AddRT(DefnActive, "WIDE"), "TEXT", "A90");
  UseFile("bad.dat", std::vector<std::string>(30, GetParam().record));
  PickDataname();
  dev.key(kbd::ESC);
  VerifyData();
  std::string count = dev.shots.back().text(1, 25, 10);
  count.erase(count.find_last_not_of(' ') + 1);
  EXPECT_EQ(count, "record " + std::to_string(GetParam().perPage));
}

INSTANTIATE_TEST_SUITE_P(Reasons, PageTest,
                         ::testing::Values(PageCase{"unrecognised", "ZZZZ", 18},
                                           PageCase{"length", "POSN  12", 8},
                                           PageCase{"one_field", "POSN  12    100.5x", 8},
                                           PageCase{"two_fields", "POSN  1x    100.5x", 5},
                                           PageCase{"length_two_rows", "WIDE short", 7}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(VerifyTest, EscEndsTheCommandBetweenPages) {
  PosnDefinition();
  UseFile("zz.dat", Unrecognised(70));
  PickDataname();
  dev.key(kbd::ESC);
  VerifyData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 1);
  EXPECT_EQ(dev.shots.back().text(1, 25, 9), "record 18");
  EXPECT_FALSE(dataReader.isOpen());
}

TEST_F(VerifyTest, WithoutADefinitionNothingIsAsked) {
  dev.key('x');
  VerifyData();
  ASSERT_EQ(dev.shots.size(), 1u);
  EXPECT_EQ(RowsWith(dev.shots[0], "You must write or select a Definition first"), 1);
  EXPECT_EQ(RowsWith(dev.shots[0], "press a key to ABORT"), 1);
  EXPECT_EQ(RowsWith(dev.shots[0], "FILENAME or MASK of"), 0);
  EXPECT_TRUE(dev.keys.empty());
}

TEST_F(VerifyTest, ReadErrorIsToldAfterTheEnd) {
  PosnDefinition();
  // The process's own memory reads as a regular file whose first page
  // cannot be read.
  dev.ext(kbd::END).type("/proc/self/mem").key(kbd::ENTER);
  dev.key('x').key('x');
  VerifyData();
  ASSERT_GE(dev.shots.size(), 2u);
  EXPECT_EQ(dev.shots[dev.shots.size() - 2].text(1, 25, 23), "End-of-File at record 0");
  EXPECT_EQ(RowsWith(dev.shots.back(), "The file could not be read to its end"), 1);
  EXPECT_TRUE(dev.keys.empty());
}

TEST_F(VerifyTest, EmptyFileEndsAtRecordZero) {
  PosnDefinition();
  UseFile("empty.dat", {});
  PickDataname();
  dev.key('x');
  VerifyData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 1) << "no alert after the end";
  EXPECT_EQ(Written(dev.shots.back(), 3, 23), Lines{});
  EXPECT_EQ(dev.shots.back().text(1, 25, 23), "End-of-File at record 0");
}

TEST_F(VerifyTest, GoodRecordsDrawNothing) {
  PosnDefinition();
  // Fewer than the records between two looks at the keyboard, so the key
  // waits for the end of the file.
  UseFile("good.dat", std::vector<std::string>(4000, GOOD));
  PickDataname();
  dev.key('x');
  VerifyData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 1);
  EXPECT_EQ(Written(dev.shots.back(), 3, 23),
            (Lines{"Record type of POSN with length 19 starting at record 1", "NORTHING EAST"}));
  EXPECT_EQ(dev.shots.back().text(1, 25, 26), "End-of-File at record 4000");
}

TEST_F(VerifyTest, EscStopsALongRun) {
  constexpr long RECORDS = 1000000;
  LongRun("long.dat", RECORDS);
  dataname = "long.dat";
  PickDataname();
  dev.key(kbd::ESC);
  VerifyData();
  if (con::screenText(1, 25, 11) == "End-of-File")
    GTEST_SKIP() << "the whole file was checked before the first look at the keyboard";
  // The Esc was read during the run, with the count on the bottom row, and
  // no key was waited for afterwards.
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_FALSE(dataReader.isOpen());
  const std::string shown = con::screenText(8, 25, 8);
  const long stoppedAt = std::stol(shown);
  EXPECT_EQ(dev.shots.back().text(8, 25, 8), shown) << "the count as the key was read";
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, RECORDS);
  EXPECT_EQ(stoppedAt % 4096, 0) << shown;
  std::vector<std::string> window;
  for (int y = 3; y <= 23; ++y) {
    std::string r = con::screenRow(y);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    if (!r.empty()) window.push_back(r);
  }
  EXPECT_EQ(window, (Lines{"Record type of R099 with length 7 starting at record 1", "V"}));
}

}  // namespace
