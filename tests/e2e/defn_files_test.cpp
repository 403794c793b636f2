// The Defn menu as a user meets it: writing the definition under the cursor,
// reading a definition file back, deleting one, and a faulty file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_steps.h"

namespace {

// Opens the Defn menu and chooses `hot`.
bool DefnMenu(Tmux& t, const std::string& hot) {
  t.keys("M-d");
  if (!t.waitFor("│ Delete D │")) return false;
  t.keys(hot);
  return t.waitGone("│ Delete D │");
}

}  // namespace

TEST(DefnFiles, MakeWritesTheTypedDefinition) {
  REQUIRE_TMUX();
  Tmux t;
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("║DEFN │")) << t.screen();
  t.text("survey");
  ASSERT_TRUE(t.waitFor("surve"));
  t.keys("C-Right");
  ASSERT_TRUE(t.waitFor("║RT  │Description ║"));
  t.text("data");
  ASSERT_TRUE(t.waitFor("║data"));
  t.keys("C-Right");
  ASSERT_TRUE(t.waitFor("║Acronym │")) << t.screen();
  // depth: F8.2, null -99, unit m; then temp: I4 with a comment. Down keeps
  // the column, Tab wraps from the last to the first.
  const char* cells[][2] = {{"depth", "Tab"}, {"f8.2", "Tab"}, {"-99", "Tab"}, {"m", "Down"},
                            {"", "Tab"},      {"", "Tab"},     {"", "Tab"},    {"temp", "Tab"},
                            {"i4", "Tab"},    {"", "Tab"},     {"", "Tab"},    {"", "Tab"},
                            {"at 2 m", "Enter"}};
  for (const auto& c : cells) {
    if (c[0][0]) {
      t.text(c[0]);
      ASSERT_TRUE(t.waitFor(std::string(c[0]) + "█")) << t.screen();
    }
    t.keys(c[1]);
    if (c[0][0]) {
      ASSERT_TRUE(t.waitGone(std::string(c[0]) + "█")) << t.screen();
    }
  }
  ASSERT_TRUE(t.waitFor("at 2 m")) << t.screen();
  t.keys("C-Right");  // back to the definitions, on SURVEY
  ASSERT_TRUE(t.waitFor("║SURVE")) << t.screen();
  ASSERT_TRUE(DefnMenu(t, "m"));
  const std::string want =
      "DEFN 1 ST=RECD,RT=DATA; RT: A4\r\n"
      "DEFN 2 ST=RECD,RT=DATA; depth: F8.2:  UNIT=m, NULL=-99\r\n"
      "DEFN 3 ST=RECD,RT=DATA; temp: I4:   at 2 m\r\n"
      "DEFN 4 ST=RECD,RT=DATA; END DEFN\r\n";
  EXPECT_EQ(WaitFile(t.dir() + "/SURVEY.DFN", want), want);
  // Made again, the file is replaced only after a question.
  ASSERT_TRUE(DefnMenu(t, "m"));
  ASSERT_TRUE(t.waitFor("File already exists do you want to overwrite")) << t.screen();
  t.keys("n");
  ASSERT_TRUE(t.waitGone("File already exists"));
  EXPECT_EQ(ReadFile(t.dir() + "/SURVEY.DFN"), want);
  QuitProgram(t, true);
}

TEST(DefnFiles, GetWarnsOfLabelsTheLibraryHasAlready) {
  REQUIRE_TMUX();
  Tmux t;
  std::ofstream(t.dir() + "/alpha.LIB", std::ios::binary)
      << "2 1\r\nAL\r\nfirst\r\n2 0 1 \r\nEND DEFN\r\nDATA\r\n\r\n1 0 \r\nHEAD\r\n\r\n0 \r\nEND RT\r\n"
         "DEPTH\r\nF8.2\r\n\r\n\r\n\r\n19753246.000000\r\n";
  std::ofstream(t.dir() + "/both.DFN", std::ios::binary)
      << "DEFN 1 ST=RECD,RT=HEAD; RT: A4\r\nDEFN 2 ST=RECD,RT=HEAD; END DEFN\r\n"
         "DEFN 1 ST=RECD,RT=DATA; RT: A4\r\nDEFN 2 ST=RECD,RT=DATA; X: I2\r\nDEFN 3 ST=RECD,RT=DATA; END DEFN\r\n";
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║AL   │0   │first")) << t.screen();
  ASSERT_TRUE(DefnMenu(t, "g"));
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  EXPECT_TRUE(Has(t, "║both       ║"));
  t.keys("Enter");
  for (const char* label : {"HEAD", "DATA"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(t.waitFor(std::string("Warning : duplicated Record_Type name ") + label)) << t.screen();
    EXPECT_TRUE(Has(t, "in Library alpha")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitGone(std::string("Record_Type name ") + label));
  }
  ASSERT_TRUE(t.waitFor("║both │1   │")) << t.screen();
  // The cursor stayed on AL: its record types are the ones shown.
  EXPECT_TRUE(Has(t, "║DEPTH   │F8.2")) << t.screen();
  t.keys("Down");  // onto both: its first record type, HEAD, has no acronyms
  ASSERT_TRUE(t.waitGone("║DEPTH   │F8.2")) << t.screen();
  EXPECT_TRUE(Has(t, "║HEAD │")) << t.screen();
  QuitProgram(t, false);
}

TEST(DefnFiles, DeleteAsksFirst) {
  REQUIRE_TMUX();
  Tmux t;
  std::ofstream(t.dir() + "/old.DFN", std::ios::binary) << "DEFN 1 ST=RECD,RT=; END DEFN\r\n";
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("║DEFN │")) << t.screen();
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(DefnMenu(t, "d"));
    ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Do you actually want to delete the definition file")) << t.screen();
    EXPECT_TRUE(Has(t, "old.DFN"));
    t.keys(answer);
    ASSERT_TRUE(t.waitGone("Do you actually want to delete"));
    EXPECT_EQ(std::filesystem::exists(t.dir() + "/old.DFN"), std::string(answer) == "n");
  }
  ASSERT_TRUE(DefnMenu(t, "d"));
  ASSERT_TRUE(t.waitFor("There are no Definition files to delete !")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitGone("There are no Definition files"));
  QuitProgram(t, false);
}

TEST(DefnFiles, AFaultyFileShowsEachFaultInTurn) {
  REQUIRE_TMUX();
  Tmux t;
  std::ofstream(t.dir() + "/bad.DFN", std::ios::binary)
      << "DEFN 1 ST=RECD,RT=AB; A: I2\r\n"
         "this line has no semicolon\r\n"
         "DEFN 2 ST=RECD,RT=AB; DEPTH F10.2\r\n"
         "DEFN 3 ST=RECD,RT=AB; B: Q10\r\n"
         "DEFN 4 ST=RECD,RT=XY; C: I2\r\n"
         "DEFN 5 ST=RECD,RT=AB; END DEFN\r\n"
         "DEFN 1 ST=ASCII,RT=CD; E: I2\r\n"
         "DEFN 12345 ST=RECD,RT=CD; E: I2";  // and no line end
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("║DEFN │")) << t.screen();
  ASSERT_TRUE(DefnMenu(t, "g"));
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  const char* faults[][2] = {
      {"invalid definition line header - MISSING a ;", "this line has no semicolon"},
      {"error - MISSING : in", "DEPTH F10.2"},
      {"error in acronym - BAD format in", "B: Q10"},
      {"Record_Type mis-match in", "DEFN 4 ST=RECD,RT=XY; C: I2"},
      {"un-recognised Storage_Type in", "DEFN 1 ST=ASCII,RT=CD; E: I2"},
      {"definition sequence count error - TOO BIG in", "DEFN 12345 ST=RECD,RT=CD; E: I2"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f[0]);
    ASSERT_TRUE(t.waitFor(f[0])) << t.screen();
    EXPECT_TRUE(Has(t, f[1])) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitGone(f[0])) << t.screen();
  }
  // What was sound is in the store: AB with A, and B with its refused format.
  // The cursor is on the row it held, which now holds the new definition.
  ASSERT_TRUE(t.waitFor("║bad  │0   │")) << t.screen();
  ASSERT_TRUE(t.waitFor("║AB  │")) << t.screen();
  t.keys("C-Left");  // the acronyms on top
  ASSERT_TRUE(t.waitFor("║B       │Q10")) << t.screen();
  EXPECT_TRUE(Has(t, "║A       │I2")) << t.screen();
  EXPECT_EQ(t.exitStatus(), -1);
  QuitProgram(t, false);
}
