#include "screen/alerts.h"

#include <string>

#include "platform/keyboard.h"
#include "screen/boxes.h"
#include "screen/screenio.h"
#include "include/vurnzem.h"

namespace {

// True when the last key of an 'A' or 'C' alert was an extended key, whose
// scan code may look like a letter (Shift+F6 is 89, 'Y').
bool lastKeyExtended = false;

// Saves the screen under a box so it can be put back.
void SaveArea(KeepArea& area, int left, int top, int right, int bottom) {
  area.l = static_cast<int16_t>(left);
  area.t = static_cast<int16_t>(top);
  area.width = static_cast<int16_t>(right - left);
  area.height = static_cast<int16_t>(bottom - top);
  area.WindowArea.assign(static_cast<size_t>(right - left + 1) * (bottom - top + 1), 0);
  if (!con::gettext(left, top, right, bottom, area.WindowArea.data())) area.WindowArea.clear();
}

// A note as the box shows it. Texts from files (a definition file's line, a
// name) may hold characters the console acts on: the bell, backspace, line
// feed and carriage return show as blanks, as in the cells. (The program's
// own messages that ring go to the message line, not into a box.)
std::string Shown(const char* note, std::size_t longest) {
  std::string text = std::string(note ? note : "").substr(0, longest);
  for (char& c : text)
    if (c == 7 || c == 8 || c == 10 || c == 13) c = ' ';
  return text;
}

void RestoreArea(const KeepArea& area) {
  if (area.WindowArea.empty()) return;
  con::puttext(area.l, area.t, area.l + area.width, area.t + area.height, area.WindowArea.data());
}

}  // namespace

const char* alert(char alertType, const char* note1, const char* note2) {
  text_info saved;
  con::gettextinfo(&saved);
  const int W = screenRight, H = screenBottom;
  const int rowLen = W - 4;

  // A box left on screen keeps its own saved background until it is cleared.
  if (alertType == 'L') alertClear();
  KeepArea ownArea;
  KeepArea& area = (alertOn == 1) ? ownArea : AreaA;

  const size_t longest = static_cast<size_t>(5 * rowLen);
  const std::string text1 = Shown(note1, longest);
  const std::string text2 = Shown(note2, longest);

  int L1 = static_cast<int>(text1.size());
  int L2 = static_cast<int>(text2.size()) + (alertType == 'S' ? 15 : 0);
  const int E = L1 / rowLen + L2 / rowLen;
  if (L1 > rowLen) L1 = rowLen;
  if (L2 > rowLen) L2 = rowLen;

  const int BW = (L1 > L2 ? L1 : L2) + 4;
  const int BH = 1 + E + (L1 > 0 ? 2 : 0) + (L2 > 0 ? 2 : 0);
  int X = W - BW - 1;
  if (alertType != 'L') X /= 2;
  if (X < 1) X = 1;
  int Y = (H - BH) / 2;
  if (Y < 1) Y = 1;
  const int right = X + BW - 1 < W ? X + BW - 1 : W;
  const int bottom = Y + BH - 1 < H ? Y + BH - 1 : H;

  SaveArea(area, X, Y, right, bottom);
  DrawWinBox(ALERTBOX, X, Y, X + BW - 1, Y + BH - 1, 'S', 'c', 0, 15);

  int note1Row = 0;  // the row holding note1's last character
  if (L1 > 0) {
    con::gotoxy((BW - L1) / 2, 1);
    con::cputs(text1.substr(0, text1.size() - 1).c_str());
    // A note that fills its last row exactly moves the cursor on a row; the
    // second note still keeps one blank row from the text, not two.
    note1Row = con::wherey();
    con::putch(static_cast<unsigned char>(text1.back()));
  }
  if (L2 > 0) {
    con::gotoxy((BW - L2) / 2, L1 > 0 ? note1Row + 2 : 1);
    con::cputs(text2.c_str());
  }

  alertAns[0] = '\0';
  if (alertType == 'A' || alertType == 'C') {
    int k = kbd::getch();
    lastKeyExtended = k == kbd::EXTENDED_PREFIX;
    if (lastKeyExtended)
      k = kbd::getch();  // the scan code, as it is
    else if (k >= 'a' && k <= 'z')
      k -= 'a' - 'A';
    alertAns[0] = static_cast<char>(k);
    alertAns[1] = '\0';
  } else if (alertType == 'S') {
    kbd::getline(alertAns, sizeof alertAns - 1);
  }

  if (alertType == 'L') {
    alertOn = 1;
    return alertAns;
  }
  RestoreArea(area);
  if (&area == &AreaA) alertOn = 0;
  con::window(saved.winleft, saved.wintop, saved.winright, saved.winbottom);
  con::textattr(saved.attribute);
  // The cursor goes back where it stood (the window alone would leave it on
  // the window's first cell, on another row than the one being worked on,
  // which screen readers and terminal multiplexers follow).
  con::gotoxy(saved.curx, saved.cury);
  return alertAns;
}

int alertYesNo(const char* note1, const char* note2) {
  alert('C', note1, note2);
  return !lastKeyExtended && alertAns[0] == 'Y';
}

void alertClear() {
  if (alertOn != 1) return;
  RestoreArea(AreaA);
  alertOn = 0;
}

void AlertOutOfMemory() { alert('A', "Sorry - run out of RAM", "VURN-ZEM will abort"); }
