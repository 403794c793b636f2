// `vurnzem export` and `vurnzem import` on small files: the destination and
// the definition file, byte for byte the engine path the screen's Export
// takes for the same files and options, the report and the exit status,
// standard input and output, the mapping file, and the usage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/export_command.h"
#include "cli_fixture.h"
#include "files/text_file.h"
#include "store/data_file.h"
#include "store/defn_format.h"
#include "store/record_layout.h"
#include "store/transfer_run.h"

namespace {

// Two source files of the survey definition: good records of both types,
// one of the wrong length, one with an unreadable easting, and one of a label
// the labelled definition lacks.
const char* const kFirst =
    "SURV000001   1234.50\r\n"
    "a remark    \r\n"
    "SURV000002    12.5\r\n";
const char* const kSecond =
    "SURV000003   -999.00\r\n"
    "SURV000004   12x4.50\r\n";

// The survey layout with the easting wider and a depth added: the
// destination of a conversion from kSurveyDfn.
const char* const kWideDfn =
    "DEFN 1 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\r\n"
    "DEFN 2 ST=RECD,RT=SURV; EAST: F12.3:  UNIT=m, NULL=-999, NAME=Easting\r\n"
    "DEFN 3 ST=RECD,RT=SURV; DEPTH: F6.1:  NULL=-9, NAME=Depth\r\n"
    "DEFN 4 ST=RECD,RT=SURV; END DEFN\r\n"
    "DEFN 1 ST=RECD,RT=; REM: A12: \r\n"
    "DEFN 2 ST=RECD,RT=; END DEFN\r\n";

const RECTYPE* Labelled(const DEFN& d, std::string_view label) {
  for (int i = 0; i < d.RTused; ++i)
    if (const RECTYPE* r = RecTypeAt(d.RTid[i]); r && r->rt.view() == label) return r;
  return nullptr;
}

// The screen's Export without the screen: the destination definition active
// and laid out, the definition file written by the export's name, then one
// RecordTransfer with the setup CreateFile builds, each source read on the
// data reader and its lines written to a safe write.
void EngineExport(const std::string& defn, const std::string& source, int outCheck, const std::string& add,
                  const std::vector<std::string>& files, const std::string& dest, const std::string& dfn) {
  ResetAll();
  ASSERT_EQ(ReadDefinitionFile(defn, "", 0).outcome, DefnRead::Read);
  DEFN* destination = DefnTail;
  DefnActive = destination;
  FormatWidths();
  if (!dfn.empty()) {
    ASSERT_FALSE(WriteDefnFile(*destination, dfn, ""));
  }
  DEFN* src = nullptr;
  if (outCheck & OPT_CONVERT) {
    ASSERT_EQ(ReadDefinitionFile(source, "", 0).outcome, DefnRead::Read);
    src = DefnTail;
    DefnActive = src;
    FormatWidths();
    DefnActive = destination;
    // Each record type to the one of its label, each acronym from the one
    // of its name: the line-up the screen shows first, left as it is.
    for (int s = 0; s < src->RTused; ++s) {
      RECTYPE* S = RecTypeAt(src->RTid[s]);
      RECTYPE* D = const_cast<RECTYPE*>(Labelled(*destination, S->rt.view()));
      S->reference = D;
      if (!D) continue;
      for (int i = 0; i < D->Aused; ++i) {
        ACRONYM* d = AcronymAt(D->Aid[i]);
        d->reference = nullptr;
        for (int j = 0; j < S->Aused; ++j)
          if (AcronymAt(S->Aid[j])->acronym.view() == d->acronym.view()) d->reference = AcronymAt(S->Aid[j]);
      }
    }
  }
  TransferSetup setup;
  setup.source = src ? src : destination;
  setup.destination = destination;
  setup.outCheck = outCheck;
  if (!add.empty()) std::snprintf(setup.addLabel, sizeof setup.addLabel, "%-4.4s", add.c_str());
  RecordTransfer engine(setup);
  fio::TextFile out;
  ASSERT_TRUE(out.open(dest, fio::Mode::SafeWrite, ""));
  RecordReader reader;
  std::string line;
  for (const std::string& f : files) {
    ASSERT_TRUE(reader.open(f, ""));
    engine.startFile();
    std::string_view record;
    while (reader.next(record)) {
      line.clear();
      engine.handle(record, line);
      ASSERT_TRUE(out.write(line));
    }
    reader.close();
  }
  ASSERT_TRUE(out.close());
}

struct OptionCase {
  const char* name;
  std::vector<std::string> flags;
  int outCheck;
  const char* add;
  int status;
};

const OptionCase kOptions[] = {
    {"NoOption", {}, 0, "", 0},
    {"VerifyLength", {"--verify-length"}, OPT_LENGTH, "", 1},
    {"VerifyFormats", {"--verify-formats"}, OPT_FORMATS, "", 1},
    {"Remove", {"--remove"}, OPT_REMOVE, "", 0},
    {"RemoveAndFormats", {"--remove", "--verify-formats"}, OPT_REMOVE | OPT_FORMATS, "", 1},
    {"Add", {"--add", "SURV"}, OPT_ADD, "SURV", 0},
    {"Convert", {"--convert", "SOURCE"}, OPT_CONVERT, "", 1},
    {"ConvertAndFormats", {"--convert", "SOURCE.DFN", "--verify-formats"}, OPT_CONVERT | OPT_FORMATS, "", 1},
};

class ExportSameAsScreen : public CliTest, public ::testing::WithParamInterface<OptionCase> {};

}  // namespace

TEST_P(ExportSameAsScreen, DestinationAndDefinitionByteForByte) {
  const OptionCase& c = GetParam();
  const bool convert = (c.outCheck & OPT_CONVERT) != 0;
  tmp.put("DEST.DFN", convert ? kWideDfn : kSurveyDfn);
  tmp.put("SOURCE.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kFirst);
  tmp.put("B.ZEM", kSecond);
  std::vector<std::string> args = {"export", "DEST.DFN", "-o", "OUT", "-q"};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  args.insert(args.end(), {"A.ZEM", "b.zem"});
  const Result r = Run(args);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EngineExport("DEST", "SOURCE", c.outCheck, c.add, {"A.ZEM", "B.ZEM"}, "SCREEN.ZEM", "SCREEN.DFN");
  EXPECT_EQ(tmp.read("OUT.ZEM"), tmp.read("SCREEN.ZEM"));
  EXPECT_EQ(tmp.read("OUT.DFN"), tmp.read("SCREEN.DFN"));
  EXPECT_FALSE(tmp.read("OUT.ZEM").empty());
}

INSTANTIATE_TEST_SUITE_P(Options, ExportSameAsScreen, ::testing::ValuesIn(kOptions),
                         [](const ::testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.name); });

TEST_F(CliTest, ExportReportsEachRecordLeftOutAndTheCounts) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kFirst);
  tmp.put("B.ZEM", kSecond);
  const Result r = Run({"export", "S", "-o", "OUT.DAT", "--verify-formats", "A.ZEM", "B.ZEM"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "A.ZEM:3: wrong length\n"
            "B.ZEM:2: bad format\n"
            "\n"
            "5 records read in 2 files, 3 written to OUT.DAT, 2 not written as they came\n"
            "reasons:\n"
            "  wrong length  1\n"
            "  bad format    1\n"
            "  conversion    0\n"
            "  RT unknown    0\n"
            "definition written to OUT.DFN\n");
  EXPECT_EQ(tmp.read("OUT.DAT"), "SURV000001   1234.50\r\na remark    \r\nSURV000003   -999.00\r\n");
}

TEST_F(CliTest, ImportWritesTheNameAsGivenAndNoDefinition) {
  tmp.put("S.DFN", kLabelledDfn);
  tmp.put("A.ZEM", kFirst);
  const Result r = Run({"import", "S.DFN", "-o", "OUT", "--verify-length", "A.ZEM"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("A.ZEM:2: RT unknown\n"), std::string::npos) << r.out;
  EXPECT_EQ(tmp.read("OUT"), "SURV000001   1234.50\r\n");
  EXPECT_FALSE(std::filesystem::exists("OUT.ZEM"));
  EXPECT_FALSE(std::filesystem::exists("OUT.DFN"));
}

TEST_F(CliTest, StandardInputToStandardOutputWithTheReportOnError) {
  tmp.put("S.DFN", kSurveyDfn);
  const Result r = RunWithInput({"export", "S.DFN", "-o", "-", "--remove", "-"}, "SURV000001   1234.50\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "000001   1234.50\r\n");
  EXPECT_EQ(r.err, "1 records read in 1 file, 1 written to -, 0 not written as they came\n");
}

TEST_F(CliTest, ExportThatCannotReadASourceReplacesNothing) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kFirst);
  tmp.put("OUT.ZEM", "old\r\n");
  const Result r = Run({"export", "S.DFN", "-o", "OUT", "A.ZEM", "NONE.ZEM"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("NONE.ZEM"), std::string::npos) << r.err;
  EXPECT_EQ(tmp.read("OUT.ZEM"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists("OUT.DFN"));
}

TEST_F(CliTest, MappingFileRenamesRecordTypesAndAcronyms) {
  tmp.put("SOURCE.DFN",
          "DEFN 1 ST=RECD,RT=SRV1; LINE: I6\r\n"
          "DEFN 2 ST=RECD,RT=SRV1; X: F10.2\r\n"
          "DEFN 3 ST=RECD,RT=SRV1; END DEFN\r\n"
          "DEFN 1 ST=RECD,RT=SKIP; A: A4\r\n"
          "DEFN 2 ST=RECD,RT=SKIP; END DEFN\r\n");
  tmp.put("DEST.DFN", kWideDfn);
  tmp.put("MAP.TXT",
          "# the 1990 survey into the wide layout\n"
          "record SRV1 -> SURV\n"
          "field SRV1 X -> EAST   # renamed\n"
          "field SRV1 LINE -> -\n"
          "record SKIP -> -\n");
  tmp.put("A.ZEM", "SRV1000007     12.50\nSKIPabcd\n");
  const Result r = Run({"import", "DEST", "-o", "OUT", "--convert", "SOURCE", "--map", "MAP.TXT", "A.ZEM"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // EAST from X; LINE has no source now and no null value: blank; DEPTH has
  // none by name: its null. SKIP records are left out.
  EXPECT_EQ(tmp.read("OUT"), "SURV" "      " "     12.50  " "  -9.0" "\r\n");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};

const UsageCase kUsage[] = {
    {"NoOutput", {"export", "S.DFN", "A.ZEM"}, "--output is required"},
    {"NoData", {"export", "S.DFN", "-o", "OUT"}, "DATA is required"},
    {"AddAndRemove", {"export", "S.DFN", "-o", "OUT", "--add", "SURV", "--remove", "A.ZEM"}, "exclude each other"},
    {"BothVerify", {"import", "S.DFN", "-o", "OUT", "--verify-length", "--verify-formats", "A.ZEM"},
     "exclude each other"},
    {"AddUnknownLabel", {"export", "S.DFN", "-o", "OUT", "--add", "XXXX", "A.ZEM"}, "no such labelled record type"},
    {"AddNullRecordType", {"export", "S.DFN", "-o", "OUT", "--add", "<>", "A.ZEM"}, "no such labelled record type"},
    {"MapWithoutConvert", {"import", "S.DFN", "-o", "OUT", "--map", "M", "A.ZEM"}, "--map needs --convert"},
};

class ExportUsage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ExportUsage, ShortUsageAndStatus2) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kFirst);
  const Result r = Run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Usage: vurnzem "), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists("OUT")) << "nothing written";
  EXPECT_FALSE(std::filesystem::exists("OUT.ZEM")) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportUsage, ::testing::ValuesIn(kUsage),
                         [](const ::testing::TestParamInfo<UsageCase>& i) { return std::string(i.param.name); });

TEST_F(CliTest, BadMappingLineNamesTheLine) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kFirst);
  tmp.put("MAP.TXT", "record SURV -> SURV\nfield SURV NOPE -> EAST\n");
  const Result r = Run({"export", "S.DFN", "-o", "OUT", "--convert", "S.DFN", "--map", "MAP.TXT", "A.ZEM"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("MAP.TXT:2: source record type \"SURV\" has no acronym \"NOPE\""), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("OUT.ZEM"));
}

// A mapping file is a text file as every other the program reads: written
// elsewhere with CR LF line ends and a closing Ctrl+Z, found whatever the
// capitals of its name; a folder or a FIFO named as one is refused at once,
// where reading a FIFO would hang the command.
TEST_F(CliTest, AMappingFileIsReadAsEveryOtherTextFile) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kFirst);
  tmp.put("map.txt", "record SURV -> SURV\r\nfield SURV EAST -> -\r\n\x1a");
  const Result r = Run({"import", "S.DFN", "-o", "OUT", "--convert", "S.DFN", "--map", "MAP.TXT", "A.ZEM"});
  EXPECT_EQ(r.status, 1) << r.err;  // the record of the wrong length
  EXPECT_EQ(r.err, "");
  // EAST is filled from none: its null value.
  EXPECT_EQ(tmp.read("OUT"), "SURV000001   -999.00\r\na remark    \r\n");

  std::filesystem::create_directory(tmp.at("DIR"));
  ASSERT_EQ(mkfifo(tmp.at("FIFO").c_str(), 0644), 0);
  alarm(20);  // a read waiting on the FIFO would hang the run: end it instead
  for (const char* map : {"DIR", "FIFO"}) {
    SCOPED_TRACE(map);
    const Result refused = Run({"import", "S.DFN", "-o", "NOT", "--convert", "S.DFN", "--map", map, "A.ZEM"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(std::string("cannot read the mapping file ") + map), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(tmp.at("NOT")));
  }
  alarm(0);
}

TEST(DestinationName, ZemAddedToAnExportNameWithoutAPoint) {
  EXPECT_EQ(cli::DestinationName("OUT", true), "OUT.ZEM");
  EXPECT_EQ(cli::DestinationName("OUT.DAT", true), "OUT.DAT");
  EXPECT_EQ(cli::DestinationName("../dir/OUT", true), "../dir/OUT.ZEM");
  EXPECT_EQ(cli::DestinationName("-", true), "-");
  EXPECT_EQ(cli::DestinationName("OUT", false), "OUT");
}

TEST_F(CliTest, ConvertTakesTheSourceDefinitionFromALibrary) {
  std::filesystem::copy_file(VURNZEM_SOURCE_DIR "/examples/DEMO.LIB", "DEMO.LIB");
  std::filesystem::copy_file(VURNZEM_SOURCE_DIR "/examples/SURVEY.ZEM", "SURVEY.ZEM");
  // The same layout on both sides: each record rebuilt as it was, and the
  // one of the wrong length left out, as VERIFY record length does.
  const Result c = Run({"export", "--lib", "DEMO.LIB", "--defn", "SURVEY", "-o", "C", "--convert", "SURVEY",
                        "--convert-lib", "DEMO", "SURVEY.ZEM"});
  EXPECT_EQ(c.status, 1) << c.err;
  EXPECT_NE(c.out.find("SURVEY.ZEM:10: wrong length\n"), std::string::npos) << c.out;
  const Result v = Run({"export", "--lib", "DEMO.LIB", "--defn", "SURVEY", "-o", "V", "--verify-length", "SURVEY.ZEM"});
  EXPECT_EQ(v.status, 1) << v.err;
  EXPECT_EQ(tmp.read("C.ZEM"), tmp.read("V.ZEM"));
  const Result none = Run({"export", "--lib", "DEMO.LIB", "--defn", "SURVEY", "-o", "N", "--convert", "NOPE",
                           "--convert-lib", "DEMO.LIB", "SURVEY.ZEM"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("holds no definition \"NOPE\""), std::string::npos) << none.err;
  EXPECT_FALSE(std::filesystem::exists("N.ZEM"));
}
