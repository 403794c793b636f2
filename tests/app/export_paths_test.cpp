// The same export made on the screen (Transfer / Export ZEM, driven key by
// key) and from the command line (vurnzem export) writes the same bytes: the
// destination and its definition file.
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "cli/export_command.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "store/defn_store.h"
#include "store/library_format.h"
#include "support/temp_dir.h"
#include "transfer/create_file.h"

namespace fs = std::filesystem;

namespace {

struct PathCase {
  const char* name;
  std::vector<int> rows;  // the option list's rows ticked, in this order
  bool remove, verifyLength, verifyFormats;
  int lines;  // written to the destination
};
std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.name; }

class ExportPathsTest : public AppTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  ExportPathsTest() {
    NullLists();
    const fs::path examples = fs::path(VURNZEM_SOURCE_DIR) / "examples";
    for (const char* f : {"DEMO.LIB", "SURVEY.ZEM"}) fs::copy_file(examples / f, fs::path(tmp.path()) / f);
    // A second source file: the first one with its faults left out.
    std::string second;
    for (const char* line : {"HEADNORTHSEA20261202RV POLARIS  ", "LINE     4 512645.67 6123456.78   44.0"})
      second += std::string(line) + "\r\n";
    tmp.put("MORE.ZEM", second);
    tmp.enter();
  }

  // The demo library's SURVEY, active, as the tables leave it.
  DEFN* LoadSurvey() {
    sourceName[0] = "DEMO";
    EXPECT_TRUE(LoadLibraryFile(0, "DEMO.LIB", tmp.base()).taken);
    for (DEFN* d = DefnRoot; d; d = d->next)
      if (d->defn == "SURVEY") DefnActive = d;
    return DefnActive;
  }

  testkit::TempDir tmp{"vurnzem-paths-"};
};

TEST_P(ExportPathsTest, ScreenAndCommandLineWriteTheSameBytes) {
  // The screen: the destination typed, the first source typed in the pick
  // list, the options ticked, then the second source with the same options.
  workpath = std::string_view(tmp.base());
  ASSERT_NE(LoadSurvey(), nullptr);
  dev.type("SCREEN").key(kbd::ENTER);
  dev.ext(kbd::END).type("SURVEY.ZEM").key(kbd::ENTER);
  int at = 0;
  for (const int row : GetParam().rows) {
    for (; at < row; ++at) dev.ext(kbd::DOWN);
    dev.key(kbd::ENTER);
    at = row + 1;
  }
  dev.key(kbd::ESC);
  dev.ext(kbd::END).type("MORE.ZEM").key(kbd::ENTER);
  dev.key(kbd::ESC);  // the same options
  dev.key(kbd::ESC);  // no third source
  EXPECT_EQ(CreateFile(0), 1);
  EXPECT_TRUE(dev.keys.empty());

  // The command line, on a store of its own.
  ResetAll();
  cli::TransferOptions options;
  options.definition.library = "DEMO.LIB";
  options.definition.name = "SURVEY";
  options.out = "CLI";
  options.data = {"SURVEY.ZEM", "MORE.ZEM"};
  options.remove = GetParam().remove;
  options.verifyLength = GetParam().verifyLength;
  options.verifyFormats = GetParam().verifyFormats;
  options.quiet = true;
  cli::Io io;
  io.out = std::fopen("/dev/null", "w");
  io.err = io.out;
  ASSERT_NE(io.out, nullptr);
  cli::RunTransfer(options, io);
  std::fclose(io.out);

  const std::string screen = tmp.read("SCREEN.ZEM");
  int lines = 0;
  for (std::size_t at = screen.find("\r\n"); at != std::string::npos; at = screen.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(tmp.read("CLI.ZEM"), screen);
  EXPECT_FALSE(tmp.read("SCREEN.DFN").empty());
  EXPECT_EQ(tmp.read("CLI.DFN"), tmp.read("SCREEN.DFN"));
}

INSTANTIATE_TEST_SUITE_P(Options, ExportPathsTest,
                         ::testing::Values(PathCase{"none", {}, false, false, false, 15},
                                           PathCase{"verify_formats", {3}, false, false, true, 12},
                                           PathCase{"verify_length", {2}, false, true, false, 14},
                                           PathCase{"remove_and_formats", {1, 3}, true, false, true, 12}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
