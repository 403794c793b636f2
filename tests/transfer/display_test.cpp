// Display data on the script device: the raw pages under the rulers, the
// fields of the active definition under their names, and what a record's
// bytes may not do to the screen.
#include <ostream>
#include <string>
#include <vector>

#include "transfer/display_data.h"
#include "transfer_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// "record 01" to "record <n>".
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back((i < 10 ? "record 0" : "record ") + std::to_string(i));
  return lines;
}

class DisplayTest : public TransferTest {};

TEST_F(DisplayTest, RawPagesUnderTheRulers) {
  const std::vector<std::string> records = Numbered(30);
  UseFile("raw.dat", records);
  PickDataname();
  dev.key(kbd::ENTER).key('q').ext(kbd::PGDN).key('x');
  DisplayData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 4) << "the key after the end of the file ends the command";
  EXPECT_TRUE(dev.keys.empty());

  const Shot& first = dev.shots[PICKSHOTS];
  EXPECT_EQ(first.row(2), Ruler());
  EXPECT_EQ(first.row(24), Ruler());
  EXPECT_EQ(Rows(first, 3, 22), Lines(records.begin(), records.begin() + 20));
  EXPECT_EQ(Rows(first, 23, 23), Lines{""});
  EXPECT_EQ(first.attr(1, 3), BLACK_ON_GREY);
  EXPECT_EQ(first.text(1, 25, 6), "record");
  EXPECT_EQ(first.attr(1, 25), WHITE_ON_BLACK);
  EXPECT_EQ(first.text(8, 25, 3), "20 ");
  EXPECT_EQ(first.text(37, 25, 7), "raw.dat") << "the file's name centred";
  EXPECT_EQ(OtherAttr(first, 37, 25, 7, BLACK_ON_GREY), 0);

  // Enter: one more record; the window scrolls under the rulers.
  const Shot& more = dev.shots[PICKSHOTS + 1];
  EXPECT_EQ(Rows(more, 3, 22), Lines(records.begin() + 1, records.begin() + 21));
  EXPECT_EQ(Rows(more, 23, 23), Lines{""});
  EXPECT_EQ(OtherAttr(more, 1, 23, 80, BLACK), 0) << "the row scrolled in is blanked black";
  EXPECT_EQ(more.row(2), Ruler());
  EXPECT_EQ(more.row(24), Ruler());
  EXPECT_EQ(more.text(8, 25, 2), "21");

  // Another key rings the bell and changes nothing.
  EXPECT_EQ(dev.shots[PICKSHOTS + 2].rows, more.rows);
  EXPECT_EQ(dev.bells, 1);

  // PgDn: a blank window, the rest of the file, then the end.
  const Shot& last = dev.shots[PICKSHOTS + 3];
  EXPECT_EQ(Rows(last, 3, 11), Lines(records.begin() + 21, records.end()));
  EXPECT_EQ(Written(last, 12, 23), Lines{});
  EXPECT_EQ(last.row(2), Ruler());
  EXPECT_EQ(last.row(24), Ruler());
  EXPECT_EQ(last.text(1, 25, 21), "End-of-File at record");
  EXPECT_EQ(last.text(23, 25, 3), "30 ");
  EXPECT_FALSE(dataReader.isOpen());
}

TEST_F(DisplayTest, DownShowsOneMoreAndEscEnds) {
  UseFile("raw.dat", Numbered(30));
  PickDataname();
  dev.ext(kbd::DOWN).key(kbd::ESC);
  DisplayData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 2);
  const Shot& more = dev.shots.back();
  EXPECT_EQ(Rows(more, 22, 23), (Lines{"record 21", ""}));
  EXPECT_EQ(more.text(1, 25, 9), "record 21");
  EXPECT_FALSE(dataReader.isOpen());
}

TEST_F(DisplayTest, EmptyFileEndsAtRecordZero) {
  UseFile("empty.dat", {});
  PickDataname();
  dev.key('x');
  DisplayData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 1) << "no alert after the end";
  const Shot& page = dev.shots.back();
  EXPECT_EQ(Written(page, 3, 23), Lines{});
  EXPECT_EQ(page.text(1, 25, 23), "End-of-File at record 0");
}

TEST_F(DisplayTest, FieldsStandUnderTheirNames) {
  DataDefinition();
  UseFile("data.dat", {"DATA      1.50ABCD", "DATA   1234.56WXYZ"});
  PickDataname();
  dev.key('y').key('x');
  DisplayData();
  ASSERT_EQ(dev.shots.size(), PICKSHOTS + 2);
  EXPECT_EQ(RowsWith(dev.shots[PICKSHOTS], "Do you want to use the active Definition ?"), 1);

  const Shot& page = dev.shots.back();
  EXPECT_EQ(Rows(page, 3, 7), (Lines{"", "Record type of DATA", "X          NAME", "      1.50 ABCD", "   1234.56 WXYZ"}));
  EXPECT_EQ(Written(page, 8, 23), Lines{});
  EXPECT_EQ(OtherAttr(page, 1, 4, 19, WHITE_ON_BLACK), 0) << "the heading";
  EXPECT_EQ(OtherAttr(page, 1, 5, 10, RED_ON_GREY), 0) << "X padded to its column";
  EXPECT_EQ(page.attr(11, 5), WHITE_ON_BLACK);
  EXPECT_EQ(OtherAttr(page, 12, 5, 4, RED_ON_GREY), 0) << "NAME";
  EXPECT_EQ(page.attr(16, 5), WHITE_ON_BLACK);
  EXPECT_EQ(OtherAttr(page, 1, 6, 10, BLACK_ON_GREY), 0) << "the X field";
  EXPECT_EQ(page.attr(11, 6), BLACK) << "between the fields";
  EXPECT_EQ(OtherAttr(page, 12, 6, 4, BLACK_ON_GREY), 0) << "the NAME field";
  EXPECT_EQ(page.text(1, 25, 23), "End-of-File at record 2");
}

TEST_F(DisplayTest, TheHeadingTakesRowsOfThePage) {
  DataDefinition();
  UseFile("data.dat", std::vector<std::string>(25, "DATA      1.50ABCD"));
  PickDataname();
  dev.key('y').key(kbd::ESC);
  DisplayData();
  const Shot& page = dev.shots.back();
  // The blank row, the title and the names, then 17 records: the page ends
  // where the window does, nothing has scrolled out of it unseen.
  EXPECT_EQ(page.text(1, 25, 9), "record 17");
  EXPECT_EQ(Rows(page, 3, 5), (Lines{"", "Record type of DATA", "X          NAME"}));
  EXPECT_EQ(Rows(page, 22, 23), (Lines{"      1.50 ABCD", ""}));
}

// A record whose heading and rows no longer fit on the page waits for the
// next one, which starts with it: nothing read goes by unseen.
TEST_F(DisplayTest, ARecordThatNoLongerFitsOpensTheNextPage) {
  DataDefinition();
  std::vector<std::string> lines(15, "DATA      1.50ABCD");
  lines.push_back("ZZZZ late");
  UseFile("data.dat", lines);
  PickDataname();
  dev.key('y').ext(kbd::PGDN).key(kbd::ESC);
  DisplayData();
  const Shot& first = dev.shots[PICKSHOTS + 1];
  EXPECT_EQ(first.text(1, 25, 9), "record 15");
  EXPECT_EQ(Rows(first, 3, 4), (Lines{"", "Record type of DATA"}));
  EXPECT_EQ(RowsWith(first, "ZZZZ"), 0);
  const Shot& second = dev.shots.back();
  EXPECT_EQ(Rows(second, 3, 5), (Lines{"", "  not a recognised RT !", "ZZZZ late"}));
  EXPECT_EQ(second.text(1, 25, 24), "End-of-File at record 16");
}

TEST_F(DisplayTest, UnrecognisedRecordsAreRawLinesUnderOneNote) {
  DataDefinition();
  UseFile("data.dat", {"DATA      1.50ABCD", "ZZZZ not data", "YYYY nor this", "DATA      2.50EFGH"});
  PickDataname();
  dev.key('y').key('x');
  DisplayData();
  const Shot& page = dev.shots.back();
  EXPECT_EQ(Rows(page, 3, 14), (Lines{"", "Record type of DATA", "X          NAME", "      1.50 ABCD", "",
                                     "  not a recognised RT !", "ZZZZ not data", "YYYY nor this", "",
                                     "Record type of DATA", "X          NAME", "      2.50 EFGH"}));
  EXPECT_EQ(Written(page, 15, 23), Lines{});
  EXPECT_EQ(OtherAttr(page, 3, 8, 21, WHITE_ON_BLACK), 0);
  EXPECT_EQ(OtherAttr(page, 1, 9, 13, BLACK_ON_GREY), 0) << "the raw line";
}

TEST_F(DisplayTest, NullRecordTypeFieldsStartTheRecord) {
  DEFN* d = DataDefinition();
  RECTYPE* null = AddRT(d, "<>");
  AddAcro(null, "Y", "F10.2");
  AddAcro(null, "TEXT", "A4");
  UseFile("data.dat", {"DATA      1.50ABCD", "     -2.25WXYZ"});
  PickDataname();
  dev.key('y').key('x');
  DisplayData();
  EXPECT_EQ(Rows(dev.shots.back(), 3, 11), (Lines{"", "Record type of DATA", "X          NAME", "      1.50 ABCD", "",
                                                  "Record type of null", "Y          TEXT", "     -2.25 WXYZ", ""}));
}

TEST_F(DisplayTest, AnsweringNoShowsTheRulers) {
  DataDefinition();
  UseFile("data.dat", {"DATA      1.50ABCD"});
  PickDataname();
  dev.key('n').key('x');
  DisplayData();
  const Shot& page = dev.shots.back();
  EXPECT_EQ(page.row(2), Ruler());
  EXPECT_EQ(page.row(24), Ruler());
  EXPECT_EQ(Rows(page, 3, 4), (Lines{"DATA      1.50ABCD", ""}));
}

// A record type of three 30-character fields: records of 94 characters,
// wider than the screen.
struct WideCase {
  const char* name;
  int wrap;
  int firstRow;   // the screen row of the first record
  Lines records;  // screen rows from firstRow on
};
std::ostream& operator<<(std::ostream& os, const WideCase& c) { return os << c.name; }

class WideRecordTest : public DisplayTest, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideRecordTest, FieldsKeepToTheRecordsRows) {
  wrap = GetParam().wrap;
  WideDefinition();
  auto run = [](char c) { return std::string(30, c); };
  UseFile("wide.dat", {"WIDE" + run('a') + run('b') + run('c'), "WIDE" + run('d') + run('e') + run('f')});
  PickDataname();
  dev.key('y').key('x');
  DisplayData();
  const Shot& page = dev.shots.back();
  EXPECT_EQ(Rows(page, 3, 5), (Lines{"", "Record type of WIDE", "F1" + std::string(29, ' ') + "F2" + std::string(29, ' ') + "F3"}));
  EXPECT_EQ(OtherAttr(page, 63, 5, 18, RED_ON_GREY), 0);
  if (wrap) {
    // The heading's cells keep their widths and wrap at the screen's edge.
    EXPECT_EQ(Rows(page, 6, 6), Lines{""});
    EXPECT_EQ(OtherAttr(page, 1, 6, 12, RED_ON_GREY), 0) << "the end of F3's cell";
    EXPECT_EQ(page.attr(13, 6), WHITE_ON_BLACK);
  }
  Lines expected = GetParam().records;
  expected.resize(static_cast<std::size_t>(24 - GetParam().firstRow), "");
  EXPECT_EQ(Rows(page, GetParam().firstRow, 23), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wrap, WideRecordTest,
    ::testing::Values(
        // The fields run on under their names; the next record starts on the
        // row after the last one used.
        WideCase{"on", 1, 7,
                 {std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(18, 'c'), std::string(12, 'c'),
                  std::string(30, 'd') + " " + std::string(30, 'e') + " " + std::string(18, 'f'), std::string(12, 'f')}},
        // The names and each record keep to one row, cut at the screen's edge.
        WideCase{"off", 0, 6,
                 {std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(18, 'c'),
                  std::string(30, 'd') + " " + std::string(30, 'e') + " " + std::string(18, 'f')}}),
    [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

// A record's control characters are its glyphs: no bell, no cursor move.
struct ControlCase {
  const char* name;
  bool useDefn;
  int row;            // where the record shows
  std::string cells;  // its characters from column 1
};
std::ostream& operator<<(std::ostream& os, const ControlCase& c) { return os << c.name; }

class ControlCharacterTest : public DisplayTest, public ::testing::WithParamInterface<ControlCase> {};

const std::string CONTROLS = "\a\b\t\x1b[2J\rX";

TEST_P(ControlCharacterTest, ShownAsGlyphs) {
  DEFN* d = AllocDefn(-1);
  d->defn = "CTRL";
  AddAcro(AddRT(d, "CTRL"), "T", "A9");
  DefnActive = d;
  UseFile("ctrl.dat", {"CTRL" + CONTROLS, "CTRLnext"});
  PickDataname();
  dev.key(GetParam().useDefn ? 'y' : 'n').key('x');
  DisplayData();
  const Shot& page = dev.shots.back();
  const std::string& cells = GetParam().cells;
  const int y = GetParam().row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const con::Cell cell = page.cells[static_cast<std::size_t>(y - 1) * 80 + i];
    EXPECT_EQ(con::cellChar(cell), static_cast<unsigned char>(cells[i])) << "column " << i + 1;
    EXPECT_EQ(con::cellAttr(cell), BLACK_ON_GREY) << "column " << i + 1;
  }
  EXPECT_EQ(page.text(static_cast<int>(cells.size()) + 1, y, 1), " ") << "nothing after the record";
  EXPECT_EQ(Rows(page, y + 1, y + 1), GetParam().useDefn ? Lines{"next"} : Lines{"CTRLnext"});
  EXPECT_EQ(dev.bells, 0);
  EXPECT_EQ(page.text(1, 25, 23), "End-of-File at record 2");
}

INSTANTIATE_TEST_SUITE_P(Records, ControlCharacterTest,
                         ::testing::Values(ControlCase{"raw", false, 3, "CTRL" + CONTROLS},
                                           ControlCase{"fields", true, 6, CONTROLS}),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, ReadErrorIsToldAfterTheEnd) {
  // The process's own memory reads as a regular file whose first page
  // cannot be read.
  dev.ext(kbd::END).type("/proc/self/mem").key(kbd::ENTER);
  dev.key('x').key('x');
  DisplayData();
  ASSERT_GE(dev.shots.size(), 2u);
  EXPECT_EQ(dev.shots[dev.shots.size() - 2].text(1, 25, 23), "End-of-File at record 0");
  const Shot& told = dev.shots.back();
  EXPECT_EQ(RowsWith(told, "The file could not be read to its end"), 1);
  EXPECT_EQ(RowsWith(told, "/proc/self/mem"), 2) << "in the alert and on the bottom row";
  EXPECT_TRUE(dev.keys.empty());
}

}  // namespace
