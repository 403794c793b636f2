#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_steps.h"

namespace {

// The program on its three tables; with a library in the directory the
// start-up chooser offers it and Enter loads it.
class TableRun {
 public:
  explicit TableRun(const std::string& library = "") {
    if (!library.empty()) std::ofstream(t.dir() + "/demo.LIB", std::ios::binary) << library;
    t.start("", t.dir());
    if (!library.empty()) {
      if (!t.waitFor("FILE LIST")) return;
      t.keys("Enter");
      if (!t.waitGone("FILE LIST")) return;
    }
    started = t.waitFor("║DEFN │");
  }

  // Types `text` and waits until `shown` is on screen.
  bool type(const std::string& text, const std::string& shown) {
    t.text(text);
    return t.waitFor(shown);
  }
  // Sends one key (a tmux key name) and waits for `shown`.
  bool key(const std::string& name, const std::string& shown) {
    t.keys(name);
    return t.waitFor(shown);
  }

  // Every test here changes the store, so Quit first offers to save.
  void quit() { QuitProgram(t, true); }

  Tmux t;
  bool started = false;
};

// A library with the definitions A, B and C; A has one record type "DATA"
// listing `acronyms` acronyms named A0, A1, ...
std::string Library(int acronyms) {
  std::string s = std::to_string(acronyms ? 1 : 0) + " " + std::to_string(acronyms) + "\r\n";
  s += "A\r\nfirst\r\n";
  s += acronyms ? "1 0 \r\n" : "0 \r\n";
  s += "B\r\nsecond\r\n0 \r\nC\r\nthird\r\n0 \r\nEND DEFN\r\n";
  if (acronyms) {
    s += "DATA\r\nrecords\r\n" + std::to_string(acronyms) + " ";
    for (int i = 0; i < acronyms; ++i) s += std::to_string(i) + " ";
    s += "\r\n";
  }
  s += "END RT\r\n";
  for (int i = 0; i < acronyms; ++i)
    s += "A" + std::to_string(i) + "\r\nI4\r\nname\r\nunit\r\n\r\n19753246.000000\r\n";
  return s;
}

}  // namespace

TEST(Tables, TypingADefinitionWithARecordTypeAndThreeAcronyms) {
  REQUIRE_TMUX();
  TableRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  ASSERT_TRUE(run.type("demo", "demo█"));
  ASSERT_TRUE(run.key("Tab", "║DEMO │0 ")) << t.screen();  // upper case once stored
  ASSERT_TRUE(run.key("Tab", "║DEMO │0   │█"));
  ASSERT_TRUE(run.type("by hand", "by hand█"));
  ASSERT_TRUE(run.key("Enter", "│by hand     ║"));

  ASSERT_TRUE(run.key("C-Right", "║RT  │Description ║"));
  ASSERT_TRUE(run.type("data", "║data"));
  ASSERT_TRUE(run.key("C-Right", "║DATA║")) << t.screen();  // the acronyms table on top

  // Name, format folded to upper case, a null value, unit, name, comment.
  const char* rows[][6] = {
      {"temp", "f8.2", "-999", "deg C", "air temp", "at 2 m"},
      {"pres", "i6", "", "hPa", "pressure", "station"},
      {"wind", "e10.3", "0", "m/s", "wind speed", "mast"},
  };
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    for (int c = 0; c < 6; ++c) {
      if (rows[r][c][0]) {
        ASSERT_TRUE(run.type(rows[r][c], std::string(rows[r][c]) + "█")) << t.screen();
      }
      t.keys(c < 5 ? "Tab" : "Down");
      // An empty cell is left as it is: the next text typed shows where the
      // cursor went.
      if (rows[r][c][0]) {
        ASSERT_TRUE(t.waitGone(std::string(rows[r][c]) + "█")) << t.screen();
      }
    }
    // Down left the cursor in the comments column: Tab wraps to the first.
    t.keys("Tab");
  }
  ASSERT_TRUE(t.waitFor("wind speed"));
  t.keys("C-Right");  // to the definitions: the columns are laid out afresh on the way back
  ASSERT_TRUE(t.waitFor("║DEMO │0   │by hand     ║")) << t.screen();
  t.keys("C-Right");
  ASSERT_TRUE(t.waitFor("║DATA│")) << t.screen();
  t.keys("C-Right");
  ASSERT_TRUE(t.waitFor("║temp    │F8.2   │-999    │deg C │air temp       │at 2 m   ║")) << t.screen();
  EXPECT_NE(t.screen().find("║pres    │I6     │        │hPa   │pressure       │station  ║"), std::string::npos)
      << t.screen();
  EXPECT_NE(t.screen().find("║wind    │E10.3  │0       │m/s   │wind speed     │mast     ║"), std::string::npos)
      << t.screen();
  run.quit();
}

TEST(Tables, BannerShowsWhileTheFirstLibraryIsChosen) {
  REQUIRE_TMUX();
  Tmux t;
  std::ofstream(t.dir() + "/demo.LIB", std::ios::binary) << Library(0);
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  EXPECT_EQ(t.row(4).substr(t.row(4).size() - 8), "BRASKLET");
  EXPECT_EQ(t.row(6).substr(t.row(6).size() - 11), "version 2.0");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║A    │0   │first")) << t.screen();
  EXPECT_EQ(t.screen().find("BRASKLET"), std::string::npos);
  EXPECT_EQ(t.screen().find("version 2.0"), std::string::npos);
  QuitProgram(t);
}

TEST(Tables, LeavingTheRecordTypesOnTheEmptyRowMakesTheNullRecordType) {
  REQUIRE_TMUX();
  TableRun run(Library(0));
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  ASSERT_TRUE(run.key("C-Right", "║RT  │Description ║"));
  ASSERT_TRUE(run.key("C-Right", "║<>  ║")) << t.screen();
  // The acronyms table has the focus: typing there names an acronym of "<>".
  ASSERT_TRUE(run.type("x1", "x1█"));
  ASSERT_TRUE(run.key("Enter", "║x1      │")) << t.screen();
  ASSERT_TRUE(run.key("C-Left", "║<>  │")) << t.screen();  // back on the record types, on top
  // And on round to the definitions, where A is still the cursor row.
  ASSERT_TRUE(run.key("C-Left", "║A    │0   │first"));
  run.quit();
}

TEST(Tables, UpOnTheFirstRowGoesToTheEndOfTheTable) {
  REQUIRE_TMUX();
  TableRun run(Library(0));
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  t.keys("Up");  // to the empty row after C
  ASSERT_TRUE(run.type("d", "d█")) << t.screen();
  ASSERT_TRUE(run.key("Enter", "║D    │0   │")) << t.screen();
  const std::string s = t.screen();
  EXPECT_LT(s.find("║C    │0"), s.find("║D    │0"));
  run.quit();
}

TEST(Tables, InsAndDelAskBeforeTheyDelete) {
  REQUIRE_TMUX();
  TableRun run(Library(0));
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  t.keys("Down");
  ASSERT_TRUE(run.key("DC", "Do you actually want to")) << t.screen();
  EXPECT_NE(t.screen().find("DELETE the WHOLE LINE ?"), std::string::npos);
  t.keys("n");
  ASSERT_TRUE(t.waitGone("Do you actually want to"));
  EXPECT_EQ(t.row(15), "║B    │0   │second      ║  ║   │        │      │               │         ║");
  // Ins opens an empty definition before B, with the cursor on it.
  t.keys("IC");
  ASSERT_TRUE(t.waitFor("║B    │0   │second")) << t.screen();
  ASSERT_TRUE(t.waitFor("║A    │0   │first")) << t.screen();
  ASSERT_TRUE(Begins(t.row(16), "║B    │0   │second")) << t.screen();
  ASSERT_TRUE(run.type("new", "new█"));
  ASSERT_TRUE(run.key("Enter", "║NEW  │0")) << t.screen();
  EXPECT_TRUE(Begins(t.row(15), "║NEW  │0")) << t.screen();
  // Del on it, answered yes, takes it away again; the cursor stays on row 1.
  ASSERT_TRUE(run.key("DC", "DELETE the WHOLE LINE ?"));
  t.keys("y");
  ASSERT_TRUE(t.waitGone("NEW"));
  EXPECT_TRUE(Begins(t.row(15), "║B    │0   │second")) << t.screen();
  ASSERT_TRUE(run.type("b2", "b2█"));
  ASSERT_TRUE(run.key("Enter", "║B2   │0   │second")) << t.screen();
  run.quit();
}

TEST(Tables, CutCopyAndPasteBetweenRows) {
  REQUIRE_TMUX();
  TableRun run(Library(0));
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  // Ctrl+T on A, answered No: the row stays and is in the copy buffer.
  ASSERT_TRUE(run.key("C-t", "DELETE the WHOLE LINE ?"));
  t.keys("n");
  ASSERT_TRUE(t.waitGone("DELETE the WHOLE LINE ?"));
  t.keys("End");
  t.keys("Down");
  t.keys("C-p");  // onto the empty row after C
  ASSERT_TRUE(t.waitFor("║A    │0   │first       ║  ║", 5000)) << t.screen();
  EXPECT_TRUE(Begins(t.row(17), "║A    │0   │first")) << t.screen();
  // Ctrl+C on B, Ctrl+P onto C.
  t.keys("Home");
  t.keys("Down");
  t.keys("C-c");
  t.keys("Down");
  t.keys("C-p");
  ASSERT_TRUE(t.waitGone("third")) << t.screen();
  EXPECT_TRUE(Begins(t.row(16), "║B    │0   │second")) << t.screen();
  // Cut with Yes from the Edit menu takes the row away.
  t.keys("M-e");
  ASSERT_TRUE(t.waitFor("Cut row"));
  t.keys("t");
  ASSERT_TRUE(t.waitFor("DELETE the WHOLE LINE ?"));
  t.keys("y");
  ASSERT_TRUE(t.waitGone("DELETE the WHOLE LINE ?"));
  ASSERT_TRUE(t.waitFor("║A    │0   │first       ║  ║")) << t.screen();
  EXPECT_TRUE(Begins(t.row(14), "║A    │0   │first")) << t.screen();
  EXPECT_TRUE(Begins(t.row(15), "║B    │0   │second")) << t.screen();
  EXPECT_TRUE(Begins(t.row(16), "║A    │0   │first")) << t.screen();
  EXPECT_TRUE(Begins(t.row(17), "║     │0")) << t.screen();
  run.quit();
}

TEST(Tables, NoRowPastTheHundredthAcronym) {
  REQUIRE_TMUX();
  TableRun run(Library(100));
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  ASSERT_TRUE(run.key("C-Left", "║A0      │I4"));
  ASSERT_TRUE(run.key("End", "║A99     │I4")) << t.screen();
  ASSERT_TRUE(run.key("Down", "Maximum number of entries")) << t.screen();
  EXPECT_NE(t.screen().find("has already been used"), std::string::npos);
  t.keys("Enter");
  ASSERT_TRUE(t.waitGone("Maximum number of entries"));
  // The cursor is still on A99: what is typed replaces its name.
  ASSERT_TRUE(run.type("last", "last█")) << t.screen();
  ASSERT_TRUE(run.key("Enter", "║last    │I4")) << t.screen();
  run.quit();
}

TEST(Tables, AFormatWithACommaIsRefusedOnLine24) {
  REQUIRE_TMUX();
  TableRun run;
  ASSERT_TRUE(run.started) << run.t.screen();
  Tmux& t = run.t;
  ASSERT_TRUE(run.key("C-Left", "║Acronym │"));
  ASSERT_TRUE(run.type("p", "p█"));
  t.keys("Tab");
  ASSERT_TRUE(run.type("F12,3", "F12,3█"));
  ASSERT_TRUE(run.key("Enter", "invalid format")) << t.screen();
  EXPECT_NE(t.row(24).find("invalid format"), std::string::npos) << t.screen();
  // The edit stays open until the format is put right.
  t.keys("BSpace");
  t.keys("BSpace");
  ASSERT_TRUE(run.type(".3", "F12.3█"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitGone("invalid format"));
  EXPECT_NE(t.screen().find("║p       │F12.3  │"), std::string::npos) << t.screen();
  run.quit();
}
