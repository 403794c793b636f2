// Drives the real program inside tmux for end-to-end tests.
//
// Each Tmux object owns a fresh temporary directory (dir()) holding a private
// tmux server socket, its configuration (status off, escape-time 0, the
// chosen default-terminal) and the file the program's exit status lands in.
// The destructor kills the server and removes the directory.
//
//   TEST(Example, QuitsOnEscape) {
//     REQUIRE_TMUX();
//     Tmux t;                            // 80 x 25, TERM=tmux-256color
//     t.start("--keys", t.dir());        // VURNZEM_BINARY --keys, run in t.dir()
//     ASSERT_TRUE(t.waitFor("Esc twice"));
//     t.keys("Down");                    // one key, then wait for its effect
//     ASSERT_TRUE(t.waitFor("(Down)"));
//     t.keys("Escape");
//     ASSERT_TRUE(t.waitFor("(Esc)"));
//     t.keys("Escape");
//     ASSERT_TRUE(t.waitExit());
//     EXPECT_EQ(t.exitStatus(), 0);
//   }
//
// Wait for screen content after each key rather than sleeping: keys sent back
// to back may arrive as one sequence (Escape then a letter reads as Alt+letter).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Skips the current test when tmux is not installed.
#define REQUIRE_TMUX() \
  do { \
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed"; \
  } while (0)

class Tmux {
 public:
  explicit Tmux(int cols = 80, int rows = 25, std::string term = "tmux-256color");
  ~Tmux();  // kills its private server, removes dir()
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // True when a tmux binary can be run.
  static bool available();

  // The test's own temporary directory (no trailing "/"); a handy cwd.
  const std::string& dir() const { return dir_; }

  // Runs VURNZEM_BINARY under `timeout --foreground` in cwd, in a cols x rows
  // window of the private server. `args` is pasted into a /bin/sh command line
  // as it stands (so "--keys", "demo.lib" or "a 'b c'" all work; quote
  // yourself; redirections such as "> out.txt" work too). Once per object.
  // When the program ends its status is recorded and the pane is
  // kept (a shell sleeps in it), so the terminal state stays inspectable.
  void start(const std::string& args, const std::string& cwd);
  // The same for any command line (pasted into /bin/sh as it stands), such
  // as a script that starts the program itself.
  void startCommand(const std::string& command, const std::string& cwd);

  // send-keys with tmux key names, several separated by spaces:
  // keys("Down"), keys("M-l"), keys("Escape"), keys("C-t"), keys("y Enter").
  void keys(const std::string& tmuxKeyNames);
  // send-keys -l: the text typed literally, character by character.
  void text(const std::string& literal);

  // Polls the screen until `text` shows (waitFor) or no longer shows
  // (waitGone); false on timeout.
  bool waitFor(const std::string& text, int ms = 5000);
  bool waitGone(const std::string& text, int ms = 5000);

  // capture-pane -p: the rows as UTF-8, each ended by "\n", trailing blanks cut.
  std::string screen();
  // capture-pane -p -e: the same with the colour escape sequences.
  std::string screenEscapes();
  // One row, 1-based, without its "\n" (trailing blanks cut); "" past the end.
  std::string row(int y);

  // True once the program has ended (polling up to ms); exitStatus() then
  // gives its status (128 + n when signal n ended it), -1 while it runs.
  bool waitExit(int ms = 5000);
  int exitStatus();

  // Resizes the window; the program sees SIGWINCH.
  void resize(int cols, int rows);

  // The program's own process id (not timeout's or the shell's); -1 when
  // it is not running.
  pid_t programPid();

  // tmux display-message -p for the pane, e.g. "#{alternate_on}",
  // "#{cursor_flag}", "#{pane_width}x#{pane_height}". Trailing "\n" cut.
  std::string display(const std::string& format);

  // Runs one tmux command against the private server (argv after
  // `tmux -S socket`); returns its standard output. For anything the
  // methods above do not cover.
  std::string tmux(const std::vector<std::string>& args);

 private:
  int cols_, rows_;
  std::string term_;
  std::string dir_, socket_, conf_, statusFile_;
  bool started_ = false;
};

// A run of the program without tmux: its status and what it wrote.
struct DirectRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// Runs VURNZEM_BINARY with the given arguments, standard input from
// `stdinPath` (default /dev/null) and standard output and error to pipes,
// so it has no terminal. Killed after `timeoutSec` seconds.
DirectRun runDirect(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null",
                    int timeoutSec = 20);
