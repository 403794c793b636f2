// Windows, colours and placed text on the console.
#pragma once
#include <cstdint>

#include "platform/console.h"

// The console state captured at start; its window is the whole screen.
extern text_info screenInfo;
extern int16_t screenRight;   // screen width in columns
extern int16_t screenBottom;  // screen height in rows
// Output buffer of PrintChar and PrintInt: a formatted text holds at most 199 characters.
extern char buff[200];

// Fixed colour settings.
extern int COLOURTEXT;     // menu bar text and unselected menu entries
extern int COLOURBGROUND;  // menu bar background
extern int COLOURACTIVE;   // hot letters and the selected menu entry
extern int Lcolt;          // text of list rows
extern int Lcolb;          // background of lists
extern int Lcolab;         // marker cell at the start of the active list row
extern int Lcolat;         // text of the active list row
extern int Lcoledit;       // text being edited in a cell

// Puts this module's state back to its start values.
void ScreenReset();

void GetScreen();
int getx();
int gety();
int WhereY();
void SetTextColour(int colfor, int colback);
void SetWindow(int fromL, int fromT, int fromR, int fromB);
void ClearWindow();
void ClearScreen();
void ClearLine(int colb, int coltf, int coltb);
void ClearTick(int tick, int colf, int colb);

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
