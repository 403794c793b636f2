// The one check every allocation goes through.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "utils/zemutils.h"

namespace {

constexpr char MESSAGE[] = "vurnzem: Sorry - run out of RAM: VURN-ZEM will abort\n";

// Without a screen the message goes to standard error.
void TellOnStandardError() { std::fputs(MESSAGE, stderr); }

OutOfMemoryReport report = TellOnStandardError;

// Where the end has got to, on the thread that ends the program: a report
// that itself runs out of memory, or an exit handler that does, must still
// end it with status 3. Another thread running out meanwhile (a check on
// several threads) waits for that end rather than start one of its own.
enum class Ending { no, telling, exiting };
thread_local Ending ending = Ending::no;
std::atomic<bool> claimed{false};

void NewFailed() { OutOfMemory(); }

}  // namespace

void SetOutOfMemoryReport(OutOfMemoryReport tell) { report = tell ? tell : TellOnStandardError; }

void OutOfMemory() {
  if (ending == Ending::no) {
    if (claimed.exchange(true))
      for (;;) ::pause();  // another thread is ending the program
    ending = Ending::telling;
    report();
  } else if (ending == Ending::telling) {
    // The report ran out itself: the message without allocating anything.
    const ssize_t n = ::write(2, MESSAGE, sizeof MESSAGE - 1);
    (void)n;
  } else {
    std::_Exit(3);  // out of memory again in an exit handler
  }
  ending = Ending::exiting;
  // Nothing is saved: there is no memory left to do it safely. std::exit
  // still runs the handlers that give the terminal back and remove the
  // temporary file of a save in progress.
  std::exit(3);
}

void CheckRAM(const void* ptr) {
  if (ptr == nullptr) OutOfMemory();
}

void CatchOutOfMemory() { std::set_new_handler(NewFailed); }
