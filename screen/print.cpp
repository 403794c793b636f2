/*
 * Formats text and numbers and places them on a row of the current window or of the whole screen.
 * The placed forms go through PrintSetup, which sets the colours, clamps the row and asks
 * PlaceColumn for the column. The screen forms all end in PrintCharScreen, which borrows the
 * full-screen window and then puts back window, cursor and colours, while PrintCharWindow puts
 * back only the colours.
 */
#include "screen/print.h"

#include <cstdio>
#include <cstring>

#include "screen/screenio.h"

namespace {

int WindowWidth(const text_info& w) { return w.winright - w.winleft + 1; }
int WindowHeight(const text_info& w) { return w.winbottom - w.wintop + 1; }

// Writes text at the cursor of a window that must never scroll (the whole
// screen): what would pass the window's last cell is dropped, and the last
// cell itself is written in place so the cursor cannot move past it.
void PutTextNoScroll(const char* text) {
  text_info w;
  con::gettextinfo(&w);
  const int width = WindowWidth(w), height = WindowHeight(w);
  bool full = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const int c = *p;
    if (c == 7 || c == 8 || c == 13) {
      con::putch(c);
      continue;
    }
    const bool lastRow = con::wherey() == height;
    // Once the last cell is filled, or for a line feed on the last row, nothing more may reach
    // putch, or the window would scroll.
    if (full || (c == 10 && lastRow)) continue;
    if (c != 10 && lastRow && con::wherex() == width) {
      const con::Cell cell = con::makeCell(static_cast<uint8_t>(c), static_cast<uint8_t>(con::attribute()));
      con::puttext(w.winright, w.winbottom, w.winright, w.winbottom, &cell);
      full = true;
      continue;
    }
    con::putch(c);
  }
}

}  // namespace

void PrintChar(int x, int y, const char* format, const char* text) {
  con::gotoxy(x, y);
  std::snprintf(buff, sizeof buff, format, text ? text : "");
  con::cputs(buff);
}

void PrintInt(int x, int y, const char* format, int32_t value) {
  con::gotoxy(x, y);
  // int is 32 bits here, so "%d" shows the whole value.
  std::snprintf(buff, sizeof buff, format, static_cast<int>(value));
  con::cputs(buff);
}

int PlaceColumn(uint8_t posn, int winWidth, int textlen) {
  // The letters C, L and R, in either case, are taken as placements, so their codes cannot serve
  // as column numbers.
  int folded = (posn >= 'a' && posn <= 'z') ? posn - 'a' + 'A' : posn;
  int column;
  switch (folded) {
    // Centred: 10 characters in 80 columns start at 36 and end at 45, with 35 blanks on each side.
    case 'C': column = (winWidth + 2 - textlen) / 2; break;
    case 'L': column = 1; break;
    case 'R': column = winWidth - textlen; break;
    default: {
      // Codes above 128 count down from 256, so 5 and 251 both mean column 5; the cap then keeps
      // long text from running past the right edge.
      int k = posn <= 128 ? posn : 256 - posn;
      column = k < winWidth - textlen ? k : winWidth - textlen;
    }
  }
  // Text as wide as the window or wider gives zero or less above, and starts at the left edge.
  return column < 1 ? 1 : column;
}

void PrintSetup(uint8_t posn, int y, int colf, int colb, int textlen, const text_info& winInfo) {
  SetTextColour(colf, colb);
  const int height = WindowHeight(winInfo);
  int row = y > height ? height : y;
  if (row < 1) row = 1;  // a row above the window would leave the text wherever the cursor was
  con::gotoxy(1, row);
  // Codes above 90, the small letters and the 256 - k columns among them, blank the row first;
  // capitals and low column numbers leave what stands there. Empty text blanks it for any code,
  // which makes it a way to erase a row.
  if (posn > 90 || textlen == 0) con::clreol();
  con::gotoxy(PlaceColumn(posn, WindowWidth(winInfo), textlen), row);
}

void PrintCharWindow(uint8_t posn, int y, int colf, int colb, const char* text) {
  if (!text) text = "";
  const int saved = con::attribute();
  text_info w;
  con::gettextinfo(&w);
  PrintSetup(posn, y, colf, colb, static_cast<int>(std::strlen(text)), w);
  con::cputs(text);
  con::textattr(saved);
}

void PrintCharScreen(uint8_t posn, int y, int colf, int colb, const char* text) {
  if (!text) text = "";
  text_info saved;
  con::gettextinfo(&saved);
  con::window(screenInfo.winleft, screenInfo.wintop, screenInfo.winright, screenInfo.winbottom);
  PrintSetup(posn, y, colf, colb, static_cast<int>(std::strlen(text)), screenInfo);
  PutTextNoScroll(text);
  // The window goes back before the cursor, since gotoxy counts from the current window's corner.
  con::window(saved.winleft, saved.wintop, saved.winright, saved.winbottom);
  con::gotoxy(saved.curx, saved.cury);
  con::textattr(saved.attribute);
}

void PrintIntScreen(uint8_t posn, int y, int colf, int colb, int32_t value) {
  // Enough for the longest 32-bit value, -2147483648, which takes 11 characters and the closing
  // zero.
  char text[16];
  std::snprintf(text, sizeof text, "%li", static_cast<long>(value));
  PrintCharScreen(posn, y, colf, colb, text);
}

void Print3IntScreen(uint8_t posn, int y, int colf, int colb, int V1, int V2, int V3, int W1, int W2,
                     int W3) {
  char text[200];
  std::snprintf(text, sizeof text, "%*d %*d %*d", W1, V1, W2, V2, W3, V3);
  PrintCharScreen(posn, y, colf, colb, text);
}
