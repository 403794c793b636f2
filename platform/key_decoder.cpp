/*
 * Maps terminal input to console keys and console keys to readable names, keeping no state between
 * calls. decodeKey sends function keys to functionKey and characters to character, after first
 * trying an Esc and the input behind it as an Alt letter. The Alt tables serve both directions:
 * altScan goes from letter to scan code, keyName from scan code to letter.
 */
#include "platform/key_decoder.h"

// Function forms only: curses macros such as getch would clash with ours.
#define NCURSES_NOMACROS
#include <curses.h>

#include <cstring>

#include "platform/cp437.h"
#include "platform/device.h"
#include "platform/keyboard.h"

namespace kbd {
namespace {

constexpr int ext(int scan) { return con::EXTENDED + scan; }

// The keyboard rows give the Alt scan codes: Q..P from ALT_Q, A..L from
// ALT_A, Z..M from ALT_Z.
const char* const altRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Parallel to altRows: a letter's scan code is its row's first code plus its position, so W is
// ALT_Q + 1.
const int altFirst[] = {ALT_Q, ALT_A, ALT_Z};

// Lower case is folded first, so both cases give the same key. A 0 is kept from strchr, which
// would match the string's terminator.
int altScan(int c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  for (int r = 0; r < 3; ++r)
    if (const char* p = c > 0 ? std::strchr(altRows[r], c) : nullptr)
      return altFirst[r] + static_cast<int>(p - altRows[r]);
  return -1;
}

int functionKey(int code, const KeyBindings& bindings) {
  switch (code) {
    case KEY_UP: return ext(UP);
    case KEY_DOWN: return ext(DOWN);
    case KEY_LEFT: return ext(LEFT);
    case KEY_RIGHT: return ext(RIGHT);
    case KEY_HOME: case KEY_A1: case KEY_FIND: return ext(HOME);
    case KEY_END: case KEY_C1: case KEY_SELECT: return ext(END);
    case KEY_PPAGE: case KEY_A3: return ext(PGUP);
    case KEY_NPAGE: case KEY_C3: return ext(PGDN);
    case KEY_IC: return ext(INS);
    case KEY_DC: return ext(DEL);
    case KEY_BTAB: return ext(SHIFT_TAB);
    case KEY_ENTER: return ENTER;
    case KEY_BACKSPACE: return BACKSPACE;
    default: break;
  }
  // F3 gives F1 + 2. Higher function keys give -1 unless the bindings name them.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return ext(F1 + code - KEY_F(1));
  // Searched last, so a learnt code cannot override one of the fixed keys above.
  for (auto [curses, scan] : bindings.extended)
    if (curses == code) return ext(scan);
  return -1;
}

int character(int u) {
  if (u == 0) return ext(CTRL_AT);  // 0 alone would read as an extended prefix
  if (u == RUBOUT) return BACKSPACE;
  if (u < 128) return u;
  uint8_t c = con::unicodeToCp437(static_cast<char32_t>(u));
  // A typed question mark has already returned as plain ASCII, so '?' here can only mean that
  // there is no match.
  return c == '?' ? -1 : c;  // a character the console cannot hold is ignored
}

}  // namespace

// Esc followed by x gives Alt+X and reports the x as used. Esc followed by 1 gives a plain Esc
// with usedFollowing false, and the caller must keep the 1 for its next read.
DecodedKey decodeKey(TermInput in, std::optional<TermInput> following, const KeyBindings& bindings) {
  if (in.function) return {functionKey(in.code, bindings), false};
  if (in.code == ESC && following && !following->function) {
    int scan = altScan(following->code);
    if (scan >= 0) return {ext(scan), true};
  }
  return {character(in.code), false};
}

std::string keyName(int key) {
  if (key >= con::EXTENDED) {
    int scan = key - con::EXTENDED;
    switch (scan) {
      case CTRL_AT: return "Ctrl+@";
      case SHIFT_TAB: return "Shift+Tab";
      case HOME: return "Home";
      case UP: return "Up";
      case PGUP: return "PgUp";
      case LEFT: return "Left";
      case RIGHT: return "Right";
      case END: return "End";
      case DOWN: return "Down";
      case PGDN: return "PgDn";
      case INS: return "Ins";
      case DEL: return "Del";
      case CTRL_LEFT: return "Ctrl+Left";
      case CTRL_RIGHT: return "Ctrl+Right";
      default: break;
    }
    if (scan >= F1 && scan <= F10) return "F" + std::to_string(scan - F1 + 1);
    for (int r = 0; r < 3; ++r) {
      int len = static_cast<int>(std::strlen(altRows[r]));
      if (scan >= altFirst[r] && scan < altFirst[r] + len)
        return std::string("Alt+") + altRows[r][scan - altFirst[r]];
    }
    return "scan " + std::to_string(scan);
  }
  switch (key) {
    case BACKSPACE: return "Backspace";
    case TAB: return "Tab";
    case ENTER: return "Enter";
    case ESC: return "Esc";
    case SPACE: return "Space";
    default: break;
  }
  // Key 3 gives 'A' + 2, so Ctrl+C.
  if (key >= 1 && key <= 26) return std::string("Ctrl+") + static_cast<char>('A' + key - 1);
  if (key >= 0 && key < 32) return "Ctrl+" + std::to_string(key);
  if (key < 127) return std::string(1, static_cast<char>(key));
  if (key >= 0 && key <= 255) return con::cp437ToUtf8(static_cast<uint8_t>(key));
  return "?";
}

}  // namespace kbd
