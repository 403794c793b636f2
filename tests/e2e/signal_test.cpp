// Signals sent to the running program, as another process or a closing
// terminal sends them: the terminal is given back sane (line mode, echo,
// cursor shown, the normal screen) with the right exit status; a stop and a
// continue, and a resize, bring the screen back whole; and a signal in the
// middle of a save leaves the old file whole and no temporary file behind,
// on the screen and on the command line.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_steps.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The processes whose parent is `parent`, each with its command name.
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
  std::vector<std::pair<pid_t, std::string>> kids;
  DIR* d = opendir("/proc");
  if (!d) return kids;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (*end || pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == parent)
      kids.emplace_back(static_cast<pid_t>(pid), line.substr(open + 1, close - open - 1));
  }
  closedir(d);
  return kids;
}

// The program itself among the pane's processes, however many wrappers
// stand between; -1 when it is not (yet) running.
pid_t ProgramIn(Tmux& t) {
  std::vector<pid_t> todo = {static_cast<pid_t>(std::atol(t.display("#{pane_pid}").c_str()))};
  while (!todo.empty()) {
    const pid_t p = todo.back();
    todo.pop_back();
    for (const auto& [kid, name] : ChildrenOf(p)) {
      if (name == "vurnzem") return kid;
      todo.push_back(kid);
    }
  }
  return -1;
}

pid_t WaitProgram(Tmux& t) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  pid_t pid = ProgramIn(t);
  while (pid < 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    pid = ProgramIn(t);
  }
  return pid;
}

// The process state letter of /proc/PID/stat ('T' when stopped).
char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

bool WaitState(pid_t pid, char state) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (StateOf(pid) != state) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Polls until `ok` holds, up to five seconds.
template <class Ok>
bool WaitUntil(Ok ok, int ms = 5000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!ok()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The names in `dir` other than the ones the test put there.
std::vector<std::string> Strays(const std::string& dir, const std::vector<std::string>& expected) {
  std::vector<std::string> strays;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    bool known = false;
    for (const std::string& x : expected) known = known || x == name;
    if (!known) strays.push_back(name);
  }
  return strays;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

// The program run under a small Perl wrapper that tells how it ended
// ("exit N" or "signal N") and runs stty -a in the pane once it has, as a
// shell would; the wrapper then ends with the shell's status.
const char* const WRAPPER =
    "my $r = system(@ARGV);\n"
    "open(my $f, '>', 'how.txt'); print $f (($r & 127) ? 'signal ' . ($r & 127) : 'exit ' . ($r >> 8)); close $f;\n"
    "system('stty -a > stty.txt 2>&1');\n"
    "exit(($r & 127) ? 128 + ($r & 127) : $r >> 8);\n";

void StartWrapped(Tmux& t, const std::string& args = "") {
  Put(t.dir() + "/wrap.pl", WRAPPER);
  t.startCommand("perl wrap.pl " + Quote(VURNZEM_BINARY) + (args.empty() ? "" : " " + args), t.dir());
}

// The demo library open on the tables.
void StartOnDemo(Tmux& t, bool wrapped = false) {
  fs::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  if (wrapped)
    StartWrapped(t);
  else
    t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
}

// The pane's terminal as the wrapper's stty found it, and as tmux has it:
// the normal screen, the cursor shown, cursor keys normal, line mode and
// echo on.
void ExpectSaneTerminal(Tmux& t) {
  EXPECT_EQ(t.display("#{alternate_on}"), "0");
  EXPECT_EQ(t.display("#{cursor_flag}"), "1");
  EXPECT_EQ(t.display("#{keypad_cursor_flag}"), "0");
  std::string modes = " " + ReadFile(t.dir() + "/stty.txt") + " ";
  for (char& c : modes)
    if (c == '\n') c = ' ';
  for (const char* mode : {" icanon ", " echo ", " isig ", " icrnl ", " opost ", " onlcr ", " ixon "})
    EXPECT_NE(modes.find(mode), std::string::npos) << "mode" << mode << "not back:\n" << modes;
}

struct SignalCase {
  int sig;
  const char* name;
  const char* how;  // how the wrapper saw the program end
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; }

// The end signals end the program with 128 + the signal; the crash
// signals are raised again, so the parent sees the program killed by them.
const SignalCase endAndCrashSignals[] = {
    {SIGINT, "SIGINT", "exit 130"},   {SIGTERM, "SIGTERM", "exit 143"}, {SIGHUP, "SIGHUP", "exit 129"},
    {SIGQUIT, "SIGQUIT", "exit 131"}, {SIGSEGV, "SIGSEGV", "signal 11"}, {SIGABRT, "SIGABRT", "signal 6"},
    {SIGBUS, "SIGBUS", "signal 7"},   {SIGFPE, "SIGFPE", "signal 8"},   {SIGILL, "SIGILL", "signal 4"},
};

class SignalOnTheTables : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalOnTheTables, LeavesASaneTerminalAndItsStatus) {
  REQUIRE_TMUX();
  Tmux t;
  StartOnDemo(t, true);
  const pid_t pid = WaitProgram(t);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam().sig), 0);
  ASSERT_TRUE(t.waitExit()) << t.screen();
  EXPECT_EQ(t.exitStatus(), 128 + GetParam().sig);
  EXPECT_EQ(ReadFile(t.dir() + "/how.txt"), GetParam().how);
  ExpectSaneTerminal(t);
  EXPECT_EQ(t.screen().find("║WX"), std::string::npos) << "the tables are still shown:\n" << t.screen();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalOnTheTables, ::testing::ValuesIn(endAndCrashSignals), CaseName);

// An end signal that was ignored when the program started (nohup, a
// background job of a shell without job control) stays ignored.
TEST(Signals, AnEndSignalIgnoredAtTheStartStaysIgnored) {
  REQUIRE_TMUX();
  Tmux t;
  fs::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  t.startCommand("sh -c " + Quote("trap '' HUP INT; exec " + Quote(VURNZEM_BINARY)), t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  const pid_t pid = WaitProgram(t);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGHUP), 0);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  EXPECT_FALSE(t.waitExit(500)) << "ended by an ignored signal";
  t.keys("Down");
  EXPECT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  QuitProgram(t);
}

// The window closed under the program: a hang-up ends it, and so does the
// terminal's going when SIGHUP is ignored, rather than a read that fails
// again and again for ever.
class TerminalClosed : public ::testing::TestWithParam<bool> {};

TEST_P(TerminalClosed, EndsTheProgram) {
  REQUIRE_TMUX();
  Tmux t;
  fs::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  const std::string program = "exec " + Quote(VURNZEM_BINARY);
  t.startCommand("sh -c " + Quote(GetParam() ? "trap '' HUP; " + program : program), t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  const pid_t pid = WaitProgram(t);
  ASSERT_GT(pid, 0);
  t.tmux({"kill-session", "-t", "e2e"});
  EXPECT_TRUE(WaitUntil([&] { return kill(pid, 0) != 0; })) << "still running, state " << StateOf(pid);
  if (kill(pid, 0) == 0) kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalClosed, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "SIGHUPIgnored" : "SIGHUPAsIs"); });

// Stopped from another terminal while it runs in an interactive shell, the
// program gives the terminal back to the shell; `fg` brings the screen back
// as it was, cursor included, and the program goes on taking keys.
TEST(Signals, StopAndContinueBringTheScreenBackWhole) {
  REQUIRE_TMUX();
  Tmux t;
  fs::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  t.startCommand("env PS1='shell$ ' HISTFILE=/dev/null bash --norc --noprofile -i", t.dir());
  ASSERT_TRUE(t.waitFor("shell$")) << t.screen();
  t.text(Quote(VURNZEM_BINARY));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  t.keys("Down");  // from SURVEY to WX
  ASSERT_TRUE(WaitUntil([&] { return t.display("#{cursor_y}") == "14"; })) << t.display("#{cursor_y}");
  const std::string before = t.screen();
  const std::string cursorBefore = t.display("#{cursor_x},#{cursor_y},#{cursor_flag}");
  const pid_t pid = WaitProgram(t);
  ASSERT_GT(pid, 0);

  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(WaitState(pid, 'T')) << "not stopped";
  ASSERT_TRUE(t.waitFor("Stopped")) << t.screen();
  EXPECT_EQ(t.display("#{alternate_on}"), "0");
  EXPECT_EQ(t.display("#{cursor_flag}"), "1");
  EXPECT_EQ(t.screen().find("║WX"), std::string::npos) << t.screen();

  t.text("fg");
  t.keys("Enter");
  EXPECT_TRUE(WaitUntil([&] { return t.screen() == before; })) << "before:\n" << before << "after:\n" << t.screen();
  EXPECT_TRUE(WaitUntil([&] { return t.display("#{cursor_x},#{cursor_y},#{cursor_flag}") == cursorBefore; }))
      << t.display("#{cursor_x},#{cursor_y},#{cursor_flag}") << " want " << cursorBefore;
  t.keys("Up");
  EXPECT_TRUE(WaitUntil([&] { return t.display("#{cursor_y}") == "13"; })) << t.screen();
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("q");
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM"));
  t.keys("y");
  ASSERT_TRUE(WaitUntil([&] { return ProgramIn(t) < 0; })) << t.screen();
  t.text("echo \"status $?\" > status.txt");  // $? of fg: the program's
  t.keys("Enter");
  EXPECT_EQ(WaitFile(t.dir() + "/status.txt", "status 0\n"), "status 0\n");
}

// A SIGWINCH to a smaller size shows the notice; back to the old size the
// screen is drawn again as it was. The same when the program's pane is made
// narrower by a second pane beside it, and for a SIGWINCH without a change.
struct ResizeCase {
  const char* name;
  std::vector<std::vector<std::string>> shrink, grow;  // tmux commands
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeOfTheTables : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeOfTheTables, RedrawsTheScreenAsItWas) {
  REQUIRE_TMUX();
  Tmux t;
  StartOnDemo(t);
  const std::string before = t.screen();
  const pid_t pid = WaitProgram(t);
  ASSERT_GT(pid, 0);
  const ResizeCase& c = GetParam();
  for (const auto& cmd : c.shrink) t.tmux(cmd);
  if (c.shrink.empty()) {
    ASSERT_EQ(kill(pid, SIGWINCH), 0);
  } else {
    ASSERT_TRUE(t.waitFor("too small")) << t.display("#{pane_width}x#{pane_height}") << "\n" << t.screen();
  }
  for (const auto& cmd : c.grow) t.tmux(cmd);
  EXPECT_TRUE(WaitUntil([&] { return t.screen() == before; })) << "before:\n" << before << "after:\n" << t.screen();
  t.keys("Down");
  EXPECT_TRUE(WaitUntil([&] { return t.display("#{cursor_y}") == "14"; })) << t.screen();
  QuitProgram(t);
}

INSTANTIATE_TEST_SUITE_P(
    Resizes, ResizeOfTheTables,
    ::testing::Values(
        ResizeCase{"SmallerWindowAndBack",
                   {{"resize-window", "-t", "e2e", "-x", "60", "-y", "20"}},
                   {{"resize-window", "-t", "e2e", "-x", "80", "-y", "25"}}},
        ResizeCase{"FewerRowsOnly",
                   {{"resize-window", "-t", "e2e", "-x", "80", "-y", "24"}},
                   {{"resize-window", "-t", "e2e", "-x", "80", "-y", "25"}}},
        ResizeCase{"APaneBesideAndClosed",
                   {{"resize-window", "-t", "e2e", "-x", "121", "-y", "25"},
                    {"split-window", "-h", "-d", "-t", "e2e", "-l", "40", "sleep 1000"},
                    {"resize-pane", "-t", "e2e.0", "-x", "60"}},
                   {{"kill-pane", "-t", "e2e.1"}, {"resize-window", "-t", "e2e", "-x", "80", "-y", "25"}}},
        ResizeCase{"ASignalWithoutAChange", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a signal in the middle of a save ---

// PLAIN: the record type DATA of X (F10.2) and NAME (A4).
const char* const PLAIN_LIB =
    "1 2\r\nPLAIN\r\nplain data\r\n1 0 \r\nEND DEFN\r\nDATA\r\nrecords\r\n2 0 1 \r\nEND RT\r\n"
    "X\r\nF10.2\r\nEasting\r\nm\r\n\r\n19753246.000000\r\n"
    "NAME\r\nA4\r\n\r\n\r\n\r\n19753246.000000\r\n";
const char* const PLAIN_DFN =
    "DEFN 1 ST=RECD,RT=DATA; RT: A4\r\n"
    "DEFN 2 ST=RECD,RT=DATA; X: F10.2:  UNIT=m, NAME=Easting\r\n"
    "DEFN 3 ST=RECD,RT=DATA; NAME: A4: \r\n"
    "DEFN 4 ST=RECD,RT=DATA; END DEFN\r\n";
const char* const OLD_OUT = "DATA      9.99OLD!\r\n";

// A source long enough that its export runs for a while.
void PutBigSource(const std::string& path, long records) {
  std::ofstream out(path, std::ios::binary);
  const std::string record = "DATA      1.50ABCD\r\n";
  std::string block;
  for (int i = 0; i < 4096; ++i) block += record;
  for (long n = 0; n < records; n += 4096) out << block;
}

// The hidden file a save writes beside OUT.ZEM, or "".
std::string TemporaryOf(const std::string& dir, const std::string& leaf) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("." + leaf + ".", 0) == 0) return e.path().string();
  }
  return "";
}

struct SaveCase {
  int sig;
  const char* name;
  bool running;  // the signal while the records are copied, else while a key is awaited
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name << (c.running ? " while copying" : " at a prompt"); }

class SignalInAScreenExport : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SignalInAScreenExport, LeavesTheOldFileWholeAndNoTemporary) {
  REQUIRE_TMUX();
  const SaveCase& c = GetParam();
  Tmux t;
  Put(t.dir() + "/MINE.LIB", PLAIN_LIB);
  Put(t.dir() + "/OUT.ZEM", OLD_OUT);
  PutBigSource(t.dir() + "/BIG.DAT", c.running ? 2'000'000 : 10);
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║PLAIN")) << t.screen();
  ASSERT_TRUE(TypeDestination(t, "e", "OUT")) << t.screen();
  ASSERT_TRUE(t.waitFor("File already exists do you want to overwrite")) << t.screen();
  t.keys("y");
  ASSERT_TRUE(t.waitFor("first SOURCE")) << t.screen();
  ASSERT_NE(TemporaryOf(t.dir(), "OUT.ZEM"), "") << "the export writes beside OUT.ZEM";
  const pid_t pid = WaitProgram(t);
  ASSERT_GT(pid, 0);
  if (c.running) {
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("AVAILABLE FILES")) << t.screen();
    t.keys("Enter");  // BIG.DAT
    ASSERT_TRUE(t.waitFor("SOURCE to DESTINATION")) << t.screen();
    t.keys("Escape");
    const std::string temp = TemporaryOf(t.dir(), "OUT.ZEM");
    std::uintmax_t written = 0;
    ASSERT_TRUE(WaitUntil([&] {
      std::error_code ec;
      written = fs::file_size(temp, ec);
      return !ec && written > 1'000'000;
    })) << t.screen();
    ASSERT_EQ(kill(pid, c.sig), 0);
    EXPECT_LT(written, fs::file_size(t.dir() + "/BIG.DAT")) << "the copy had ended";
  } else {
    ASSERT_EQ(kill(pid, c.sig), 0);
  }
  ASSERT_TRUE(t.waitExit(10000)) << t.screen();
  EXPECT_EQ(t.exitStatus(), 128 + c.sig);
  EXPECT_EQ(ReadFile(t.dir() + "/OUT.ZEM"), OLD_OUT);
  // The definition file is written whole as the export starts.
  EXPECT_EQ(ReadFile(t.dir() + "/OUT.DFN"), PLAIN_DFN);
  EXPECT_EQ(
      Joined(Strays(t.dir(), {"MINE.LIB", "OUT.ZEM", "OUT.DFN", "BIG.DAT", "tmux.sock", "tmux.conf", "exit.status"})),
      "");
  ExpectTerminalRestored(t);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInAScreenExport,
                         ::testing::Values(SaveCase{SIGINT, "SIGINT", false}, SaveCase{SIGTERM, "SIGTERM", false},
                                           SaveCase{SIGHUP, "SIGHUP", false}, SaveCase{SIGINT, "SIGINT", true},
                                           SaveCase{SIGTERM, "SIGTERM", true}, SaveCase{SIGHUP, "SIGHUP", true},
                                           SaveCase{SIGQUIT, "SIGQUIT", true}),
                         [](const auto& info) {
                           return std::string(info.param.name) + (info.param.running ? "_WhileCopying" : "_AtAPrompt");
                         });

// The command line: `vurnzem export|import|extract ... -o OUT` reading its
// records from a pipe that stays open, so it is in the middle of writing OUT
// when the signal comes. The program ends by that signal (the parent sees it
// killed by it), OUT is as it was and no temporary file is left beside it.
struct CliCase {
  const char* command;
  int sig;
  const char* name;
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.command << " " << c.name; }

class SignalInACommandLineSave : public ::testing::TestWithParam<CliCase> {};

TEST_P(SignalInACommandLineSave, LeavesTheOldFileWholeAndNoTemporary) {
  const CliCase& c = GetParam();
  testkit::TempDir tmp{"vurnzem_cli_signal_"};
  tmp.put("PLAIN.DFN", PLAIN_DFN);
  tmp.put("OUT.ZEM", OLD_OUT);
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(tmp.path().c_str()) != 0) _exit(97);
    const rlimit noCore{0, 0};  // SIGQUIT would leave a core file beside OUT
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string cmd = c.command;
    std::vector<const char*> argv = {VURNZEM_BINARY, cmd.c_str(), "PLAIN.DFN", "-o", "OUT.ZEM", "-"};
    if (cmd == "extract") argv.insert(argv.begin() + 3, {"--format", "jsonl"});
    argv.push_back(nullptr);
    execv(VURNZEM_BINARY, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(in[0]);
  const std::string records = "DATA      1.50ABCD\r\nDATA      2.50EFGH\r\n";
  ASSERT_EQ(write(in[1], records.data(), records.size()), static_cast<ssize_t>(records.size()));
  // The temporary stands beside OUT.ZEM once the output is open.
  const bool writing = WaitUntil([&] { return Strays(tmp.path(), {"PLAIN.DFN", "OUT.ZEM"}).size() == 1; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the read of the next records
  ASSERT_EQ(kill(pid, c.sig), 0);
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  close(in[1]);
  EXPECT_TRUE(writing) << "no temporary file seen";
  ASSERT_TRUE(WIFSIGNALED(st)) << "ended with status " << (WIFEXITED(st) ? WEXITSTATUS(st) : -1);
  EXPECT_EQ(WTERMSIG(st), c.sig);
  EXPECT_EQ(tmp.read("OUT.ZEM"), OLD_OUT);
  EXPECT_EQ(Joined(Strays(tmp.path(), {"PLAIN.DFN", "OUT.ZEM"})), "");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalInACommandLineSave,
    ::testing::Values(CliCase{"export", SIGINT, "SIGINT"}, CliCase{"export", SIGTERM, "SIGTERM"},
                      CliCase{"export", SIGHUP, "SIGHUP"}, CliCase{"export", SIGQUIT, "SIGQUIT"},
                      CliCase{"import", SIGTERM, "SIGTERM"}, CliCase{"extract", SIGINT, "SIGINT"},
                      CliCase{"extract", SIGTERM, "SIGTERM"}, CliCase{"extract", SIGHUP, "SIGHUP"}),
    [](const auto& info) { return std::string(info.param.command) + "_" + info.param.name; });

}  // namespace
