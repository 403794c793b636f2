/*
 * Divides a recorded box with horizontal lines from sety and vertical lines from setx. DrawGridSet
 * takes the edges and colours from box, so DrawWinBox must have run for that number first, and
 * SetLines picks characters that join the lines to the frame's style. The box's inside is the
 * window afterwards.
 */
#include "screen/grids.h"

#include "screen/boxes.h"
#include "screen/cells.h"
#include "screen/screenio.h"

void SetLines(int boxn, char style, int internal) {
  const bool frameD = boxn >= 0 && boxn < 9 && box[boxn].style == 'D';
  if (style == 'D') {
    charh = 205; charv = 186; charx = 206;
    if (frameD) {
      charl = 204; charr = 185; charb = 202; chart = 203;
    } else {
      charl = 198; charr = 181; charb = 208; chart = internal ? 203 : 210;
    }
  } else {
    charh = 196; charv = 179; charx = 197;
    if (frameD) {
      charl = 199; charr = 182; charb = 207; chart = internal ? 194 : 209;
    } else {
      charl = 195; charr = 180; charb = 193; chart = 194;
    }
  }
}

void DrawGridSet(int boxn, char style) {
  if (boxn < 0 || boxn >= 9) return;
  const boxes& b = box[boxn];
  const int WR = b.right - b.left, HB = b.bottom - b.top;
  con::window(b.left, b.top, b.right, b.bottom);
  SetTextColour(b.Tcol, b.Bcol);
  SetLines(boxn, style, 0);

  int start = 1;  // row where the vertical lines begin: the top frame
  int lines = 0;
  if (sety[0] > 1) {
    // Positions are offsets from the box's top edge, hence the + 1 for window rows; the first that
    // is 1 or less, or reaches the bottom frame, ends the list.
    while (lines < 9 && sety[lines] > 1 && sety[lines] < HB) {
      const int y = sety[lines] + 1;
      PutWindowCell(1, y, charl);
      for (int x = 2; x <= WR; ++x) PutWindowCell(x, y, charh);
      PutWindowCell(WR + 1, y, charr);
      ++lines;
    }
    if (lines >= 2) {
      // The row above the first line is a title and stays undivided.
      start = sety[0] + 1;
      SetLines(boxn, style, 1);
    }
  }

  if (setx[0] > 1) {
    int verticals = 0;
    while (verticals < 9 && setx[verticals] > 1 && setx[verticals] < WR) {
      const int x = setx[verticals] + 1;
      PutWindowCell(x, HB + 1, charb);
      PutWindowCell(x, start, chart);
      for (int y = start + 1; y <= HB; ++y) PutWindowCell(x, y, charv);
      ++verticals;
    }
    // Verticals have overwritten the horizontals where they meet, so crossings go in last. With
    // sety 2 and 5 the verticals start at row 3, which already has chart, and only row 6 gets
    // charx.
    for (int j = (start == 1 ? 0 : 1); j < lines; ++j)
      for (int i = 0; i < verticals; ++i) PutWindowCell(setx[i] + 1, sety[j] + 1, charx);
  }

  con::window(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
}
