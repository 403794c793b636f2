// The cell editor: a line editor opened over one cell of a list, which
// tidies and checks the text when the user leaves it and writes it back;
// and the cut slot of a column, through which single cells are cut, pasted,
// deleted and inserted.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lists/list_model.h"  // cutItem, the cut slot of every column
#include "store/saved.h"       // every stored edit clears it

// Typing mode: 0 inserts at the cursor, 1 overwrites. Ins toggles it; it
// lasts from one edit to the next.
extern int16_t textInsert;
// 1: the edit window spans several lines (wrap mode); 0: one line that
// scrolls sideways.
extern int wrap;
// The key that ended the last edit: a plain key (13, 27, 9, 15) as itself,
// an extended key as its scan code times 256.
extern uint16_t outkey;
// The ListOrigin entry of the cell last put into a cut slot.
extern int16_t cutOrigin;

// The longest working text of one edit.
constexpr int EDITTEXT = 254;

// Puts this module's state back to its start values.
void CellEditorReset();

// Edits the cell of `row` in column `column` of `list` (on screen), stores
// the accepted text and returns the ending key (also left in outkey).
// `option` starts the edit: a printable character replaces the text, 128 +
// a scan code applies that extended key to the old text, a control
// character starts from an empty text.
uint16_t DoEdit(int row, int column, uint8_t option, int list);
// A start key from EDIT_EXTENDED up opens the edit keeping the cell's text and
// applies the extended key of scan code `option` - EDIT_EXTENDED first (the
// table loop's Left and Right).
constexpr int EDIT_EXTENDED = 128;
constexpr uint8_t EditStartingWith(int scan) { return static_cast<uint8_t>(EDIT_EXTENDED + scan); }

// The line editor, in the current console window, on `usertext` (a buffer
// of `size` characters with its terminator): the cell's text on entry, the
// accepted text on return. A text that would not fit the buffer is refused
// as too long. A numeric text must read wholly as a number of the cell's
// form (ReadNumber: whole numbers for integer2) or it is refused as an
// invalid value with the edit kept open; a blank one is the blank value.
// Sets outkey.
void ListEditField(uint8_t Ttype, double Tmin, double Tmax, int verify, uint8_t editkey, char* usertext,
                   std::size_t size);
template <std::size_t N>
void ListEditField(uint8_t Ttype, double Tmin, double Tmax, int verify, uint8_t editkey, char (&usertext)[N]) {
  ListEditField(Ttype, Tmin, Tmax, verify, editkey, usertext, N);
}

// Writes `thechar` at cell position `where` (from 1, wrapping at the
// window's width) of the current window in `colour`; a blank shows as a
// full block unless the colour is Lcoledit. With `keep` the cursor stays on
// the cell. Never scrolls the window.
void ShowChar(int where, char thechar, int colour, int keep);
// Clears the window and writes at most `limit` characters of `Ttemp` from
// index `startchar` in Lcoledit.
void renew(const char* Ttemp, int startchar, int limit);
// Puts `editkey` at index `used` of `Ttemp` and ends the text after it.
void straddchr(char* Ttemp, char editkey, int used);

// The cut slot, on the current column.
void StoreCut(int row);
void PasteCut(int row);
void DelCut(int list, int column, int row);
void InsCut(int list, int column, int row);
