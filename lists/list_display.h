// Putting a list on the screen and keeping it there: column layout, the box
// with its titles and grid, the rows, the active cell and scrolling.
#pragma once
#include <cstdint>

#include "lists/list_model.h"

void ListOn(int list, int colm, int left, int top, char frame, int Tcolour, int Bcolour);
void ListOff(int list);
void ListRedisplay(int list, int row, int column);
void ListRestart(int list, int column);
// Makes `column` of the current list current; a visible column's window becomes
// the console window (its cells from the first data line to the bottom frame).
void ListWindow(int column);
// Writes one row of the current column in the current window; only rows shown
// on a data line are written.
void Listline(int row, int colour, int highlight);
void ListaColumn(int column);
void ListDisplayValues();
int ListLR(int L, int activeCol);
void ListRefill(int list, int origin, int display);
int MoveDisplayrow(int list, int atrow, int row, int column, int Refresh);
int MoveAtListrow(int row, int column, int newrow, int Refresh);
int MoveAtListcolumn(int list, int row, int column, int newcolumn);
