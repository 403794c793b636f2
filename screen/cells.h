// Writing single cells without moving the cursor, for frames and grids: a
// frame that touches the screen's last row and column must not scroll it.
#pragma once

// One character in the current attribute at (x, y) of the current window;
// ignored outside the window.
void PutWindowCell(int x, int y, unsigned char ch);
// Blanks a rectangle (screen coordinates) in the current attribute; the part
// off the screen is left out.
void BlankScreenRect(int left, int top, int right, int bottom);
