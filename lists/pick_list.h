// Running a list as a modal pick list: the user moves the active cell and,
// by mode, edits cells, inserts and deletes rows or rearranges the cells of
// a column through its cut slot, until a selecting or leaving key.
#pragma once
#include <cstdint>

// Modes of a run (the `style` of ListEdit).
constexpr int PICKEDIT = 0;     // pick a row; cells may be edited, rows inserted and deleted
constexpr int PICKONLY = 2;     // pick a row, no editing
constexpr int PICKSCROLL = 3;   // any move to another row ends the run
constexpr int PICKARRANGE = 4;  // rearrange a column through the cut slot
constexpr int PICKMODES = 5;

// A run ended by Alt + a letter returns this plus the letter's scan code.
constexpr int16_t PICKALTKEY = 250;

// The prompt a mode writes on the bottom screen row (empty for an unknown mode).
const char* ListEditPrompt(int style);

// Runs `list` in mode `style` from (`row`, `column`); `left` and `top` place
// the box when the list is off. In the rearranging mode `row` is the number
// of rows to rearrange and the run starts on row 0. Returns the row the run
// ended on, -1 after Esc, or PICKALTKEY + the scan code of an Alt-letter key
// (modes 2, 3 and 4).
int16_t ListEdit(int list, int left, int top, int column, int row, int style);
