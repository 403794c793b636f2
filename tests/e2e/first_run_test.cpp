// What a newcomer meets first: the demo started as the README says, the
// confirmation after a command that writes a file and the key hint after it,
// and the library's name kept over a full-screen page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "program_steps.h"

namespace fs = std::filesystem;

namespace {

// One definition, AL, with the record type DATA holding the acronym DEPTH. The CRLF ends and
// number spacing matter: a save must give these bytes back exactly.
const char* const ALPHA =
    "1 1\r\nAL\r\nfirst\r\n1 0 \r\nEND DEFN\r\nDATA\r\nrecords\r\n1 0 \r\nEND RT\r\n"
    "DEPTH\r\nF8.2\r\nDepth\r\nm\r\n\r\n-99.000000\r\n";

// Every file below `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  // Keys are paths relative to `dir`, so snapshots of one tree compare file by file: an added,
  // removed or altered file makes the maps differ. Empty directories leave no entry.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadFile(e.path().string());
  return files;
}

// The program started on alpha.LIB, chosen in the start-up chooser.
bool StartOnAlpha(Tmux& t) {
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(t.dir() + "/alpha.LIB", std::ios::binary) << ALPHA;
  t.start("", t.dir());
  if (!t.waitFor("FILE LIST")) return false;
  t.keys("Enter");
  return t.waitFor("║AL   │0   │first");
}

}  // namespace

TEST(FirstRun, TheDemoRunsOnAFreshCopyAndLeavesTheCheckoutAsItWas) {
  REQUIRE_TMUX();
  Tmux t;
  const std::string examples = std::string(VURNZEM_SOURCE_DIR) + "/examples";
  const auto before = Snapshot(examples);
  // An empty snapshot would let the comparison at the end pass without proving anything.
  ASSERT_FALSE(before.empty());
  const std::string demo = t.dir() + "/demo";
  fs::create_directory(demo);
  // A library with no definitions, planted in the target directory; the chooser would list it if
  // the script kept old files.
  std::ofstream(demo + "/LEFTOVER.LIB", std::ios::binary) << "0 0\r\nOLD\r\n\r\n0 \r\nEND DEFN\r\nEND RT\r\n";
  // As `make run` starts it.
  t.startCommand("sh " + std::string(VURNZEM_SOURCE_DIR) + "/tools/run_demo.sh " VURNZEM_BINARY " " + demo,
                 t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  EXPECT_FALSE(Has(t, "LEFTOVER")) << "the copy is made afresh";
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║SURVEY")) << t.screen();
  // A change, saved; a definition file written; an option changed.
  t.keys("Tab Tab");
  t.text("tried");
  // The block is the edit cursor behind the typed text; waiting for it makes sure that Enter ends
  // the complete entry.
  ASSERT_TRUE(t.waitFor("tried█"));
  t.keys("Enter");
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("save As..."));
  t.keys("s");
  ASSERT_TRUE(t.waitFor("File already exists do you want to overwrite")) << t.screen();
  t.keys("y");
  ASSERT_TRUE(t.waitFor("Saved DEMO.LIB")) << t.screen();
  t.keys("M-d");
  ASSERT_TRUE(t.waitFor("Make"));
  t.keys("m");
  ASSERT_TRUE(t.waitFor("Wrote SURVEY.DFN")) << t.screen();
  QuitProgram(t);
  EXPECT_TRUE(fs::exists(demo + "/SURVEY.DFN"));
  EXPECT_NE(ReadFile(demo + "/DEMO.LIB").find("tried"), std::string::npos);
  // The save and the definition file went to the copy, so the source tree must match byte for
  // byte.
  EXPECT_EQ(Snapshot(examples), before);
}

TEST(FirstRun, ASaveIsConfirmedOnTheBottomRowThenTheKeyHintFollows) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnAlpha(t)) << t.screen();
  // The bottom row starts blank, so the message found there later comes from the save.
  EXPECT_EQ(t.row(25), "");
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("save As..."));
  t.keys("a");
  ASSERT_TRUE(t.waitFor("Please enter a name :"));
  t.text("copy");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("Saved copy.LIB: 1 definition")) << t.screen();
  // The message has 28 characters; on 80 columns, (80 - 28) / 2 gives the 26 blanks before it.
  EXPECT_EQ(t.row(25), std::string(26, ' ') + "Saved copy.LIB: 1 definition");
  EXPECT_EQ(ReadFile(t.dir() + "/copy.LIB"), ALPHA);
  // The next key replaces the confirmation with the hint.
  t.keys("Down");
  ASSERT_TRUE(t.waitFor("Ctrl+Left/Right tables")) << t.screen();
  EXPECT_EQ(t.row(25), "   Alt+L/D/E/O/T/H menus  Ctrl+Left/Right tables  Ins/Del rows  Alt+L Q quits");
  EXPECT_FALSE(Has(t, "Saved copy.LIB"));
  QuitProgram(t);
}

TEST(FirstRun, TheLibraryNameComesBackAfterAHelpPage) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnAlpha(t)) << t.screen();
  const std::string nameRow = t.row(2);
  ASSERT_NE(nameRow.find("alpha"), std::string::npos) << t.screen();
  t.keys("M-h");
  ASSERT_TRUE(t.waitFor("Libraries"));
  t.keys("l");
  ASSERT_TRUE(t.waitFor("╔══════")) << t.screen();
  // The tables must be seen to go first, or the wait after Enter could match the screen from
  // before the page opened.
  ASSERT_TRUE(t.waitGone("║AL   │0   │first"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║AL   │0   │first")) << t.screen();
  EXPECT_EQ(t.row(2), nameRow);
  QuitProgram(t);
}
