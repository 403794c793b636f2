// The keyboard as the program reads it: one key at a time without echo, an
// extended key as 0 followed by its scan code. Every key the program acts on
// is named here, and so is the 16-bit form in which a key waits for a later
// read.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kbd {

// The plain keys, as the first read delivers them.
enum Key : int {
  EXTENDED_PREFIX = 0,  // an extended key: its scan code is the next read
  CTRL_A = 1,
  CTRL_C = 3,
  BACKSPACE = 8,
  TAB = 9,
  LINE_FEED = 10,
  ENTER = 13,
  CTRL_O = 15,
  CTRL_P = 16,
  CTRL_T = 20,
  ESC = 27,
  SPACE = 32,
  RUBOUT = 127,  // what most terminals send for Backspace
};

// Scan codes of the extended keys.
enum Scan : int {
  CTRL_AT = 3,  // Ctrl+@ (Ctrl+Space)
  // An extended code 13, which the pick lists take as Down.
  DOWN_ALSO = 13,
  SHIFT_TAB = 15,
  // Alt + a letter, by keyboard row: Q to P, A to L, Z to M.
  ALT_Q = 16, ALT_P = 25, ALT_A = 30, ALT_L = 38, ALT_Z = 44, ALT_M = 50,
  F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80, PGDN = 81,
  INS = 82, DEL = 83,
  CTRL_LEFT = 115, CTRL_RIGHT = 116,
};

// A key held back for later reads (the key that ended a cell edit, a key a
// menu command hands to the table loop) in 16 bits: a plain key as its code
// in the low byte; an extended key as 0 there and its scan code in the high
// byte. Taken a byte at a time from the low end, it comes out as the
// keyboard's reads deliver the key. 0 stands for no key where the holder
// has nothing queued.
using QueuedKey = uint16_t;

constexpr QueuedKey queuedPlain(int key) { return static_cast<QueuedKey>(key & 0xFF); }
constexpr QueuedKey queuedScan(int scan) { return static_cast<QueuedKey>((scan & 0xFF) << 8); }

// A queued key split into its next read and what stays queued after it.
struct QueuedSplit {
  uint8_t next;
  QueuedKey rest;
};
constexpr QueuedSplit splitQueued(QueuedKey k) {
  return {static_cast<uint8_t>(k & 0xFF), static_cast<QueuedKey>(k >> 8)};
}
// True when the queued key is an extended one, read as 0 then its scan code.
constexpr bool queuedIsExtended(QueuedKey k) { return splitQueued(k).next == EXTENDED_PREFIX; }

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
