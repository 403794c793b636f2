/*
 * Keeps the screen as cells in memory and changes them through a window, a cursor and an
 * attribute. The functions share one State, which st() builds on first use. Text passes from
 * cprintf through cputs to putch, which acts on control codes and hands the rest to putglyph; that
 * stores the cell, advances the cursor and lets lineDown scroll a full window. The device is
 * called here only for the bell; the keyboard code has it present the cells before a key is read.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/device.h"

namespace con {
namespace {

struct State {
  int w = DEFAULT_WIDTH, h = DEFAULT_HEIGHT;
  std::vector<Cell> cells;
  int wl = 1, wt = 1, wr = DEFAULT_WIDTH, wb = DEFAULT_HEIGHT;  // window, screen coordinates
  int cx = 1, cy = 1;                                           // cursor, window coordinates
  uint8_t attr = 7;
  bool cursorOn = true;
};

// The cells are filled on the first call, so at() has a full screen to index even when reset() was
// never called.
State& st() {
  static State s;
  static bool init = false;
  if (!init) {
    init = true;
    s.cells.assign(static_cast<size_t>(s.w) * s.h, makeCell(' ', 7));
  }
  return s;
}

Device* current = nullptr;

// Takes screen coordinates and checks nothing, so callers must stay on the screen. On an 80-column
// screen (3,2) is index 82.
Cell& at(State& s, int x, int y) { return s.cells[static_cast<size_t>(y - 1) * s.w + (x - 1)]; }

int winWidth(const State& s) { return s.wr - s.wl + 1; }
int winHeight(const State& s) { return s.wb - s.wt + 1; }

// Blanks take the current attribute, so a row uncovered by scrolling shows the background colour
// set last.
void blankRow(State& s, int y, int fromX) {  // window coordinates
  for (int x = fromX; x <= winWidth(s); ++x) at(s, s.wl + x - 1, s.wt + y - 1) = makeCell(' ', s.attr);
}

void scrollUp(State& s) {
  // Goes from the top down, since each row is copied from the one below it before that one is
  // overwritten.
  for (int y = 1; y < winHeight(s); ++y)
    for (int x = 1; x <= winWidth(s); ++x) at(s, s.wl + x - 1, s.wt + y - 1) = at(s, s.wl + x - 1, s.wt + y);
  blankRow(s, winHeight(s), 1);
}

// Keeps the column; text needs a 13 as well as a 10 to start at the left edge.
void lineDown(State& s) {
  if (++s.cy > winHeight(s)) {
    scrollUp(s);
    s.cy = winHeight(s);
  }
}

}  // namespace

void setDevice(Device* d) { current = d; }
Device* device() { return current; }

// A size out of range falls back to its default, each dimension on its own. The attached device is
// kept.
void reset(int width, int height) {
  State& s = st();
  if (width < 1 || width > MAX_WIDTH) width = DEFAULT_WIDTH;
  if (height < 1 || height > MAX_HEIGHT) height = DEFAULT_HEIGHT;
  s.w = width;
  s.h = height;
  s.cells.assign(static_cast<size_t>(width) * height, makeCell(' ', 7));
  s.wl = 1; s.wt = 1; s.wr = width; s.wb = height;
  s.cx = 1; s.cy = 1;
  s.attr = 7;
  s.cursorOn = true;
}

int width() { return st().w; }
int height() { return st().h; }

void window(int left, int top, int right, int bottom) {
  State& s = st();
  if (left < 1 || top < 1 || right > s.w || bottom > s.h || left > right || top > bottom) return;
  s.wl = left; s.wt = top; s.wr = right; s.wb = bottom;
  s.cx = 1; s.cy = 1;
}

void gotoxy(int x, int y) {
  State& s = st();
  if (x < 1 || y < 1 || x > winWidth(s) || y > winHeight(s)) return;
  s.cx = x;
  s.cy = y;
}

int wherex() { return st().cx; }
int wherey() { return st().cy; }

void textcolor(int colour) {
  State& s = st();
  // Keeps the three background bits: attribute 0x17 with colour 14 becomes 0x1E.
  s.attr = static_cast<uint8_t>((s.attr & 0x70) | (colour & 0x8F));
}
void textbackground(int colour) {
  State& s = st();
  // Keeps the foreground and the blink bit: attribute 0x07 with colour 1 becomes 0x17.
  s.attr = static_cast<uint8_t>((s.attr & 0x8F) | ((colour & 7) << 4));
}
void textattr(int a) { st().attr = static_cast<uint8_t>(a); }
int attribute() { return st().attr; }

void beep() {
  if (current) current->bell();
}

void putch(int c) {
  State& s = st();
  switch (c & 0xFF) {
    case 7: beep(); return;
    case 8: if (s.cx > 1) --s.cx; return;
    case 10: lineDown(s); return;
    case 13: s.cx = 1; return;
    default: break;
  }
  putglyph(c);
}

void putglyph(int c) {
  State& s = st();
  at(s, s.wl + s.cx - 1, s.wt + s.cy - 1) = makeCell(static_cast<uint8_t>(c), s.attr);
  // The wrap happens at once, not at the next character, so writing the window's bottom-right cell
  // scrolls it. puttext can fill that cell without scrolling.
  if (++s.cx > winWidth(s)) {
    s.cx = 1;
    lineDown(s);
  }
}

void cputs(const char* text) {
  if (!text) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) putch(*p);
}

int cprintf(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  // Longer text is cut to 1023 characters, but the result is the full length: 2000 formatted
  // characters show 1023 and return 2000.
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  cputs(buf);
  return n;
}

void clrscr() {
  State& s = st();
  for (int y = 1; y <= winHeight(s); ++y) blankRow(s, y, 1);
  s.cx = 1;
  s.cy = 1;
}

// The cell under the cursor is blanked too, and the cursor does not move.
void clreol() {
  State& s = st();
  blankRow(s, s.cy, s.cx);
}

void gettextinfo(text_info* info) {
  State& s = st();
  // The casts lose nothing, because reset() holds both dimensions to 255 at most.
  info->winleft = static_cast<uint8_t>(s.wl);
  info->wintop = static_cast<uint8_t>(s.wt);
  info->winright = static_cast<uint8_t>(s.wr);
  info->winbottom = static_cast<uint8_t>(s.wb);
  info->attribute = s.attr;
  info->normattr = 7;
  info->currmode = 3;
  info->screenheight = static_cast<uint8_t>(s.h);
  info->screenwidth = static_cast<uint8_t>(s.w);
  info->curx = static_cast<uint8_t>(s.cx);
  info->cury = static_cast<uint8_t>(s.cy);
}

static bool onScreen(const State& s, int l, int t, int r, int b) {
  return l >= 1 && t >= 1 && r <= s.w && b <= s.h && l <= r && t <= b;
}

// Cells are packed row by row, so `dest` needs width times height of them. The window and the
// cursor play no part.
bool gettext(int left, int top, int right, int bottom, Cell* dest) {
  State& s = st();
  if (!onScreen(s, left, top, right, bottom)) return false;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) *dest++ = at(s, x, y);
  return true;
}

bool puttext(int left, int top, int right, int bottom, const Cell* src) {
  State& s = st();
  if (!onScreen(s, left, top, right, bottom)) return false;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) at(s, x, y) = *src++;
  return true;
}

void setCursorVisible(bool visible) { st().cursorOn = visible; }
bool cursorVisible() { return st().cursorOn; }

uint8_t charAt(int x, int y) {
  State& s = st();
  if (x < 1 || y < 1 || x > s.w || y > s.h) return 0;
  return cellChar(at(s, x, y));
}
uint8_t attrAt(int x, int y) {
  State& s = st();
  if (x < 1 || y < 1 || x > s.w || y > s.h) return 0;
  return cellAttr(at(s, x, y));
}
// With the window's left edge at 10 and the cursor in column 3, this gives 12.
int screenCursorX() { return st().wl + st().cx - 1; }
int screenCursorY() { return st().wt + st().cy - 1; }

}  // namespace con
