// Turns what the terminal delivers (a curses function key or a character)
// into the console's key: a plain key 0..255, or con::EXTENDED + scan code.
// A pure function, so every key of the table can be checked without a
// terminal.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kbd {

// One read from the terminal: a curses key code (KEY_UP, KEY_F(1) ...) when
// `function` is set, otherwise a character as a Unicode code point.
struct TermInput {
  bool function = false;
  int code = 0;
};

// Key codes learnt from the terminal description at start (Ctrl+Left and
// Ctrl+Right have no fixed curses code): curses code -> scan code.
struct KeyBindings {
  std::vector<std::pair<int, int>> extended;
};

struct DecodedKey {
  int key = -1;                 // -1: nothing for the program (an unknown key)
  bool usedFollowing = false;   // the following input was part of this key
};

// Decodes one input. After an Esc, `following` is whatever arrived with no
// wait at all (nothing when the Esc came alone): a letter there makes the pair
// Alt+letter; anything else is left for the next read.
DecodedKey decodeKey(TermInput in, std::optional<TermInput> following, const KeyBindings& bindings);

// A readable name of a console key: "Up", "Alt+L", "Ctrl+C", "Enter", "a".
std::string keyName(int key);

}  // namespace kbd
