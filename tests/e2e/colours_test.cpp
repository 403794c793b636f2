// The screen's colours as a terminal shows them: the classic palette where
// 256 colours are to be had (brown as brown), no colour at all with NO_COLOR
// or --colours mono (the table's cursor in reverse video), the terminal's
// own colours with --colours terminal; and the option's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "program_steps.h"

namespace {

// The program on a copy of the demo, with the environment and arguments
// given, up to its tables.
bool StartOnDemo(Tmux& t, const std::string& env, const std::string& args) {
  std::filesystem::copy(std::string(VURNZEM_SOURCE_DIR) + "/examples", t.dir(),
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(t.dir() + "/VURNZEM.INI");
  t.startCommand("env " + env + " '" VURNZEM_BINARY "' " + args, t.dir());
  if (!t.waitFor("FILE LIST")) return false;
  t.keys("Enter");
  return t.waitFor("║SURVEY");
}

// Any colour in an SGR sequence: a foreground or background of the 8, the
// bright 8 or the 256 (39 and 49, the terminal's default, are no colour).
bool HasColour(const std::string& escapes) {
  static const std::regex colour("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m");
  return std::regex_search(escapes, colour);
}

struct ColourCase {
  const char* name;
  const char* term;
  const char* env;  // for env(1): set or unset
  const char* args;
  std::vector<std::string> shows;  // in capture-pane -e
  std::vector<std::string> never;
  bool colour;  // any colour escape at all
};

class Colours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colours, AsTheModeAsks) {
  REQUIRE_TMUX();
  const ColourCase& c = GetParam();
  Tmux t(80, 25, c.term);
  ASSERT_TRUE(StartOnDemo(t, c.env, c.args)) << t.screen();
  const std::string escapes = t.screenEscapes();
  for (const std::string& s : c.shows) EXPECT_NE(escapes.find(s), std::string::npos) << s << "\n" << escapes;
  for (const std::string& s : c.never) EXPECT_EQ(escapes.find(s), std::string::npos) << s << "\n" << escapes;
  EXPECT_EQ(HasColour(escapes), c.colour) << escapes;
  QuitProgram(t);
}

// The definitions table is black on brown, its cursor row SURVEY; the menu
// bar's hot letters are red on light grey.
INSTANTIATE_TEST_SUITE_P(
    Modes, Colours,
    ::testing::Values(
        // Brown is AF5F00 (index 130) behind the table, not the terminal's
        // yellow (43); the bar's light grey is A8A8A8 (248).
        ColourCase{"classic",
                   "xterm-256color",
                   "-u NO_COLOR",
                   "",
                   {"\x1b[38;5;16m\x1b[48;5;130m", "\x1b[48;5;248m", "\x1b[38;5;124mL"},
                   {"43m"},
                   true},
        // The option wins over NO_COLOR.
        ColourCase{"classic_over_no_color", "tmux-256color", "NO_COLOR=1", "--colours classic", {"\x1b[48;5;130m"}, {},
                   true},
        // No colour: the cursor's cells bold and reversed, the hot letters
        // reversed.
        ColourCase{"no_color", "tmux-256color", "NO_COLOR=1", "", {"\x1b[1;7mSURVEY", "\x1b[7mL"}, {}, false},
        ColourCase{"mono", "xterm-256color", "-u NO_COLOR", "--colours=mono", {"\x1b[1;7mSURVEY"}, {}, false},
        // The terminal's 16 colours, as before the palette: red hot letters,
        // brown as the terminal's yellow.
        ColourCase{"terminal",
                   "xterm-256color",
                   "-u NO_COLOR",
                   "--colours terminal",
                   {"\x1b[31mL\x1b[30mibrary", "\x1b[30m\x1b[43m"},
                   {"38;5;", "48;5;"},
                   true}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
  std::vector<std::string> args;
  const char* err;
};

TEST(Colours, OptionsOnTheCommandLine) {
  const DirectRun help = runDirect({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--colours MODE", "classic", "terminal", "mono", "NO_COLOR", "--whole-terminal"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
  const RefusalCase refused[] = {
      {{"--colours"}, "vurnzem: --colours needs a mode: classic, terminal or mono\n"},
      {{"--colours", "purple"}, "vurnzem: unknown colour mode \"purple\": classic, terminal or mono\n"},
      {{"--colours=", "--keys"}, "vurnzem: unknown colour mode \"\": classic, terminal or mono\n"},
      {{"--whole-terminal", "--help"}, "vurnzem: \"--help\" takes no other argument\n"},
      {{"--colours", "mono", "demo.lib"}, "vurnzem: unknown argument \"demo.lib\"\n"},
  };
  for (const RefusalCase& c : refused) {
    const DirectRun r = runDirect(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Usage: vurnzem"), std::string::npos) << r.err;
  }
  // Taken, the options leave the terminal check to refuse.
  const DirectRun r = runDirect({"--colours", "terminal", "--whole-terminal"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vurnzem: standard input and output must be a terminal\n");
}

}  // namespace
