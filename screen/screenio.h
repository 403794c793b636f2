// The screen as the program records it at start, its fixed colours, and
// windows and blanking on the console.
#pragma once
#include <cstdint>

#include "platform/console.h"

// The console state captured at start; its window is the whole screen.
extern text_info screenInfo;
extern int16_t screenRight;   // screen width in columns
extern int16_t screenBottom;  // screen height in rows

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
