// The Library and Options menus as a user meets them: opening a second
// library, saving, quitting with changes, the working directory and the
// edit-field mode kept in VURNZEM.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_steps.h"

namespace {

// The definition AL with the record type DATA holding the acronym DEPTH.
const char* const ALPHA =
    "1 1\r\nAL\r\nfirst\r\n1 0 \r\nEND DEFN\r\nDATA\r\nrecords\r\n1 0 \r\nEND RT\r\n"
    "DEPTH\r\nF8.2\r\nDepth\r\nm\r\n\r\n-99.000000\r\n";
const char* const BETA = "0 0\r\nBE\r\nsecond\r\n0 \r\nEND DEFN\r\nEND RT\r\n";

// The program started in `cwd` on the library chosen first in its chooser.
class LibraryRun {
 public:
  explicit LibraryRun(bool writeLibraries = true) : LibraryRun(writeLibraries, "") {}
  LibraryRun(bool writeLibraries, const std::string& cwd) {
    dir = cwd.empty() ? t.dir() : cwd;
    if (writeLibraries) {
      std::ofstream(dir + "/alpha.LIB", std::ios::binary) << ALPHA;
      std::ofstream(dir + "/beta.LIB", std::ios::binary) << BETA;
    }
    t.start("", dir);
    if (!t.waitFor("FILE LIST")) return;
    t.keys("Enter");
    started = t.waitFor("║AL   │0   │first");
  }

  bool menu(const std::string& alt, const std::string& entry, const std::string& hot) {
    t.keys(alt);
    if (!t.waitFor(entry)) return false;
    t.keys(hot);
    return t.waitGone(entry);
  }

  void quit() { QuitProgram(t); }

  Tmux t;
  std::string dir;
  bool started = false;
};

}  // namespace

TEST(Library, OpenAddsASecondLibraryWithLib1) {
  REQUIRE_TMUX();
  LibraryRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  ASSERT_TRUE(run.menu("M-l", "Open...", "o"));
  ASSERT_TRUE(t.waitFor("FILE LIST"));
  t.keys("Down Enter");
  ASSERT_TRUE(t.waitFor("║BE   │1   │second")) << t.screen();
  EXPECT_TRUE(Begins(t.row(14), "║AL   │0   │first       ║")) << t.screen();
  EXPECT_EQ(t.row(2), std::string(75, ' ') + "beta");
  run.quit();
}

TEST(Library, SaveAndSaveAsWriteTheLibraryFiles) {
  REQUIRE_TMUX();
  LibraryRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  // A new description for AL.
  t.keys("Tab Tab");
  t.text("changed");
  ASSERT_TRUE(t.waitFor("changed█"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("│changed     ║"));
  ASSERT_TRUE(run.menu("M-l", "Save       S", "s"));
  ASSERT_TRUE(t.waitFor("File already exists do you want to overwrite")) << t.screen();
  t.keys("y");
  const std::string want =
      "1 1\r\nAL\r\nchanged\r\n1 0 \r\nEND DEFN\r\nDATA\r\nrecords\r\n1 0 \r\nEND RT\r\n"
      "DEPTH\r\nF8.2\r\nDepth\r\nm\r\n\r\n-99.000000\r\n";
  EXPECT_EQ(WaitFile(run.dir + "/alpha.LIB", want), want);
  // save As asks for the name even though the library has one.
  ASSERT_TRUE(run.menu("M-l", "save As...", "a"));
  ASSERT_TRUE(t.waitFor("Saving as a new LIBRARY")) << t.screen();
  ASSERT_TRUE(t.waitFor("Please enter a name :"));
  t.text("copy");
  t.keys("Enter");
  ASSERT_TRUE(t.waitGone("Saving as a new LIBRARY"));
  EXPECT_EQ(WaitFile(run.dir + "/copy.LIB", want), want);
  run.quit();  // saved: only the quit question
}

TEST(Library, QuitWithUnsavedChangesOffersToSave) {
  REQUIRE_TMUX();
  LibraryRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  t.text("ren");
  ASSERT_TRUE(t.waitFor("ren█"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║REN  │0"));
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("q");
  ASSERT_TRUE(t.waitFor("Changes not saved")) << t.screen();
  EXPECT_NE(t.screen().find("Do you wish to save ?"), std::string::npos);
  t.keys("y");
  ASSERT_TRUE(t.waitFor("Saving as a new LIBRARY")) << t.screen();
  t.text("kept");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM")) << t.screen();
  t.keys("y");
  ASSERT_TRUE(t.waitExit());
  EXPECT_EQ(t.exitStatus(), 0);
  const std::string kept = ReadFile(run.dir + "/kept.LIB");
  EXPECT_TRUE(Begins(kept, "1 1\r\nREN\r\nfirst\r\n1 0 \r\n")) << kept;
  EXPECT_EQ(ReadFile(run.dir + "/alpha.LIB"), ALPHA);
}

TEST(Library, WorkingDirectoryFromTheOptionsMenu) {
  REQUIRE_TMUX();
  LibraryRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  std::filesystem::create_directory(run.dir + "/sub");
  std::ofstream(run.dir + "/sub/gamma.LIB", std::ios::binary)
      << "0 0\r\nGA\r\nthird\r\n0 \r\nEND DEFN\r\nEND RT\r\n";
  ASSERT_TRUE(run.menu("M-o", "working Directory", "d"));
  ASSERT_TRUE(t.waitFor("Please enter your working directory :")) << t.screen();
  t.text("sub");
  t.keys("Enter");
  ASSERT_TRUE(t.waitGone("Please enter your working directory :"));
  // The chooser now offers the libraries of sub/ only.
  ASSERT_TRUE(run.menu("M-l", "Open...", "o"));
  ASSERT_TRUE(t.waitFor("FILE LIST"));
  EXPECT_TRUE(Begins(t.row(8), "     ║gamma      ║")) << t.screen();
  EXPECT_TRUE(Begins(t.row(9), "     ╚═══════════╝")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║GA   │1   │third")) << t.screen();
  // Asked again, the question names the directory in force.
  ASSERT_TRUE(run.menu("M-o", "working Directory", "d"));
  ASSERT_TRUE(t.waitFor("Working directory is currently sub/")) << t.screen();
  t.keys("Enter");  // an empty answer keeps it
  ASSERT_TRUE(t.waitGone("Working directory is currently"));
  run.quit();
  // The setting is written where the program then works.
  EXPECT_EQ(ReadFile(run.dir + "/sub/VURNZEM.INI"), "1");
  EXPECT_FALSE(std::filesystem::exists(run.dir + "/VURNZEM.INI"));
}

TEST(Library, ScrollEditFieldIsKeptForTheNextRun) {
  REQUIRE_TMUX();
  std::string dir;
  {
    LibraryRun run;
    ASSERT_TRUE(run.started) << run.t.screen();
    ASSERT_TRUE(run.menu("M-o", "Scroll edit field", "s"));
    run.quit();
    EXPECT_EQ(ReadFile(run.dir + "/VURNZEM.INI"), "0");
    // The next run starts in the same directory, which outlives this Tmux.
    dir = run.dir + "-next";
    std::filesystem::create_directory(dir);
    std::filesystem::copy(run.dir + "/VURNZEM.INI", dir + "/VURNZEM.INI");
  }
  struct Cleanup {
    std::string d;
    ~Cleanup() { std::filesystem::remove_all(d); }
  } cleanup{dir};
  LibraryRun next(true, dir);
  ASSERT_TRUE(next.started) << next.t.screen();
  Tmux& t = next.t;
  // The description is edited on its own row, scrolling sideways.
  t.keys("Tab Tab");
  t.text("abcdefghijklmnopqrstuvwxyz");
  ASSERT_TRUE(t.waitFor("│qrstuvwxyz█ ║")) << t.screen();
  EXPECT_TRUE(Begins(t.row(15), "║     │0   │            ║")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("│abcdefghijkl║")) << t.screen();
  QuitProgram(t, true);
  EXPECT_EQ(ReadFile(dir + "/VURNZEM.INI"), "0");
}
