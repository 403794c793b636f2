// The keyboard as the program reads it: one key at a time without echo, an
// extended key as 0 followed by its scan code.
#pragma once
#include <cstddef>

namespace kbd {

// Scan codes of the extended keys.
enum Scan : int {
  SHIFT_TAB = 15,
  F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80, PGDN = 81,
  INS = 82, DEL = 83,
  CTRL_LEFT = 115, CTRL_RIGHT = 116,
};

// Waits for a key and returns it; the screen is shown first.
int getch();
// True when a key is waiting (a pending scan code counts).
bool kbhit();
// Reads a typed line with echo at the cursor and Backspace editing, ended by
// Enter; at most `max` characters are kept (more are refused with the bell).
void getline(char* dest, std::size_t max);
// Forgets a pending scan code (start of a test).
void reset();

// True for an Alt+letter scan code.
bool isAltScan(int scan);

}  // namespace kbd
