// The terminal as a user meets it: keys through the key check, colours,
// resizing, refusals, and the terminal given back on every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "program_steps.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace {

// Besides showing that the key check is drawn, this text marks where the colour tests cut the
// screen dump: what stands before it holds the codes that colour the title.
const char* const KEY_CHECK_TITLE = "VURN-ZEM key check";

void startKeyCheck(Tmux& t) {
  // The terminal's own colours, in the console's order.
  t.start("--colours terminal --keys", t.dir());
  // ASSERT_TRUE returns from the function it stands in, which is why this helper is void. A
  // failure here ends the helper only, and the calling test carries on.
  ASSERT_TRUE(t.waitFor("Esc twice in a row ends")) << t.screen();
}

// Ends the key check the way a user does.
void escTwice(Tmux& t) {
  // The first Esc must be on screen before the second is sent, so that they arrive as two separate
  // keys and not as one run of bytes; Esc also begins the sequences of other keys. The result of
  // the wait is dropped, because the caller's waitExit decides whether the program ended.
  t.keys("Escape");
  t.waitFor("  27  (Esc)", 2000);
  t.keys("Escape");
}

struct KeyCase {
  const char* tmuxKey;
  const char* shown;  // the codes and name the key check shows
};

// A leading 0 sets the two-part codes apart: "0 20" is Alt+T while a plain "20" is Ctrl+T. Escape
// must not stand last or next to another Escape, since two in a row end the key check; here "x"
// and "Space" follow it before escTwice runs.
const KeyCase keyTable[] = {
    {"Up", "0 72  (Up)"},          {"Down", "0 80  (Down)"},      {"Left", "0 75  (Left)"},
    {"Right", "0 77  (Right)"},    {"Home", "0 71  (Home)"},      {"End", "0 79  (End)"},
    {"PPage", "0 73  (PgUp)"},     {"NPage", "0 81  (PgDn)"},     {"IC", "0 82  (Ins)"},
    {"DC", "0 83  (Del)"},         {"F1", "0 59  (F1)"},          {"F2", "0 60  (F2)"},
    {"F3", "0 61  (F3)"},          {"F4", "0 62  (F4)"},          {"F5", "0 63  (F5)"},
    {"F6", "0 64  (F6)"},          {"F7", "0 65  (F7)"},          {"F8", "0 66  (F8)"},
    {"F9", "0 67  (F9)"},          {"F10", "0 68  (F10)"},        {"BTab", "0 15  (Shift+Tab)"},
    {"C-Left", "0 115  (Ctrl+Left)"}, {"C-Right", "0 116  (Ctrl+Right)"},
    {"M-q", "0 16  (Alt+Q)"},      {"M-p", "0 25  (Alt+P)"},      {"M-a", "0 30  (Alt+A)"},
    {"M-l", "0 38  (Alt+L)"},      {"M-z", "0 44  (Alt+Z)"},      {"M-m", "0 50  (Alt+M)"},
    {"M-T", "0 20  (Alt+T)"},      {"Enter", "13  (Enter)"},      {"BSpace", "8  (Backspace)"},
    {"Tab", "9  (Tab)"},           {"C-a", "1  (Ctrl+A)"},        {"C-c", "3  (Ctrl+C)"},
    {"C-p", "16  (Ctrl+P)"},       {"C-t", "20  (Ctrl+T)"},       {"C-s", "19  (Ctrl+S)"},
    {"C-q", "17  (Ctrl+Q)"},       {"C-z", "26  (Ctrl+Z)"},       {"Escape", "27  (Esc)"},
    {"x", "120  (x)"},             {"Space", "32  (Space)"},
};

// The parameter is the terminal type handed to Tmux, so each TEST_P below runs once for each type
// listed in INSTANTIATE_TEST_SUITE_P.
class OnTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(OnTerminal, EveryKeyShowsItsCodesAndEscTwiceEnds) {
  REQUIRE_TMUX();
  Tmux t(80, 25, GetParam());
  startKeyCheck(t);
  // The number the next key should get. It grows only when a key has arrived, so after a lost key
  // the following one is still looked for under the right number.
  int n = 1;
  for (const KeyCase& k : keyTable) {
    t.keys(k.tmuxKey);
    // The two spaces belong to the mark: "#1  " does not match inside "#10  ".
    std::string mark = "#" + std::to_string(n) + "  ";
    if (!t.waitFor(mark, 2000)) {
      ADD_FAILURE() << k.tmuxKey << ": no key arrived, want " << k.shown << "\n" << t.screen();
      continue;
    }
    ++n;
    std::string screen = t.screen();
    size_t at = screen.find(mark);
    // Takes the rest of the line after the mark. With "#1  0 72  (Up)" at position 0 the line end
    // is at 14, and 14 - 0 - 4 leaves the 10 characters "0 72  (Up)". The whole rest is compared,
    // so extra text fails too.
    std::string line = screen.substr(at + mark.size(), screen.find('\n', at) - at - mark.size());
    EXPECT_EQ(line, k.shown) << "key " << k.tmuxKey;
  }
  escTwice(t);
  ASSERT_TRUE(t.waitExit()) << t.screen();
  EXPECT_EQ(t.exitStatus(), 0);
  ExpectTerminalRestored(t);
}

// The title is white on blue: the console's colour order is not curses'.
TEST_P(OnTerminal, ColoursComeOutInTheConsoleOrder) {
  REQUIRE_TMUX();
  Tmux t(80, 25, GetParam());
  startKeyCheck(t);
  std::string first = t.screenEscapes().substr(0, t.screenEscapes().find(KEY_CHECK_TITLE));
  // Blue is 1 in the console's order but 4 in the terminal's, where 1 is red. Passed on unchanged
  // it would come out as 41 instead of 44.
  EXPECT_NE(first.find("44m"), std::string::npos) << first;  // blue background
  EXPECT_NE(first.find("97m"), std::string::npos) << first;  // bright white
  escTwice(t);
  EXPECT_TRUE(t.waitExit());
}

INSTANTIATE_TEST_SUITE_P(Terms, OnTerminal, ::testing::Values("tmux-256color", "screen-256color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names in GoogleTest may hold only letters, digits and
                           // underscores, so "tmux-256color" becomes "tmux_256color".
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST(Terminal, EightColoursShowBrightAsBold) {
  REQUIRE_TMUX();
  Tmux t(80, 25, "xterm");
  startKeyCheck(t);
  std::string escapes = t.screenEscapes();
  std::string first = escapes.substr(0, escapes.find(KEY_CHECK_TITLE));
  EXPECT_NE(first.find("44m"), std::string::npos) << first;
  // With eight colours there is no 97 for bright white, so the brightness has to come as the bold
  // attribute, and the check below makes sure that 97 is not sent.
  EXPECT_NE(first.find("\033[1m"), std::string::npos) << first;
  EXPECT_EQ(first.find("97m"), std::string::npos) << first;
  escTwice(t);
  EXPECT_TRUE(t.waitExit());
}

struct SignalCase {
  int sig;
  const char* name;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of SignalCase.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndedBySignal, GivesTheTerminalBack) {
  REQUIRE_TMUX();
  Tmux t;
  startKeyCheck(t);
  pid_t pid = t.programPid();
  // This must hold before kill: a pid of 0 or below addresses whole groups of processes, the
  // test's own among them.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam().sig), 0);
  ASSERT_TRUE(t.waitExit()) << t.screen();
  // The shell's convention for an end by signal: SIGTERM, 15, gives 143 and SIGSEGV, 11, gives
  // 139.
  EXPECT_EQ(t.exitStatus(), 128 + GetParam().sig);
  ExpectTerminalRestored(t);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"},
                                           SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGSEGV, "SIGSEGV"},
                                           SignalCase{SIGABRT, "SIGABRT"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, TooSmallShowsANoticeAndGoingBackRedraws) {
  REQUIRE_TMUX();
  Tmux t;
  startKeyCheck(t);
  t.keys("Down");
  ASSERT_TRUE(t.waitFor("#1  0 80  (Down)"));
  t.resize(70, 20);
  // The notice has to be up before Up is sent, or the key could still reach the key check.
  ASSERT_TRUE(t.waitFor("too small")) << t.screen();
  EXPECT_EQ(t.screen().find(KEY_CHECK_TITLE), std::string::npos);
  t.keys("Up");  // unseen, so not taken
  t.resize(80, 25);
  ASSERT_TRUE(t.waitGone("too small")) << t.screen();
  ASSERT_TRUE(t.waitFor(KEY_CHECK_TITLE)) << t.screen();
  EXPECT_NE(t.screen().find("#1  0 80  (Down)"), std::string::npos) << t.screen();
  // The number proves that Up was dropped and not kept for later: had it been taken, it would be
  // #2 and Left #3.
  t.keys("Left");
  ASSERT_TRUE(t.waitFor("#2  0 75  (Left)")) << t.screen();
  escTwice(t);
  EXPECT_TRUE(t.waitExit());
}

TEST(Terminal, AnUnknownTerminalTypeIsReported) {
  REQUIRE_TMUX();
  Tmux t(80, 25, "no-such-terminal-type");
  t.start("--keys", t.dir());
  ASSERT_TRUE(t.waitExit()) << t.screen();
  EXPECT_EQ(t.exitStatus(), 1);
  EXPECT_NE(t.screen().find("vurnzem: cannot use the terminal type \"no-such-terminal-type\""), std::string::npos)
      << t.screen();
}

TEST(Terminal, OutputToAFileIsRefused) {
  REQUIRE_TMUX();
  Tmux t;
  t.start("--keys > out.txt 2> err.txt", t.dir());
  ASSERT_TRUE(t.waitExit()) << t.screen();
  EXPECT_EQ(t.exitStatus(), 1);
  std::ifstream err(t.dir() + "/err.txt");
  std::stringstream text;
  text << err.rdbuf();
  // Compared whole, so the message must be the only thing written to standard error.
  EXPECT_EQ(text.str(), "vurnzem: standard input and output must be a terminal\n");
}

struct CommandCase {
  std::vector<std::string> args;
  int status;
  const char* out;  // text expected in standard output ("" for none at all)
  const char* err;  // the same for standard error
};

TEST(CommandLine, OptionsAndRefusals) {
  // Status 2 goes with arguments that are refused, 1 with a missing terminal. The "%s%n%s" case
  // expects the argument back letter for letter, which it would not be if it were used as a format
  // string.
  const CommandCase cases[] = {
      {{"--help"}, 0, "Usage: vurnzem", ""},
      {{"--version"}, 0, "vurnzem 2.0\n", ""},
      {{"--bogus"}, 2, "", "Usage: vurnzem"},
      {{"--help", "extra"}, 2, "", "Usage: vurnzem"},
      {{"demo.lib"}, 2, "", "unknown argument \"demo.lib\""},
      {{"%s%n%s"}, 2, "", "\"%s%n%s\""},
      {{}, 1, "", "vurnzem: standard input and output must be a terminal\n"},
      {{"--keys"}, 1, "", "vurnzem: standard input and output must be a terminal\n"},
  };
  for (const CommandCase& c : cases) {
    std::string what = c.args.empty() ? "(no argument)" : c.args[0];
    DirectRun r = runDirect(c.args);
    EXPECT_EQ(r.status, c.status) << what;
    // An empty expectation is checked by equality, because searching for "" would succeed in any
    // output.
    if (*c.out)
      EXPECT_NE(r.out.find(c.out), std::string::npos) << what << ": " << r.out;
    else
      EXPECT_EQ(r.out, "") << what;
    if (*c.err)
      EXPECT_NE(r.err.find(c.err), std::string::npos) << what << ": " << r.err;
    else
      EXPECT_EQ(r.err, "") << what;
  }
}

// Polls until the terminal's cursor stands at column x, row y (from 0).
bool waitCursor(Tmux& t, int x, int y, int ms = 3000) {
  const std::string want = std::to_string(x) + "," + std::to_string(y);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The position is read before the deadline is checked, so it is looked at once even with ms at
  // 0.
  while (t.display("#{cursor_x},#{cursor_y}") != want) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  return true;
}

// The terminal's cursor follows the console's: after the delete question it
// is back on the row being worked on (WX, the second definition), also when
// the answer comes at once, before the question was drawn.
TEST(Terminal, TheCursorIsBackOnItsRowAfterTheDeleteQuestion) {
  REQUIRE_TMUX();
  Tmux t;
  std::filesystem::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  // Column 0 holds the table's border, so the cell begins at column 1. Rows count from 0 here: 13
  // is the first definition and 14 is WX.
  ASSERT_TRUE(waitCursor(t, 1, 13)) << t.display("#{cursor_x},#{cursor_y}");
  t.keys("Down");
  ASSERT_TRUE(waitCursor(t, 1, 14)) << t.display("#{cursor_x},#{cursor_y}");
  t.keys("DC");
  ASSERT_TRUE(t.waitFor("DELETE the WHOLE LINE ?"));
  t.keys("n");
  ASSERT_TRUE(t.waitGone("DELETE the WHOLE LINE ?"));
  EXPECT_TRUE(waitCursor(t, 1, 14)) << t.display("#{cursor_x},#{cursor_y}");
  t.keys("DC n");
  EXPECT_TRUE(waitCursor(t, 1, 14)) << t.display("#{cursor_x},#{cursor_y}");
  // tmux gives 1 here while the cursor is visible; the right position alone would not show that.
  EXPECT_EQ(t.display("#{cursor_flag}"), "1");
  EXPECT_TRUE(Has(t, "║WX     │0")) << t.screen();
  QuitProgram(t);
}

// A failed write of the texts the command line asks for is no success.
TEST(CommandLine, AFailedWriteOfTheTextsIsReported) {
  // Writes to /dev/full fail as on a full disk, though opening it works. Systems without it skip
  // the test.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  testkit::TempDir tmp{"vurnzem_full_"};
  for (const char* arg : {"--help", "--version"}) {
    SCOPED_TRACE(arg);
    // The single quotes keep paths with spaces in one piece when the shell reads the command.
    const std::string command = std::string("'") + VURNZEM_BINARY + "' " + arg + " >/dev/full 2>'" +
                                tmp.at("err.txt") + "' </dev/null";
    const int st = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, so this check has to come first.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_NE(WEXITSTATUS(st), 0);
    EXPECT_NE(tmp.read("err.txt").find("vurnzem: cannot write the"), std::string::npos) << tmp.read("err.txt");
  }
}

}  // namespace
