// The virtual text console: an in-memory screen of cells (a code page 437
// character and an attribute byte), the current window, cursor and attribute.
// It is the source of truth for what the user sees; a device (terminal or
// test script) only shows it and delivers keys.
//
// Coordinates count from 1. Window positions are relative to the window's
// top-left cell; gettext/puttext and cell() use screen coordinates.
#pragma once
#include <cstdint>

// The console state record; all fields unsigned 8-bit, in this order.
struct text_info {
  uint8_t winleft, wintop, winright, winbottom;
  uint8_t attribute, normattr, currmode;
  uint8_t screenheight, screenwidth;
  uint8_t curx, cury;
};

namespace con {

constexpr int DEFAULT_WIDTH = 80;
constexpr int DEFAULT_HEIGHT = 25;
constexpr int MAX_WIDTH = 255;
constexpr int MAX_HEIGHT = 255;

// A saved cell: the character in the low byte, the attribute in the high byte.
using Cell = uint16_t;
inline uint8_t cellChar(Cell c) { return static_cast<uint8_t>(c & 0xFF); }
inline uint8_t cellAttr(Cell c) { return static_cast<uint8_t>(c >> 8); }
inline Cell makeCell(uint8_t ch, uint8_t attr) { return static_cast<Cell>(ch | (attr << 8)); }

// Puts the console back to its start: a blank screen of the given size in
// attribute 7, the whole screen as window, cursor at (1,1) and visible.
void reset(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
int width();
int height();

// Sets the window in screen coordinates; a request that does not fit on the
// screen is ignored. The cursor goes to the window's top-left cell.
void window(int left, int top, int right, int bottom);
// Moves the cursor inside the window; a position outside it is ignored.
void gotoxy(int x, int y);
int wherex();
int wherey();

// Foreground keeps the low four bits and the blink bit; background only the
// low three bits.
void textcolor(int colour);
void textbackground(int colour);
void textattr(int attribute);
int attribute();

// Writes at the cursor in the current attribute: 7 sounds the bell, 8 moves
// one column left, 10 one row down, 13 to the window's first column; other
// characters advance the cursor, wrapping at the window's right edge and
// scrolling the window when the cursor passes its last row.
void putch(int c);
void cputs(const char* text);
// Writes `c` as the character of its cell, a control code too (its code page
// glyph), advancing as an ordinary character does: for text that comes from
// a file, whose bytes must not move the cursor or sound the bell.
void putglyph(int c);
// Formatted text at the cursor; the format is always one of the program's own.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The bell alone.
void beep();

void clrscr();  // blank the window, cursor to its top-left
void clreol();  // blank the rest of the cursor's row inside the window

void gettextinfo(text_info* info);

// Copies a screen rectangle into cells and back; false (and nothing copied)
// when the rectangle is not on the screen.
bool gettext(int left, int top, int right, int bottom, Cell* dest);
bool puttext(int left, int top, int right, int bottom, const Cell* src);

void setCursorVisible(bool visible);
bool cursorVisible();

// Reading the screen back (screen coordinates).
uint8_t charAt(int x, int y);
uint8_t attrAt(int x, int y);
// The cursor in screen coordinates.
int screenCursorX();
int screenCursorY();

}  // namespace con
