// The one check every allocation goes through.
#include <cstdlib>

#include "screen/boxes.h"
#include "utils/zemutils.h"

void CheckRAM(const void* ptr) {
  if (ptr != nullptr) return;
  alert('A', "Sorry - run out of RAM", "VURN-ZEM will abort");
  // Nothing is saved: there is no memory left to do it safely. std::exit
  // still runs the handlers that give the terminal back.
  std::exit(3);
}
