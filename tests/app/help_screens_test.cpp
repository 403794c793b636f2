#include <cstring>
#include <ostream>
#include <string>

#include "app/help_screens.h"
#include "app/version.h"
#include "app_fixture.h"
#include "include/vurnzem.h"
#include "support/case_names.h"

namespace {

// A help page drawn as the Help menu frames it: the double frame over the
// whole screen but its last row, and the window inside it.
class HelpTest : public AppTest {
 protected:
  explicit HelpTest(int width = 80, int height = 25) : AppTest(width, height) {}

  static void Frame() {
    DrawWinBox(FILELIST, 1, 1, screenRight, screenBottom - 1, 'D', 'c', 0, 15);
    con::window(3, 2, screenRight - 2, screenBottom - 1);
  }

  // Columns x .. x + n - 1 of row y of the page's window (screen column x + 2, row y + 1).
  static std::string At(int x, int y, int n) { return testkit::Columns(con::screenRow(y + 1), x + 2, n); }
  static std::string At(int x, int y, const char* text) { return At(x, y, static_cast<int>(std::strlen(text))); }
  static int AttrAt(int x, int y) { return con::attrAt(x + 2, y + 1); }
  static std::string Blank(int n) { return std::string(static_cast<size_t>(n), ' '); }

  // The frame is whole and the window rows from `from` to its last row
  // inside the frame are empty: the page neither scrolled nor wrote there.
  void ExpectNothingFrom(int from) const {
    const int right = screenRight;
    EXPECT_EQ(con::screenRow(1), "╔" + Repeat("═", right - 2) + "╗");
    EXPECT_EQ(con::screenRow(screenBottom - 1), "╚" + Repeat("═", right - 2) + "╝");
    for (int y = from; y <= screenBottom - 3; ++y) EXPECT_EQ(At(1, y, right - 4), Blank(right - 4)) << "row " << y;
  }
};

struct Page {
  const char* name;
  void (*draw)();
  const char* title;
  int titleColumn;  // centred in the 76 columns of the window
  int firstRow, firstColumn;
  const char* first;
  int lastRow;  // its text stands at column 1
  const char* last;
};

void PrintTo(const Page& p, std::ostream* os) { *os << p.name; }

const Page pages[] = {
    {"VURN_ZEM", HelpVURN, "VURN - ZEM", 34, 5, 1,
     "This data format is designed to facilitate the exchange of data between", 13,
     "the null value, the unit, the full name and comments for each field."},
    {"Libraries", HelpLib, "LIBRARIES", 34, 3, 1,
     "You are allowed to have multiple sets of Definitions.  These are called", 15,
     "the Library with the 'lib' index of the ACTIVE definition."},
    {"Definitions", HelpDefn, "DEFINITIONS", 33, 3, 1,
     "Each data file is composed of a set of records of one or more formats.", 12,
     "It is stored in the Library, but it is not shown anywhere else."},
    {"Record_Types", HelpRT, "RECORD TYPES", 33, 3, 1,
     "A Record-Type is a label for a data record.  It is always 4 characters long.", 18,
     "stored in the Library, but it is not shown anywhere else."},
    {"Acronyms", HelpAcro, "ACRONYMS", 35, 3, 1,
     "These describe the logical pieces of a record.  The ACRONYM label is from", 19,
     "that is created, as well as being saved in the Library."},
    {"Transfers", HelpTrans, "DATA TRANSFERS", 32, 3, 4, "DISPLAY DATA", 21,
     "data need be selected, either by acronyms or by records."},
    {"Editing", HelpEdit, "EDITING", 35, 3, 1, "Movement keys", 22, "   Insert = add null by scroll others down"},
};

class EveryPage : public HelpTest, public ::testing::WithParamInterface<Page> {};

}  // namespace

TEST_P(EveryPage, TitleFirstAndLastRowsInPlaceBlackOnGrey) {
  const Page& p = GetParam();
  Frame();
  p.draw();
  EXPECT_EQ(At(p.titleColumn - 1, 1, static_cast<int>(std::strlen(p.title)) + 1), std::string(" ") + p.title);
  EXPECT_EQ(AttrAt(p.titleColumn, 1), ON_GREY);
  EXPECT_EQ(At(1, p.firstRow, p.firstColumn - 1), Blank(p.firstColumn - 1));
  EXPECT_EQ(At(p.firstColumn, p.firstRow, p.first), p.first);
  EXPECT_EQ(AttrAt(p.firstColumn, p.firstRow), ON_GREY);
  EXPECT_EQ(At(1, p.lastRow, p.last), p.last);
  EXPECT_EQ(AttrAt(1, p.lastRow), ON_GREY);
  ExpectNothingFrom(p.lastRow + 1);
}

INSTANTIATE_TEST_SUITE_P(HelpMenu, EveryPage, ::testing::ValuesIn(pages),
                         [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

TEST_F(HelpTest, VurnShowsTheBuildsVersionAndTwoParagraphs) {
  Frame();
  HelpVURN();
  const std::string version = std::string("version ") + VURNZEM_VERSION;
  EXPECT_EQ(At(65, 1, static_cast<int>(version.size()) + 1), " " + version);
  EXPECT_EQ(At(33, 2, "The Brasklet"), "The Brasklet");
  EXPECT_EQ(At(35, 3, "Zemlark"), "Zemlark");
  EXPECT_EQ(At(1, 4, 76), Blank(76));
  EXPECT_EQ(At(1, 8, 35), "the content of the other files(s). ");
  EXPECT_EQ(At(1, 9, 76), Blank(76));
  EXPECT_EQ(At(1, 10, 5), "A DFN");
}

TEST_F(HelpTest, TransfersHeadingsStandAtColumnFourOverTheirTexts) {
  Frame();
  HelpTrans();
  const char* headings[] = {"DISPLAY DATA", "VERIFY DATA", "EXPORT ZEM", "IMPORT ZEM"};
  for (int s = 0; s < 4; ++s) {
    const int row = 3 + 5 * s;
    SCOPED_TRACE(headings[s]);
    EXPECT_EQ(At(1, row, static_cast<int>(std::strlen(headings[s])) + 3), std::string("   ") + headings[s]);
    EXPECT_EQ(At(1, row + 1, 11), "Is used to ");
    if (s > 0) {
      EXPECT_EQ(At(1, row - 1, 76), Blank(76));
    }
  }
  EXPECT_EQ(At(1, 11, "probable discrepency[s]."), "probable discrepency[s].");
}

// A row exactly as wide as the window wraps by itself and takes no line end;
// on a wider screen the same row ends with one. Either way the rows that
// follow stand where they belong.
class WideHelpTest : public HelpTest {
 protected:
  WideHelpTest() : HelpTest(100, 25) {}
};

TEST_F(HelpTest, AWindowWideRowGoesOnToTheNextRowByItself) {
  Frame();
  HelpRT();
  EXPECT_EQ(At(1, 4, 14), "It is normally");
  EXPECT_EQ(At(1, 8, 4), "One ");
  EXPECT_EQ(At(1, 9, 10), "is done by");
  EXPECT_EQ(At(1, 18, 6), "stored");
}

TEST_F(WideHelpTest, AWindowWideRowEndsWithItsLineEndOnAWiderScreen) {
  Frame();
  HelpRT();
  EXPECT_EQ(At(1, 3, 77), "A Record-Type is a label for a data record.  It is always 4 characters long. ");
  EXPECT_EQ(At(1, 4, 14), "It is normally");
  EXPECT_EQ(At(1, 9, 10), "is done by");
  EXPECT_EQ(At(1, 18, 6), "stored");
  ExpectNothingFrom(19);
}

// The Editing page: the movement keys in columns 3 to 40 of the screen, the
// editing keys beside them from column 41, the acronym keys across the page
// from window row 18. Positions here are screen columns and rows.
TEST_F(HelpTest, EditingKeysStandRedAtTheirColumnsInThreeTables) {
  Frame();
  HelpEdit();
  auto text = [](int x, int y, const std::string& s) { return testkit::Columns(con::screenRow(y), x, static_cast<int>(s.size())); };
  struct Key {
    int x, y;
    const char* description;  // from the table's first column
    int from;                 // screen column of that first column
    const char* key;
  } keys[] = {
      {21, 6, "right one window", 3, "Ctrl+right_arrow"},
      {21, 7, " left one window", 3, "Ctrl+left_arrow"},
      {21, 17, "Delete a row", 3, "Del"},
      {67, 6, "insert/overwrite mode", 41, "Ins"},
      {67, 12, "delete previous character", 41, "Backspace"},
      {67, 14, "  cuT a row", 41, "Ctrl + T"},
      {67, 16, "Paste onto row", 41, "Ctrl + P"},
      {52, 20, "   cuT-out an acronym (leave empty = null)", 3, "T"},
      {52, 21, "   Paste over (replace) an acronymn from cut/del", 3, "P"},
      {52, 23, "   Insert = add null by scroll others down", 3, "I or Ins"},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(text(k.from, k.y, k.description), k.description);
    EXPECT_EQ(con::attrAt(k.from + static_cast<int>(std::strlen(k.description)) - 1, k.y), ON_GREY);
    EXPECT_EQ(text(k.x - 1, k.y, std::string(" ") + k.key), std::string(" ") + k.key);
    for (int i = 0; k.key[i]; ++i) EXPECT_EQ(con::attrAt(k.x + i, k.y), RED_ON_GREY) << i;
    EXPECT_EQ(con::attrAt(k.x - 1, k.y), ON_GREY);
  }
  EXPECT_EQ(text(3, 4, "Movement keys"), "Movement keys");
  EXPECT_EQ(text(41, 4, "Editing keys"), "Editing keys");
  EXPECT_EQ(text(3, 19, "Acronym export/import editing keys"), "Acronym export/import editing keys");
  // A blank row under each heading above, after Backspace, and above the third table.
  for (int y : {5, 13}) EXPECT_EQ(text(41, y, Blank(38)), Blank(38)) << y;
  for (int y : {5, 18}) EXPECT_EQ(text(3, y, Blank(76)), Blank(76)) << y;
  // The left table ends before the right one begins.
  EXPECT_EQ(text(37, 6, Blank(4)), Blank(4));
  // The page ends in the window it was given.
  text_info w;
  con::gettextinfo(&w);
  EXPECT_EQ(w.winleft, 3);
  EXPECT_EQ(w.wintop, 2);
  EXPECT_EQ(w.winright, 78);
  EXPECT_EQ(w.winbottom, 24);
}
