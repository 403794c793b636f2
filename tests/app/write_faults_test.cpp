// The screen's saves, driven from the table loop as the user drives them
// (Library / Save, save As, Quit's offer to save, Defn / Make, and the
// configuration written at the end) when any step of writing fails: an
// alert names the file, no "Saved" or "Wrote" confirmation follows, the
// store stays unsaved and the folder holds its old files as they were.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/configure.h"
#include "app/zemuser.h"
#include "support/write_faults.h"
#include "table_fixture.h"

namespace {

using writefaults::Points;

const char* const kOld = "old file\r\n";

class AppWriteFaultTest : public TableLoopTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // A fresh program on demo.LIB (A and B, one record type, one acronym),
  // its first definition renamed: unsaved.
  void Start() {
    dev.keys.clear();
    dev.shots.clear();
    ResetModules();
    WriteLib({"A", "B"}, 1, 1);
    dev.type("k").key(13);
  }
  // The table loop on the queued keys; Esc takes the alert of a failure
  // (and does nothing in the tables when there is none), then the keys run
  // out wherever the loop stands.
  void Loop() {
    dev.key(27);
    try {
      UserZEM();
    } catch (const con::OutOfKeys&) {
    }
  }
  bool Shown(const std::string& text) const {
    for (const auto& s : dev.shots)
      for (const auto& r : s.rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
  }
  // An alert named the file; nothing was confirmed as written.
  void ExpectTold(const std::string& path, bool library) {
    EXPECT_TRUE(Shown("Cannot open file") || Shown("Cannot write file") || Shown("Definition file not written"));
    EXPECT_TRUE(Shown(path)) << path;
    EXPECT_FALSE(Shown("Saved ")) << "a confirmation of a save that failed";
    EXPECT_FALSE(Shown("Wrote ")) << "a confirmation of a definition file that failed";
    if (library) {
      EXPECT_EQ(saved, 0);
    }
  }

  writefaults::Writer Writer(int index) {
    auto told = [this](bool library) {
      return [this, library](const std::string& path, int) { ExpectTold(path, library); };
    };
    switch (index) {
      case 0:  // Library / Save over demo.LIB: Yes to replacing it
        return {"Save",
                [this](bool) {
                  Start();
                  dev.ext(ALT_L).key('s').key('y');
                },
                [this] { Loop(); }, told(true)};
      case 1:  // Library / save As over other.LIB
        return {"SaveAs",
                [this](bool) {
                  Start();
                  WriteFile("other.LIB", kOld);
                  dev.ext(ALT_L).key('a').type("other").key(13).key('y');
                },
                [this] { Loop(); }, told(true)};
      case 2:  // Library / Quit: Yes to saving the changes, into whole.LIB
        return {"QuitSave",
                [this](bool) {
                  Start();  // (the start-up chooser offers the files in order: demo.LIB first)
                  WriteFile("whole.LIB", kOld);
                  dev.ext(ALT_L).key('q').key('y').type("whole").key(13).key('y');
                },
                [this] { Loop(); }, told(true)};
      case 3:  // Defn / Make over K.DFN
        return {"MakeDefn",
                [this](bool) {
                  Start();
                  WriteFile("K.DFN", kOld);
                  dev.ext(ALT_D).key('m').key('y');
                },
                [this] { Loop(); }, told(false)};
      default:  // the configuration, as every end of the editor writes it
        return {"Configuration",
                [this](bool) {
                  dev.keys.clear();
                  dev.shots.clear();
                  ResetModules();
                  WriteFile("VURNZEM.INI", "0");
                  wrap = 1;
                },
                [this] {
                  dev.key(27);
                  SaveConfigure();
                },
                told(false)};
    }
  }
};

TEST_P(AppWriteFaultTest, TheFailureIsToldAndTheOldFileStays) {
  const auto [writer, point] = GetParam();
  writefaults::RunCases(Writer(writer), Points()[static_cast<std::size_t>(point)], dir);
}

const char* const kWriterNames[] = {"Save", "SaveAs", "QuitSave", "MakeDefn", "Configuration"};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(kWriterNames[std::get<0>(info.param)]) + "_" +
         writefaults::PointName(Points()[static_cast<std::size_t>(std::get<1>(info.param))]);
}

INSTANTIATE_TEST_SUITE_P(Steps, AppWriteFaultTest,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Range(0, static_cast<int>(Points().size()))),
                         CaseName);

// After a failed save the next one is asked for and goes through: the
// failure was the disk's, not a state the program is left in.
TEST_F(TableLoopTest, ASaveThatFailedCanBeDoneAgain) {
  WriteLib({"A", "B"}, 1, 1);
  dev.type("k").key(13);
  dev.ext(ALT_L).key('s').key('y').key(27);  // fails: the alert
  dev.ext(ALT_L).key('s').key('y');          // goes through
  fio::faults::failAt(fio::faults::Step::Rename, 1, EIO);
  try {
    UserZEM();
  } catch (const con::OutOfKeys&) {
  }
  fio::faults::clear();
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(ReadFile("demo.LIB").substr(0, 12), "1 1\r\nK\r\nabou");
}

}  // namespace
