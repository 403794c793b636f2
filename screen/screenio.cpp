/*
 * Keeps the recorded screen size and colour settings, and wraps the console's window and blanking
 * calls. GetScreen copies the console's state into screenInfo, screenRight and screenBottom;
 * SetWindow works from that copy, so a later change of size goes unnoticed until GetScreen runs
 * again.
 */
#include "screen/screenio.h"

#include <cstring>

#include "include/module_reset.h"
#include "screen/print.h"

text_info screenInfo{1, 1, 80, 25, 7, 7, 3, 25, 80, 1, 1};
int16_t screenRight = 80;
int16_t screenBottom = 25;
char buff[200];

int COLOURTEXT = 0;
int COLOURBGROUND = 15;
int COLOURACTIVE = 4;
int Lcolt = 15;
int Lcolb = 1;
int Lcolab = 1;
int Lcolat = 14;
int Lcoledit = 2;

// These values repeat the initializers above, so a changed default has to be changed in both
// places.
void ScreenReset() {
  // The state of an 80 x 25 console before anything was drawn.
  screenInfo = text_info{1, 1, 80, 25, 7, 7, 3, 25, 80, 1, 1};
  screenRight = 80;
  screenBottom = 25;
  std::memset(buff, 0, sizeof buff);
  COLOURTEXT = 0;
  COLOURBGROUND = 15;
  COLOURACTIVE = 4;
  Lcolt = 15;
  Lcolb = 1;
  Lcolab = 1;
  Lcolat = 14;
  Lcoledit = 2;
}
namespace {
const ResetRegistration registered{ResetLayer::screen, ScreenReset};
}  // namespace

void GetScreen() {
  con::gettextinfo(&screenInfo);
  screenBottom = screenInfo.screenheight;
  screenRight = screenInfo.screenwidth;
}

int getx() { return con::wherex(); }
int gety() { return con::wherey(); }

int WhereY() {
  text_info ti;
  con::gettextinfo(&ti);
  // wherey counts from the window's top: row 3 in a window with wintop 5 is screen row 7.
  return con::wherey() + ti.wintop - 1;
}

void SetTextColour(int colfor, int colback) {
  con::textcolor(colfor);
  con::textbackground(colback);
}

// The arguments are margins, not coordinates: on 25 rows, fromT 2 and fromB 2 give rows 3 to 23.
void SetWindow(int fromL, int fromT, int fromR, int fromB) {
  con::window(fromL + 1, fromT + 1, screenInfo.screenwidth - fromR, screenInfo.screenheight - fromB);
}

void ClearWindow() { con::clrscr(); }

void ClearScreen() {
  SetWindow(0, 0, 0, 0);
  SetTextColour(7, 0);
  con::clrscr();
}

void ClearLine(int colb, int coltf, int coltb) {
  con::gotoxy(1, con::wherey());
  // clreol fills with the current background, so colb is set for the blanking and coltb only
  // afterwards, for the text that follows.
  SetTextColour(coltf, colb);
  con::clreol();
  SetTextColour(coltf, coltb);
}
