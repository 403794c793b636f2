#include "platform/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace term {
namespace {

volatile sig_atomic_t pending = 0;

// Prepared outside the handler: a handler may only write what exists.
char restoreBytes[256];
volatile sig_atomic_t restoreLength = 0;
termios savedModes;
bool haveModes = false;
bool installed = false;

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t END_COUNT = sizeof endSignals / sizeof endSignals[0];
constexpr std::size_t CRASH_COUNT = sizeof crashSignals / sizeof crashSignals[0];
struct sigaction previousEnd[END_COUNT], previousCrash[CRASH_COUNT];
bool tookEnd[END_COUNT];

void onEnd(int sig) { pending = sig; }

void onCrash(int sig) {
  if (restoreLength > 0) {
    ssize_t ignored = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(restoreLength));
    (void)ignored;
  }
  if (haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  // The handler was reset on entry (SA_RESETHAND), so this ends the program
  // the way the crash would have, core dump included; a fault of an
  // instruction comes again anyway as the handler returns.
  raise(sig);
}

}  // namespace

void setRestoreBytes(const std::string& restore) {
  restoreLength = 0;  // never half a sequence if a crash comes now
  size_t n = std::min(restore.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, restore.data(), n);
  restoreLength = static_cast<sig_atomic_t>(n);
}

void installSignalHandlers() {
  restoreLength = 0;
  haveModes = tcgetattr(STDIN_FILENO, &savedModes) == 0;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onEnd;
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns and the flag is seen
  for (size_t i = 0; i < END_COUNT; ++i) {
    // A signal ignored when the program started (nohup, a background job)
    // stays ignored, as the user asked.
    tookEnd[i] = sigaction(endSignals[i], nullptr, &previousEnd[i]) == 0 && previousEnd[i].sa_handler != SIG_IGN &&
                 sigaction(endSignals[i], &sa, nullptr) == 0;
  }
  sa.sa_handler = onCrash;
  sa.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < CRASH_COUNT; ++i) sigaction(crashSignals[i], &sa, &previousCrash[i]);
}

void removeSignalHandlers() {
  if (!installed) return;
  installed = false;
  for (size_t i = 0; i < END_COUNT; ++i)
    if (tookEnd[i]) sigaction(endSignals[i], &previousEnd[i], nullptr);
  for (size_t i = 0; i < CRASH_COUNT; ++i) sigaction(crashSignals[i], &previousCrash[i], nullptr);
}

int endSignal() { return pending; }

void resetSignals() { pending = 0; }

}  // namespace term
