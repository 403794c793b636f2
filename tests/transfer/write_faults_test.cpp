// Transfer / Import and Export on the script device when any step of
// writing the destination, or the definition file an export writes, fails:
// the alert names the file, the run says it wrote nothing (status 0 or 2),
// and the old files are as they were.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "support/write_faults.h"
#include "transfer/create_file.h"
#include "transfer_fixture.h"

namespace {

using writefaults::Points;

const char* const kOld = "old file\r\n";

class TransferWriteFaultTest : public TransferTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // A fresh program with the DATA definition active, a source of three
  // records and the old destination (and definition file) in place.
  void Start() {
    dev.keys.clear();
    dev.shots.clear();
    ResetAll();
    GetScreen();
    NullLists();
    workpath = std::string_view(tmp.base());
    DataDefinition();
    PutLines("a.dat", {"DATA      1.50ABCD", "DATA      2.50EFGH", "DATA      3.50IJKL"});
    tmp.put("OUT.ZEM", kOld);
    tmp.put("OUT.DFN", kOld);
  }
  // After the source: Esc runs the option list as it stands, Esc answers no
  // next source file, Esc takes the alert of a failure; the rest is left.
  void RunTheCopy() { dev.key(kbd::ESC).key(kbd::ESC).key(kbd::ESC); }

  bool Shown(const std::string& text) const {
    for (const auto& s : dev.shots)
      for (const auto& r : s.rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
  }

  writefaults::Writer Writer(int index) {
    switch (index) {
      case 0:  // Import into OUT.ZEM
        return {"ImportDestination",
                [this](bool) {
                  Start();
                  TypeDestination("OUT");
                  dev.key('y');  // replace it
                  TypeSource("a.dat");
                  RunTheCopy();
                },
                [this] { status = CreateFile(1); },
                [this](const std::string& path, int) {
                  EXPECT_NE(status, 1);
                  EXPECT_TRUE(Shown("Cannot open file") || Shown("Cannot write file"));
                  EXPECT_TRUE(Shown(path)) << path;
                },
                "OUT.ZEM"};
      case 1:  // Export into OUT.ZEM, its definition file written first
        return {"ExportDestination",
                [this](bool) {
                  Start();
                  TypeDestination("OUT");
                  dev.key('y').key('y');  // replace it, and OUT.DFN
                  TypeSource("a.dat");
                  RunTheCopy();
                },
                [this] { status = CreateFile(0); },
                [this](const std::string& path, int) {
                  EXPECT_NE(status, 1);
                  EXPECT_TRUE(Shown("Cannot open file") || Shown("Cannot write file"));
                  EXPECT_TRUE(Shown(path)) << path;
                },
                "OUT.ZEM"};
      default:  // the export's definition file: told, and the records still go
        return {"ExportDefinition",
                [this](bool failing) {
                  Start();
                  TypeDestination("OUT");
                  dev.key('y').key('y');
                  if (failing) dev.key(kbd::ESC);  // the alert
                  TypeSource("a.dat");
                  RunTheCopy();
                },
                [this] { status = CreateFile(0); },
                [this](const std::string& path, int) {
                  EXPECT_TRUE(Shown("Cannot open file") || Shown("Definition file not written"));
                  EXPECT_TRUE(Shown(path)) << path;
                  EXPECT_EQ(status, 1);
                },
                "OUT.DFN"};
    }
  }
  int status = -1;
};

TEST_P(TransferWriteFaultTest, TheFailureIsToldAndTheOldFileStays) {
  const auto [writer, point] = GetParam();
  writefaults::RunCases(Writer(writer), Points()[static_cast<std::size_t>(point)], tmp.path());
}

const char* const kWriterNames[] = {"ImportDestination", "ExportDestination", "ExportDefinition"};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(kWriterNames[std::get<0>(info.param)]) + "_" +
         writefaults::PointName(Points()[static_cast<std::size_t>(std::get<1>(info.param))]);
}

INSTANTIATE_TEST_SUITE_P(Steps, TransferWriteFaultTest,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Range(0, static_cast<int>(Points().size()))),
                         CaseName);

}  // namespace
