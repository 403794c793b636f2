// Export and import from the Transfer menu, as a user runs them: the
// destination named at its prompt, the source files chosen in the chooser,
// the options, a conversion through the source file's own definition file,
// and the tables drawn again afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "program_steps.h"

namespace {

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Waits up to five seconds until the terminal's cursor stands on screen row
// `row` (from 1).
bool WaitCursorRow(Tmux& t, int row) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (t.display("#{cursor_y}") != std::to_string(row - 1)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A library of one definition, which becomes the active one.
bool StartOnLibrary(Tmux& t, const std::string& library, const std::string& shown) {
  Put(t.dir() + "/MINE.LIB", library);
  t.start("", t.dir());
  if (!t.waitFor("FILE LIST")) return false;
  t.keys("Enter");
  return t.waitFor(shown);
}

// Transfer / the entry of `hot`; the destination typed at its prompt.
bool StartTransfer(Tmux& t, const std::string& hot, const std::string& destination) {
  return TypeDestination(t, hot, destination) && t.waitFor("first SOURCE");
}

// In the pick list, the row `row` rows below the first, then the file `down`
// rows below the first in the chooser it opens.
bool ChooseSource(Tmux& t, int row, int down) {
  for (int i = 0; i < row; ++i) t.keys("Down");
  t.keys("Enter");
  if (!t.waitFor("AVAILABLE FILES")) return false;
  for (int i = 0; i < down; ++i) t.keys("Down");
  t.keys("Enter");
  return t.waitFor("SOURCE to DESTINATION");
}

// PLAIN: the record type DATA of X (F10.2) and NAME (A4).
const char* const PLAIN_LIB =
    "1 2\r\nPLAIN\r\nplain data\r\n1 0 \r\nEND DEFN\r\nDATA\r\nrecords\r\n2 0 1 \r\nEND RT\r\n"
    "X\r\nF10.2\r\nEasting\r\nm\r\n\r\n19753246.000000\r\n"
    "NAME\r\nA4\r\n\r\n\r\n\r\n19753246.000000\r\n";

}  // namespace

TEST(Export, TwoSourceFilesMakeOneFileAndItsDefinition) {
  REQUIRE_TMUX();
  Tmux t;
  Put(t.dir() + "/A.DAT", "DATA      1.50ABCD\r\nDATA      2.50EFGH\r\n");
  Put(t.dir() + "/B.DAT", "DATA      3.50IJKL\n");
  ASSERT_TRUE(StartOnLibrary(t, PLAIN_LIB, "║PLAIN")) << t.screen();
  ASSERT_TRUE(StartTransfer(t, "e", "OUT")) << t.screen();
  EXPECT_TRUE(Begins(t.row(4), "DESTINATION file OUT.ZEM")) << t.screen();

  // The chooser on all files: A.DAT, then B.DAT.
  ASSERT_TRUE(ChooseSource(t, 0, 0)) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("next SOURCE")) << t.screen();
  EXPECT_TRUE(Has(t, "End-of-File at record 2")) << t.screen();
  ASSERT_TRUE(ChooseSource(t, 0, 1)) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("End-of-File at record 1")) << t.screen();
  ASSERT_TRUE(t.waitFor("next SOURCE")) << t.screen();
  EXPECT_TRUE(Begins(t.row(5), "  records written 3")) << t.screen();
  EXPECT_NE(t.row(7).find("A.DAT"), std::string::npos) << t.screen();
  EXPECT_NE(t.row(10).find("B.DAT"), std::string::npos) << t.screen();
  t.keys("Escape");

  // The tables come back; the files are whole.
  ASSERT_TRUE(t.waitFor("║PLAIN")) << t.screen();
  EXPECT_FALSE(Has(t, "DESTINATION file")) << t.screen();
  EXPECT_TRUE(Has(t, "Library")) << "the menu bar is drawn again";
  EXPECT_EQ(ReadFile(t.dir() + "/OUT.ZEM"), "DATA      1.50ABCD\r\nDATA      2.50EFGH\r\nDATA      3.50IJKL\r\n");
  EXPECT_EQ(ReadFile(t.dir() + "/OUT.DFN"),
            "DEFN 1 ST=RECD,RT=DATA; RT: A4\r\n"
            "DEFN 2 ST=RECD,RT=DATA; X: F10.2:  UNIT=m, NAME=Easting\r\n"
            "DEFN 3 ST=RECD,RT=DATA; NAME: A4: \r\n"
            "DEFN 4 ST=RECD,RT=DATA; END DEFN\r\n");
  QuitProgram(t);
}

// DEST: the record type RECD of X (I6), Z (F8.2) and W (I6, null -9999).
const char* const DEST_LIB =
    "1 3\r\nDEST\r\nconverted\r\n1 0 \r\nEND DEFN\r\nRECD\r\nrecords\r\n3 0 1 2 \r\nEND RT\r\n"
    "X\r\nI6\r\n\r\n\r\n\r\n19753246.000000\r\n"
    "Z\r\nF8.2\r\n\r\n\r\n\r\n19753246.000000\r\n"
    "W\r\nI6\r\n\r\n\r\n\r\n-9999.000000\r\n";

TEST(Import, ConvertsThroughTheSourceFilesOwnDefinition) {
  REQUIRE_TMUX();
  Tmux t;
  Put(t.dir() + "/LINE1.ZEM", "SRCE    12abcd   45.67\r\nSRCE    -3wxyz    1.50\r\n");
  Put(t.dir() + "/LINE1.DFN",
      "DEFN 1 ST=RECD,RT=SRCE; RT: A4\r\nDEFN 2 ST=RECD,RT=SRCE; X: I6: \r\nDEFN 3 ST=RECD,RT=SRCE; Y: A4: \r\n"
      "DEFN 4 ST=RECD,RT=SRCE; Z: F8.2: \r\nDEFN 5 ST=RECD,RT=SRCE; END DEFN\r\n");
  ASSERT_TRUE(StartOnLibrary(t, DEST_LIB, "║DEST")) << t.screen();
  const std::string nameLine = t.row(2);
  ASSERT_TRUE(StartTransfer(t, "i", "OUT.DAT")) << t.screen();
  // The chooser on the .ZEM files: LINE1.ZEM.
  ASSERT_TRUE(ChooseSource(t, 1, 0)) << t.screen();
  t.keys("Down Down Down Down Enter");
  ASSERT_TRUE(t.waitFor("√ CONVERT formats")) << t.screen();
  t.keys("Escape");

  // LINE1.DFN is read without a question; the record type list and the
  // acronyms side by side.
  ASSERT_TRUE(t.waitFor("SOURCE RT -->")) << t.screen();
  ASSERT_TRUE(t.waitFor("ACRONYM CONVERSION")) << t.screen();
  EXPECT_FALSE(Has(t, "Definition file failed to open")) << t.screen();
  EXPECT_TRUE(Has(t, "Source = SRCE")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("Re-arrange values")) << t.screen();
  // Y out of the way, Z beside Z; W keeps no source.
  t.keys("Down C-a Down C-a Up p");
  ASSERT_TRUE(t.waitFor("│Z          F8.2 ║")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("next SOURCE")) << t.screen();
  EXPECT_TRUE(Has(t, "End-of-File at record 2")) << t.screen();
  EXPECT_TRUE(Begins(t.row(5), "  records written 2")) << t.screen();
  t.keys("Escape");

  // The tables come back without the source definition, the library's name
  // as it was, nothing left unsaved.
  ASSERT_TRUE(t.waitFor("║DEST")) << t.screen();
  EXPECT_FALSE(Has(t, "SRCE")) << t.screen();
  EXPECT_FALSE(Has(t, "LINE1")) << t.screen();
  EXPECT_EQ(t.row(2), nameLine);
  EXPECT_EQ(ReadFile(t.dir() + "/OUT.DAT"), "RECD    12   45.67 -9999\r\nRECD    -3    1.50 -9999\r\n");
  // The definitions table holds DEST and the empty row after it, no more:
  // Down on the empty row stays there, and Up goes back to DEST.
  ASSERT_TRUE(Begins(t.row(14), "║DEST")) << t.screen();
  ASSERT_TRUE(WaitCursorRow(t, 14)) << "the cursor on DEST";
  t.keys("Down");
  ASSERT_TRUE(WaitCursorRow(t, 15)) << t.screen();
  t.keys("Down");
  t.keys("Up");
  EXPECT_TRUE(WaitCursorRow(t, 14)) << t.screen();
  QuitProgram(t);
}
