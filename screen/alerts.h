// Alert boxes: every message and yes/no question of the program, centred on
// the screen over what they cover, which comes back when they go.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/console.h"

// A saved screen rectangle; the save area grows to whatever the box needs.
struct KeepArea {
  int16_t width, height;  // width - 1 and height - 1 of the rectangle
  int16_t l, t;           // its top-left cell, screen coordinates
  std::vector<con::Cell> WindowArea;  // row by row
};
extern KeepArea AreaA;

extern char alertAns[80];
extern int16_t alertOn;

// Shows `note1` and `note2` in a box and waits as `alertType` says: 'A' any
// key, 'C' one key (given back in alertAns), 'S' a typed line (given back),
// 'L' left on the screen until alertClear. Control characters in the notes
// show as blanks.
const char* alert(char alertType, const char* note1, const char* note2);
// A 'C' alert answered Y (1) or anything else (0).
int alertYesNo(const char* note1, const char* note2);
// The screen's way of telling that memory ran out: "Sorry - run out of RAM" /
// "VURN-ZEM will abort", acknowledged by a key (the program then ends).
void AlertOutOfMemory();
// Takes away an 'L' alert left on the screen.
void alertClear();
