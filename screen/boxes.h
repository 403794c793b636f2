// Numbered framed boxes: the frame characters, the box records and drawing
// a box, single or double, optionally blanked inside.
#pragma once
#include <cstdint>

#include "platform/console.h"

struct boxes {
  char style;  // 'D' double frame lines, anything else single
  int16_t left, right, top, bottom;
  int16_t Tcol, Bcol;
};
extern boxes box[9];

extern int16_t setx[9];
extern int16_t sety[9];
extern unsigned char charh, charv, charx, charl, charr, chart, charb;

// Puts this module's state back to its start values.
void BoxesReset();

// A frame from (L, T) to (R, B), screen coordinates, of the given code page
// 437 characters; written cell by cell so a frame on the last row or column
// never scrolls the screen.
void DrawBox(int L, int T, int R, int B, unsigned char vert, unsigned char horz, unsigned char topl,
             unsigned char topr, unsigned char lowl, unsigned char lowr);
// The same with single or double lines.
void DrawSBox(int L, int T, int R, int B);
void DrawDBox(int L, int T, int R, int B);
// Draws box `boxn` at L, T, R, B (screen coordinates) in `style` ('D' double
// lines), blanked inside when `clr` is 'c', and makes its inside the window.
void DrawWinBox(int boxn, int L, int T, int R, int B, char style, char clr, int Tcolour, int Bcolour);
