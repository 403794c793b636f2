// The store's writers (a library saved under its name, under a new name,
// every definition into one library, a definition file) when any step of
// writing fails: the fault names the file, nothing passes for saved, the
// store is as it was and so is the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "support/small_disk.h"
#include "support/write_faults.h"

namespace {

using writefaults::Point;
using writefaults::Points;

const char* const kDemo =
    "2 3\r\nD\r\nDemo\r\n2 0 1 \r\nEND DEFN\r\n"
    "SURV\r\nSurvey\r\n2 0 1 \r\n<>\r\n\r\n1 2 \r\nEND RT\r\n"
    "LINE\r\nI6\r\nLine number\r\n\r\n\r\n19753246.000000\r\n"
    "EAST\r\nF10.2\r\nEasting\r\nm\r\ngrid\r\n-999.000000\r\n"
    "REM\r\nA40\r\nRemark\r\n\r\nfree text\r\n19753246.000000\r\n";
const char* const kOther = "0 0\r\nO\r\nOther\r\n0 \r\nEND DEFN\r\nEND RT\r\n";
const char* const kOldFile = "old file\r\n";

class StoreWriteFaultTest : public StoreTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // DEMO.LIB loaded as library 0, OTHER.LIB as library 1, a definition
  // renamed since: unsaved.
  void LoadTwo() {
    Clean();
    tmp.put("DEMO.LIB", kDemo);
    tmp.put("OTHER.LIB", kOther);
    sourceName[0] = "DEMO";
    ASSERT_TRUE(LoadLibraryFile(0, "DEMO.LIB", tmp.base()).notes.empty());
    sourceName[1] = "OTHER";
    ASSERT_TRUE(LoadLibraryFile(1, "OTHER.LIB", tmp.base()).notes.empty());
    DefnRoot->defn = "CHANGED";
    saved = 0;
  }
  // The library indexes of the definitions, in chain order.
  static std::vector<int> Sources() {
    std::vector<int> s;
    for (const DEFN* d = DefnRoot; d; d = d->next) s.push_back(d->source);
    return s;
  }
  // The fault said which file, and the store is as unsaved as it was.
  void ExpectLibraryNotSaved(const std::string& failedPath) {
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->second, failedPath);
    EXPECT_TRUE(fault->text == "Cannot open file " || fault->text == "Cannot write file ") << fault->text;
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(sourceName[0], "DEMO");
    EXPECT_EQ(sourceName[1], "OTHER");
    EXPECT_EQ(maxLibraries, 2);
    EXPECT_EQ(Sources(), (std::vector<int>{0, 1}));
  }

  writefaults::Writer Writer(int index) {
    const std::string base = tmp.base();
    switch (index) {
      case 0:  // Save: over the file it was loaded from
        return {"LibrarySave", [this](bool) { LoadTwo(); }, [this, base] { fault = WriteLibraryFile(0, false, "DEMO", base); },
                [this](const std::string& path, int) { ExpectLibraryNotSaved(path); }};
      case 1:  // Save As: over another file
        return {"LibrarySaveAs",
                [this](bool) {
                  LoadTwo();
                  tmp.put("NEW.LIB", kOldFile);
                },
                [this, base] { fault = WriteLibraryFile(0, false, "NEW", base); },
                [this](const std::string& path, int) { ExpectLibraryNotSaved(path); }};
      case 2:  // Save As under a name no file has yet: none is made
        return {"LibrarySaveAsNewFile", [this](bool) { LoadTwo(); },
                [this, base] { fault = WriteLibraryFile(0, false, "FRESH", base); },
                [this](const std::string& path, int) { ExpectLibraryNotSaved(path); }};
      case 3:  // every definition into one library, as Quit's save offers
        return {"LibrarySaveAll",
                [this](bool) {
                  LoadTwo();
                  tmp.put("ALL.LIB", kOldFile);
                },
                [this, base] { fault = WriteLibraryFile(0, true, "ALL", base); },
                [this](const std::string& path, int) { ExpectLibraryNotSaved(path); }};
      default:  // a definition file
        return {"DefnFile",
                [this](bool) {
                  LoadTwo();
                  tmp.put("D.DFN", kOldFile);
                },
                [this, base] { fault = WriteDefnFile(*DefnRoot, "D.DFN", base); },
                [this](const std::string& path, int) {
                  ASSERT_TRUE(fault.has_value());
                  EXPECT_EQ(fault->second, path);
                  EXPECT_TRUE(fault->text == "Cannot open file " || fault->text == "Definition file not written : ")
                      << fault->text;
                }};
    }
  }
  std::optional<Fault> fault;
};

TEST_P(StoreWriteFaultTest, TheFailureIsToldAndTheOldFileStays) {
  const auto [writer, point] = GetParam();
  writefaults::RunCases(Writer(writer), Points()[static_cast<std::size_t>(point)], tmp.path());
}

const char* const kWriterNames[] = {"LibrarySave", "LibrarySaveAs", "LibrarySaveAsNewFile", "LibrarySaveAll",
                                    "DefnFile"};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(kWriterNames[std::get<0>(info.param)]) + "_" +
         writefaults::PointName(Points()[static_cast<std::size_t>(std::get<1>(info.param))]);
}

INSTANTIATE_TEST_SUITE_P(Steps, StoreWriteFaultTest,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Range(0, static_cast<int>(Points().size()))),
                         CaseName);

// The same saves on a disk full to its last block, for real.
TEST_F(StoreTest, OnARealFullDiskNoSaveIsToldAsDoneAndTheOldFilesStay) {
  SMALLDISK_EXPECT(smalldisk::OnSmallDisk(64 * 1024, [](const std::string& dir) -> std::string {
    const std::string base = dir + "/";
    testkit::PutBytes(base + "DEMO.LIB", kDemo);
    sourceName[0] = "DEMO";
    if (!LoadLibraryFile(0, "DEMO.LIB", base).notes.empty()) return "DEMO.LIB did not load";
    testkit::PutBytes(base + "D.DFN", kOldFile);
    DefnRoot->defn = "CHANGED";
    saved = 0;
    smalldisk::Fill(dir);
    const writefaults::Snapshot before = writefaults::Take(dir);
    std::string said;
    const auto lib = WriteLibraryFile(0, false, "DEMO", base);
    if (!lib || lib->text != "Cannot write file " || lib->second != base + "DEMO.LIB") said += "library: not told; ";
    if (saved != 0) said += "library: saved; ";
    const auto dfn = WriteDefnFile(*DefnRoot, "D.DFN", base);
    if (!dfn || dfn->second != base + "D.DFN") said += "definition file: not told; ";
    if (writefaults::Take(dir) != before) said += "the folder changed";
    return said;
  }));
}

}  // namespace
