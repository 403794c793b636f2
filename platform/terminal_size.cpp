#include "platform/terminal_size.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace con {

// Curses keeps the size in LINES and COLS, updated when it hands out the
// resize; zero before a terminal was ever opened.
bool terminalSize(int& cols, int& rows) {
  if (COLS < 1 || LINES < 1) return false;
  cols = COLS;
  rows = LINES;
  return true;
}

}  // namespace con
