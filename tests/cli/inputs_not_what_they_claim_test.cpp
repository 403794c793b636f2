// The command line given files that are not what their names claim: a
// program, NUL bytes, a line of megabytes, no line end at all, a folder, a
// FIFO, as the data of verify, export and extract, and as the definition or
// the library. Each run ends at once with its status and a clear message;
// what cannot be read leaves no output file and no temporary behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "cli/command.h"
#include "cli_fixture.h"

namespace {

enum class Make { Bytes, Folder, Fifo };

// Bytes of every value with a line end now and then, behind a program's
// header.
std::string Program() {
  std::string bytes("\x7f" "ELF\x02\x01\x01\0\0\0\x1b[2J", 14);
  std::mt19937 rng(3);
  while (bytes.size() < 100000) bytes += static_cast<char>(rng() % 256);
  return bytes;
}

struct DataCase {
  const char* name;
  Make make;
  std::string bytes;
  int verify, exported, extract;  // the statuses
  const char* told;               // standard error of verify, whole ("" for none)
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

const char* const NOT_REGULAR = "vurnzem: Not a regular file, left alone : K.ZEM\n";

std::vector<DataCase> DataCases() {
  return {
      // Records of no record type: listed by verify and extract; export
      // copies them as they came, as it copies any record without a check.
      {"AProgram", Make::Bytes, Program(), cli::EXIT_FAULTY, cli::EXIT_PASS, cli::EXIT_FAULTY, ""},
      {"NulBytesOnly", Make::Bytes, std::string(20000, '\0'), cli::EXIT_FAULTY, cli::EXIT_PASS, cli::EXIT_FAULTY, ""},
      {"ALineOfMegabytes", Make::Bytes, std::string(4 << 20, 'x') + "\n", cli::EXIT_FAULTY, cli::EXIT_PASS,
       cli::EXIT_FAULTY, ""},
      // A good record but for its line end: of the wrong length.
      {"NoLineEndAtAll", Make::Bytes, "SURV     1    512.25", cli::EXIT_FAULTY, cli::EXIT_PASS, cli::EXIT_FAULTY,
       ""},
      {"AFolder", Make::Folder, "", cli::EXIT_TROUBLE, cli::EXIT_TROUBLE, cli::EXIT_TROUBLE, NOT_REGULAR},
      {"AFifo", Make::Fifo, "", cli::EXIT_TROUBLE, cli::EXIT_TROUBLE, cli::EXIT_TROUBLE, NOT_REGULAR},
  };
}

class DataNotWhatItClaims : public CliTest, public ::testing::WithParamInterface<DataCase> {
 protected:
  void SetUp() override {
    tmp.put("SURVEY.DFN", kSurveyDfn);
    const DataCase& c = GetParam();
    if (c.make == Make::Bytes)
      tmp.put("K.ZEM", c.bytes);
    else if (c.make == Make::Folder)
      ASSERT_EQ(::mkdir("K.ZEM", 0755), 0);
    else
      ASSERT_EQ(::mkfifo("K.ZEM", 0644), 0);
    alarm(60);  // a read that waited on the FIFO would hang the run
  }
  void TearDown() override { alarm(0); }

  static int Entries() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++n;
    return n;
  }
};

TEST_P(DataNotWhatItClaims, EachCommandEndsWithItsStatus) {
  const DataCase& c = GetParam();
  const Result verify = Run({"verify", "SURVEY.DFN", "K.ZEM"});
  EXPECT_EQ(verify.status, c.verify) << verify.err;
  EXPECT_EQ(verify.err, c.told);

  const Result exported = Run({"export", "SURVEY.DFN", "-o", "OUT.ZEM", "K.ZEM"});
  EXPECT_EQ(exported.status, c.exported) << exported.err;
  const Result extract = Run({"extract", "SURVEY.DFN", "-o", "OUT.csv", "K.ZEM"});
  EXPECT_EQ(extract.status, c.extract) << extract.err;
  if (c.exported == cli::EXIT_TROUBLE) {
    EXPECT_EQ(exported.err, std::string(NOT_REGULAR) + "vurnzem: OUT.ZEM not written\n");
    EXPECT_EQ(extract.err, std::string(NOT_REGULAR) + "vurnzem: OUT.csv not written\n");
    EXPECT_EQ(Entries(), 2) << "only SURVEY.DFN and K.ZEM";
  } else {
    EXPECT_GT(std::filesystem::file_size("OUT.ZEM"), 0u);
    EXPECT_TRUE(std::filesystem::exists("OUT.csv"));
    EXPECT_EQ(Entries(), 5) << "SURVEY.DFN, K.ZEM, OUT.ZEM, OUT.DFN, OUT.csv";
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DataNotWhatItClaims, ::testing::ValuesIn(DataCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A program named as the definition or the library: a few lines and the
// end, not a line for each of its lines; a FIFO is told without waiting.
TEST_F(CliTest, AProgramOrAFifoAsTheDefinitionIsToldInAFewLines) {
  alarm(60);
  tmp.put("d.ZEM", "SURV     1    512.25\n");
  tmp.put("K.DFN", Program());
  tmp.put("K.LIB", Program());
  ASSERT_EQ(::mkfifo("P.DFN", 0644), 0);
  ASSERT_EQ(::mkfifo("P.LIB", 0644), 0);
  struct {
    std::vector<std::string> args;
    const char* last;  // the end of standard error
  } cases[] = {
      {{"verify", "K.DFN", "d.ZEM"}, " of K.DFN\nvurnzem: K.DFN holds no record type\n"},
      {{"verify", "--lib", "K.LIB", "--defn", "X", "d.ZEM"},
       "K.LIB:1: Library damaged at line 1 (read as far as it is sound) : K.LIB\n"
       "vurnzem: K.LIB holds no definition \"X\" (it holds none)\n"},
      {{"verify", "P.DFN", "d.ZEM"}, "vurnzem: Not a regular file, left alone : P.DFN\n"},
      {{"verify", "--lib", "P.LIB", "--defn", "X", "d.ZEM"}, "vurnzem: Not a regular file, left alone : P.LIB\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] == "--lib" ? c.args[2] : c.args[1]);
    ResetAll();
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, cli::EXIT_TROUBLE);
    const std::string last = c.last;
    ASSERT_GE(r.err.size(), last.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 12) << r.err;
    EXPECT_EQ(r.out, "");
  }
  alarm(0);
}

}  // namespace
