// Numbered framed boxes, grids and alert boxes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/console.h"

struct boxes {
  char style;  // 'D' double frame lines, anything else single
  int16_t left, right, top, bottom;
  int16_t Tcol, Bcol;
};
extern boxes box[9];

// A saved screen rectangle; the save area grows to whatever the box needs.
struct KeepArea {
  int16_t width, height;  // width - 1 and height - 1 of the rectangle
  int16_t l, t;           // its top-left cell, screen coordinates
  std::vector<con::Cell> WindowArea;  // row by row
};
extern KeepArea AreaA;

extern char alertAns[80];
extern int16_t alertOn;
extern int16_t setx[9];
extern int16_t sety[9];
extern unsigned char charh, charv, charx, charl, charr, chart, charb;

// Puts this module's state back to its start values.
void BoxesReset();

void DrawBox(int L, int T, int R, int B, unsigned char vert, unsigned char horz, unsigned char topl,
             unsigned char topr, unsigned char lowl, unsigned char lowr);
void DrawSBox(int L, int T, int R, int B);
void DrawDBox(int L, int T, int R, int B);
void DrawWinBox(int boxn, int L, int T, int R, int B, char style, char clr, int Tcolour, int Bcolour);
void SetLines(int boxn, char style, int internal);
void DrawGridSet(int boxn, char style);

const char* alert(char alertType, const char* note1, const char* note2);
int alertYesNo(const char* note1, const char* note2);
// The screen's way of telling that memory ran out: "Sorry - run out of RAM" /
// "VURN-ZEM will abort", acknowledged by a key (the program then ends).
void AlertOutOfMemory();
void alertClear();
