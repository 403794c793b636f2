/*
 * Writes characters as one-cell puttext rectangles in the current attribute, PutWindowCell
 * counting from the window's corner and BlankScreenRect from the screen's.
 */
#include "screen/cells.h"

#include "platform/console.h"

void PutWindowCell(int x, int y, unsigned char ch) {
  text_info w;
  con::gettextinfo(&w);
  if (x < 1 || y < 1 || x > w.winright - w.winleft + 1 || y > w.winbottom - w.wintop + 1) return;
  const con::Cell cell = con::makeCell(ch, static_cast<uint8_t>(con::attribute()));
  // Window cells count from 1: with winleft 10, x 3 is screen column 12.
  const int sx = w.winleft + x - 1, sy = w.wintop + y - 1;
  con::puttext(sx, sy, sx, sy, &cell);
}

void BlankScreenRect(int left, int top, int right, int bottom) {
  if (left < 1) left = 1;
  if (top < 1) top = 1;
  if (right > con::width()) right = con::width();
  if (bottom > con::height()) bottom = con::height();
  const con::Cell blank = con::makeCell(' ', static_cast<uint8_t>(con::attribute()));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) con::puttext(x, y, x, y, &blank);
}
