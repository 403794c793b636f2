// The command line's output files (export's destination and its definition
// file, import's destination, extract's CSV and JSON Lines) when any step of
// writing fails: told on standard error with the file's name, a status of
// trouble, no report of a file written, and the old files as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "cli_fixture.h"
#include "support/small_disk.h"
#include "support/write_faults.h"

namespace {

using writefaults::Points;

const char* const kData =
    "SURV000001   1234.50\r\n"
    "a remark    \r\n"
    "SURV000002    12.50\r\n";
// Put under each destination name before a run, so that a file replaced or cut short by a failed
// write differs from what was there.
const char* const kOld = "old file\r\n";

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct CliWriter {
  const char* name;
  std::vector<std::string> args;
  std::vector<const char*> oldFiles;  // in place before the run
};
const CliWriter kWriters[] = {
    {"Export", {"export", "S.DFN", "-o", "OUT", "A.ZEM"}, {"OUT.ZEM", "OUT.DFN"}},
    {"Import", {"import", "S.DFN", "-o", "OUT.DAT", "A.ZEM"}, {"OUT.DAT"}},
    {"ExtractCsv", {"extract", "S.DFN", "-o", "OUT.CSV", "A.ZEM"}, {"OUT.CSV"}},
    {"ExtractJsonl", {"extract", "S.DFN", "--format", "jsonl", "-o", "OUT.JSONL", "A.ZEM"}, {"OUT.JSONL"}},
};

// The parameter is a pair of indexes, first into kWriters and then into Points().
class CliWriteFaultTest : public CliTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // Puts a command into the three steps that RunCases takes: lay out the folder, run, and check
  // the outcome for the path and error number of the failure. The steps hold w by reference, so it
  // must outlive them, as the entries of kWriters do.
  writefaults::Writer Writer(const CliWriter& w) {
    return {w.name,
            [this, &w](bool) {
              ResetAll();
              tmp.put("S.DFN", kSurveyDfn);
              tmp.put("A.ZEM", kData);
              for (const char* f : w.oldFiles) tmp.put(f, kOld);
            },
            [this, &w] { result = Run(w.args); },
            [this](const std::string& path, int err) {
              const std::string leaf = writefaults::Leaf(path);
              EXPECT_EQ(result.status, 2);
              EXPECT_TRUE(Holds(result.err, leaf)) << result.err;
              // OUT.DFN is longer than 4 and ends in .DFN, so it is a definition. Its failure may
              // leave a message that the data was written, so for it just the definition's own
              // message is ruled out below.
              const bool definition = leaf.size() > 4 && leaf.substr(leaf.size() - 4) == ".DFN";
              // A data file's fault says the system's reason too.
              if (!definition) {
                EXPECT_TRUE(Holds(result.err, std::strerror(err))) << result.err;
                EXPECT_FALSE(Holds(result.out, "written to")) << result.out;
              }
              EXPECT_FALSE(Holds(result.out, "definition written to")) << result.out;
            }};
  }
  // Set by the run step and read by the check step, which get no other link between them.
  Result result;
};

TEST_P(CliWriteFaultTest, TheFailureIsToldAndTheOldFileStays) {
  const auto [writer, point] = GetParam();
  writefaults::RunCases(Writer(kWriters[writer]), Points()[static_cast<std::size_t>(point)], tmp.path());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(kWriters[std::get<0>(info.param)].name) + "_" +
         writefaults::PointName(Points()[static_cast<std::size_t>(std::get<1>(info.param))]);
}

// Combine gives each writer with each point. Range leaves out its upper bound, so the indexes stay
// inside both tables.
INSTANTIATE_TEST_SUITE_P(Steps, CliWriteFaultTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kWriters))),
                                            ::testing::Range(0, static_cast<int>(Points().size()))),
                         CaseName);

// Each output on a disk full to its last block, for real.
TEST_F(CliTest, OnARealFullDiskEveryOutputIsToldAndTheOldFilesStay) {
  // What goes wrong is gathered in a string and returned, and the string stays empty when all four
  // commands behave.
  SMALLDISK_EXPECT(smalldisk::OnSmallDisk(64 * 1024, [](const std::string& dir) -> std::string {
    const std::string base = dir + "/";
    testkit::PutBytes(base + "S.DFN", kSurveyDfn);
    testkit::PutBytes(base + "A.ZEM", kData);
    for (const CliWriter& w : kWriters)
      for (const char* f : w.oldFiles) testkit::PutBytes(base + f, kOld);
    // The inputs and old files must be written before the disk is filled, as there is no room
    // afterwards. The snapshot comes after filling, so that the filling itself is no change.
    smalldisk::Fill(dir);
    const writefaults::Snapshot before = writefaults::Take(dir);
    std::string said;
    for (const CliWriter& w : kWriters) {
      std::vector<std::string> args = w.args;
      // The commands need full paths here. An argument with a dot, or the bare OUT, is a file
      // name: A.ZEM gets the folder in front, while export, -o and jsonl stay as they are.
      for (std::string& a : args)
        if (a.find('.') != std::string::npos || a == "OUT") a = base + a;
      const Result r = Run(args);
      if (r.status != 2) said += std::string(w.name) + ": status " + std::to_string(r.status) + "; ";
      if (!Holds(r.err, base + "OUT") || !Holds(r.err, std::strerror(ENOSPC)))
        said += std::string(w.name) + " told: " + r.err + "; ";
    }
    // Compared once after all the commands, this also catches a temporary file left behind.
    if (writefaults::Take(dir) != before) said += "the folder changed";
    return said;
  }));
}

}  // namespace
