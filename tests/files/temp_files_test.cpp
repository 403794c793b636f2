// A signal that ends a program in the middle of a safe save takes the
// temporary file with it: the file the save would have replaced stays as it
// was, and the program still ends by that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/temp_files.h"
#include "files/text_file.h"
#include "support/temp_dir.h"

namespace {

struct SignalCase {
  int sig;
  const char* name;
  bool ignoredBefore;  // SIG_IGN when the handlers are installed
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalInASave : public ::testing::TestWithParam<SignalCase> {};

int Entries(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// In a child: a save of OUT.TXT half written, then the signal.
TEST_P(SignalInASave, RemovesTheTemporaryAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  struct sigaction now {};
  sigaction(c.sig, nullptr, &now);
  if (!c.ignoredBefore && now.sa_handler != SIG_DFL) GTEST_SKIP() << c.name << " is handled here already";
  testkit::TempDir tmp{"vurnzem_temp_files_"};
  tmp.put("OUT.TXT", "old\r\n");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (c.ignoredBefore) signal(c.sig, SIG_IGN);
    fio::removeTemporariesOnSignals();
    fio::TextFile out;
    if (!out.open("OUT.TXT", fio::Mode::SafeWrite, tmp.base()) || !out.write("new, half\n")) _exit(90);
    if (Entries(tmp.path()) != 2) _exit(91);  // the temporary beside it
    raise(c.sig);
    // Only an ignored signal comes back here: the save goes on.
    out.write("and the rest\n");
    _exit(out.close() ? 0 : 92);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  if (c.ignoredBefore) {
    ASSERT_TRUE(WIFEXITED(st)) << "killed by " << WTERMSIG(st);
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_EQ(tmp.read("OUT.TXT"), "new, half\r\nand the rest\r\n");
  } else {
    ASSERT_TRUE(WIFSIGNALED(st)) << "exited with " << WEXITSTATUS(st);
    EXPECT_EQ(WTERMSIG(st), c.sig);
    EXPECT_EQ(tmp.read("OUT.TXT"), "old\r\n");
  }
  EXPECT_EQ(Entries(tmp.path()), 1) << "a temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInASave,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT", false}, SignalCase{SIGTERM, "SIGTERM", false},
                                           SignalCase{SIGHUP, "SIGHUP", false}, SignalCase{SIGQUIT, "SIGQUIT", false},
                                           SignalCase{SIGPIPE, "SIGPIPE", false}, SignalCase{SIGXFSZ, "SIGXFSZ", false},
                                           SignalCase{SIGABRT, "SIGABRT", false}, SignalCase{SIGSEGV, "SIGSEGV", false},
                                           SignalCase{SIGHUP, "SIGHUP_IgnoredAtTheStart", true},
                                           SignalCase{SIGINT, "SIGINT_IgnoredAtTheStart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child of a fork ending by a signal leaves its parent's save alone.
TEST(SignalInASave, AForkedChildLeavesItsParentsSaveAlone) {
  testkit::TempDir tmp{"vurnzem_temp_files_"};
  fio::TextFile out;
  ASSERT_TRUE(out.open("OUT.TXT", fio::Mode::SafeWrite, tmp.base()));
  ASSERT_TRUE(out.write("whole\n"));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGTERM, SIG_DFL);
    fio::removeTemporariesOnSignals();
    raise(SIGTERM);
    _exit(0);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(st));
  ASSERT_TRUE(out.close());
  EXPECT_EQ(tmp.read("OUT.TXT"), "whole\r\n");
}

}  // namespace
