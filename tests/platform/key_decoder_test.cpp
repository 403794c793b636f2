/*
 * Checks how one raw terminal input becomes a console key, with no terminal opened: curses
 * supplies key constants here and none of its functions is called. Each input goes to decodeKey
 * with the input that follows it, if there is one, and the bindings for codes that curses has no
 * constant for. Back come the key, or -1 for none, and whether the following input was used up.
 * Two further tests cover the Alt letters as a set and the names keyName gives.
 */
#include "platform/key_decoder.h"

// Function forms only: curses macros such as getch would clash with ours.
#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/device.h"
#include "platform/keyboard.h"

namespace {

using kbd::TermInput;

// Added to a scan code to keep extended keys apart from plain ones: Up is X + 72, while a plain 72
// is the letter H.
constexpr int X = con::EXTENDED;
// Both codes lie above KEY_MAX, so they cannot collide with the KEY_ constants in the table below.
constexpr int CTRL_LEFT_CODE = 0x6001;   // as the terminal device would bind them
constexpr int CTRL_RIGHT_CODE = 0x6002;

const kbd::KeyBindings bindings{{{CTRL_LEFT_CODE, kbd::CTRL_LEFT}, {CTRL_RIGHT_CODE, kbd::CTRL_RIGHT}}};

// The flag tells a curses key code from a character, since the two number ranges overlap once
// characters go beyond 255.
TermInput fn(int code) { return {true, code}; }
TermInput ch(int code) { return {false, code}; }

struct Case {
  const char* what;
  TermInput in;
  // Empty when nothing came after the first input, which is what makes an Esc a lone Esc.
  std::optional<TermInput> following;
  int key;
  // False means the following input is still to be decoded in its own right: after Esc then 1, a
  // wrong true would lose the digit.
  bool usedFollowing;
};

std::string show(int key) { return kbd::keyName(key) + " (" + std::to_string(key) + ")"; }

TEST(KeyDecoder, EveryKeyOfTheTable) {
  const Case cases[] = {
      {"Up", fn(KEY_UP), {}, X + 72, false},
      {"Down", fn(KEY_DOWN), {}, X + 80, false},
      {"Left", fn(KEY_LEFT), {}, X + 75, false},
      {"Right", fn(KEY_RIGHT), {}, X + 77, false},
      {"Home", fn(KEY_HOME), {}, X + 71, false},
      {"End", fn(KEY_END), {}, X + 79, false},
      {"PgUp", fn(KEY_PPAGE), {}, X + 73, false},
      {"PgDn", fn(KEY_NPAGE), {}, X + 81, false},
      {"Ins", fn(KEY_IC), {}, X + 82, false},
      {"Del", fn(KEY_DC), {}, X + 83, false},
      {"F1", fn(KEY_F(1)), {}, X + 59, false},
      {"F5", fn(KEY_F(5)), {}, X + 63, false},
      {"F10", fn(KEY_F(10)), {}, X + 68, false},
      {"F11 is not a key of the program", fn(KEY_F(11)), {}, -1, false},
      {"Shift+Tab", fn(KEY_BTAB), {}, X + 15, false},
      {"Ctrl+Left", fn(CTRL_LEFT_CODE), {}, X + 115, false},
      {"Ctrl+Right", fn(CTRL_RIGHT_CODE), {}, X + 116, false},
      {"keypad Enter", fn(KEY_ENTER), {}, 13, false},
      {"Enter", ch(13), {}, 13, false},
      {"Backspace key code", fn(KEY_BACKSPACE), {}, 8, false},
      {"Backspace as 127", ch(127), {}, 8, false},
      {"Ctrl+H", ch(8), {}, 8, false},
      {"Tab", ch(9), {}, 9, false},
      {"Ctrl+A", ch(1), {}, 1, false},
      {"Ctrl+C", ch(3), {}, 3, false},
      {"Ctrl+P", ch(16), {}, 16, false},
      {"Ctrl+T", ch(20), {}, 20, false},
      {"Ctrl+Z", ch(26), {}, 26, false},
      {"Ctrl+@ is 0 then 3, never a lone 0", ch(0), {}, X + 3, false},
      {"letter", ch('a'), {}, 'a', false},
      {"space", ch(' '), {}, ' ', false},
      {"tilde", ch('~'), {}, '~', false},
      {"e acute as its code page byte", ch(0xE9), {}, 0x82, false},
      {"box corner as its code page byte", ch(0x2554), {}, 0xC9, false},
      {"a character the console cannot hold", ch(0x20AC), {}, -1, false},
      {"unknown function key", fn(KEY_F(20)), {}, -1, false},
      {"lone Esc", ch(27), {}, 27, false},
      {"Alt+Q", ch(27), ch('q'), X + 16, true},
      {"Alt+P", ch(27), ch('p'), X + 25, true},
      {"Alt+A", ch(27), ch('a'), X + 30, true},
      {"Alt+L", ch(27), ch('l'), X + 38, true},
      {"Alt+Z", ch(27), ch('z'), X + 44, true},
      {"Alt+M", ch(27), ch('m'), X + 50, true},
      {"Alt+T upper case", ch(27), ch('T'), X + 20, true},
      {"Alt+E upper case", ch(27), ch('E'), X + 18, true},
      {"Esc then Esc: the second is left", ch(27), ch(27), 27, false},
      {"Esc then a digit: the digit is left", ch(27), ch('1'), 27, false},
      {"Esc then an arrow: the arrow is left", ch(27), fn(KEY_UP), 27, false},
      {"Esc then a letter with the 8th bit", ch(27), ch(0xE9), 27, false},
      {"a letter after a non-Esc is not Alt", ch('x'), ch('l'), 'x', false},
  };
  for (const Case& c : cases) {
    kbd::DecodedKey d = kbd::decodeKey(c.in, c.following, bindings);
    EXPECT_EQ(d.key, c.key) << c.what << ": got " << show(d.key) << ", want " << show(c.key);
    EXPECT_EQ(d.usedFollowing, c.usedFollowing) << c.what;
  }
}

TEST(KeyDecoder, EveryAltLetterHasItsOwnScanCode) {
  std::set<int> seen;
  for (char c = 'a'; c <= 'z'; ++c) {
    int k = kbd::decodeKey(ch(27), ch(c), bindings).key;
    // An Esc not joined to its letter would decode as 27; stopping here keeps k - X a real scan
    // code for the checks that follow.
    ASSERT_GE(k, X) << c;
    EXPECT_TRUE(kbd::isAltScan(k - X)) << c << " gave " << show(k);
    // insert reports false when the key is already in the set, so two letters sharing a scan code
    // fail at the second one.
    EXPECT_TRUE(seen.insert(k).second) << c << " repeats " << show(k);
    // The name has the capital whichever case was typed: for q, 'q' - 'a' + 'A' is Q, giving
    // Alt+Q.
    EXPECT_EQ(kbd::keyName(k), std::string("Alt+") + static_cast<char>(c - 'a' + 'A'));
  }
}

TEST(KeyDecoder, Names) {
  // The last two entries are the less obvious ones: code page byte 0x82 is named by its two UTF-8
  // bytes, and a scan code without a name of its own falls back to its number.
  const std::pair<int, const char*> names[] = {
      {X + 72, "Up"}, {X + 115, "Ctrl+Left"}, {X + 59, "F1"}, {X + 68, "F10"}, {X + 15, "Shift+Tab"},
      {X + 38, "Alt+L"}, {13, "Enter"}, {27, "Esc"}, {8, "Backspace"}, {3, "Ctrl+C"}, {'a', "a"},
      {0x82, "\xC3\xA9"}, {X + 99, "scan 99"},
  };
  for (auto [key, name] : names) EXPECT_EQ(kbd::keyName(key), name) << key;
}

}  // namespace
