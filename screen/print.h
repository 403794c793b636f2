// Placed text: a text or a number written at a row of the current window or
// of the screen, left, right or centred by a one-byte placement code.
#pragma once
#include <cstdint>

#include "platform/console.h"

// Output buffer of PrintChar and PrintInt: a formatted text holds at most 199 characters.
extern char buff[200];

// `format` is always one of the program's own constants, with one %s
// (PrintChar) or one integer conversion (PrintInt).
void PrintChar(int x, int y, const char* format, const char* text);
void PrintInt(int x, int y, const char* format, int32_t value);

// The column PrintSetup gives a text of `textlen` characters placed by `posn`
// in a window `winWidth` columns wide.
int PlaceColumn(uint8_t posn, int winWidth, int textlen);
void PrintSetup(uint8_t posn, int y, int colf, int colb, int textlen, const text_info& winInfo);
void PrintCharWindow(uint8_t posn, int y, int colf, int colb, const char* text);
void PrintCharScreen(uint8_t posn, int y, int colf, int colb, const char* text);
void PrintIntScreen(uint8_t posn, int y, int colf, int colb, int32_t value);
void Print3IntScreen(uint8_t posn, int y, int colf, int colb, int V1, int V2, int V3, int W1, int W2,
                     int W3);
