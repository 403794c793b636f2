// Setting up a conversion on the script device: the definition that
// describes the source file (its own definition file, a definition of the
// store, one chosen in the chooser, or none), the destination record type
// chosen for a source record type, the source acronyms lined up beside the
// destination ones, and what the records become.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "defn/tables.h"
#include "lists/list_values.h"
#include "store/transfer_run.h"
#include "transfer/conversion_setup.h"
#include "transfer/create_file.h"
#include "transfer_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using con::ScriptDevice;

// The source definition SRCE: X (I6), Y (A4), Z (F8.2).
const char* const SOURCE_DFN =
    "DEFN 1 ST=RECD,RT=SRCE; RT: A4\r\n"
    "DEFN 2 ST=RECD,RT=SRCE; X: I6: \r\n"
    "DEFN 3 ST=RECD,RT=SRCE; Y: A4: \r\n"
    "DEFN 4 ST=RECD,RT=SRCE; Z: F8.2: \r\n"
    "DEFN 5 ST=RECD,RT=SRCE; END DEFN\r\n";
const char* const RECORD = "SRCE    12abcd   45.67";

// In the arrange list: Y cut out of the way, Z pasted beside Z.
void CutYPasteZ(ScriptDevice& d) {
  d.ext(kbd::DOWN).key(kbd::CTRL_A).ext(kbd::DOWN).key(kbd::CTRL_A).ext(kbd::UP).key('p');
}

class ConversionTest : public TransferTest {
 protected:
  // As after loading a library: its definition DEST under index 0, the
  // active one, with the record type RECD of X (I6), Z (F8.2) and W (I6,
  // null -9999).
  ConversionTest() {
    maxLibraries = 1;
    sourceName[0] = "MINE";
    destination = AllocDefn(-1);
    destination->defn = "DEST";
    destination->source = 0;
    RECTYPE* r = AddRT(destination, "RECD");
    AddAcro(r, "X", "I6");
    AddAcro(r, "Z", "F8.2");
    AddAcro(r, "W", "I6")->null = -9999;
    DefnActive = destination;
    saved = 1;
  }

  // The options list with CONVERT switched on, then left.
  void Convert() {
    for (int i = 0; i < 4; ++i) dev.ext(kbd::DOWN);
    dev.key(kbd::ENTER).key(kbd::ESC);
  }
  // An import of LINE1.ZEM (one record) with CONVERT; `setUp` answers the
  // questions of the set-up.
  int ImportConverted(const std::function<void()>& setUp, const std::string& source = "LINE1.ZEM") {
    PutLines("LINE1.ZEM", {RECORD});
    TypeDestination("OUT");
    // Offered as the last source file, so that no cell is edited.
    dataSource = std::string_view(source);
    dev.ext(kbd::DOWN).ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ENTER);
    Convert();
    setUp();
    dev.key(kbd::ESC);  // no next source file
    return CreateFile(1);
  }

  bool Shown(const std::string& text) const {
    for (const Shot& s : dev.shots)
      if (RowsWith(s, text)) return true;
    return false;
  }

  // Columns x to x + n - 1 of the rows from `from` to `to` of a shot.
  static Lines Box(const Shot& s, int x, int n, int from, int to) {
    Lines rows;
    for (int y = from; y <= to; ++y) rows.push_back(s.text(x, y, n));
    return rows;
  }

  DEFN* destination = nullptr;
};

// ---------------------------------------------------------------------------
// The acronym rows and the links made from the arrangement.

TEST_F(ConversionTest, AcronymRowsHoldNameAndFormat) {
  RECTYPE* r = AddRT(destination, "WIDE");
  AddAcro(r, "X", "I6");
  AddAcro(r, "LONGNAME", "F10.2");
  AddAcro(r, "MID", "A40");
  ListNew(CONVERTLIST, "ACRONYM CONVERSION");
  ListFillInit(CONVERTLIST, 0, "Destination", 9, 1, 0, 16, 0);
  ListFillInit(CONVERTLIST, 1, "Source", 9, 1, 0, 16, 0);
  EXPECT_EQ(FillAcroFormat(CONVERTLIST, 1, *r), 3);
  Lines rows;
  for (int i = 0; i < 3; ++i) {
    char text[LISTTEXT];
    ListGetString(listSet[CONVERTLIST]->List[1].get(), i, text);
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (Lines{"X          I6", "LONGNAME   F10.2", "MID        A40"}));
  EXPECT_EQ(listSet[CONVERTLIST]->List[0]->qtyInColumn, 0) << "the other column is left alone";
}

// Each destination acronym refers to the source acronym whose row was
// lined up beside it.
struct LinkCase {
  const char* name;
  std::vector<int16_t> origins;  // per destination row
  std::vector<int> from;         // the source acronym per destination acronym, -1 none
};
std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

class LinkTest : public ConversionTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, LinksFollowTheOrigins) {
  DEFN* src = AllocDefn(-1);
  RECTYPE* s = AddRT(src, "SRCE");
  const ACRONYM* sourceAcronyms[3] = {AddAcro(s, "X", "I6"), AddAcro(s, "Y", "A4"), AddAcro(s, "Z", "F8.2")};
  RECTYPE* d = RecTypeAt(destination->RTid[0]);
  for (std::size_t i = 0; i < GetParam().origins.size(); ++i) ListOrigin[i] = GetParam().origins[i];
  FillConvertTable(*s, *d);
  EXPECT_EQ(s->reference, d);
  for (int i = 0; i < d->Aused; ++i) {
    const int from = GetParam().from[static_cast<std::size_t>(i)];
    EXPECT_EQ(AcronymAt(d->Aid[i])->reference, from < 0 ? nullptr : sourceAcronyms[from]) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Origins, LinkTest,
                         ::testing::Values(LinkCase{"as_listed", {0, 1, 2}, {0, 1, 2}},
                                           LinkCase{"y_cut_z_pasted", {0, 2, -1}, {0, 2, -1}},
                                           LinkCase{"reversed", {2, 1, 0}, {2, 1, 0}},
                                           // A row past the source acronyms holds none.
                                           LinkCase{"past_the_source", {0, 3, 7}, {0, -1, -1}}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The source file's own definition file.

struct LineUpCase {
  const char* name;
  std::function<void(ScriptDevice&)> arrange;
  std::string record;    // the destination's
  Lines rows;            // screen rows 5 to 9 afterwards
  int bells;
};
std::ostream& operator<<(std::ostream& os, const LineUpCase& c) { return os << c.name; }

class OwnDefinitionTest : public ConversionTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(OwnDefinitionTest, ReadWithoutAQuestion) {
  tmp.put("LINE1.DFN", SOURCE_DFN);
  EXPECT_EQ(ImportConverted([&] {
              dev.key(kbd::ESC);  // the first destination record type
              GetParam().arrange(dev);
              dev.key(kbd::ESC);  // the arrangement is accepted
            }),
            1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_FALSE(Shown("Definition file failed to open"));
  EXPECT_FALSE(Shown("LIBRARY DEFINITION of"));
  EXPECT_EQ(tmp.read("OUT.ZEM"), GetParam().record + "\r\n");
  EXPECT_EQ(ScreenRows(5, 9), GetParam().rows);
  EXPECT_EQ(dev.bells, GetParam().bells);

  // While the record type is chosen: the destination record types, and the
  // acronyms of the one shown beside the source's.
  const Shot& choosing = ShotWith("Scroll to see selection");
  EXPECT_EQ(Box(choosing, 5, 17, 3, 9), (Lines{"╔═══════════════╗", "║ SOURCE RT --> ║", "╟───────────────╢",
                                               "║Destination RT ║", "╟───────────────╢", "║RECD           ║",
                                               "╚═══════════════╝"}));
  EXPECT_EQ(Box(choosing, 24, 35, 3, 11),
            (Lines{"┌─────────────────────────────────┐", "│       ACRONYM CONVERSION        │",
                   "├────────────────┬────────────────┤", "│Destination     │Source = SRCE   │",
                   "├────────────────┼────────────────┤", "│X          I6   │X          I6   │",
                   "│Z          F8.2 │Y          A4   │", "│W          I6   │Z          F8.2 │",
                   "└────────────────┴────────────────┘"}));

  // The definition read for the file is gone again, and with it its library
  // index; the store is as it was.
  EXPECT_EQ(DefnCount(), 1);
  EXPECT_EQ(DefnRoot, destination);
  EXPECT_EQ(DefnActive, destination);
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(std::string(sourceName[0].view()), "MINE");
  EXPECT_EQ(std::string(sourceName[1].view()), "");
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Lt[DEFNLIST].used, 1) << "the definitions table's rows";
  EXPECT_EQ(outCheck, OPT_CONVERT) << "kept for the next transfer";
}

INSTANTIATE_TEST_SUITE_P(
    LineUps, OwnDefinitionTest,
    ::testing::Values(
        // Z from Z; W has no source and gets its null value.
        LineUpCase{"y_cut_z_pasted",
                   [](ScriptDevice& d) { CutYPasteZ(d); },
                   "RECD    12   45.67 -9999",
                   {"  records written 1", "", "SOURCE file LINE1.ZEM", "    End-of-File at record 1", ""},
                   0},
        // As listed, Z takes Y's text, which is no number: the record is
        // written with blanks there and counted as bad; W takes Z's value.
        LineUpCase{"as_listed",
                   [](ScriptDevice&) {},
                   "RECD    12            45",
                   {"  records written 0", "  plus 1 BAD records", "SOURCE file LINE1.ZEM",
                    "    End-of-File at record 1", "    1 ERRORS; record 1 : bad format"},
                   1}),
    [](const ::testing::TestParamInfo<LineUpCase>& info) { return std::string(info.param.name); });

// A definition read before any library was loaded takes the index the
// definitions made by hand carry; it gives it back all the same, so their
// library does not take the definition file's name.
TEST_F(ConversionTest, NoLibraryIsLeftNamedAfterTheFile) {
  maxLibraries = 0;
  sourceName[0].clear();
  tmp.put("LINE1.DFN", SOURCE_DFN);
  EXPECT_EQ(ImportConverted([&] { dev.key(kbd::ESC).key(kbd::ESC); }), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(maxLibraries, 0);
  EXPECT_EQ(std::string(sourceName[0].view()), "");
  EXPECT_EQ(activeLibrary, 0);
  EXPECT_EQ(DefnCount(), 1);
  EXPECT_EQ(destination->source, 0);
}

// ---------------------------------------------------------------------------
// Without a definition file beside the source: the user chooses.

TEST_F(ConversionTest, EscInTheDefinitionListSwitchesConvertOff) {
  DEFN* other = AllocDefn(-1);
  other->defn = "OTHER";
  DefnActive = destination;
  PutLines("b.dat", {"RECD    12   45.67 -9999"});
  EXPECT_EQ(ImportConverted([&] {
              dev.key('x');       // the file's definition failed to open
              dev.key(kbd::ESC);  // no definition chosen
              TypeSource("b.dat");
              dev.key(kbd::ESC);  // the options as they are
            },
            // As the chooser gives it: the list's title is the file's own
            // name all the same.
            tmp.at("LINE1.ZEM")),
            1);
  EXPECT_TRUE(dev.keys.empty());
  const Shot& told = ShotWith("Definition file failed to open");
  EXPECT_EQ(RowsWith(told, "Definition file failed to open"), 1);
  EXPECT_EQ(RowsWith(told, "LINE1.DFN"), 1);
  const Shot& list = ShotWith("LIBRARY DEFINITION of");
  EXPECT_EQ(Box(list, 47, 25, 2, 10),
            (Lines{"╔═══════════════════════╗", "║ LIBRARY DEFINITION of ║", "╟───────────────────────╢",
                   "║LINE1.ZEM              ║", "╟───────────────────────╢", "║DEST                   ║",
                   "║OTHER                  ║", "║use a DFN file         ║", "╚═══════════════════════╝"}));
  EXPECT_NE(list.attr(48, 9), list.attr(48, 8)) << "the run starts on the last row";
  EXPECT_EQ(list.attr(48, 7), list.attr(48, 8));
  // The records are copied as they are; the next file's options show
  // CONVERT off.
  EXPECT_EQ(outCheck, 0);
  EXPECT_EQ(tmp.read("OUT.ZEM"), std::string(RECORD) + "\r\nRECD    12   45.67 -9999\r\n");
  const Shot& next = ShotWith("SOURCE to DESTINATION");
  EXPECT_EQ(RowsWith(next, "║  CONVERT formats"), 1);
  EXPECT_EQ(DefnCount(), 2);
  EXPECT_EQ(maxLibraries, 1);
}

// A definition of the store stays; one read from a definition file chosen
// in the chooser goes after the file.
struct ChoiceCase {
  const char* name;
  std::function<void(ScriptDevice&)> choose;
  int definitionsAfter;
};
std::ostream& operator<<(std::ostream& os, const ChoiceCase& c) { return os << c.name; }

class SourceChoiceTest : public ConversionTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SourceChoiceTest, ChosenDefinitionConverts) {
  // The same layout as in the file, loaded with the library.
  DEFN* loaded = AllocDefn(-1);
  loaded->defn = "SRCLIB";
  loaded->source = 0;
  RECTYPE* s = AddRT(loaded, "SRCE");
  AddAcro(s, "X", "I6");
  AddAcro(s, "Y", "A4");
  AddAcro(s, "Z", "F8.2");
  DefnActive = destination;
  tmp.put("OTHER.DFN", SOURCE_DFN);
  EXPECT_EQ(ImportConverted([&] {
              dev.key('x');
              GetParam().choose(dev);
              dev.key(kbd::ESC);
              CutYPasteZ(dev);
              dev.key(kbd::ESC);
            }),
            1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(tmp.read("OUT.ZEM"), "RECD    12   45.67 -9999\r\n");
  EXPECT_EQ(DefnCount(), GetParam().definitionsAfter);
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(Lt[DEFNLIST].used, GetParam().definitionsAfter);
  EXPECT_EQ(DefnActive, destination);
}

INSTANTIATE_TEST_SUITE_P(Choices, SourceChoiceTest,
                         ::testing::Values(ChoiceCase{"of_the_store",
                                                      [](ScriptDevice& d) { d.ext(kbd::UP).key(kbd::ENTER); }, 2},
                                           ChoiceCase{"a_definition_file",
                                                      [](ScriptDevice& d) { d.key(kbd::ENTER).key(kbd::ENTER); }, 2}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The destination record type: the one shown when the list is left.

struct DestinationCase {
  const char* name;
  Lines labels;  // of the destination's record types
  int downs;     // in the record type list
  std::string record;
};
std::ostream& operator<<(std::ostream& os, const DestinationCase& c) { return os << c.name; }

class DestinationTypeTest : public ConversionTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTypeTest, LastShownIsChosen) {
  DEFN* d = AllocDefn(-1);
  d->defn = "MULTI";
  d->source = 0;
  for (const std::string& label : GetParam().labels) {
    RECTYPE* r = AddRT(d, label.c_str());
    AddAcro(r, (label == "<>" ? "N" : label.substr(3)).c_str(), "I6");
    AddAcro(r, "T", "A4");
  }
  // The first has one acronym more, which must not stay in the list when
  // another record type is shown.
  if (GetParam().labels.size() > 1) AddAcro(RecTypeAt(d->RTid[0]), "EXTRA", "I2");
  DefnActive = d;
  tmp.put("LINE1.DFN", SOURCE_DFN);
  EXPECT_EQ(ImportConverted([&] {
              for (int i = 0; i < GetParam().downs; ++i) dev.ext(kbd::DOWN);
              dev.key(kbd::ESC).key(kbd::ESC);
            }),
            1);
  EXPECT_TRUE(dev.keys.empty());
  // The first destination acronym takes X, the second Y.
  EXPECT_EQ(tmp.read("OUT.ZEM"), GetParam().record + "\r\n");
  // The acronym list follows the record type the cursor is on.
  const Shot& last = ShotWith("Scroll to see selection");
  const std::string shownFirst = GetParam().labels.back() == "<>" ? "N" : GetParam().labels.back().substr(3);
  EXPECT_EQ(last.text(25, 8, 13), shownFirst + std::string(10 - shownFirst.size(), ' ') + " I6");
  EXPECT_EQ(last.text(25, 9, 13), "T          A4");
  EXPECT_EQ(last.text(25, 10, 13), std::string(13, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DestinationTypeTest,
    ::testing::Values(DestinationCase{"third_row", {"RECA", "RECB", "RECC"}, 2, "RECC    12abcd"},
                      // A destination record type without a label writes none.
                      DestinationCase{"null_type", {"<>"}, 0, "    12abcd"}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

}  // namespace
