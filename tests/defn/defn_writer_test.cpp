/*
 * Checks how definitions held in the global store become DFN text files: their bytes, their file
 * names and the cases in which writing is refused. Tests fill the store through the builder
 * helpers and then call MakeDefn, which writes below workpath, here a temporary directory, or they
 * call the text and fault functions directly. Questions and errors appear as alert boxes that read
 * a key, so the answers must be queued in the fixture's recorder before the call. Return value,
 * recorded boxes and files on disk are then compared.
 */
#include <filesystem>
#include <cctype>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/defn_writer.h"
#include "lists/file_chooser.h"
#include "files/text_file.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "support/store_builders.h"
#include "support/temp_dir.h"
#include "support/test_support.h"
#include "include/module_reset.h"

namespace fs = std::filesystem;

namespace {

using testkit::ReadBytes;

// Answers every key read with the next queued answer (any key when none is
// left) and keeps the first text of each alert box shown at that moment.
class AlertLog : public testkit::ScreenRecorder {
 public:
  AlertLog() : ScreenRecorder('x') {}
  // Takes the first row with text between two box borders. The border sign is three bytes in
  // UTF-8, four with its blank, hence l + 4. For "│  No  │" l is 0 and r is 8, so four bytes are
  // cut out, " No ", and trimmed to "No". Rows that are blank inside the box are passed over.
  static std::string BoxText() {
    for (int y = 1; y <= con::height(); ++y) {
      const std::string row = con::screenRow(y);
      const size_t l = row.find("│ ");
      if (l == std::string::npos) continue;
      const size_t r = row.rfind(" │");
      std::string t = row.substr(l + 4, r - l - 4);
      while (!t.empty() && t.front() == ' ') t.erase(0, 1);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty()) return t;
    }
    // Without a box the result is empty, and record() still stores it, so the size of alerts
    // counts key reads and not just boxes.
    return "";
  }
  std::vector<std::string> alerts;

 protected:
  void record() override {
    alerts.push_back(BoxText());
    ScreenRecorder::record();  // the whole screen too, for shown()
  }
};

class DefnWriterTest : public ::testing::Test {
 protected:
  // Store, screen, file layer and workpath are globals that outlive a test, so they are put back
  // here and again in the destructor. Members exist before this body runs, which is why the
  // address of log can be handed out.
  DefnWriterTest() {
    ResetAll();
    GetScreen();
    con::setDevice(&log);
    fio::resetTextFiles();
    workpath = tmp.base().c_str();
  }
  ~DefnWriterTest() override {
    workpath.clear();
    ResetAll();
    fio::resetTextFiles();
  }

  // SURV with LINE and EAST, then the null record type with REM.
  static DEFN* Survey() {
    DEFN* d = AllocDefn(-1);
    d->defn = "SURVEY";
    d->description = "not written";
    RECTYPE* surv = AddRT(d, "SURV");
    surv->description = "not written either";
    AddAcro(surv, "LINE", "I6")->name = "Line number";
    // EAST carries unit, null value, name and comment together, so its one line shows the order in
    // which they are written.
    ACRONYM* east = AddAcro(surv, "EAST", "F10.2");
    east->unit = "m";
    east->null = -999;
    east->name = "Easting";
    east->comment = "grid";
    // The null record type is written as an empty "RT=" and gets no "RT: A4" line, so REM is
    // number 1 of its block.
    AddAcro(AddRT(d, "<>"), "REM", "A40");
    return d;
  }
  con::ScriptSession session;
  AlertLog log;
  testkit::TempDir tmp{"defn_writer_"};
  // Built from tmp, so it has to stay declared after it.
  const fs::path dir{tmp.path()};
  std::string P(const char* name) const { return (dir / name).string(); }
};

TEST_F(DefnWriterTest, SurveyDefinitionIsWrittenByteForByte) {
  Survey();
  EXPECT_EQ(MakeDefn(0), 1);
  // Numbering restarts with each record type, and the RT line and END DEFN are counted: SURV runs
  // from 1 to 4 with two acronyms. The file has CR LF line ends, while DefnFileText below gives a
  // bare LF.
  EXPECT_EQ(ReadBytes(P("SURVEY.DFN")),
            "DEFN 1 ST=RECD,RT=SURV; RT: A4\r\n"
            "DEFN 2 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\r\n"
            "DEFN 3 ST=RECD,RT=SURV; EAST: F10.2:  UNIT=m, NULL=-999, NAME=Easting, grid\r\n"
            "DEFN 4 ST=RECD,RT=SURV; END DEFN\r\n"
            "DEFN 1 ST=RECD,RT=; REM: A40: \r\n"
            "DEFN 2 ST=RECD,RT=; END DEFN\r\n");
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(DefnWriterTest, BlocksWithoutAcronyms) {
  DEFN* d = AllocDefn(-1);
  AddRT(d, "ABCD");
  AddRT(d, "<>");
  EXPECT_EQ(DefnFileText(*d),
            "DEFN 1 ST=RECD,RT=ABCD; RT: A4\n"
            "DEFN 2 ST=RECD,RT=ABCD; END DEFN\n"
            "DEFN 1 ST=RECD,RT=; END DEFN\n");
}

// With a unit two blanks follow the format; without one there are three, as the place of the unit
// stays empty. Later parts are joined by ", " only when something stands before them, as in
// "NULL=5, c".
TEST_F(DefnWriterTest, EachAttributeAloneAndTheSeparatorsBetweenThem) {
  DEFN* d = AllocDefn(-1);
  RECTYPE* r = AddRT(d, "<>");
  AddAcro(r, "U", "I2")->unit = "kg";
  AddAcro(r, "N", "I2")->null = 0;  // zero is a null value, BLANKVALUE is none
  // The comma passes through unchanged here: the block text does not look for separators.
  // DefnFileFault does that, and MakeDefn refuses such a definition.
  AddAcro(r, "C", "I2")->comment = "free, text";
  ACRONYM* nc = AddAcro(r, "NC", "I2");
  nc->null = 5;
  nc->comment = "c";
  EXPECT_EQ(DefnBlockText(*r),
            "DEFN 1 ST=RECD,RT=; U: I2:  UNIT=kg\n"
            "DEFN 2 ST=RECD,RT=; N: I2:   NULL=0\n"
            "DEFN 3 ST=RECD,RT=; C: I2:   free, text\n"
            "DEFN 4 ST=RECD,RT=; NC: I2:   NULL=5, c\n"
            "DEFN 5 ST=RECD,RT=; END DEFN\n");
}

// Values are rounded to six decimals and lose their trailing zeros, so 12.345678901 gives
// "12.345679". Zeros before the point must survive, as in "100", a tiny negative value must not
// leave "-0", and 1e20 is written without an exponent.
TEST_F(DefnWriterTest, NullValueText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-999, "-999"}, {0.5, "0.5"}, {100, "100"}, {12.345678901, "12.345679"},
      {0.0000001, "0"}, {-0.0000001, "0"}, {0, "0"}, {-250.125, "-250.125"},
      {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefnNullText(c.value), c.text) << c.value;
}

// END DEFN closes a record type's block and not the file, so without record types no line at all
// is left.
TEST_F(DefnWriterTest, DefinitionWithoutRecordTypesGivesAnEmptyFile) {
  AllocDefn(-1)->defn = "EMPTY";
  EXPECT_EQ(MakeDefn(0), 1);
  ASSERT_TRUE(fs::exists(P("EMPTY.DFN")));
  EXPECT_EQ(fs::file_size(P("EMPTY.DFN")), 0u);
}

TEST_F(DefnWriterTest, DefinitionWithoutNameIsWrittenToDotDfn) {
  AddRT(AllocDefn(-1), "ABCD");
  EXPECT_EQ(MakeDefn(0), 1);
  EXPECT_TRUE(fs::exists(P(".DFN")));
}

TEST_F(DefnWriterTest, NoDefinitionAtTheRowAsksForOne) {
  Survey();
  // The store has one definition, at row 0, so row 3 is past the end.
  EXPECT_EQ(MakeDefn(3), 0);
  EXPECT_EQ(log.alerts, std::vector<std::string>{"Select a Definition !"});
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(DefnWriterTest, ExistingFileIsReplacedOnlyOnYes) {
  Survey();
  std::ofstream(P("SURVEY.DFN")) << "old";
  log.key('n');
  EXPECT_EQ(MakeDefn(0), 0);
  EXPECT_EQ(ReadBytes(P("SURVEY.DFN")), "old");
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], "File already exists do you want to overwrite");

  log.key('y');
  EXPECT_EQ(MakeDefn(0), 1);
  // The first line is 30 characters plus CR LF, hence 32.
  EXPECT_EQ(ReadBytes(P("SURVEY.DFN")).substr(0, 32), "DEFN 1 ST=RECD,RT=SURV; RT: A4\r\n");
}

TEST_F(DefnWriterTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  Survey();
  std::ofstream(P("SURVEY.DFN")) << "old";
  // Answers the overwrite question. The error box that follows finds the queue empty and is closed
  // by the recorder's default key.
  log.key('y');
  fio::injectFailure(fio::InjectedFailure::Write);
  EXPECT_EQ(MakeDefn(0), 0);
  EXPECT_EQ(ReadBytes(P("SURVEY.DFN")), "old");
  ASSERT_EQ(log.alerts.size(), 2u);
  EXPECT_EQ(log.alerts[1], "Definition file not written :");
}

TEST_F(DefnWriterTest, ExportNamesTheFileAfterTheDataFile) {
  Survey();
  fs::create_directory(dir / "out");
  // Row -1 takes the active definition instead of a row, so one must be made active first.
  LocateActiveDefn(0);
  // The folder is kept and the file name is cut at its first dot, so "lines.v2.zem" gives
  // "lines.DFN". In the second call the blank becomes "_", and a name without a folder lands in
  // workpath.
  EXPECT_EQ(MakeDefn(-1, P("out/lines.v2.zem").c_str()), 1);
  EXPECT_TRUE(fs::exists(dir / "out/lines.DFN"));
  EXPECT_EQ(MakeDefn(-1, "my data.zem"), 1);
  EXPECT_TRUE(fs::exists(P("my_data.DFN")));
}

// A "," or ";" that a definition file would carry into its reader's
// separators: the first one in the order the file holds them.
struct SeparatorCase {
  const char* what;
  void (*set)(DEFN* survey);
  std::optional<DefnFault> fault;
};

std::ostream& operator<<(std::ostream& os, const SeparatorCase& c) { return os << c.what; }

class SeparatorTest : public DefnWriterTest, public ::testing::WithParamInterface<SeparatorCase> {};

// A record type lists slot numbers, not acronyms, so the lookup takes two steps. After Survey() in
// an empty store (0, 1) is EAST in slot 1 and (1, 0) is REM in slot 2.
ACRONYM& AcroIn(int rt, int i) { return *Acronym_ptr[RT_ptr[rt]->Aid[i]]; }

TEST_P(SeparatorTest, FirstFaultIsNamed) {
  DEFN* d = Survey();
  GetParam().set(d);
  const std::optional<DefnFault> fault = DefnFileFault(*d);
  // An assertion that stops the test, because the expected fault is dereferenced below once a
  // fault was found.
  ASSERT_EQ(fault.has_value(), GetParam().fault.has_value());
  if (!fault) return;
  EXPECT_EQ(fault->recordType, GetParam().fault->recordType);
  EXPECT_EQ(fault->acronym, GetParam().fault->acronym);
  EXPECT_EQ(fault->field, GetParam().fault->field);
}

// Each lambda spoils the finished survey in one place. A definition's description may hold
// separators because it is not written, and a record type that no definition lists is not looked
// at.
INSTANTIATE_TEST_SUITE_P(
    Fields, SeparatorTest,
    ::testing::Values(
        SeparatorCase{"none", [](DEFN*) {}, std::nullopt},
        SeparatorCase{"description only", [](DEFN* d) { d->description = "a, b; c"; }, std::nullopt},
        SeparatorCase{"record type label", [](DEFN*) { RT_ptr[0]->rt = "S,RV"; },
                      DefnFault{"S,RV", "", "label"}},
        SeparatorCase{"acronym", [](DEFN*) { AcroIn(0, 1).acronym = "EA;T"; },
                      DefnFault{"SURV", "EA;T", "acronym"}},
        SeparatorCase{"format", [](DEFN*) { AcroIn(0, 1).format = "F10,2"; },
                      DefnFault{"SURV", "EAST", "format"}},
        SeparatorCase{"unit", [](DEFN*) { AcroIn(0, 1).unit = "m;s"; }, DefnFault{"SURV", "EAST", "unit"}},
        SeparatorCase{"name", [](DEFN*) { AcroIn(0, 1).name = "East, grid"; },
                      DefnFault{"SURV", "EAST", "name"}},
        SeparatorCase{"comment", [](DEFN*) { AcroIn(0, 1).comment = "grid, see the log"; },
                      DefnFault{"SURV", "EAST", "comment"}},
        SeparatorCase{"null record type", [](DEFN*) { AcroIn(1, 0).comment = "a;b"; },
                      DefnFault{"<>", "REM", "comment"}},
        SeparatorCase{"first in file order",
                      [](DEFN*) {
                        // Planted backwards, REM first and LINE last, so a search that went by
                        // time of change or by slot of the latest edit would not name LINE.
                        AcroIn(1, 0).acronym = "R;M";
                        AcroIn(0, 1).comment = "x,y";
                        AcroIn(0, 0).name = "p;q";
                      },
                      DefnFault{"SURV", "LINE", "name"}},
        SeparatorCase{"record type of no definition",
                      [](DEFN*) { AllocRecType(0)->rt = "X,Y"; }, std::nullopt}),
    [](const ::testing::TestParamInfo<SeparatorCase>& info) {
      // Test names may hold only letters, digits and underscores, so "record type label" becomes
      // "record_type_label".
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(DefnWriterTest, DefinitionHoldingASeparatorIsReportedAndNotWritten) {
  Survey();
  std::ofstream(P("SURVEY.DFN")) << "old";
  Acronym_ptr[1]->unit = "m;s";
  EXPECT_EQ(MakeDefn(0), 0);
  // Reported before the file is opened: no question about replacing it.
  ASSERT_EQ(log.alerts.size(), 1u);
  EXPECT_EQ(log.alerts[0], "Definition file not written : \",\" or \";\" in the");
  EXPECT_TRUE(log.shown("unit of acronym EAST (record type SURV)"));
  EXPECT_EQ(ReadBytes(P("SURVEY.DFN")), "old");
  // One entry means the old file alone: neither a new file nor a temporary one was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // The export writes the same definition file: refused the same way.
  LocateActiveDefn(0);
  RT_ptr[0]->rt = "S,RV";
  // Takes back the first fault, so that the label is the one thing left to refuse.
  Acronym_ptr[1]->unit = "m";
  EXPECT_EQ(MakeDefn(-1, "lines.zem"), 0);
  EXPECT_TRUE(log.shown("label of record type S,RV"));
  EXPECT_FALSE(fs::exists(P("lines.DFN")));
}

}  // namespace
