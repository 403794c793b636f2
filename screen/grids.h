// Grids inside a numbered box: the frame characters of a style and the
// internal lines that divide a box into columns.
#pragma once

// Sets the frame characters of `style` for box `boxn`; `internal` chooses the
// crossing pieces of lines inside the box.
void SetLines(int boxn, char style, int internal);
// Draws the column lines of box `boxn` at the positions in setx.
void DrawGridSet(int boxn, char style);
