// The column ruler on the second row and the row above the bottom one.
#pragma once

// Blanks the screen below the menu bar in colours `colf` on `colb` and, for
// `tick` above 5, draws the two rulers with a mark every `tick` columns.
void ClearTick(int tick, int colf, int colb);
