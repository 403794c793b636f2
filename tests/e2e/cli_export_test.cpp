// `vurnzem export` and `vurnzem import` as a user runs them: the FAA airway
// file of 2014 converted to the 2020 layout and checked by `vurnzem verify`,
// standard input to standard output, and a run that fails leaving the
// destination as it was. The screen is never started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_steps.h"
#include "support/temp_dir.h"

namespace {

const std::string kData = VURNZEM_SOURCE_DIR "/../shared/data/";
const std::string kDefns = VURNZEM_SOURCE_DIR "/tests/data/";
const std::string kAwy2014 = kData + "faa-nasr/awy-2015/AWY-V386.txt";

#define REQUIRE_DATA() \
  do { \
    if (!std::filesystem::is_directory(kData)) GTEST_SKIP() << "no shared data folder at " << kData; \
  } while (0)

}  // namespace

TEST(CliExport, AirwaysOf2014ConvertToThe2020LayoutAndVerifyClean) {
  REQUIRE_DATA();
  testkit::TempDir tmp("vurnzem-e2e-export-");
  const std::string out = tmp.at("AWY2020");
  const DirectRun r = runDirect({"export", kDefns + "AWY.DFN", "-o", out, "--convert", kDefns + "AWY2014.DFN", kAwy2014});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("28 records read in 1 file, 28 written to " + out + ".ZEM"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  // The definition written beside it is the 2020 one: every record verifies
  // clean against it and against the project's own copy.
  for (const std::string& defn : {out + ".DFN", kDefns + "AWY.DFN"}) {
    const DirectRun v = runDirect({"verify", defn, out + ".ZEM"});
    EXPECT_EQ(v.status, 0) << defn << "\n" << v.out << v.err;
    EXPECT_NE(v.out.find("28 records read in 1 file, 0 faulty"), std::string::npos) << v.out;
  }
  // The source itself does not fit the 2020 layout: the records were rebuilt.
  EXPECT_EQ(runDirect({"verify", kDefns + "AWY.DFN", kAwy2014}).status, 1);
}

TEST(CliExport, ImportReadsStandardInputAndWritesStandardOutput) {
  REQUIRE_DATA();
  const DirectRun r = runDirect({"import", kDefns + "AWY2014.DFN", "-o", "-", "--verify-formats", "-"}, kAwy2014);
  ASSERT_EQ(r.status, 0) << r.err;
  // The records as they came, with the CR LF line ends of a file on disk;
  // the counts on standard error.
  std::string expected;
  for (char c : ReadFile(kAwy2014)) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  EXPECT_EQ(r.out, expected);
  EXPECT_NE(r.err.find("28 records read in 1 file, 28 written to -"), std::string::npos) << r.err;
}

TEST(CliExport, AFailedRunLeavesTheDestinationAsItWas) {
  REQUIRE_DATA();
  testkit::TempDir tmp("vurnzem-e2e-export-");
  tmp.put("OLD.ZEM", "old\r\n");
  const DirectRun r =
      runDirect({"export", kDefns + "AWY2014.DFN", "-o", tmp.at("OLD.ZEM"), kAwy2014, tmp.at("MISSING.ZEM")});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(tmp.read("OLD.ZEM"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists(tmp.at("OLD.DFN")));
  // Nothing else is left behind in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(CliExport, HelpListsEveryOptionAndBadUsageExits2) {
  const DirectRun help = runDirect({"export", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--output", "--lib", "--defn", "--add", "--remove", "--verify-length",
                             "--verify-formats", "--convert", "--convert-lib", "--map", "--quiet"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const DirectRun bad = runDirect({"import", kDefns + "AWY2014.DFN", kAwy2014});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("Usage: vurnzem import"), std::string::npos) << bad.err;
}
