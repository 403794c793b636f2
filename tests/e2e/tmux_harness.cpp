/*
 * Drives a terminal program by running one short-lived tmux client per request. Each Tmux request
 * passes through tmux() into spawnCapture, which forks, collects both output streams under a
 * deadline and reaps the child; runDirect uses the same path with no tmux in between. The program
 * outlives those clients inside a private server, so its exit status comes back through a file
 * that exitStatus reads. startCommand has to come before keys, screens or waits, because it
 * creates the session "e2e" that they address. The wait methods poll by taking fresh captures or
 * reading that file again.
 */
#include "tmux_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The status stays -1 when a pipe or the fork failed, so it can't be confused with an exit code of
// 0 to 255.
struct Spawned {
  int status = -1;
  std::string out, err;
};

// Runs argv with stdin from a file and both outputs captured; kills it after
// timeoutSec. No shell is involved, so nothing needs quoting.
Spawned spawnCapture(const std::vector<std::string>& argv, const std::string& stdinPath, int timeoutSec) {
  Spawned r;
  int outp[2], errp[2];
  if (pipe(outp) != 0) return r;
  if (pipe(errp) != 0) {
    close(outp[0]);
    close(outp[1]);
    return r;
  }
  // A tmux client started from inside a tmux session would refuse to nest.
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMUX=", 5) != 0) envs.emplace_back(*e);
  // These arrays only borrow the strings' buffers, so envs and args must be complete before their
  // pointers are taken: a vector that grew later would move its strings. Building them before the
  // fork also leaves the child with little more than system calls to make.
  std::vector<char*> cenv, cargv;
  for (auto& s : envs) cenv.push_back(s.data());
  cenv.push_back(nullptr);
  std::vector<std::string> args = argv;
  for (auto& s : args) cargv.push_back(s.data());
  cargv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int in = open(stdinPath.c_str(), O_RDONLY);
    if (in >= 0) dup2(in, 0);
    dup2(outp[1], 1);
    dup2(errp[1], 2);
    // A failed open leaves -1 in the list, and the test for fd > 2 skips it as well as the three
    // standard streams.
    for (int fd : {outp[0], outp[1], errp[0], errp[1], in})
      if (fd > 2) close(fd);
    execvpe(cargv[0], cargv.data(), cenv.data());
    // Reached only if the exec failed; 127 is what a shell reports for a command not found. _exit
    // keeps the child from running the parent's exit handlers or flushing its copied stdio
    // buffers.
    _exit(127);
  }
  // The parent has to give up its write ends, or read would never report end of file and the loop
  // below would not finish.
  close(outp[1]);
  close(errp[1]);
  if (pid < 0) {
    close(outp[0]);
    close(errp[0]);
    return r;
  }
  auto deadline = Clock::now() + std::chrono::seconds(timeoutSec);
  pollfd fds[2] = {{outp[0], POLLIN, 0}, {errp[0], POLLIN, 0}};
  int live = 2;
  bool killed = false;
  while (live > 0) {
    // Worked out afresh on each pass, so a child that keeps writing can't push the deadline back.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) {
      if (!killed) kill(pid, SIGKILL);
      killed = true;
      // After the kill, polling goes on in steps of a second to drain what the pipes still hold
      // until they close.
      left = 1000;
    }
    if (poll(fds, 2, left) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so the finished stream drops out while the other is
        // still read.
        fds[i].fd = -1;
        --live;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int st = 0;
  waitpid(pid, &st, 0);
  // A run killed at the deadline gives 128 + 9 = 137.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  return r;
}

// Inside single quotes only the quote itself is special, so it is written by closing, escaping and
// reopening: a'b becomes 'a'\''b'.
std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The process ids whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> kids;
  DIR* d = opendir("/proc");
  if (!d) return kids;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    // Skips entries that aren't process ids: for "self", strtol stops at the first letter and *end
    // is not zero.
    if (*end || pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name sits in parentheses and may hold blanks; the fields
    // after the last ")" are the state and then the parent id.
    auto paren = line.rfind(')');
    if (paren == std::string::npos) continue;
    std::istringstream rest(line.substr(paren + 1));
    std::string state;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == parent) kids.push_back(static_cast<pid_t>(pid));
  }
  closedir(d);
  return kids;
}

}  // namespace

Tmux::Tmux(int cols, int rows, std::string term) : cols_(cols), rows_(rows), term_(std::move(term)) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vurnzem-e2e-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("tmux harness: cannot make a temporary directory");
  // mkdtemp has replaced the X's in place, so tmpl now holds the real name.
  dir_ = tmpl;
  socket_ = dir_ + "/tmux.sock";
  conf_ = dir_ + "/tmux.conf";
  statusFile_ = dir_ + "/exit.status";
  std::ofstream conf(conf_);
  conf << "set -g status off\n"
       << "set -s escape-time 0\n"
       << "set -g default-terminal \"" << term_ << "\"\n"
       << "set -g history-limit 100\n";
}

Tmux::~Tmux() {
  // The server goes first, since its socket lies in the directory removed next. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  if (started_) tmux({"kill-server"});
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool Tmux::available() {
  // Probed once per process and remembered; a missing tmux ends with 127 and so counts as not
  // found.
  static const bool found = spawnCapture({"tmux", "-V"}, "/dev/null", 10).status == 0;
  return found;
}

std::string Tmux::tmux(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_, "-f", conf_};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawnCapture(argv, "/dev/null", 20).out;
}

void Tmux::start(const std::string& args, const std::string& cwd) {
  startCommand(shellQuote(VURNZEM_BINARY) + " " + args, cwd);
}

void Tmux::startCommand(const std::string& command, const std::string& cwd) {
  std::error_code ec;
  // A status left from before would make waitExit succeed at once.
  std::filesystem::remove(statusFile_, ec);
  // The status goes to a file written in one rename, so a reader never sees
  // half of it; the shell then sleeps to keep the pane and its state.
  std::string script = "cd " + shellQuote(cwd) + " || exit 97; timeout --foreground 120 " + command + "; echo $? > " + shellQuote(statusFile_ + ".tmp") +
                       "; mv " + shellQuote(statusFile_ + ".tmp") + " " + shellQuote(statusFile_) +
                       "; exec sleep 100000";
  // Detached, the session takes its size from -x and -y rather than from a client. If cd fails,
  // the shell exits before writing a status, so waitExit times out; a program stopped by timeout
  // records 124. The final exec keeps the shell's process id, which is the pane's.
  tmux({"new-session", "-d", "-s", "e2e", "-x", std::to_string(cols_), "-y", std::to_string(rows_), "/bin/sh", "-c",
        script});
  started_ = true;
}

void Tmux::keys(const std::string& tmuxKeyNames) {
  std::vector<std::string> argv = {"send-keys", "-t", "e2e"};
  for (auto& w : splitWords(tmuxKeyNames)) argv.push_back(w);
  tmux(argv);
}

// The "--" lets text that starts with a dash through as text instead of an option.
void Tmux::text(const std::string& literal) { tmux({"send-keys", "-t", "e2e", "-l", "--", literal}); }

std::string Tmux::screen() { return tmux({"capture-pane", "-p", "-t", "e2e"}); }

std::string Tmux::screenEscapes() { return tmux({"capture-pane", "-p", "-e", "-t", "e2e"}); }

std::string Tmux::row(int y) {
  std::istringstream in(screen());
  std::string line;
  for (int i = 1; std::getline(in, line); ++i)
    if (i == y) return line;
  return "";
}

// Looks at least once, even with ms at 0. Rows are joined by "\n", so text that runs over a row's
// end is not matched.
bool Tmux::waitFor(const std::string& text, int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (screen().find(text) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

bool Tmux::waitGone(const std::string& text, int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (screen().find(text) == std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

bool Tmux::waitExit(int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (exitStatus() >= 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

// A missing file reads as -1, which waitExit and programPid take to mean that no end has been
// recorded.
int Tmux::exitStatus() {
  std::ifstream in(statusFile_);
  int status = -1;
  if (!(in >> status)) return -1;
  return status;
}

void Tmux::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  tmux({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

// Gives the first grandchild of the pane's shell, or -1 while timeout has not yet started it. For
// a startCommand script run through sh, that is the script's shell.
pid_t Tmux::programPid() {
  if (!started_ || exitStatus() >= 0) return -1;
  std::string pane = display("#{pane_pid}");
  pid_t shell = static_cast<pid_t>(std::atol(pane.c_str()));
  if (shell <= 0) return -1;
  // shell -> timeout -> the program
  for (pid_t t : childrenOf(shell))
    for (pid_t p : childrenOf(t)) return p;
  return -1;
}

std::string Tmux::display(const std::string& format) {
  std::string out = tmux({"display-message", "-p", "-t", "e2e", format});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Each argument reaches the program as it stands, with no shell to split or expand it, unlike the
// args of Tmux::start.
DirectRun runDirect(const std::vector<std::string>& args, const std::string& stdinPath, int timeoutSec) {
  std::vector<std::string> argv = {VURNZEM_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  Spawned s = spawnCapture(argv, stdinPath, timeoutSec);
  return {s.status, s.out, s.err};
}
