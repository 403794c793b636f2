/*
 * Runs the file chooser against empty files made in a temporary directory, checking both the names
 * it offers and the dialogue it puts on screen. MatchingFileNames is called for the names alone,
 * while FileList goes through the whole dialogue and returns the chosen path. Keystrokes must be
 * queued before FileList is called, because it reads them from the scripted device of the session.
 * Where the script runs out, con::OutOfKeys ends the call midway, and several tests rely on that
 * to look at the list while it is still displayed.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "lists/pick_list.h"
#include "list_fixture.h"
#include "support/screen_cells.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"
#include "include/vurnzem.h"

namespace fs = std::filesystem;

namespace {

constexpr int ALT_U = 22;
constexpr int ALT_Q = 16;

using testkit::FillPattern;
using testkit::OnScreen;
using testkit::Snapshot;

}  // namespace

class FileChooserTest : public ListTest {
 protected:
  // The members are initialised before this body runs, so tmp already exists when its base is
  // taken.
  FileChooserTest() { workpath = tmp.base().c_str(); }

  void Make(std::initializer_list<std::string> names) {
    for (const std::string& n : names) Make(n);
  }
  void Make(const std::string& name) {
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
    // A fatal assertion returns from this helper only, which is why it must return void. It keeps
    // a null handle from fclose, but the calling test carries on.
    ASSERT_NE(f, nullptr) << name;
    std::fclose(f);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  con::ScriptDevice& keys() { return session.device; }
  testkit::TempDir tmp{"vurnzem-chooser-"};
  // Must stay declared below tmp, because members are initialised in declaration order and this
  // one reads tmp.path().
  const std::string dir{tmp.path()};
};

TEST_F(FileChooserTest, OffersTheNamesOfTheKindSorted) {
  struct Case {
    std::vector<std::string> files;
    // A bare extension such as ".LIB" offers base names, while "*.ZEM", "*.*" and ".*" offer names
    // with their extension. From the mixed set ".*" leaves out the ZEM, EXE and DFN files and the
    // name without an extension, so only DATA1.DAT remains.
    const char* kind;
    // The order is by character code, with capitals ahead of small letters: "Z" comes before "a",
    // and "Other" before "demo".
    std::vector<std::string> offered;
  };
  const std::vector<std::string> mixed = {"DATA1.DAT", "LINES.ZEM", "TOOL.EXE", "LINES.DFN", "README"};
  const Case cases[] = {
      {{"ALPHA.LIB", "BETA.BAK", "GAMMA.LIB"}, ".LIB", {"ALPHA", "GAMMA"}},
      {mixed, ".*", {"DATA1.DAT"}},
      {mixed, "*.ZEM", {"LINES.ZEM"}},
      {mixed, ".DFN", {"LINES"}},
      // Letter case does not matter; a base name keeps every point but the last.
      {{"demo.lib", "Other.LiB", "x.v2.LIB", "b.BAK"}, ".LIB", {"Other", "demo", "x.v2"}},
      {{"lines.zem", "data.dat", "tool.exe"}, "*.ZEM", {"lines.zem"}},
      {{"b.LIB", "B.LIB", "a.LIB", "Z.LIB", "ab.LIB"}, ".LIB", {"B", "Z", "a", "ab", "b"}},
      // Hidden files and folders are never offered.
      {{".hidden.LIB", "SHOWN.LIB"}, ".LIB", {"SHOWN"}},
      {{"ONE.txt", "README"}, "*.*", {"ONE.txt"}},
  };
  for (const Case& c : cases) {
    tmp.clear();
    for (const std::string& f : c.files) Make(f);
    // The folder carries a matching extension, so the ".LIB" cases would fail if folders were not
    // filtered out.
    fs::create_directory(Path("FOLDER.LIB"));
    const FileNames got = MatchingFileNames(c.kind);
    EXPECT_EQ(got.names, c.offered) << "kind " << c.kind;
    EXPECT_FALSE(got.cut);
  }
}

// The limit of 100 characters counts the extension, although the name offered for ".LIB" is only
// the 96 before it.
TEST_F(FileChooserTest, LongNamesAreOfferedWholeOrNotAtAll) {
  const std::string whole = std::string(96, 'n') + ".LIB";   // 100 characters
  const std::string toolong = std::string(97, 'm') + ".LIB"; // 101 characters
  Make({whole, toolong});
  const FileNames got = MatchingFileNames(".LIB");
  EXPECT_EQ(got.names, std::vector<std::string>{std::string(96, 'n')});

  // Enter takes the first row. The longer name starts with "m" and would sort ahead of the "n"
  // name, so offering it even shortened would change the result.
  keys().key(13);
  EXPECT_EQ(std::string(FileList("", ".LIB", 0)), dir + "/" + std::string(96, 'n'));
}

TEST_F(FileChooserTest, ChoosingARowGivesTheWorkingDirectoryAndTheName) {
  Make({"ALPHA.LIB", "BETA.BAK", "GAMMA.LIB"});
  keys().ext(kbd::DOWN).key(13);
  EXPECT_EQ(std::string(FileList("", ".LIB", 0)), dir + "/GAMMA");
  // F8 chooses the row under the cursor just as Enter does, here the first one.
  keys().ext(kbd::F8);
  EXPECT_EQ(std::string(FileList("LIBRARIES", ".LIB", 0)), dir + "/ALPHA");

  // The three earlier files are still there. For ".*" the LIB and EXE files are not offered, which
  // leaves BETA.BAK and DATA1.DAT.
  Make({"DATA1.DAT", "TOOL.EXE"});
  keys().ext(kbd::DOWN).key(13);  // BETA.BAK comes first
  EXPECT_EQ(std::string(FileList("", ".*", 0)), dir + "/DATA1.DAT");
  // The current directory: the name alone.
  workpath.clear();
  tmp.enter();
  keys().key(13);
  EXPECT_EQ(std::string(FileList("", ".LIB", 0)), "ALPHA");
}

TEST_F(FileChooserTest, ShowsTheListWithTheHintAndThePrompt) {
  Make({"ALPHA.LIB", "BETA.BAK", "GAMMA.LIB"});
  // With no key queued the call draws the list and then throws at its first wait, leaving the
  // screen to be examined.
  EXPECT_THROW(FileList("", ".LIB", 0), con::OutOfKeys);
  EXPECT_EQ(con::screenText(6, 3, 13), "╔═══════════╗");
  EXPECT_EQ(con::screenText(6, 4, 13), "║ FILE LIST ║");
  EXPECT_EQ(con::screenText(6, 6, 13), "║file name  ║");
  EXPECT_EQ(con::screenText(6, 8, 13), "║ALPHA      ║");
  EXPECT_EQ(con::screenText(6, 9, 13), "║GAMMA      ║");
  EXPECT_EQ(con::screenText(6, 10, 13), "╚═══════════╝");
  // Row 9 holds GAMMA, a row without the cursor, which starts on ALPHA in row 8.
  EXPECT_EQ(con::screenAttr(8, 9), 0x70);  // black on light grey
  EXPECT_EQ(con::screenText(54, 11, 18), "Press Esc for none");
  EXPECT_TRUE(OnScreen("Alt+U to type in a filename"));
  EXPECT_TRUE(OnScreen("Enter selects entry;  Esc exits"));
}

TEST_F(FileChooserTest, TwentyFiveNamesStartOnRowTwoAndScroll) {
  for (int i = 0; i < 25; ++i) Make("F" + std::to_string(100 + i) + ".ZEM");
  EXPECT_THROW(FileList("", ".ZEM", 0), con::OutOfKeys);
  EXPECT_EQ(con::screenText(6, 2, 1), "╔");
  EXPECT_EQ(con::screenText(7, 7, 4), "F100");
  // Screen rows 7 to 22 hold 16 names, so F100 at the top puts F115 at the bottom.
  EXPECT_EQ(con::screenText(7, 22, 4), "F115");
  EXPECT_EQ(con::screenText(6, 23, 1), "╚");
  EXPECT_EQ(listSet[FILELIST]->displayed, 16);

  keys().ext(kbd::END);
  EXPECT_THROW(FileList("", ".ZEM", 0), con::OutOfKeys);
  EXPECT_EQ(con::screenText(7, 22, 4), "F124");
  // End brings F124 to the last row, and 15 rows higher stands F109.
  EXPECT_EQ(con::screenText(7, 7, 4), "F109");

  keys().ext(kbd::END).key(13);
  EXPECT_EQ(std::string(FileList("", ".ZEM", 0)), dir + "/F124");
}

TEST_F(FileChooserTest, NoMatchGivesAQuestionMarkAndShowsNothing) {
  Make({"BETA.BAK", "README"});
  // The pattern gives the screen known contents, so that anything drawn over it shows up in the
  // comparison.
  FillPattern();
  con::window(5, 5, 40, 20);
  const auto before = Snapshot();
  // The question mark tells "nothing matched" apart from the empty string that Esc returns.
  EXPECT_EQ(std::string(FileList("", ".LIB", 0)), "?");
  EXPECT_EQ(std::string(filename.c_str()), "?");
  EXPECT_TRUE(Snapshot() == before);
  text_info w;
  con::gettextinfo(&w);
  EXPECT_EQ(w.winleft, 5);
  EXPECT_EQ(w.winbottom, 20);
  EXPECT_EQ(alertOn, 0);
}

TEST_F(FileChooserTest, EscGivesNothingAndAltLettersATypedLine) {
  Make({"ALPHA.LIB", "GAMMA.LIB"});
  keys().key(27);
  EXPECT_EQ(std::string(FileList("", ".LIB", 0)), "");

  // While the name is typed the hint is gone and the question is shown.
  keys().ext(ALT_U).type("ab");
  EXPECT_THROW(FileList("", ".LIB", 0), con::OutOfKeys);
  EXPECT_FALSE(OnScreen("Press Esc for none"));
  EXPECT_TRUE(OnScreen("Enter the required filename"));
  // The exception left FileList in the middle of its dialogue, so its lists and boxes are cleared
  // before the next call.
  ListsReset();
  NullLists();
  BoxesReset();

  for (int scan : {ALT_U, ALT_Q}) {
    keys().ext(scan).type("  My data.v1 *?").key(13);
    // The typed line comes back unchanged, with its leading blanks and wildcards and without the
    // working directory in front.
    EXPECT_EQ(std::string(FileList("", ".LIB", 0)), "  My data.v1 *?") << "scan " << scan;
  }
}

TEST_F(FileChooserTest, TheScreenAndWindowComeBackExactly) {
  // A list wide enough to lie over the hint box, and one that does not.
  for (const std::string& name : {std::string("ALPHA"), std::string(60, 'w')}) {
    tmp.clear();
    Make({name + ".LIB", "GAMMA.LIB"});
    struct Ending { std::vector<int> keys; };  // negative: an extended key
    const Ending endings[] = {{{13}}, {{27}}, {{-ALT_U, 'x', 13}}, {{-kbd::DOWN, -kbd::F8}}};
    for (const Ending& e : endings) {
      FillPattern();
      // Window, cursor and colour get distinctive values, so a chooser that merely restored a
      // full-screen window or the top left corner would fail.
      con::window(3, 4, 70, 20);
      con::gotoxy(7, 2);
      con::textattr(0x1E);
      std::vector<con::Cell> before = Snapshot();
      for (int k : e.keys) {
        if (k < 0) keys().ext(-k); else keys().key(k);
      }
      FileList("", ".LIB", 0);
      std::vector<con::Cell> after = Snapshot();
      // The bottom row carried the prompt and is left blank.
      const std::size_t bottom = static_cast<std::size_t>(24) * 80;
      for (std::size_t i = bottom; i < after.size(); ++i) {
        EXPECT_EQ(con::cellChar(after[i]), ' ');
        // Copying the old cell over the checked blank takes the bottom row out of the full
        // comparison below.
        after[i] = before[i];
      }
      EXPECT_TRUE(after == before) << name.size() << "-character name, first key " << e.keys[0];
      text_info w;
      con::gettextinfo(&w);
      EXPECT_EQ(w.winleft, 3);
      EXPECT_EQ(w.wintop, 4);
      EXPECT_EQ(w.winright, 70);
      EXPECT_EQ(w.winbottom, 20);
      EXPECT_EQ(con::wherex(), 7);
      EXPECT_EQ(con::wherey(), 2);
      EXPECT_EQ(con::attribute(), 0x1E);
      EXPECT_EQ(alertOn, 0);
      EXPECT_EQ(listIsOn[FILELIST], 0);
    }
  }
}

TEST_F(FileChooserTest, MoreThanAListHoldsAreCutToTheFirstInOrder) {
  for (int i = 0; i < 260; ++i) {
    char name[16];
    // The numbers run downward from F259 to F000, so creation order is the reverse of the expected
    // one. Names must be sorted before the cut: F000 to F248 stay and the last 11 are dropped.
    std::snprintf(name, sizeof name, "F%03d.LIB", 259 - i);
    Make(name);
  }
  const FileNames got = MatchingFileNames(".LIB");
  ASSERT_EQ(got.names.size(), 249u);
  EXPECT_TRUE(got.cut);
  EXPECT_EQ(got.names.front(), "F000");
  EXPECT_EQ(got.names.back(), "F248");

  EXPECT_THROW(GetFileList(FILELIST, "", ".LIB"), con::OutOfKeys);  // the alert waits for a key
  EXPECT_TRUE(OnScreen("only the first 249 are listed"));
  BoxesReset();

  // The blank dismisses the alert about the cut list; only then do End and Enter reach the list
  // itself.
  keys().key(' ').ext(kbd::END).key(13);
  EXPECT_EQ(std::string(FileList("", ".LIB", 0)), dir + "/F248");
  EXPECT_EQ(listSet[FILELIST]->qtyInList, 249);
}
