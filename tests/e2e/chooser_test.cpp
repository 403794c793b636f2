// The library chooser at program start: what it offers, Enter, Esc, a long
// list that scrolls, and a name typed instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "program_steps.h"

namespace {

// A library holding one definition without record types.
void WriteLibrary(const std::string& path, const std::string& defn) {
  std::ofstream(path, std::ios::binary) << "0 0\r\n" << defn << "\r\nfrom " << defn << "\r\n0 \r\nEND DEFN\r\nEND RT\r\n";
}

}  // namespace

TEST(Chooser, OffersTheLibrariesEnterLoadsOneEscLoadsNone) {
  REQUIRE_TMUX();
  struct Case {
    const char* keys;
    const char* shown;  // on the definitions table afterwards
  } cases[] = {{"Down Enter", "║BE   │0   │from BE"}, {"Escape", "║     │0   │"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Tmux t;
    WriteLibrary(t.dir() + "/alpha.LIB", "AL");
    WriteLibrary(t.dir() + "/beta.LIB", "BE");
    t.start("", t.dir());
    ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
    EXPECT_EQ(t.row(8), "     ║alpha      ║");
    EXPECT_EQ(t.row(9), "     ║beta       ║");
    EXPECT_NE(t.row(11).find("│     Press Esc for none      │"), std::string::npos) << t.screen();
    EXPECT_NE(t.row(13).find("│ Alt+U to type in a filename │"), std::string::npos) << t.screen();
    EXPECT_NE(t.row(25).find("Enter selects entry;  Esc exits"), std::string::npos) << t.screen();
    t.keys(c.keys);
    ASSERT_TRUE(t.waitFor(c.shown)) << t.screen();
    EXPECT_FALSE(Has(t, "FILE LIST"));
    EXPECT_FALSE(Has(t, "Press Esc for none"));
    EXPECT_FALSE(Has(t, "AL "));
    // The library's name on the first line of the work area, or none.
    EXPECT_EQ(t.row(2), std::string(c.keys) == "Escape" ? "" : std::string(75, ' ') + "beta");
    QuitProgram(t);
  }
}

TEST(Chooser, TwentyFiveLibrariesScroll) {
  REQUIRE_TMUX();
  Tmux t;
  for (int i = 0; i < 25; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "L%02d", i);
    WriteLibrary(t.dir() + "/" + name + ".LIB", std::string("D") + (name + 1));
  }
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  // A long list starts on row 2 and shows 16 names, rows 7 to 22.
  EXPECT_EQ(t.row(2), "     ╔═══════════╗");
  EXPECT_EQ(t.row(7), "     ║L00        ║");
  EXPECT_EQ(t.row(22), "     ║L15        ║");
  EXPECT_EQ(t.row(23), "     ╚═══════════╝");
  for (int i = 0; i < 17; ++i) t.keys("Down");
  ASSERT_TRUE(t.waitFor("║L17        ║")) << t.screen();
  EXPECT_FALSE(Has(t, "L00"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║D17  │0   │from D17")) << t.screen();
  EXPECT_EQ(t.row(2), std::string(76, ' ') + "L17");
  QuitProgram(t);
}

TEST(Chooser, AltUTakesATypedName) {
  REQUIRE_TMUX();
  Tmux t;
  WriteLibrary(t.dir() + "/alpha.LIB", "AL");
  WriteLibrary(t.dir() + "/beta.LIB", "BE");
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("M-u");
  ASSERT_TRUE(t.waitFor("Enter the required filename")) << t.screen();
  EXPECT_FALSE(Has(t, "Press Esc for none"));
  t.text("beta");
  ASSERT_TRUE(t.waitFor("beta"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║BE   │0   │from BE")) << t.screen();
  EXPECT_FALSE(Has(t, "FILE LIST"));
  QuitProgram(t);
}
