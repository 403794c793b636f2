// `vurnzem verify` run inside the test: the lines of the report, the
// summary, the exit statuses, the two ways of naming the definition, standard
// input, and what is told on standard error.
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "store/defn_format.h"
#include "store/file_check.h"
#include "store/defn_store.h"
#include "store/library_format.h"

namespace {

// Every reason once against the labelled definition, the last line without
// its line end.
const std::string kMixed =
    "HEADNORTHSEA\n"
    "SURV     1    512.25\n"
    "SURV     x    512.25\n"
    "SURV     1    512.2\n"
    "XXXX whatever\n"
    "SURV     x 5x2.25   \n"
    "SURV     4    100.00";

// Adds nothing to CliTest, which supplies tmp, Run and RunWithInput; the separate class gives
// these tests a suite name of their own.
class VerifyTest : public CliTest {};

}  // namespace

// The labelled definition has no record type that takes unlabelled lines, so XXXX is refused
// instead of being read as a remark. A SURV record is 4 label characters, 6 for LINE and 10 for
// EAST, 20 in all. The last record has all 20 and is still faulty, because its line end is
// missing.
TEST_F(VerifyTest, ListsEachFaultyRecordThenTheCounts) {
  tmp.put("LAB.DFN", kLabelledDfn);
  tmp.put("d.ZEM", kMixed);
  const Result r = Run({"verify", "LAB.DFN", "d.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_FAULTY);
  // The counts must agree with each other. The types add up to 5 + 1 = 6 of the 7 records, as XXXX
  // belongs to none. The reasons add up to 1 + 2 + 2 = 5 faulty records. Bad fields count records
  // first and fields in brackets: record 3 has one and record 6 has two, so 2 records and 3
  // fields.
  EXPECT_EQ(r.out,
            "d.ZEM:3: bad field LINE in columns 5-10: \"     x\" (record type \"SURV\")\n"
            "d.ZEM:4: wrong length: expected 20 characters, found 19 (record type \"SURV\")\n"
            "d.ZEM:5: record type not recognised: \"XXXX\"\n"
            "d.ZEM:6: bad field LINE in columns 5-10: \"     x\"; bad field EAST in columns 11-20: \" 5x2.25   \" "
            "(record type \"SURV\")\n"
            "d.ZEM:7: wrong length: expected 20 characters, found 20 and no line end (record type \"SURV\")\n"
            "\n"
            "7 records read in 1 file, 5 faulty\n"
            "records by record type:\n"
            "  \"SURV\"  5\n"
            "  \"HEAD\"  1\n"
            "faults by reason:\n"
            "  record type not recognised  1\n"
            "  wrong length                2\n"
            "  bad fields                  2 (3 fields)\n");
  EXPECT_EQ(r.err, "");
}

// CR LF must not count towards a record's length, or each 20-character record would be found too
// long. The remark carries no known label and falls to the record type without one, shown as <>.
// With nothing listed, the report starts at the counts, without the blank line that otherwise
// parts them from the listing.
TEST_F(VerifyTest, ACleanFileGivesTheCountsAloneAndStatusZero) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("good.ZEM", "SURV     1    512.25\r\nany remark  \r\nSURV     2   -999.00\r\n");
  const Result r = Run({"verify", "SURVEY.DFN", "good.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_PASS);
  EXPECT_EQ(r.out,
            "3 records read in 1 file, 0 faulty\n"
            "records by record type:\n"
            "  \"SURV\"  2\n"
            "  <>      1\n"
            "faults by reason:\n"
            "  record type not recognised  0\n"
            "  wrong length                0\n"
            "  bad fields                  0\n");
  EXPECT_EQ(r.err, "");
}

// A text of a record is quoted so that none of its bytes acts on a terminal.
TEST_F(VerifyTest, ControlCharactersOfARecordAreShownAsEscapes) {
  tmp.put("LAB.DFN", kLabelledDfn);
  // The lengths are given by hand because the second record holds a zero byte, at which a plain
  // literal would be cut off. It counts 4 + 6 + 10 characters and the line end, 21. LINE is then
  // two blanks, a quote, a backslash, the zero byte and x, which is still six characters, so the
  // length is right and the field is at fault.
  tmp.put("d.ZEM", std::string("\x1b[2J whatever\n", 14) + std::string("SURV  \"\\\0x    512.25\n", 21));
  const Result r = Run({"verify", "LAB.DFN", "d.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_FAULTY);
  EXPECT_NE(r.out.find("d.ZEM:1: record type not recognised: \"\\x1b[2J\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("d.ZEM:2: bad field LINE in columns 5-10: \"  \\\"\\\\\\x00x\""), std::string::npos) << r.out;
}

// The limit is on faulty records listed, not on records read: reading goes on to the end, so the
// counts are the same 7 and 5 as without the option.
TEST_F(VerifyTest, MaxErrorsBoundsTheListingButNotTheCounts) {
  tmp.put("LAB.DFN", kLabelledDfn);
  tmp.put("d.ZEM", kMixed);
  const Result r = Run({"verify", "--max-errors", "2", "LAB.DFN", "d.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_FAULTY);
  // The first empty line ends the listing, so this compares all of it: records 3 and 4 of the five
  // faulty ones, and nothing after them.
  EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")),
            "d.ZEM:3: bad field LINE in columns 5-10: \"     x\" (record type \"SURV\")\n"
            "d.ZEM:4: wrong length: expected 20 characters, found 19 (record type \"SURV\")");
  EXPECT_NE(r.out.find("\n7 records read in 1 file, 5 faulty\n(the listing stops after 2 faulty records)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  bad fields                  2 (3 fields)\n"), std::string::npos) << r.out;

  const Result none = Run({"verify", "--max-errors=0", "LAB.DFN", "d.ZEM"});
  EXPECT_EQ(none.status, cli::EXIT_FAULTY);
  // Searching backwards from position 0 can match at the very start alone, so this is a test for a
  // prefix. A limit of 0 lists nothing, and the blank line goes with the listing. The option is
  // also given here with "=" instead of as two arguments.
  EXPECT_EQ(none.out.rfind("7 records read in 1 file, 5 faulty\n(the listing stops after 0 faulty records)\n", 0), 0u)
      << none.out;
}

// The definition is named without its extension. a.ZEM is given twice on purpose: it is read
// twice, has two lines under the files, and is counted twice in the totals, 2 + 1 + 2 = 5 records.
// The short record of b.ZEM still counts as a SURV, since its label was recognised before its
// length was found wrong.
TEST_F(VerifyTest, SeveralFilesAreReadInTurnAndCountedEachAndTogether) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("a.ZEM", "SURV     1    512.25\nany remark  \n");
  tmp.put("b.ZEM", "SURV     1    512.2\n");
  const Result r = Run({"verify", "SURVEY", "a.ZEM", "b.ZEM", "a.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_FAULTY);
  EXPECT_EQ(r.out,
            "b.ZEM:1: wrong length: expected 20 characters, found 19 (record type \"SURV\")\n"
            "\n"
            "5 records read in 3 files, 1 faulty\n"
            "records by file:\n"
            "  a.ZEM  2 read, 0 faulty\n"
            "  b.ZEM  1 read, 1 faulty\n"
            "  a.ZEM  2 read, 0 faulty\n"
            "records by record type:\n"
            "  \"SURV\"  3\n"
            "  <>      2\n"
            "faults by reason:\n"
            "  record type not recognised  0\n"
            "  wrong length                1\n"
            "  bad fields                  0\n");
}

// A file that cannot be read is told in the screen's words; the others are
// still read, and the status says trouble, faults or not.
TEST_F(VerifyTest, AFileThatCannotBeReadGivesStatusTwoAfterTheOthers) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("a.ZEM", "SURV     1    512.25\n");
  // A folder exists and can be named like a file, so it takes another path than the missing one
  // and gets another message.
  ASSERT_EQ(::mkdir(tmp.at("folder").c_str(), 0755), 0);
  const Result r = Run({"verify", "SURVEY.DFN", "missing.ZEM", "folder", "a.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_TROUBLE);
  EXPECT_EQ(r.err,
            "vurnzem: Cannot open file missing.ZEM\n"
            "vurnzem: Not a regular file, left alone : folder\n");
  // The file names are padded to the longest, the 11 characters of missing.ZEM, and two blanks
  // follow. That is why a.ZEM is followed by eight blanks. An unread file keeps its line in the
  // table.
  EXPECT_NE(r.out.find("  missing.ZEM  not read\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  a.ZEM        1 read, 0 faulty\n"), std::string::npos) << r.out;
}

// Standard input that fails part way (here a folder, which cannot be read)
// is told with the last record read.
TEST_F(VerifyTest, AReadErrorIsTroubleAndSaysWhere) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  // Opening a folder for reading succeeds, but read() on it fails with EISDIR, which gives a read
  // error at the first read without a broken disk. The test opened the descriptor and closes it
  // itself after the run.
  const int folder = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const Result r = Run({"verify", "--json", "SURVEY.DFN", "-"}, folder);
  ::close(folder);
  EXPECT_EQ(r.status, cli::EXIT_TROUBLE);
  EXPECT_EQ(r.err, "vurnzem: -: read error after record 0: Is a directory\n");
  // The JSON report carries the same text as standard error, so that a program reading the report
  // alone learns that it is incomplete.
  EXPECT_NE(r.out.find("\"error\":\"read error after record 0: Is a directory\""), std::string::npos) << r.out;
}

// Names are found whatever their letter case, as everywhere in the program.
TEST_F(VerifyTest, NamesAreFoundWhateverTheirLetterCase) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("GOOD.ZEM", "SURV     1    512.25\n");
  // Both names differ from the files on disk in letter case, one for the definition and one for
  // the data, as the two are looked up separately.
  const Result r = Run({"verify", "survey.dfn", "good.zem"});
  EXPECT_EQ(r.status, cli::EXIT_PASS) << r.err;
}

// The input is the one of the first test, so the faults and counts must be the same. The file name
// in front of each line is the "-" given on the command line.
TEST_F(VerifyTest, DashReadsStandardInput) {
  tmp.put("LAB.DFN", kLabelledDfn);
  const Result r = RunWithInput({"verify", "LAB.DFN", "-"}, kMixed);
  EXPECT_EQ(r.status, cli::EXIT_FAULTY);
  EXPECT_EQ(r.out.rfind("-:3: bad field LINE in columns 5-10: \"     x\" (record type \"SURV\")\n-:4: wrong length", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("\n7 records read in 1 file, 5 faulty\n"), std::string::npos) << r.out;
}

// The faults of a definition file go to standard error in the words of the
// screen, each with its line; a definition still read is used.
TEST_F(VerifyTest, FaultsOfTheDefinitionFileAreToldWithTheirLines) {
  // The second line lacks its ";" and is refused before it is counted, so the line after it must
  // again carry the number 2 to be in sequence. What is left is a SURV record of a 4-character
  // label and a 6-character LINE.
  tmp.put("BAD.DFN",
          "DEFN 1 ST=RECD,RT=SURV; LINE: I6\r\n"
          "DEFN 2 ST=RECD,RT=SURV LINE\r\n"
          "DEFN 2 ST=RECD,RT=SURV; END DEFN\r\n");
  tmp.put("d.ZEM", "SURV     1\n");
  const Result r = Run({"verify", "BAD.DFN", "d.ZEM"});
  EXPECT_EQ(r.err, "BAD.DFN:2: invalid definition line header - MISSING a ; DEFN 2 ST=RECD,RT=SURV LINE\n");
  // The ten characters of the data record fit the definition that was left, so the status is that
  // of the data: a fault told about the definition does not change it.
  EXPECT_EQ(r.status, cli::EXIT_PASS) << r.out;

  // A line's control characters never reach the terminal as they stand.
  tmp.put("ESC.DFN", "DEFN 1 ST=RECD,RT=SURV; LINE: I6\r\nDEFN 2 \x1b[2J\x07 LINE\r\nDEFN 2 ST=RECD,RT=SURV; END DEFN\r\n");
  const Result escaped = Run({"verify", "ESC.DFN", "d.ZEM"});
  // The escapes are written out as text, \x1b and \x07, while the rest of the line stands
  // unchanged. The next check makes sure that no raw escape byte is left anywhere in the output.
  EXPECT_NE(escaped.err.find("DEFN 2 \\x1b[2J\\x07 LINE\n"), std::string::npos) << escaped.err;
  EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos) << escaped.err;
}

namespace {

// A library of two definitions, SURVEY and WX, written by the store's own
// writer so that it is a library as the program saves one.
void PutTwoDefinitionLibrary(const testkit::TempDir& tmp) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("WX.DFN", "DEFN 1 ST=RECD,RT=; TEMP: F5.1\r\nDEFN 2 ST=RECD,RT=; END DEFN\r\n");
  ResetAll();
  sourceName[0] = "SURVEY";
  ASSERT_EQ(ReadDefinitionFile("SURVEY", tmp.base(), 0).outcome, DefnRead::Read);
  sourceName[1] = "WX";
  ASSERT_EQ(ReadDefinitionFile("WX", tmp.base(), 0).outcome, DefnRead::Read);
  ASSERT_EQ(WriteLibraryFile(0, true, "TWO", tmp.base()), std::nullopt);
  ResetAll();
}

// One way of getting no definition. The setup is a plain function pointer, so the lambdas in the
// table cannot capture anything and get the folder as their argument.
struct NoDefinitionCase {
  const char* name;
  void (*setup)(const testkit::TempDir& tmp);
  std::vector<std::string> args;
  const char* err;  // standard error, whole
};

// GoogleTest prints a parameter through this operator; without it a failure would show the bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const NoDefinitionCase& c) { return os << c.name; }

// The messages tell apart a file that is missing, one that is empty, and one with lines but no
// usable record type. The last gives two messages: the fault of the line, which starts with the
// file name, and then the command's own conclusion.
const NoDefinitionCase kNoDefinitionCases[] = {
    {"MissingFile", [](const testkit::TempDir&) {}, {"verify", "NONE.DFN", "d.ZEM"},
     "vurnzem: Definition file failed to open NONE.DFN\n"},
    {"EmptyFile", [](const testkit::TempDir& t) { t.put("EMPTY.DFN", ""); }, {"verify", "EMPTY.DFN", "d.ZEM"},
     "vurnzem: EMPTY.DFN is empty: it holds no definition\n"},
    {"NoRecordType", [](const testkit::TempDir& t) { t.put("JUNK.DFN", "not a definition\r\n"); },
     {"verify", "JUNK", "d.ZEM"},
     "JUNK.DFN:1: invalid definition line header - MISSING a ; not a definition\n"
     "vurnzem: JUNK.DFN holds no record type\n"},
    {"AFolder", [](const testkit::TempDir& t) { ::mkdir(t.at("DIR.DFN").c_str(), 0755); },
     {"verify", "DIR.DFN", "d.ZEM"}, "vurnzem: Not a regular file, left alone : DIR.DFN\n"},
    {"MissingLibrary", [](const testkit::TempDir&) {}, {"verify", "--lib", "NONE.LIB", "--defn", "X", "d.ZEM"},
     "vurnzem: Cannot open file NONE.LIB\n"},
    {"NameNotInLibrary", PutTwoDefinitionLibrary, {"verify", "--lib", "TWO.LIB", "--defn", "WY", "d.ZEM"},
     "vurnzem: TWO.LIB holds no definition \"WY\" (it holds: SURVEY, WX)\n"},
};

class NoDefinitionTest : public CliTest, public ::testing::WithParamInterface<NoDefinitionCase> {};

}  // namespace

// A file that yields no definition ends the run before any data is read.
TEST_P(NoDefinitionTest, EndsWithStatusTwo) {
  const NoDefinitionCase& c = GetParam();
  c.setup(tmp);
  // The data file is there and without faults, so the status and the message can come from the
  // definition alone. Empty standard output shows that no report was begun, not even one with zero
  // counts.
  tmp.put("d.ZEM", "SURV     1    512.25\n");
  const Result r = Run(c.args);
  EXPECT_EQ(r.status, cli::EXIT_TROUBLE);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, "");
}

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, NoDefinitionTest, ::testing::ValuesIn(kNoDefinitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerifyTest, ALibraryAndADefinitionInItNameTheDefinition) {
  PutTwoDefinitionLibrary(tmp);
  tmp.put("d.ZEM", "SURV     1    512.25\nSURV     1    512.2\n");
  const Result r = Run({"verify", "--lib", "TWO.LIB", "--defn", "SURVEY", "d.ZEM"});
  EXPECT_EQ(r.status, cli::EXIT_FAULTY) << r.err;
  EXPECT_EQ(r.out.rfind("d.ZEM:2: wrong length: expected 20 characters, found 19 (record type \"SURV\")\n", 0), 0u)
      << r.out;
  EXPECT_EQ(r.err, "");
  // The name in another letter case, and the library without its extension.
  const Result wx = Run({"verify", "d.ZEM", "--lib", "two", "--defn", "wx"});
  EXPECT_EQ(wx.status, cli::EXIT_FAULTY) << wx.err;
  // WX has one record type without a label and one field, F5.1, so it expects 5 characters. A SURV
  // line is nothing special to it: all 20 characters are measured against that type. The library
  // options also work after the data file.
  EXPECT_NE(wx.out.find("d.ZEM:1: wrong length: expected 5 characters, found 20 (record type <>)\n"), std::string::npos)
      << wx.out;
}

namespace {

// A command line to be refused. The text need be just a part of the message, as the wording for
// options is not wholly checked here.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;  // part of the first line on standard error
};

std::ostream& operator<<(std::ostream& os, const UsageCase& c) { return os << c.name; }

// With --lib each plain argument is data, so LibraryWithoutData lacks DATA alone, while a bare
// verify lacks both. In MaxErrorsWithoutValue the option stands last, where no argument is left to
// be its value; anywhere else it would take the next one.
const UsageCase kUsageCases[] = {
    {"NothingGiven", {"verify"}, "vurnzem verify: DEFINITION and DATA are required\n"},
    {"NoData", {"verify", "SURVEY.DFN"}, "vurnzem verify: DATA is required\n"},
    {"LibraryWithoutData", {"verify", "--lib", "A.LIB", "--defn", "X"}, "vurnzem verify: DATA is required\n"},
    {"LibraryWithoutName", {"verify", "--lib", "A.LIB", "d.ZEM"}, "--lib requires --defn"},
    {"NameWithoutLibrary", {"verify", "--defn", "X", "SURVEY.DFN", "d.ZEM"}, "--defn requires --lib"},
    {"UnknownOption", {"verify", "--bogus", "SURVEY.DFN", "d.ZEM"}, "--bogus"},
    {"NegativeMaxErrors", {"verify", "--max-errors", "-1", "SURVEY.DFN", "d.ZEM"}, "--max-errors"},
    {"WordForMaxErrors", {"verify", "--max-errors", "many", "SURVEY.DFN", "d.ZEM"}, "--max-errors"},
    {"MaxErrorsWithoutValue", {"verify", "SURVEY.DFN", "d.ZEM", "--max-errors"}, "--max-errors"},
};

class UsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

}  // namespace

// Bad usage: the reason, the short usage and where to find more, status 2,
// and nothing read or written.
TEST_P(UsageTest, GivesTheShortUsageAndStatusTwo) {
  const UsageCase& c = GetParam();
  // Both files exist and fit each other, so the refusal cannot be put down to them.
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("d.ZEM", "SURV     1    512.25\n");
  const Result r = Run(c.args);
  EXPECT_EQ(r.status, cli::EXIT_TROUBLE);
  EXPECT_EQ(r.out, "");
  // The first line is kept with its line end. Were there none, npos + 1 would wrap round to 0 and
  // leave an empty string, which the prefix check below then reports.
  const std::string first = r.err.substr(0, r.err.find('\n') + 1);
  EXPECT_EQ(first.rfind("vurnzem verify: ", 0), 0u) << r.err;
  EXPECT_NE(first.find(c.says), std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(first.size()),
            "Usage: vurnzem verify [OPTIONS] DEFINITION.DFN DATA...\n"
            "       vurnzem verify [OPTIONS] --lib LIBRARY.LIB --defn NAME DATA...\n"
            "Run \"vurnzem verify --help\" for every option.\n");
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --help lists every option, wherever it stands, and reads nothing.
TEST_F(VerifyTest, HelpListsEveryOption) {
  // The first element names its type so that the compiler can deduce that of the list. The second
  // command line names a definition that does not exist: status 0 shows that help is answered
  // before a file is opened.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify", "--help"}, {"verify", "NONE.DFN", "-h", "d.ZEM"}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, cli::EXIT_PASS) << args[1];
    EXPECT_EQ(r.err, "");
    for (const char* word : {"Usage: vurnzem verify [OPTIONS] DEFINITION.DFN DATA...",
                             "vurnzem verify [OPTIONS] --lib LIBRARY.LIB --defn NAME DATA...", "DEFINITION",
                             "DATA ...", "-h,--help", "--lib LIBRARY", "--defn NAME", "--json", "--max-errors N",
                             "-q,--quiet", "Exit status: 0"})
      EXPECT_NE(r.out.find(word), std::string::npos) << word << "\n" << r.out;
  }
}

// A full disk is no success: the report is known to be incomplete.
TEST_F(VerifyTest, AReportThatCannotBeWrittenIsTrouble) {
  // /dev/full is a Linux device that opens normally and fails each write with ENOSPC. Where it is
  // missing there is nothing to test with.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("a.ZEM", "SURV     1    512.25\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify", "SURVEY.DFN", "a.ZEM"}, {"verify", "--help"}}) {
    // The test builds its own Io, as it needs standard output on the device and standard error in
    // memory. Opening succeeds, and a short report can wait in the stream's buffer, so the command
    // must find the failure before it returns its status.
    cli::Io io;
    io.out = std::fopen("/dev/full", "w");
    ASSERT_NE(io.out, nullptr);
    char* errText = nullptr;
    std::size_t errSize = 0;
    io.err = open_memstream(&errText, &errSize);
    EXPECT_EQ(cli::RunCommand(args, io), cli::EXIT_TROUBLE) << args[1];
    std::fclose(io.out);
    // The text and size of a memory stream are valid after a flush or close, so the stream is
    // closed before they are read. The buffer then belongs to the test, which frees it.
    std::fclose(io.err);
    EXPECT_NE(std::string(errText, errSize).find(": No space left on device\n"), std::string::npos)
        << std::string(errText, errSize);
    std::free(errText);
  }
}

TEST_F(VerifyTest, OnlyKnownCommandsAreCommands) {
  EXPECT_TRUE(cli::IsCommand("verify"));
  // The match is exact: a capital letter, leading dashes or an empty word makes it no command.
  for (const char* word : {"", "Verify", "--verify", "Export", "--help", "demo.lib"})
    EXPECT_FALSE(cli::IsCommand(word)) << word;
  const std::string help = cli::CommandsHelp();
  EXPECT_NE(help.find("  vurnzem verify [OPTIONS] DEFINITION.DFN DATA...\n"), std::string::npos) << help;
}

namespace {

// Files of several pieces, checked on several threads: the report is that
// of one thread to the byte, in text and in JSON, with the listing cut short
// across files too.
TEST_F(VerifyTest, EveryCoreGivesTheReportOfOneThread) {
  tmp.put("LAB.DFN", kLabelledDfn);
  std::string block;
  for (int i = 0; i < 2000; ++i) block += "SURV     1    512.25\n";
  // kMixed ends without a line end, so in the repeated text its last record runs into the first of
  // the next block. That gives a 40-character record, one more faulty line inside the file.
  block += kMixed;
  std::string big;
  while (big.size() < 3 * CHECK_PIECE) big += block;
  tmp.put("a.ZEM", big);
  // Cutting 5 characters leaves b.ZEM ending in a record of 15, so the two files differ in their
  // last piece.
  tmp.put("b.ZEM", big.substr(0, big.size() - 5));
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, {"--json"}, {"--max-errors", "700"}, {"--json", "--max-errors", "3"}}) {
    std::vector<std::string> one = {"verify", "--jobs", "1"};
    one.insert(one.end(), extra.begin(), extra.end());
    one.insert(one.end(), {"LAB.DFN", "a.ZEM", "b.ZEM"});
    const Result want = Run(one);
    // Makes sure that there are faults to list; equal reports without a listing would say nothing
    // about its order.
    ASSERT_EQ(want.status, cli::EXIT_FAULTY);
    for (const char* jobs : {"3", "16"}) {
      std::vector<std::string> many = one;
      // Index 2 is the value after --jobs in the list built above, so the two must change
      // together.
      many[2] = jobs;
      const Result got = Run(many);
      EXPECT_EQ(got.status, want.status);
      EXPECT_EQ(got.out, want.out) << jobs << " jobs";
      EXPECT_EQ(got.err, want.err);
    }
  }
}

}  // namespace
