/*
 * Feeds definition text to the reader, as single lines, as sections of a line and as whole files,
 * and checks the returned codes, the alerts on the screen and what is left in the definition
 * store. The store, the line count and the screen are global, so the fixture resets them around
 * each test, and loops over cases reset them again where a case must start afresh. A recording
 * screen device answers each key read and keeps the alert shown at that moment. Keys must
 * therefore be queued before the call that asks for them. Later tests write definitions and
 * libraries to a temporary folder and read them back.
 */
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defn/defn_reader.h"
#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/defn_writer.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "files/text_file.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"
#include "support/test_support.h"
#include "include/module_reset.h"

namespace fs = std::filesystem;

namespace {

// One alert as it stood on the screen: its first text and the rest.
struct Shown {
  // The second text holds the remaining rows of the box joined together, and is empty when the box
  // has one row.
  std::string first, second;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << '"' << s.first << "\" / \"" << s.second << '"';
}

// Answers every key read with the next queued key (any key when none is
// left) and keeps the texts of the alert box shown at that moment.
class AlertLog : public testkit::ScreenRecorder {
 public:
  // Without a queued key the answer is x, so an alert that waits for a key press does not hold up
  // the test.
  AlertLog() : ScreenRecorder('x') {}
  // Rebuilds the alert from the screen's rows. Rows without two side bars are passed over, and so
  // are rows blank between them. The rows after the first are joined with nothing in between, so a
  // long path broken over two rows comes out whole.
  static Shown Box() {
    std::vector<std::string> rows;
    for (int y = 1; y <= con::height(); ++y) {
      const std::string row = con::screenRow(y);
      const size_t l = row.find("│");
      if (l == std::string::npos) continue;
      const size_t r = row.rfind("│");
      if (r == l) continue;
      // The bar takes three bytes in UTF-8, so the text begins at l + 3 and is r - l - 3 bytes
      // long. With bars at bytes 0 and 7 that is bytes 3 to 6.
      std::string t = row.substr(l + 3, r - l - 3);
      while (!t.empty() && t.front() == ' ') t.erase(0, 1);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty()) rows.push_back(t);
    }
    Shown s;
    if (!rows.empty()) s.first = rows[0];
    for (size_t i = 1; i < rows.size(); ++i) s.second += rows[i];
    return s;
  }
  std::vector<Shown> alerts;

 protected:
  // Runs for each key read, whatever is on the screen. The size of alerts is thus a count of keys
  // read, and a question answered with y counts as one too.
  void record() override { alerts.push_back(Box()); }
};

class DefnReaderTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the log can be handed over as the device here.
  DefnReaderTest() {
    ResetAll();
    GetScreen();
    con::setDevice(&log);
    fio::resetTextFiles();
  }
  ~DefnReaderTest() override {
    // The working path is global and names a folder that goes away with tmp, so it must not stay
    // for the next test.
    workpath.clear();
    ResetAll();
  }

  // A fresh folder as the current directory, for the tests that use files.
  void InTempDir() {
    tmp.emplace("defn_reader_");
    dir = tmp->path();
    workpath = tmp->base().c_str();
  }

  // Feeds lines into the active definition as a file read would.
  std::vector<int> Lines(std::initializer_list<const char*> lines, int warnRT = 0) {
    // Returns the code of each line in order, so a test can compare a whole block at once. By the
    // checks below 0 is a line taken and 999 the end of a block.
    std::vector<int> codes;
    for (const char* l : lines) codes.push_back(DefnReadLine(l, warnRT));
    return codes;
  }
  // Does by hand what reading a file does before its first line: a new definition and one more
  // library in use. The store keeps the definition; the pointer is just for looking at it.
  static DEFN* Reading() {
    DEFN* d = AllocDefn(-1);
    ++maxLibraries;
    return d;
  }
  // A definition holds numbers, not record types: each entry of RTid is an index into RT_ptr.
  // Acronyms hang on a record type in the same way, through Aid and Acronym_ptr.
  static RECTYPE& RTof(const DEFN* d, int i) { return *RT_ptr[d->RTid[i]]; }
  static ACRONYM& AcroOf(const RECTYPE& r, int i) { return *Acronym_ptr[r.Aid[i]]; }
  // A record type in the store to read sections into.
  static int OneRecType() {
    // The section "RT: A4" in first place is the label itself and adds no acronym, so the record
    // type starts empty. The newest one has the highest index, which is maxRecType - 1.
    Reading();
    EXPECT_EQ(DefnReadLine("DEFN 1 ST=RECD,RT=ABCD; RT: A4", 0), 0);
    return maxRecType - 1;
  }

  con::ScriptSession session;
  AlertLog log;
  std::optional<testkit::TempDir> tmp;
  fs::path dir;
};

// --- line headers ---

TEST_F(DefnReaderTest, HeaderFaults) {
  // Each fault gives one alert and stores nothing. The line count shows how far the reader came: a
  // wrong first word, a number of five digits or a missing ";" leaves it at 0, while the other
  // faults come after the line was counted. The number in the line is compared with the count and
  // never replaces it, so "DEFN 2" as first line leaves 1.
  const struct {
    const char* line;
    int code;
    const char* message;
    int lineNumberAfter;
  } cases[] = {
      {"DEFX 1 ST=RECD,RT=A; X: I2", 79, "definition does not start with 'DEFN' in", 0},
      {"defn 1 ST=RECD,RT=A; X: I2", 79, "definition does not start with 'DEFN' in", 0},
      {"DEFN 12345 ST=RECD,RT=A; X: I2", 80, "definition sequence count error - TOO BIG in", 0},
      {"DEFN 2 ST=RECD,RT=A; X: I2", 80, "definition sequence count error - OUT OF SEQUENCE in", 1},
      {"DEFN ST=RECD,RT=A; X: I2", 80, "definition sequence count error - OUT OF SEQUENCE in", 1},
      {"DEFN 1 RT=A; X: I2", 81, "missing Storage_Type in", 1},
      {"DEFN 1 ST=ASCII,RT=A; X: I2", 81, "un-recognised Storage_Type in", 1},
      {"DEFN 1 ST=RECD; X: I2", 83, "missing Record_Type in", 1},
      {"DEFN 1 ST=RECD,RT=A X: I2", -1, "invalid definition line header - MISSING a ;", 0},
  };
  for (const auto& c : cases) {
    // Both resets are needed: one empties the store, the other brings the line count back to 0,
    // without which the next "DEFN 1" would be out of sequence.
    DefnStoreReset();
    DefnReaderReset();
    log.alerts.clear();
    Reading();
    EXPECT_EQ(DefnReadLine(c.line, 0), c.code) << c.line;
    ASSERT_EQ(log.alerts.size(), 1u) << c.line;
    EXPECT_EQ(log.alerts[0], (Shown{c.message, c.line}));
    EXPECT_EQ(defnLineNumber, c.lineNumberAfter) << c.line;
    EXPECT_EQ(maxRecType, 0) << c.line;
    EXPECT_EQ(maxAcronym, 0) << c.line;
  }
}

// Blanks in a header do not matter, nor does the order of ST and RT. The storage type need just
// begin with RECD. A label is cut to 4 characters without an alert, ABCDEF to ABCD, and an empty
// one is stored as <>.
TEST_F(DefnReaderTest, AcceptedHeaderVariations) {
  const struct {
    const char* line;
    const char* label;
  } cases[] = {
      {"DEFN 1 ST=RECD,RT=SURV; X: I2", "SURV"},
      {"D E F N  1 S T = R E C D , R T = S U ; X: I2", "SU"},
      {"DEFN1 RT=AB,ST=RECD; X: I2", "AB"},
      {"DEFN 0001 ST=RECDXYZ,RT=AB; X: I2", "AB"},
      {"DEFN 1 ST=RECD,RT=ABCDEF; X: I2", "ABCD"},
      {"DEFN 1 ST=RECD,RT=; X: I2", "<>"},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    DefnReaderReset();
    DEFN* d = Reading();
    EXPECT_EQ(DefnReadLine(c.line, 0), 0) << c.line;
    ASSERT_EQ(d->RTused, 1) << c.line;
    EXPECT_EQ(RTof(d, 0).rt.view(), c.label) << c.line;
    EXPECT_EQ(RTof(d, 0).source, activeLibrary);
    ASSERT_EQ(RTof(d, 0).Aused, 1) << c.line;
    EXPECT_EQ(AcroOf(RTof(d, 0), 0).acronym.view(), "X");
  }
  EXPECT_TRUE(log.alerts.empty());
}

// The third line is counted as 3 but says 4, and the fourth is counted as 4 but says 5. One
// missing line therefore refuses the rest of the block, its END DEFN included, and only A and B
// are stored.
TEST_F(DefnReaderTest, LinesOutOfSequence) {
  DEFN* d = Reading();
  EXPECT_EQ(Lines({"DEFN 1 ST=RECD,RT=ABCD; A: I2", "DEFN 2 ST=RECD,RT=ABCD; B: I2",
                   "DEFN 4 ST=RECD,RT=ABCD; C: I2", "DEFN 5 ST=RECD,RT=ABCD; END DEFN"}),
            (std::vector<int>{0, 0, 80, 80}));
  ASSERT_EQ(log.alerts.size(), 2u);
  EXPECT_EQ(log.alerts[0].first, "definition sequence count error - OUT OF SEQUENCE in");
  EXPECT_EQ(log.alerts[1].first, "definition sequence count error - OUT OF SEQUENCE in");
  EXPECT_EQ(RTof(d, 0).Aused, 2);
}

// The refused line was counted all the same, so "DEFN 3" is in sequence after it and C goes to
// ABCD. The stray B is left out.
TEST_F(DefnReaderTest, ContinuationWithAnotherLabelIsAMismatch) {
  DEFN* d = Reading();
  EXPECT_EQ(Lines({"DEFN 1 ST=RECD,RT=ABCD; A: I2", "DEFN 2 ST=RECD,RT=ABCE; B: I2",
                   "DEFN 3 ST=RECD,RT=ABCD; C: I2"}),
            (std::vector<int>{0, 83, 0}));
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0].first, "Record_Type mis-match in");
  ASSERT_EQ(d->RTused, 1);
  EXPECT_EQ(RTof(d, 0).Aused, 2);
  EXPECT_EQ(AcroOf(RTof(d, 0), 1).acronym.view(), "C");
}

TEST_F(DefnReaderTest, ContinuationWithoutAnyRecordTypeAddsNothing) {
  Reading();
  // Set by hand so that "DEFN 2" is in sequence. The sequence check comes first and would
  // otherwise hide the fault looked for here.
  defnLineNumber = 1;
  EXPECT_EQ(DefnReadLine("DEFN 2 ST=RECD,RT=; A: I2", 0), 83);
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0].first, "Record_Type mis-match in");
  EXPECT_EQ(maxAcronym, 0);
}

// END DEFN sets the count back, so the third line is a proper first line and fails on its storage
// type alone. No new record type is made, and the AAAA read before is still the latest. The fourth
// line has its label and the right number, so C joins A there.
TEST_F(DefnReaderTest, FailedFirstLineLeavesLaterLinesToTheBlockBefore) {
  DEFN* d = Reading();
  EXPECT_EQ(Lines({"DEFN 1 ST=RECD,RT=AAAA; A: I2", "DEFN 2 ST=RECD,RT=AAAA; END DEFN",
                   "DEFN 1 ST=ASCII,RT=AAAA; B: I2", "DEFN 2 ST=RECD,RT=AAAA; C: I2"}),
            (std::vector<int>{0, 999, 81, 0}));
  ASSERT_EQ(d->RTused, 1);
  ASSERT_EQ(RTof(d, 0).Aused, 2);
  EXPECT_EQ(AcroOf(RTof(d, 0), 1).acronym.view(), "C");
}

TEST_F(DefnReaderTest, DuplicatedLabelWarning) {
  // Library 0 holds SURV and a null record type; a third record type is no
  // longer in any library.
  sourceName[0] = "demo";
  maxLibraries = 1;
  AllocRecType(0)->rt = "SURV";
  AllocRecType(0)->rt = "<>";
  // A source of -1 belongs to no library, which gives the other ending of the warning.
  AllocRecType(-1)->rt = "OLD";
  const struct {
    const char* line;
    int warnRT;
    std::vector<Shown> alerts;
  } cases[] = {
      {"DEFN 1 ST=RECD,RT=SURV; END DEFN", 1,
       {{"Warning : duplicated Record_Type name SURV", "in Library demo"}}},
      {"DEFN 1 ST=RECD,RT=; END DEFN", 1, {{"Warning : duplicated Record_Type name", "in Library demo"}}},
      {"DEFN 1 ST=RECD,RT=OLD; END DEFN", 1, {{"Warning : duplicated Record_Type name OLD", "in no Library"}}},
      {"DEFN 1 ST=RECD,RT=NEW; END DEFN", 1, {}},
      {"DEFN 1 ST=RECD,RT=SURV; END DEFN", 0, {}},
  };
  // The store is not reset between the cases, so their labels pile up in it. That does no harm as
  // each label is asked about with warnRT set just once; SURV comes back at the end with the
  // warning off.
  for (const auto& c : cases) {
    DEFN* d = Reading();
    log.alerts.clear();
    EXPECT_EQ(DefnReadLine(c.line, c.warnRT), 999) << c.line;
    EXPECT_EQ(log.alerts, c.alerts) << c.line;
    EXPECT_EQ(d->RTused, 1) << "a warning only: " << c.line;
  }
}

// --- acronym sections ---

TEST_F(DefnReaderTest, SectionFaults) {
  // A bad format is found after the acronym was stored, so the acronym stays with the refused text
  // as its format. The other faults are found earlier and store nothing. A format runs up to the
  // next ":", which is why a missing ";" gives "F10.2 X" as the format of DEPTH.
  const struct {
    const char* section;
    int code;
    const char* message;
    const char* acronymLeft;  // the acronym in place afterwards, if any
    const char* formatLeft;
  } cases[] = {
      {"", 90, "error - MISSING acronym name in", nullptr, nullptr},
      {"   : I2", 90, "error - MISSING acronym name in", nullptr, nullptr},
      {"DEPTH F10.2", 87, "error - MISSING : in", nullptr, nullptr},
      {"DEPTH: F", 87, "error in acronym - BAD format in", "DEPTH", "F"},
      {"DEPTH: Q10", 87, "error in acronym - BAD format in", "DEPTH", "Q10"},
      {"DEPTH: f10.2", 87, "error in acronym - BAD format in", "DEPTH", "f10.2"},
      {"DEPTH:", 87, "error in acronym - BAD format in", "DEPTH", ""},
      {"DEPTH: F10.2 X: x", 87, "error in acronym - BAD format in", "DEPTH", "F10.2 X"},
      {"DUP: I2", 91, "Error - duplicated acronym in", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    DefnReaderReset();
    const int rt = OneRecType();
    ASSERT_EQ(acroCracker("DUP: I4", rt), 0);
    log.alerts.clear();
    EXPECT_EQ(acroCracker(c.section, rt), c.code) << c.section;
    ASSERT_EQ(log.alerts.size(), 1u) << c.section;
    EXPECT_EQ(log.alerts[0].first, c.message) << c.section;
    const RECTYPE& r = *RT_ptr[rt];
    // DUP is in place before each case, so one acronym means that nothing was added, and two that
    // the faulty one stayed.
    ASSERT_EQ(r.Aused, c.acronymLeft ? 2 : 1) << c.section;
    if (c.acronymLeft) {
      EXPECT_EQ(AcroOf(r, 1).acronym.view(), c.acronymLeft);
      EXPECT_EQ(AcroOf(r, 1).format.view(), c.formatLeft);
    }
  }
}

// A name has room for 8 characters. ABCDEFGHIJ loses part of a word and gives a warning, while
// "ABCDEFGH ignored" is cut at the blank after the eighth character and gives none. Blanks inside
// the first 8 stay, as in "AB CD". A section without NULL leaves BLANKVALUE.
TEST_F(DefnReaderTest, AcronymNames) {
  const struct {
    const char* section;
    const char* acronym;
    bool truncatedWarning;
  } cases[] = {
      {"DEPTH: F10.2", "DEPTH", false},
      {"  D  : F6.1  ", "D", false},
      {"ABCDEFGHIJ: F10.2", "ABCDEFGH", true},
      {"ABCDEFGH ignored: F10.2", "ABCDEFGH", false},
      {"AB CD: I2", "AB CD", false},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    DefnReaderReset();
    log.alerts.clear();
    const int rt = OneRecType();
    EXPECT_EQ(acroCracker(c.section, rt), 0) << c.section;
    ASSERT_EQ(RT_ptr[rt]->Aused, 1) << c.section;
    const ACRONYM& a = AcroOf(*RT_ptr[rt], 0);
    EXPECT_EQ(a.acronym.view(), c.acronym);
    EXPECT_EQ(a.source, activeLibrary);
    EXPECT_EQ(a.null, BLANKVALUE);
    EXPECT_EQ(log.alerts.size(), c.truncatedWarning ? 1u : 0u) << c.section;
    if (c.truncatedWarning) {
      EXPECT_EQ(log.alerts[0].first, "WARNING - acronym name truncated in");
    }
  }
}

// The end of a block is taken with or without the blank and adds nothing. RT is the label line
// only as the first section of a record type; once A is stored it is an ordinary name.
TEST_F(DefnReaderTest, EndOfBlockAndLabelLine) {
  const int rt = OneRecType();  // its "RT: A4" added nothing
  EXPECT_EQ(RT_ptr[rt]->Aused, 0);
  EXPECT_EQ(acroCracker(" END DEFN ", rt), 999);
  EXPECT_EQ(acroCracker("ENDDEFN", rt), 999);
  EXPECT_EQ(acroCracker("A: I2", rt), 0);
  EXPECT_EQ(acroCracker("RT: A4", rt), 0);  // no longer the first: an acronym
  ASSERT_EQ(RT_ptr[rt]->Aused, 2);
  EXPECT_EQ(AcroOf(*RT_ptr[rt], 1).acronym.view(), "RT");
  EXPECT_TRUE(log.alerts.empty());
}

// Keywords are taken in any letter case shown here, in the singular or plural, with "=", a blank
// or nothing before the value. A comma ends a value, and text without a keyword becomes the
// comment: "one, NAME=x, two" leaves "one, two". Values too long are cut without an alert, units
// at 20, names at 40 and comments at 100 characters. A NULL that is no number leaves BLANKVALUE,
// while 0 is a value like others.
TEST_F(DefnReaderTest, Attributes) {
  const std::string long45(45, 'n');
  const std::string long150(150, 'c');
  const std::string nameSection = "D: F6.1: NAME=" + long45 + ", UNIT=" + long45;
  const std::string commentSection = "D: F6.1: " + long150;
  const struct {
    std::string section;
    const char* unit;
    double null;
    std::string name;
    std::string comment;
  } cases[] = {
      {"DEPTH: F10.2: units=m, null=-99, NAME=Depth below surface, measured, corrected", "m", -99,
       "Depth below surface", "measured, corrected"},
      {"D: F6.1: see notes, NAME=x", "", BLANKVALUE, "x", "see notes"},
      {"D: F6.1:  UNIT=m, NULL=-999, NAME=Easting, grid", "m", -999, "Easting", "grid"},
      {"D: F6.1: name x y, Unit m, NuLL 7.5", "m", 7.5, "x y", ""},
      {"D: F6.1: NULL=-999, UNIT=m", "m", -999, "", ""},
      {"D: F6.1: UNIT= m", " m", BLANKVALUE, "", ""},
      {"D: F6.1: NAMEx", "", BLANKVALUE, "x", ""},
      {"D: F6.1: NAME=a,b", "", BLANKVALUE, "a", "b"},
      {"D: F6.1: NULL=none", "", BLANKVALUE, "", ""},
      {"D: F6.1: NULL=nan", "", BLANKVALUE, "", ""},
      {"D: F6.1: NULL=0", "", 0, "", ""},
      {"D: F6.1: one, NAME=x, two", "", BLANKVALUE, "x", "one, two"},
      {"D: F6.1: a, b,c", "", BLANKVALUE, "", "a, b,c"},
      {"D: F6.1:", "", BLANKVALUE, "", ""},
      {nameSection, "nnnnnnnnnnnnnnnnnnnn", BLANKVALUE, long45.substr(0, 40), ""},
      {commentSection, "", BLANKVALUE, "", long150.substr(0, 100)},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    DefnReaderReset();
    const int rt = OneRecType();
    EXPECT_EQ(acroCracker(c.section, rt), 0) << c.section;
    ASSERT_EQ(RT_ptr[rt]->Aused, 1) << c.section;
    const ACRONYM& a = AcroOf(*RT_ptr[rt], 0);
    EXPECT_EQ(a.unit.view(), c.unit) << c.section;
    EXPECT_EQ(a.null, c.null) << c.section;
    EXPECT_EQ(a.name.view(), c.name) << c.section;
    EXPECT_EQ(a.comment.view(), c.comment) << c.section;
  }
  EXPECT_TRUE(log.alerts.empty());
}

// The two functions take turns on one position. whichAttrib moves it past the separator and the
// keyword, and testEqual takes the value and returns where it stopped, at the next comma or the
// end. The last argument is the longest value allowed; the 0 used for the comment sets no such
// limit and lets the text run on over its commas.
TEST_F(DefnReaderTest, AttributeScanning) {
  const std::string s = "X: I2: unitS=m, Null -9, name=n, free, text";
  int at = 5;  // the format's closing ":"
  EXPECT_EQ(whichAttrib(s, at), ATTRIB_UNIT);
  EXPECT_EQ(s.substr(at, 2), "=m");
  std::string info;
  at = testEqual(info, s, at, 20);
  EXPECT_EQ(info, "m");
  EXPECT_EQ(s[at], ',');
  EXPECT_EQ(whichAttrib(s, at), ATTRIB_NULL);
  at = testEqual(info, s, at, 40);
  EXPECT_EQ(info, "-9");
  EXPECT_EQ(whichAttrib(s, at), ATTRIB_NAME);
  at = testEqual(info, s, at, 40);
  EXPECT_EQ(info, "n");
  EXPECT_EQ(whichAttrib(s, at), ATTRIB_COMMENT);
  EXPECT_EQ(s.substr(at, 4), "free");
  at = testEqual(info, s, at, 0);
  EXPECT_EQ(info, "free, text");
  EXPECT_EQ(at, static_cast<int>(s.size()));
}

// --- whole lines ---

TEST_F(DefnReaderTest, SectionsOfALine) {
  DEFN* d = Reading();
  EXPECT_EQ(Lines({"DEFN 1 ST=RECD,RT=; A: I2", "DEFN 2 ST=RECD,RT=; B: A2; C: A3",
                   "DEFN 3 ST=RECD,RT=; D: Q; E: I2", "DEFN 4 ST=RECD,RT=;",
                   "DEFN 5 ST=RECD,RT=; ENDDEFN; F: I2"}),
            (std::vector<int>{0, 0, 87, 90, 999}));
  ASSERT_EQ(d->RTused, 1);
  const RECTYPE& r = RTof(d, 0);
  EXPECT_EQ(r.rt.view(), "<>");
  ASSERT_EQ(r.Aused, 4);  // A, B, C and the refused D; not E, not F
  EXPECT_EQ(AcroOf(r, 3).acronym.view(), "D");
  EXPECT_EQ(defnLineNumber, 0);
}

TEST_F(DefnReaderTest, RunsOfBlanksAreReducedBeforeReading) {
  DEFN* d = Reading();
  EXPECT_EQ(DefnReadLine("DEFN 1 ST=RECD,RT=;  A:   I2:   NAME=two   words,   x", 0), 0);
  const ACRONYM& a = AcroOf(RTof(d, 0), 0);
  EXPECT_EQ(a.name.view(), "two words");
  EXPECT_EQ(a.comment.view(), "x");
}

// A named block may hold its label line alone: the record type is kept, with no acronyms. The next
// block starts again at "DEFN 1".
TEST_F(DefnReaderTest, LabelLineOfANamedBlockAndAnEmptyNullBlock) {
  DEFN* d = Reading();
  EXPECT_EQ(Lines({"DEFN 1 ST=RECD,RT=ABCD; RT: A4", "DEFN 2 ST=RECD,RT=ABCD; END DEFN",
                   "DEFN 1 ST=RECD,RT=; A: I2", "DEFN 2 ST=RECD,RT=; END DEFN"}),
            (std::vector<int>{0, 999, 0, 999}));
  ASSERT_EQ(d->RTused, 2);
  EXPECT_EQ(RTof(d, 0).rt.view(), "ABCD");
  EXPECT_EQ(RTof(d, 0).Aused, 0);
  EXPECT_EQ(RTof(d, 1).rt.view(), "<>");
  ASSERT_EQ(RTof(d, 1).Aused, 1);
  EXPECT_EQ(AcroOf(RTof(d, 1), 0).acronym.view(), "A");
}

TEST_F(DefnReaderTest, RefusedRecordTypeSkipsItsWholeBlock) {
  DEFN* d = Reading();
  // Fills the definition to its limit directly in the store. The index must be noted before
  // AllocRecType, which takes that very slot and moves maxRecType on.
  for (int i = 0; i < MAXRTPERDEFN; ++i) {
    d->RTid[d->RTused++] = maxRecType;
    AllocRecType(0)->rt = "FULL";
  }
  // The lines of the refused block return 0 as if they were read, and the limit is told once, not
  // for each line. Without this skipping, A, B and C would end up in the last record type
  // accepted.
  EXPECT_EQ(Lines({"DEFN 1 ST=RECD,RT=NEW; A: I2", "DEFN 2 ST=RECD,RT=NEW; B: I2; C: I2",
                   "DEFN 3 ST=RECD,RT=NEW; END DEFN"}),
            (std::vector<int>{0, 0, 999}));
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], (Shown{"Maximum number of record_types for a definition", "has already been opened"}));
  EXPECT_EQ(maxRecType, MAXRTPERDEFN);
  EXPECT_EQ(maxAcronym, 0);
  EXPECT_EQ(defnLineNumber, 0);
}

TEST_F(DefnReaderTest, RefusedAcronymSkipsItsSection) {
  const int rt = OneRecType();
  RECTYPE& r = *RT_ptr[rt];
  for (int i = 0; i < MAXACROPERRT; ++i) {
    r.Aid[r.Aused++] = maxAcronym;
    AllocAcronym(0)->acronym = ("A" + std::to_string(i)).c_str();
  }
  // Unlike a bad format, a full record type does not end the line. Only the section of X is passed
  // over, with its attributes, and END DEFN behind it is still seen.
  EXPECT_EQ(DefnReadLine("DEFN 2 ST=RECD,RT=ABCD; X: I2: NAME=x; END DEFN", 0), 999);
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0].first, "Maximum number of Acronyms for a record type");
  EXPECT_EQ(r.Aused, MAXACROPERRT);
  EXPECT_EQ(maxAcronym, MAXACROPERRT);
}

TEST_F(DefnReaderTest, LongLinesAreReadWhole) {
  DEFN* d = Reading();
  // The line has 400 short sections and one with a name of 1500 characters, 401 in all. The record
  // type takes 100 and refuses 301, one alert each, and the long name adds its warning: 302. The
  // result is still 0.
  std::string line = "DEFN 1 ST=RECD,RT=" + std::string(200, 'L') + ";";
  for (int i = 0; i < 400; ++i) line += " A" + std::to_string(i) + ": I2: " + std::string(30, 'c') + ";";
  line += " " + std::string(1500, 'N') + ": I2: " + std::string(3000, 'x');
  EXPECT_EQ(DefnReadLine(line, 0), 0);
  ASSERT_EQ(d->RTused, 1);
  const RECTYPE& r = RTof(d, 0);
  EXPECT_EQ(r.rt.view(), "LLLL");
  EXPECT_EQ(r.Aused, MAXACROPERRT);  // the rest refused, one message each
  EXPECT_EQ(log.alerts.size(), 302u);  // and the long name's warning
}

// --- files ---

TEST_F(DefnReaderTest, DefinitionNameFromTheFileName) {
  const struct {
    const char* file;
    const char* defn;
  } cases[] = {
      {"SURV", "SURV"}, {"/tmp/work/lines", "lines"}, {"sub/LONGERNAME", "LONGERNA"},
      {"dir.v2/data.old", "data"}, {"", ""}, {"my data", "my_data"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefnNameOf(c.file), c.defn) << c.file;
}

// A library ends its definitions at the name line END DEFN: a definition
// named so after its file would cut off the ones after it on the next load.
TEST_F(DefnReaderTest, DefinitionNamedAfterItsFileSurvivesALibrary) {
  InTempDir();
  tmp->put("END DEFN.DFN", "DEFN 1 ST=RECD,RT=; A: I2\r\nDEFN 2 ST=RECD,RT=; END DEFN\r\n");
  tmp->put("B.DFN", "DEFN 1 ST=RECD,RT=BBBB; RT: A4\r\nDEFN 2 ST=RECD,RT=BBBB; END DEFN\r\n");
  // Arrays, not literals, because ReadDefnFile takes a name it can write to: it empties the name
  // when the file cannot be opened.
  char first[] = "END DEFN";
  char second[] = "B";
  ReadDefnFile(first, 0);
  ReadDefnFile(second, 0);
  // The keys answer the question for the library's name, so they are queued before SaveLib asks,
  // and again before GetLib.
  log.type("ALL").key('\r');
  SaveLib(-1, " Saving as a new LIBRARY");
  // Empties the store, so that what is checked below can have come from the library file alone.
  DefnStoreReset();
  log.alerts.clear();
  log.type("ALL").key('\r');
  GetLib('n');
  for (const Shown& a : log.alerts) EXPECT_EQ(a.first.find("damaged"), std::string::npos) << a;
  ASSERT_NE(DefnRoot, nullptr);
  EXPECT_EQ(DefnRoot->defn.view(), "END_DEFN");
  ASSERT_NE(DefnRoot->next, nullptr);
  EXPECT_EQ(DefnRoot->next->defn.view(), "B");
  EXPECT_EQ(RT_ptr[DefnRoot->next->RTid[0]]->rt.view(), "BBBB");
}

TEST_F(DefnReaderTest, FileBecomesANewDefinitionAndLibraryIndex) {
  InTempDir();
  // One library is in use already, so the file must get index 1 and raise the number to 2. Had the
  // index been fixed at 0, "first" would be overwritten.
  sourceName[0] = "first";
  maxLibraries = 1;
  // CR LF, LF alone and a last line without a line end, then a Ctrl+Z.
  tmp->put("Survey2024.DFN",
            "DEFN 1 ST=RECD,RT=SURV; RT: A4\r\n"
            "DEFN 2 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\n"
            "DEFN 3 ST=RECD,RT=SURV; END DEFN\r\n"
            "DEFN 1 ST=RECD,RT=; REM: A40:\x1a");
  char name[101] = "Survey2024";
  EXPECT_EQ(ReadDefnFile(name, 0), 1);
  EXPECT_STREQ(name, "Survey2024");
  EXPECT_TRUE(log.alerts.empty());
  ASSERT_NE(DefnActive, nullptr);
  EXPECT_EQ(DefnActive, DefnTail);
  // The definition's name is cut to 8 characters, while the library's source name below keeps the
  // whole file name.
  EXPECT_EQ(DefnActive->defn.view(), "Survey20");
  EXPECT_EQ(DefnActive->source, 1);
  EXPECT_EQ(maxLibraries, 2);
  EXPECT_EQ(sourceName[1].view(), "Survey2024");
  ASSERT_EQ(DefnActive->RTused, 2);
  EXPECT_EQ(AcroOf(RTof(DefnActive, 0), 0).name.view(), "Line number");
  ASSERT_EQ(RTof(DefnActive, 1).Aused, 1);
  EXPECT_EQ(AcroOf(RTof(DefnActive, 1), 0).acronym.view(), "REM");
  EXPECT_EQ(saved, 1);
}

// An empty file counts as opened, so the result is 1 and the name stays, but neither a definition
// nor a library index is used up on it.
TEST_F(DefnReaderTest, EmptyFileMakesNoDefinition) {
  InTempDir();
  tmp->put("EMPTY.DFN", "");
  char name[101] = "EMPTY";
  EXPECT_EQ(ReadDefnFile(name, 0), 1);
  EXPECT_STREQ(name, "EMPTY");
  EXPECT_EQ(DefnRoot, nullptr);
  EXPECT_EQ(maxLibraries, 0);
  EXPECT_TRUE(log.alerts.empty());
}

// The caller learns of the failure twice, from the result 0 and from the emptied name. The alert
// shows the name with the extension that was added for opening.
TEST_F(DefnReaderTest, FileThatCannotBeOpenedEmptiesTheName) {
  InTempDir();
  char name[101] = "MISSING";
  EXPECT_EQ(ReadDefnFile(name, 0), 0);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], (Shown{"Definition file failed to open", "MISSING.DFN"}));
  EXPECT_EQ(DefnRoot, nullptr);
  EXPECT_EQ(maxLibraries, 0);
}

TEST_F(DefnReaderTest, TenLibrariesRefuseAnotherFile) {
  InTempDir();
  tmp->put("A.DFN", "DEFN 1 ST=RECD,RT=; A: I2\n");
  // The limit is reached by setting the count alone. The refusal has to come before a definition
  // is allocated, as the empty root shows.
  maxLibraries = MAXLIBRARIES;
  char name[101] = "A";
  ReadDefnFile(name, 0);
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], (Shown{"Maximum number of Libraries", "have already been opened"}));
  EXPECT_EQ(DefnRoot, nullptr);
}

// Inside one definition a line may join the block before, as tested further up. Here the latest
// SURV belongs to ONE, and its label and the line number would both fit. The reader must look in
// the definition being read, which has no record type yet, so C is refused.
TEST_F(DefnReaderTest, ContinuationNeverFillsARecordTypeOfAnotherFile) {
  InTempDir();
  tmp->put("ONE.DFN", "DEFN 1 ST=RECD,RT=SURV; A: I2\nDEFN 2 ST=RECD,RT=SURV; END DEFN\n");
  tmp->put("TWO.DFN", "DEFN 1 ST=ASCII,RT=SURV; B: I2\nDEFN 2 ST=RECD,RT=SURV; C: I2\n");
  char one[101] = "ONE", two[101] = "TWO";
  ReadDefnFile(one, 0);
  ReadDefnFile(two, 0);
  ASSERT_EQ(log.alerts.size(), 2u);
  EXPECT_EQ(log.alerts[0].first, "un-recognised Storage_Type in");
  EXPECT_EQ(log.alerts[1].first, "Record_Type mis-match in");
  EXPECT_EQ(RT_ptr[0]->Aused, 1);
  EXPECT_EQ(DefnActive->RTused, 0);
}

// The values are picked for what could get lost on the way: a null value of 0, which is not the
// same as none, a comment with a ":" in it, a record type without acronyms, and an acronym named
// RT that is not first.
TEST_F(DefnReaderTest, WrittenFileReadsBack) {
  InTempDir();
  DEFN* d = AllocDefn(-1);
  d->defn = "ROUND";
  auto addRT = [&](const char* label) {
    d->RTid[d->RTused++] = maxRecType;
    RECTYPE* r = AllocRecType(0);
    r->rt = label;
    return r;
  };
  auto addAcro = [](RECTYPE* r, const char* name, const char* format) {
    r->Aid[r->Aused++] = maxAcronym;
    ACRONYM* a = AllocAcronym(0);
    a->acronym = name;
    a->format = format;
    return a;
  };
  RECTYPE* surv = addRT("SURV");
  ACRONYM* east = addAcro(surv, "EAST", "F10.2");
  east->unit = "m";
  east->null = -999.25;
  east->name = "Easting";
  east->comment = "grid from the survey: see the log";
  ACRONYM* line = addAcro(surv, "LINE", "I6");
  line->null = 0;
  line->comment = "x";
  addAcro(surv, "RT", "A4");  // not first: an acronym like any other
  addRT("EMPT");
  RECTYPE* rest = addRT("<>");
  addAcro(rest, "REM", "A40")->name = "Remark";
  ASSERT_EQ(MakeDefn(0), 1);

  char name[101] = "ROUND";
  ASSERT_EQ(ReadDefnFile(name, 0), 1);
  EXPECT_TRUE(log.alerts.empty());
  DEFN* back = DefnTail;
  // The file read is a new definition at the tail. Were it the one built above, the comparison
  // would be of a thing with itself.
  ASSERT_NE(back, d);
  ASSERT_EQ(back->RTused, d->RTused);
  for (int i = 0; i < d->RTused; ++i) {
    const RECTYPE& a = RTof(d, i);
    const RECTYPE& b = RTof(back, i);
    EXPECT_EQ(b.rt.view(), a.rt.view());
    ASSERT_EQ(b.Aused, a.Aused) << a.rt.c_str();
    for (int j = 0; j < a.Aused; ++j) {
      const ACRONYM& x = AcroOf(a, j);
      const ACRONYM& y = AcroOf(b, j);
      EXPECT_EQ(y.acronym.view(), x.acronym.view());
      EXPECT_EQ(y.format.view(), x.format.view());
      EXPECT_EQ(y.unit.view(), x.unit.view());
      EXPECT_EQ(y.null, x.null);
      EXPECT_EQ(y.name.view(), x.name.view());
      EXPECT_EQ(y.comment.view(), x.comment.view());
    }
  }
}

TEST_F(DefnReaderTest, WhatTheFileCannotCarry) {
  InTempDir();
  DEFN* d = AllocDefn(-1);
  d->defn = "LOSSY";
  d->RTid[d->RTused++] = maxRecType;
  RECTYPE* r = AllocRecType(0);
  r->rt = "A B";
  r->description = "gone";
  const char* names[] = {"ONE", "TWO", "THREE", "FOUR"};
  for (const char* n : names) {
    r->Aid[r->Aused++] = maxAcronym;
    ACRONYM* a = AllocAcronym(0);
    a->acronym = n;
    a->format = "I2";
  }
  // Each text comes back changed, since the reader gives blanks, commas and keywords a meaning.
  // Two blanks become one. The comma ends the unit at m and makes s a comment. "Named later"
  // starts with the keyword NAME, so it becomes the name "d later". The null value keeps six
  // decimals. The store was empty, so the indexes 0 to 3 are ONE to FOUR.
  Acronym_ptr[0]->name = "two  blanks";
  Acronym_ptr[1]->unit = "m,s";
  Acronym_ptr[2]->comment = "Named later";
  Acronym_ptr[3]->null = 1.23456789;
  // Make refuses the "," in a unit: the file is written as it would come out.
  tmp->put("LOSSY.DFN", DefnFileText(*d));
  char name[101] = "LOSSY";
  ASSERT_EQ(ReadDefnFile(name, 0), 1);
  const RECTYPE& b = RTof(DefnTail, 0);
  EXPECT_EQ(b.rt.view(), "AB");
  EXPECT_TRUE(b.description.empty());
  ASSERT_EQ(b.Aused, 4);
  EXPECT_EQ(AcroOf(b, 0).name.view(), "two blanks");
  EXPECT_EQ(AcroOf(b, 1).unit.view(), "m");
  EXPECT_EQ(AcroOf(b, 1).comment.view(), "s");
  EXPECT_EQ(AcroOf(b, 2).name.view(), "d later");
  EXPECT_TRUE(AcroOf(b, 2).comment.empty());
  EXPECT_EQ(AcroOf(b, 3).null, 1.234568);
}

// --- choosing and deleting ---

TEST_F(DefnReaderTest, ChooserAnswers) {
  InTempDir();
  tmp->put("SURV.DFN", "DEFN 1 ST=RECD,RT=SURV; A: I2\nDEFN 2 ST=RECD,RT=SURV; END DEFN\n");
  AllocRecType(0)->rt = "SURV";  // already in library 0
  sourceName[0] = "demo";
  maxLibraries = 1;
  int picks = 0;
  char name[101] = "";
  // The picker has two answers that are not files. A "?" says that there are none to choose from
  // and gives the alert; an empty string is a choice not made and passes in silence.
  GetDefnPicked(name, [&] { ++picks; return std::string("?"); });
  GetDefnPicked(name, [&] { ++picks; return std::string(); });
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], (Shown{"There are no Definition files to open !", ""}));
  EXPECT_EQ(DefnRoot, nullptr);

  // A chosen file comes with the working directory, and is checked for
  // labels already loaded; a named one is not.
  const std::string chosen = workpath.c_str() + std::string("SURV");
  GetDefnPicked(name, [&] { ++picks; return chosen; });
  ASSERT_EQ(log.alerts.size(), 2u);
  EXPECT_EQ(log.alerts[1], (Shown{"Warning : duplicated Record_Type name SURV", "in Library demo"}));
  EXPECT_EQ(sourceName[1].view(), chosen);
  EXPECT_EQ(DefnTail->defn.view(), "SURV");
  EXPECT_STREQ(name, "");

  char named[101] = "SURV";
  // A name already given is used directly. The picker is not called, so picks stays at 3, and
  // although SURV is loaded by now no further warning comes. The file is read again as a library
  // of its own, the third.
  GetDefnPicked(named, [&] { ++picks; return std::string("?"); });
  EXPECT_EQ(picks, 3);
  EXPECT_EQ(log.alerts.size(), 2u);
  EXPECT_EQ(maxLibraries, 3);
  EXPECT_STREQ(named, "SURV");
}

TEST_F(DefnReaderTest, ChooserWithoutDefinitionFiles) {
  InTempDir();
  // The folder is not empty, but a library is no definition file and must not be offered.
  tmp->put("DEMO.LIB", "0 0\n");
  char name[101] = "";
  GetDefn(name);
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0].first, "There are no Definition files to open !");
  EXPECT_EQ(maxLibraries, 0);
}

// The real chooser runs here instead of a function standing in for it. It needs its list set up
// first, and its answer comes back with the working path in front.
TEST_F(DefnReaderTest, ChosenInTheFileChooser) {
  InTempDir();
  tmp->put("LINES.DFN", "DEFN 1 ST=RECD,RT=; A: I2\n");
  ListsReset();
  NullLists();  // the chooser's list
  char name[101] = "";
  log.key(13);  // Enter on the only name
  GetDefn(name);
  EXPECT_EQ(log.alerts.size(), 1u);  // the chooser's key, no alert
  ASSERT_NE(DefnRoot, nullptr);
  EXPECT_EQ(DefnRoot->defn.view(), "LINES");
  EXPECT_EQ(sourceName[0].view(), workpath.c_str() + std::string("LINES"));
  ASSERT_EQ(DefnRoot->RTused, 1);
}

// The alerts add up over the test. The n and the first y each answer one question. The second y
// answers a third, and then the failed removal shows the fourth, which the default key closes.
TEST_F(DefnReaderTest, DeleteAsksFirst) {
  InTempDir();
  tmp->put("OLD.DFN", "x");
  const std::string chosen = workpath.c_str() + std::string("OLD");
  auto pick = [&] { return chosen; };
  log.key('n');
  DeleteDefnPicked(pick);
  EXPECT_TRUE(fs::exists(dir / "OLD.DFN"));
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], (Shown{"Do you actually want to delete the definition file", chosen + ".DFN"}));

  log.key('y');
  DeleteDefnPicked(pick);
  EXPECT_FALSE(fs::exists(dir / "OLD.DFN"));

  log.key('y');
  DeleteDefnPicked(pick);  // gone already
  ASSERT_EQ(log.alerts.size(), 4u);
  EXPECT_EQ(log.alerts[3], (Shown{"Unable to remove file : locked or protected ?", chosen + ".DFN"}));

  DeleteDefnPicked([] { return std::string("?"); });
  ASSERT_EQ(log.alerts.size(), 5u);
  EXPECT_EQ(log.alerts[4], (Shown{"There are no Definition files to delete !", ""}));
  // As in opening, an empty choice does nothing and tells nothing.
  DeleteDefnPicked([] { return std::string(); });
  EXPECT_EQ(log.alerts.size(), 5u);
}

}  // namespace
