#include "files/temp_files.h"

#include <signal.h>

#include <cstddef>

#include "files/text_file.h"

namespace fio {
namespace {

constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE, SIGXFSZ,
                           SIGSEGV, SIGBUS, SIGFPE, SIGILL,  SIGABRT};
constexpr std::size_t COUNT = sizeof handled / sizeof handled[0];
struct sigaction previous[COUNT];
bool taken[COUNT];
bool installed = false;

void onSignal(int sig) {
  removeTemporaries();
  // The handler was reset to the default on entry (SA_RESETHAND) and the
  // signal is blocked until it returns: raised again, it ends the program
  // as it would have without us, core dump included. A crash comes back at
  // the faulting instruction anyway.
  raise(sig);
}

}  // namespace

void removeTemporariesOnSignals() {
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sigfillset(&sa.sa_mask);  // one removal at a time
  sa.sa_handler = onSignal;
  sa.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < COUNT; ++i) {
    taken[i] = false;
    if (sigaction(handled[i], nullptr, &previous[i]) != 0) continue;
    // A signal ignored at the start (nohup) stays ignored, as the user
    // asked; a handler someone else set (a sanitizer's) stays too.
    if (previous[i].sa_handler != SIG_DFL) continue;
    taken[i] = sigaction(handled[i], &sa, nullptr) == 0;
  }
}

void keepTemporariesOnSignals() {
  if (!installed) return;
  installed = false;
  for (std::size_t i = 0; i < COUNT; ++i)
    if (taken[i]) sigaction(handled[i], &previous[i], nullptr);
}

}  // namespace fio
