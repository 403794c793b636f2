/*
 * Draws framed boxes and holds the state that boxes, grids and alerts share. DrawWinBox records a
 * box's edges and colours in box, where DrawGridSet finds them later, paints the frame through
 * DrawBox and leaves the inside as the current window, so text that follows lands there.
 */
#include "screen/boxes.h"

#include <cstring>

#include "include/module_reset.h"
#include "screen/alerts.h"
#include "screen/cells.h"
#include "screen/screenio.h"

boxes box[9];
KeepArea AreaA;
char alertAns[80];
int16_t alertOn = 0;
int16_t setx[9];
int16_t sety[9];
unsigned char charh, charv, charx, charl, charr, chart, charb;

void BoxesReset() {
  for (boxes& b : box) b = boxes{};
  AreaA = KeepArea{};
  std::memset(alertAns, 0, sizeof alertAns);
  alertOn = 0;
  for (int i = 0; i < 9; ++i) setx[i] = sety[i] = 0;
  charh = charv = charx = charl = charr = chart = charb = 0;
}
namespace {
const ResetRegistration registered{ResetLayer::screen, BoxesReset};
}  // namespace

void DrawBox(int L, int T, int R, int B, unsigned char vert, unsigned char horz, unsigned char topl,
             unsigned char topr, unsigned char lowl, unsigned char lowr) {
  const bool closed = R <= screenRight;  // a box past the screen's edge stays open on the right
  const int Rp = closed ? R : screenRight;
  for (int y = T + 1; y <= B - 1; ++y) {
    PutWindowCell(L, y, vert);
    if (closed) PutWindowCell(R, y, vert);
  }
  const int rows[2] = {T, B};
  const unsigned char lefts[2] = {topl, lowl}, rights[2] = {topr, lowr};
  for (int i = 0; i < 2; ++i) {
    PutWindowCell(L, rows[i], lefts[i]);
    for (int x = L + 1; x <= Rp - 1; ++x) PutWindowCell(x, rows[i], horz);
    // An open box runs its horizontal line on to the last column: with R 85 on an 80 column
    // screen, column 80 gets horz.
    PutWindowCell(Rp, rows[i], closed ? rights[i] : horz);
  }
}

void DrawSBox(int L, int T, int R, int B) { DrawBox(L, T, R, B, 179, 196, 218, 191, 192, 217); }
void DrawDBox(int L, int T, int R, int B) { DrawBox(L, T, R, B, 186, 205, 201, 187, 200, 188); }

void DrawWinBox(int boxn, int L, int T, int R, int B, char style, char clr, int Tcolour, int Bcolour) {
  const int Rp = R < screenRight ? R : screenRight;
  // A number outside 0 to 8 still draws a box, but leaves no record for DrawGridSet.
  if (boxn >= 0 && boxn < 9)
    box[boxn] = boxes{style, static_cast<int16_t>(L), static_cast<int16_t>(Rp), static_cast<int16_t>(T),
                      static_cast<int16_t>(B), static_cast<int16_t>(Tcolour), static_cast<int16_t>(Bcolour)};
  // Colours come first, as both the blanking and the frame take the current attribute.
  SetTextColour(Tcolour, Bcolour);
  if (clr == 'c') BlankScreenRect(L, T, Rp, B);
  // The frame's screen coordinates match window coordinates only while the window is the whole
  // screen.
  SetWindow(0, 0, 0, 0);
  if (style == 'D')
    DrawDBox(L, T, R, B);
  else
    DrawSBox(L, T, R, B);
  con::window(L + 1, T + 1, Rp - 1, B - 1);
}
