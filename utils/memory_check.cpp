// The one check every allocation goes through.
#include <cstdio>
#include <cstdlib>

#include "utils/zemutils.h"

namespace {

// Without a screen the message goes to standard error.
void TellOnStandardError() { std::fputs("vurnzem: Sorry - run out of RAM: VURN-ZEM will abort\n", stderr); }

OutOfMemoryReport report = TellOnStandardError;

}  // namespace

void SetOutOfMemoryReport(OutOfMemoryReport tell) { report = tell ? tell : TellOnStandardError; }

void CheckRAM(const void* ptr) {
  if (ptr != nullptr) return;
  report();
  // Nothing is saved: there is no memory left to do it safely. std::exit
  // still runs the handlers that give the terminal back.
  std::exit(3);
}
