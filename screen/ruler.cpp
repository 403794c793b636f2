#include "screen/ruler.h"

#include "screen/screenio.h"

namespace {

// One ruler on screen row `row`: the bar for k stands in column k, its number
// just left of it. The row below is part of the window, so writing the last
// column moves the cursor there instead of scrolling.
void DrawRuler(int row, int tick) {
  const int width = screenInfo.screenwidth;
  if (row + 1 > screenInfo.screenheight) return;
  con::window(1, row, width, row + 1);
  int k = 5;
  while (k <= width) {
    if (k % tick == 0) {
      con::cprintf("%3i |", k);
      k += 5;
    } else {
      con::putch(' ');
      k += 1;
    }
  }
}

}  // namespace

void ClearTick(int tick, int colf, int colb) {
  SetTextColour(colf, colb);
  SetWindow(0, 1, 0, 0);
  ClearWindow();
  if (tick > 5) {
    DrawRuler(2, tick);
    DrawRuler(screenInfo.screenheight - 1, tick);
  }
  SetWindow(0, 2, 0, 2);
}
