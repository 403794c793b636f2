// `vurnzem verify` as a user runs it: the real data of the shared folder
// against the project's definitions of its published layouts, the demo's
// library, standard input, the help and the usage, the JSON against its
// schema, and the progress line on a terminal (and only there). The screen
// is never started.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_schema_check.h"  // the checker of the cli tests (tests/cli)
#include "program_steps.h"

namespace {

using nlohmann::json;

const std::string kData = VURNZEM_SOURCE_DIR "/../shared/data/";
const std::string kDefns = VURNZEM_SOURCE_DIR "/tests/data/";
const std::string kFinalsTest = kData + "iers-finals2000A/finals2000A-2016-04-30-test.txt";

bool HaveData() { return std::filesystem::is_directory(kData); }

#define REQUIRE_DATA() \
  do { \
    if (!HaveData()) GTEST_SKIP() << "no shared data folder at " << kData; \
  } while (0)

// The lines of a text that start like a fault line: "NAME:NUMBER: ".
std::vector<std::string> FaultLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  static const std::regex fault(R"(^.*:[0-9]+: .*$)");
  while (std::getline(in, line))
    if (std::regex_match(line, fault)) lines.push_back(line);
  return lines;
}

// The document, checked against docs/verify.schema.json.
json Document(const std::string& out) {
  const json schema = schemacheck::LoadSchema(VURNZEM_SOURCE_DIR "/docs/verify.schema.json");
  json doc;
  try {
    doc = json::parse(out);
  } catch (const json::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << out;
    return doc;
  }
  for (const std::string& f : schemacheck::Validate(schema, doc)) ADD_FAILURE() << f;
  return doc;
}

struct CleanCase {
  const char* name;
  const char* defn;  // in tests/data
  const char* file;  // in the shared data folder
  long records;
};

std::ostream& operator<<(std::ostream& os, const CleanCase& c) { return os << c.name; }

const CleanCase kClean[] = {
    {"AwyNasr2020", "AWY.DFN", "faa-nasr/AWY.txt", 10},
    {"NavNasr", "NAV.DFN", "faa-nasr/NAV.txt", 10},
    {"FixNasr", "FIX.DFN", "faa-nasr/FIX.txt", 10},
    {"IlsNasr", "ILS.DFN", "faa-nasr/ILS.txt", 10},
    {"HpfNasr", "HPF.DFN", "faa-nasr/HPF.txt", 10},
    {"AwyV386Layout2014Lf", "AWY2014.DFN", "faa-nasr/awy-2015/AWY-V386.txt", 28},
    {"AwyV386Layout2014Crlf", "AWY2014.DFN", "faa-nasr/awy-2015/AWY-V386.crlf.txt", 28},
    {"IersExcerptLf", "FINALS.DFN", "iers-finals2000A/iers_a_excerpt.txt", 60},
    {"IersExcerptCrlf", "FINALS.DFN", "iers-finals2000A/iers_a_excerpt.crlf.txt", 60},
};

class CliRealDataTest : public ::testing::TestWithParam<CleanCase> {};

}  // namespace

TEST_P(CliRealDataTest, VerifiesClean) {
  REQUIRE_DATA();
  const CleanCase& c = GetParam();
  const DirectRun r = runDirect({"verify", kDefns + c.defn, kData + c.file});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind(std::to_string(c.records) + " records read in 1 file, 0 faulty\n", 0), 0u) << r.out;

  const DirectRun j = runDirect({"verify", "--json", kDefns + c.defn, kData + c.file});
  EXPECT_EQ(j.status, 0) << j.err;
  const json doc = Document(j.out);
  EXPECT_EQ(doc["faults"], json::array());
  EXPECT_EQ(doc["summary"]["records"], c.records);
  EXPECT_EQ(doc["summary"]["files"][0]["bytes"], std::filesystem::file_size(kData + c.file));
}

INSTANTIATE_TEST_SUITE_P(Files, CliRealDataTest, ::testing::ValuesIn(kClean),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file of a layout in one run.
TEST(CliVerify, SeveralRealFilesInOneRun) {
  REQUIRE_DATA();
  const DirectRun r = runDirect({"verify", kDefns + "FINALS.DFN", kData + "iers-finals2000A/iers_a_excerpt.txt",
                                 kData + "iers-finals2000A/iers_a_excerpt.crlf.txt"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("120 records read in 2 files, 0 faulty\n", 0), 0u) << r.out;
}

// The IERS test file: its first record lacks two trailing blanks, its last
// stops after column 78; nothing else is wrong.
TEST(CliVerify, TheIersTestFileFailsWithRecordsOneAndLastOnly) {
  REQUIRE_DATA();
  for (const std::string& file : {kFinalsTest, kData + "iers-finals2000A/finals2000A-2016-04-30-test.crlf.txt"}) {
    const DirectRun r = runDirect({"verify", kDefns + "FINALS.DFN", file});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FaultLines(r.out),
              (std::vector<std::string>{file + ":1: wrong length: expected 187 characters, found 185 (record type <>)",
                                        file + ":181: wrong length: expected 187 characters, found 78 (record type <>)"}))
        << r.out;
    EXPECT_NE(r.out.find("\n181 records read in 1 file, 2 faulty\n"), std::string::npos) << r.out;

    const DirectRun j = runDirect({"verify", "--json", kDefns + "FINALS.DFN", file});
    EXPECT_EQ(j.status, 1);
    const json doc = Document(j.out);
    ASSERT_EQ(doc["faults"].size(), 2u) << j.out;
    EXPECT_EQ(doc["faults"][0]["record"], 1);
    EXPECT_EQ(doc["faults"][0]["offset"], 0);
    EXPECT_EQ(doc["faults"][1]["record"], 181);
    EXPECT_EQ(doc["summary"]["reasons"]["wrong_length"], 2);
  }
}

TEST(CliVerify, DashReadsStandardInput) {
  REQUIRE_DATA();
  const DirectRun r = runDirect({"verify", kDefns + "FINALS", "-"}, kFinalsTest);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(FaultLines(r.out),
            (std::vector<std::string>{"-:1: wrong length: expected 187 characters, found 185 (record type <>)",
                                      "-:181: wrong length: expected 187 characters, found 78 (record type <>)"}))
      << r.out;
}

// The demo's library: SURVEY.ZEM has three faulty records, 9, 10 and 11.
TEST(CliVerify, ADefinitionOfALibrary) {
  const std::string demo = VURNZEM_SOURCE_DIR "/examples/";
  const DirectRun r = runDirect({"verify", "--lib", demo + "DEMO.LIB", "--defn", "SURVEY", demo + "SURVEY.ZEM"});
  EXPECT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> lines = FaultLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_NE(lines[0].find("SURVEY.ZEM:9: bad field DEPTH in columns 32-38: \"  4x.3 \""), std::string::npos);
  EXPECT_NE(lines[1].find("SURVEY.ZEM:10: wrong length"), std::string::npos);
  EXPECT_NE(lines[2].find("SURVEY.ZEM:11: bad field EAST"), std::string::npos);
  const DirectRun wx = runDirect({"verify", "--lib", demo + "DEMO.LIB", "--defn", "WX", demo + "WX.ZEM"});
  EXPECT_EQ(wx.status, 0) << wx.out << wx.err;
}

TEST(CliVerify, HelpAndUsage) {
  const DirectRun top = runDirect({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_NE(top.out.find("vurnzem verify [OPTIONS] DEFINITION.DFN DATA..."), std::string::npos) << top.out;

  const DirectRun help = runDirect({"verify", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--help", "--lib LIBRARY", "--defn NAME", "--json", "--max-errors N", "--quiet"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  const DirectRun bad = runDirect({"verify", "--max-errors", "x"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("\nUsage: vurnzem verify [OPTIONS] DEFINITION.DFN DATA...\n"), std::string::npos) << bad.err;

  const DirectRun missing = runDirect({"verify", "NONE.DFN", "-"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "vurnzem: Definition file failed to open NONE.DFN\n");
}

namespace {

// Runs a verify of the IERS excerpt on standard input that pauses after its
// first copy, so that the run lasts: in tmux, standard error on the pane,
// the report in out.txt; the terminal's settings before and after in
// stty-before.txt and stty-after.txt.
void StartSlowRun(Tmux& t, const std::string& options) {
  const std::string excerpt = kData + "iers-finals2000A/iers_a_excerpt.txt";
  std::ofstream(t.dir() + "/run.sh") << "stty -g > stty-before.txt\n"
                                     << "(cat '" << excerpt << "'; sleep 2; cat '" << excerpt << "'; sleep 3) | '"
                                     << VURNZEM_BINARY << "' verify " << options << " '" << kDefns
                                     << "FINALS.DFN' - > out.txt\n"
                                     << "status=$?\n"
                                     << "stty -g > stty-after.txt\n"
                                     << "exit $status\n";
  t.startCommand("sh run.sh", t.dir());
}

}  // namespace

// On a terminal a run that lasts shows its progress on one line, which is
// gone at the end; the terminal is never taken over.
TEST(CliVerify, ProgressOnATerminal) {
  REQUIRE_DATA();
  REQUIRE_TMUX();
  Tmux t;
  StartSlowRun(t, "");
  ASSERT_TRUE(t.waitFor(" records ", 8000)) << t.screen();
  EXPECT_TRUE(std::regex_search(t.screen(), std::regex(R"(- +[0-9.]+ KiB +[0-9]+ records +[0-9.]+ [KMG]?i?B/s)")))
      << t.screen();
  EXPECT_EQ(t.display("#{alternate_on}"), "0");
  ASSERT_TRUE(t.waitExit(10000)) << t.screen();
  EXPECT_EQ(t.exitStatus(), 0);
  EXPECT_EQ(t.screen().find("records"), std::string::npos) << t.screen();
  EXPECT_EQ(ReadFile(t.dir() + "/out.txt").rfind("120 records read in 1 file, 0 faulty\n", 0), 0u);
  EXPECT_EQ(ReadFile(t.dir() + "/stty-before.txt"), ReadFile(t.dir() + "/stty-after.txt"));
}

// --quiet: the same run shows nothing on the terminal.
TEST(CliVerify, QuietShowsNoProgress) {
  REQUIRE_DATA();
  REQUIRE_TMUX();
  Tmux t;
  StartSlowRun(t, "--quiet");
  // Past the pause, the second copy read: the line would show by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(t.exitStatus(), -1) << "still waiting for the end of its input";
  EXPECT_EQ(t.screen().find("records"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.waitExit(10000)) << t.screen();
  EXPECT_EQ(t.exitStatus(), 0);
}

// Standard error that is no terminal gets no progress, however long the run.
TEST(CliVerify, NoProgressWhenStandardErrorIsAFile) {
  REQUIRE_DATA();
  REQUIRE_TMUX();
  Tmux t;
  StartSlowRun(t, "2> err.txt");
  ASSERT_TRUE(t.waitExit(12000)) << t.screen();
  EXPECT_EQ(t.exitStatus(), 0);
  EXPECT_EQ(ReadFile(t.dir() + "/err.txt"), "");
  EXPECT_EQ(ReadFile(t.dir() + "/out.txt").rfind("120 records read in 1 file, 0 faulty\n", 0), 0u);
}
