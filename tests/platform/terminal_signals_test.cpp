// The signal handlers of the full-screen mode, each run in a child: an end
// signal only raises the flag, and one ignored at the start stays ignored;
// a crash still ends the program by its signal, whether a process sent it or
// an instruction faulted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/terminal_signals.h"

namespace {

// Runs `body` in a child and gives its wait status.
template <class Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    body();
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return st;
}

void Fault() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

TEST(TerminalSignals, AnEndSignalOnlyRaisesTheFlag) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const int st = InChild([sig] {
      signal(sig, SIG_DFL);
      term::resetSignals();
      term::installSignalHandlers();
      raise(sig);
      _exit(term::endSignal() == sig ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(st)) << strsignal(sig);
    EXPECT_EQ(WEXITSTATUS(st), 0) << strsignal(sig);
  }
}

TEST(TerminalSignals, AnEndSignalIgnoredAtTheStartStaysIgnored) {
  const int st = InChild([] {
    signal(SIGHUP, SIG_IGN);
    term::resetSignals();
    term::installSignalHandlers();
    raise(SIGHUP);
    term::removeSignalHandlers();
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    _exit(term::endSignal() == 0 && after.sa_handler == SIG_IGN ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(st)) << "killed by " << strsignal(WTERMSIG(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
}

struct CrashCase {
  const char* name;
  int sig;
  bool fault;  // a faulting instruction rather than raise()
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class Crash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(Crash, EndsTheProgramByItsSignal) {
  const CrashCase c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer takes a fault of an instruction before any handler does.
  if (c.fault) GTEST_SKIP() << "the address sanitizer reports the fault itself";
#endif
  const int st = InChild([c] {
    signal(c.sig, SIG_DFL);
    term::installSignalHandlers();
    if (c.fault)
      Fault();
    else
      raise(c.sig);
    _exit(1);
  });
  ASSERT_TRUE(WIFSIGNALED(st)) << "exited with " << WEXITSTATUS(st);
  EXPECT_EQ(WTERMSIG(st), c.sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, Crash,
                         ::testing::Values(CrashCase{"SIGSEGV", SIGSEGV, false}, CrashCase{"SIGABRT", SIGABRT, false},
                                           CrashCase{"SIGBUS", SIGBUS, false}, CrashCase{"SIGFPE", SIGFPE, false},
                                           CrashCase{"SIGILL", SIGILL, false},
                                           CrashCase{"SIGSEGV_AFault", SIGSEGV, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
