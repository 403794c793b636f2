/*
 * Keeps the pull-down menus in parallel tables indexed by menu and entry, draws the bar and the
 * open box, and turns keystrokes into a choice code. SetMenu fills the tables, which must happen
 * after MenusReset, since a reset empties them. MenuChoice then runs the key loop: MenuChosen
 * switches menus through SubWindow, which saves the cells under the box, and MoveSubMenuat moves
 * the highlight. `menuat`, `PDMoff` and the SM corners describe the box now on the screen and are
 * shared by all these steps.
 */
#include "app/menus.h"

#include <cstdlib>
#include <cstring>

#include "include/module_reset.h"
#include "platform/keyboard.h"
#include "screen/print.h"
#include "screen/screenio.h"
#include "utils/zemutils.h"

// Index 0 in the second dimension is the menu's title on the bar; the entries start at 1.
FixedText<19> MenuTitle[MAXMENUS][MAXSUBMENUS];
int MenuForm[MAXMENUS][MAXSUBMENUS];
// One hot letter per entry, held as a terminated string so that a letter's position in it is the
// entry number. Position 0 stays blank, because SetMenu stores no letter there for a title.
char MenuChar[MAXMENUS][MAXSUBMENUS + 1];
char MenuCharAlt[MAXMENUS + 1];
int MainPos[MAXMENUS + 1];
int SubMenulen[MAXMENUS];
// Highest entry number set, or -1 for a menu without entries.
int SubMenused[MAXMENUS];
// The highlighted entry, kept while other menus are open and between calls of MenuChoice; -1 until
// the box is first drawn.
int SubMenuat[MAXMENUS];
int maintop = -1;
// MAXMENUS stands for no open menu; the range checks in the drawing functions then skip it.
int menuat = MAXMENUS;
char Altset[52];
// True while no box is on the screen, so that SubMenuArea holds nothing to put back.
bool PDMoff = true;
con::Cell SubMenuArea[SUBMENUAREA];
int SMleft = 0, SMtop = 0, SMright = 0, SMbottom = 0;

namespace {

// Box characters, code page 437.
constexpr unsigned char VERT = 179, HORZ = 196;
constexpr unsigned char TOPRIGHT = 191, TOPLEFT = 218, LOWLEFT = 192, LOWRIGHT = 217;

void EmptyMenu(int m) {
  for (int k = 0; k < MAXSUBMENUS; ++k) {
    MenuTitle[m][k].clear();
    MenuForm[m][k] = 0;
    MenuChar[m][k] = ' ';
  }
  MenuChar[m][MAXSUBMENUS] = '\0';
  MenuCharAlt[m] = ' ';
  SubMenulen[m] = 0;
  SubMenused[m] = -1;
  SubMenuat[m] = -1;
}

// Writes on the bar from column x, stopping before the last column: the bar
// is a one-line window, and a character there would scroll it away.
void BarText(int x, const char* text) {
  const int last = con::width() - 1;
  for (const char* p = text; *p && x <= last; ++p, ++x) {
    con::gotoxy(x, 1);
    con::putch(static_cast<unsigned char>(*p));
  }
}

void WorkWindow() { con::window(1, 2, screenRight, screenBottom); }

void BarWindow() { con::window(1, 1, screenRight, 1); }

// Title positions follow from the titles before them.
void PlaceTitles(int from) {
  if (from < 1) {
    MainPos[0] = 2;
    from = 1;
  }
  for (int m = from; m <= maintop; ++m)
    MainPos[m] = MainPos[m - 1] + static_cast<int>(MenuTitle[m - 1][0].size()) + 5;
  if (maintop + 1 <= MAXMENUS) MainPos[maintop + 1] = screenRight + 10;
}

// Altset is indexed by scan code: position 38 holds 'L', which finds the menu whose Alt letter is
// 'L'. Blanks are refused first, since a menu created empty has a blank as its letter and would
// match.
int MenuOfAltScan(int scan) {
  if (scan < 0 || scan > kbd::ALT_M) return -1;
  const char letter = Altset[scan];
  if (letter == ' ' || letter == '\0') return -1;
  for (int m = 0; m <= maintop; ++m)
    if (MenuCharAlt[m] == letter) return m;
  return -1;
}

bool EntryEmpty(int m, int k) { return MenuTitle[m][k].empty(); }

int FoldUpper(int k) { return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k; }

}  // namespace

void MenusReset() {
  for (int m = 0; m < MAXMENUS; ++m) {
    EmptyMenu(m);
    MainPos[m] = 0;
  }
  MainPos[MAXMENUS] = 0;
  std::memset(MenuCharAlt, 0, sizeof MenuCharAlt);
  std::memset(Altset, 0, sizeof Altset);
  std::memset(SubMenuArea, 0, sizeof SubMenuArea);
  maintop = -1;
  menuat = MAXMENUS;
  PDMoff = true;
  SMleft = SMtop = SMright = SMbottom = 0;
}

namespace {
const ResetRegistration registered{ResetLayer::app, MenusReset};
}  // namespace

// Numbers outside the tables are ignored. The call that creates a menu also sets its Alt letter,
// whichever entry it names, so the title is best set first.
void SetMenu(int master, int sub, int form, const char* subtext, char subkey) {
  master = std::abs(master);
  sub = std::abs(sub);
  if (master >= MAXMENUS || sub >= MAXSUBMENUS) return;
  if (master > maintop) {
    // Menus skipped over on the way are created empty: no title, no entries.
    for (int m = maintop + 1; m <= master; ++m) EmptyMenu(m);
    const int first = maintop + 1;
    maintop = master;
    PlaceTitles(first);
    MenuCharAlt[master + 1] = '\0';
    MenuCharAlt[master] = subkey;
  } else if (sub == 0) {
    MenuCharAlt[master] = subkey;
  }
  MenuTitle[master][sub] = subtext ? subtext : "";
  MenuForm[master][sub] = form;
  if (sub == 0) {
    // A title changed after later menus exist moves them along.
    PlaceTitles(master + 1);
    return;
  }
  if (sub > SubMenused[master]) SubMenused[master] = sub;
  // Measured again over all entries, because a replaced text may have been the longest.
  int longest = 0;
  for (int k = 1; k <= SubMenused[master]; ++k) {
    const int len = static_cast<int>(MenuTitle[master][k].size());
    if (len > longest) longest = len;
  }
  SubMenulen[master] = longest;
  SubMenuat[master] = -1;
  MenuChar[master][sub] = subkey;
}

void MenuWrite() {
  ClearScreen();
  BarWindow();
  SetTextColour(COLOURTEXT, COLOURBGROUND);
  con::clrscr();
  for (int m = 0; m <= maintop; ++m) {
    con::textcolor(COLOURTEXT);
    BarText(MainPos[m], MenuTitle[m][0].c_str());
    con::textcolor(COLOURACTIVE);
    // The first character is written again in the active colour. It is taken from the title, not
    // from the Alt letter, so the two must agree for the bar to show the right key.
    const char first[2] = {MenuTitle[m][0][0], '\0'};
    BarText(MainPos[m], first);
  }
  PrintCharWindow('R', 1, COLOURTEXT, COLOURBGROUND, "VURN-ZEM");
  WorkWindow();
  SetTextColour(7, 0);
}

// Puts the caller's colours back but leaves the work area as the window, so a box must be drawn
// after this call, not before.
void MainMenuitem(int menu, int colour) {
  if (menu < 0 || menu > maintop) return;
  const int saved = con::attribute();
  BarWindow();
  SetTextColour(colour, COLOURBGROUND);
  BarText(MainPos[menu], MenuTitle[menu][0].c_str());
  con::textcolor(COLOURACTIVE);
  const char first[2] = {MenuTitle[menu][0][0], '\0'};
  BarText(MainPos[menu], first);
  WorkWindow();
  con::textattr(saved);
}

void MenuChosen(int I) {
  if (menuat >= 0 && menuat <= maintop) MainMenuitem(menuat, COLOURTEXT);
  // Set before SubWindow, which reads `menuat` to know which box to draw.
  menuat = I;
  MainMenuitem(I, COLOURACTIVE);
  SubWindow(MainPos[I]);
}

void SubWindow(int X) {
  // The old box is removed before the new area is saved; otherwise the saved cells would contain
  // parts of the old box.
  if (!PDMoff)
    con::puttext(SMleft, SMtop, SMright, SMbottom, SubMenuArea);
  else
    PDMoff = false;
  if (menuat < 0 || menuat > maintop || SubMenused[menuat] < 0) {
    PDMoff = true;
    return;
  }
  SMtop = 2;
  SMbottom = SubMenused[menuat] + 3;
  const int w = SubMenulen[menuat] + 5;
  const int t = static_cast<int>(MenuTitle[menuat][0].size());
  int kink;
  // The box normally starts under the title's first column. If it would pass the right edge, it
  // ends under the title's last column instead. `kink` is the box column where the top edge meets
  // the title's other end.
  const bool toLeft = screenRight < X + w;
  if (toLeft) {
    SMright = X + t - 1;
    SMleft = SMright - w;
    if (SMleft < 1) SMleft = 1;  // a screen too narrow for the box keeps it on the screen
    kink = X - SMleft + 1;
  } else {
    SMleft = X;
    SMright = X + w;
    kink = t;
  }
  // Titles and entries are at most 19 characters and entries at most 9, so
  // the box is at most 25 x 11 cells and always fits the save area.
  if (!con::gettext(SMleft, SMtop, SMright, SMbottom, SubMenuArea)) {
    PDMoff = true;
    return;
  }
  con::textcolor(COLOURTEXT);
  con::window(SMleft, SMtop, SMright, SMbottom);
  con::clrscr();
  // One row taller than the box, so that writing the lower right corner does not scroll it. This
  // comes after the clearing, which must not touch the row below.
  con::window(SMleft, SMtop, SMright, SMbottom + 1);
  const int W = SMright - SMleft + 1;
  const int H = SMbottom - SMtop + 1;
  if (toLeft)
    SMbox(H, W, kink, W, TOPLEFT, 1, kink, LOWRIGHT);
  else
    SMbox(H, W, kink, 1, TOPRIGHT, kink, W, LOWLEFT);
  for (int k = 1; k <= SubMenused[menuat]; ++k) SubMenuline(k, COLOURTEXT);
  if (SubMenuat[menuat] < 0) SubMenuat[menuat] = 1;
  SubMenuline(SubMenuat[menuat], COLOURACTIVE);
}

// Side A runs up to the first row beside the title, and the top edge covers only columns C to D,
// leaving the box open under the title. For a 16-wide box under "Library", the edge runs from
// column 7 to 16.
void SMbox(int height, int width, int kink, int A, unsigned char B, int C, int D, unsigned char E) {
  auto put = [](int x, int y, unsigned char c) {
    con::gotoxy(x, y);
    con::putch(c);
  };
  for (int y = 1; y <= height - 1; ++y) put(A, y, VERT);
  for (int x = 2; x <= width - 1; ++x) put(x, height, HORZ);
  put(1, height, LOWLEFT);
  put(width, height, LOWRIGHT);
  const int J = width + 1 - A;
  for (int y = 2; y <= height - 1; ++y) put(J, y, VERT);
  put(J, 1, B);
  for (int x = C + 1; x <= D - 1; ++x) put(x, 1, HORZ);
  put(kink, 1, E);
}

// Writes relative to the current window, which must still be the one SubWindow set. Padding to the
// longest text plus one lines up the hot letters.
void SubMenuline(int subline, int colour) {
  if (subline < 1 || menuat < 0 || menuat > maintop) return;
  con::textcolor(colour);
  con::gotoxy(3, subline + 1);
  const char* text = MenuTitle[menuat][subline].c_str();
  con::cputs(text);
  for (int n = static_cast<int>(std::strlen(text)); n < SubMenulen[menuat] + 1; ++n) con::putch(' ');
  con::putch(static_cast<unsigned char>(MenuChar[menuat][subline]));
  con::textcolor(COLOURTEXT);
}

void MoveSubMenuat(int MM, int SM) {
  const int old = SubMenuat[MM];
  if (SM == old) return;
  if (old >= 0 && old <= SubMenused[MM]) SubMenuline(old, COLOURTEXT);
  if (SM >= 1 && SM <= SubMenused[MM]) SubMenuline(SM, COLOURACTIVE);
  SubMenuat[MM] = SM;
}

// With the letters N, L, O, S, A for entries 1 to 5, 'A' gives 5. The highlight is not redrawn, as
// a match ends the menu.
int SubMenuKeyList(int AtM, char key) {
  const int k = strpos(MenuChar[AtM], key);
  if (k < 1 || k > SubMenused[AtM]) return 0;
  SubMenuat[AtM] = k;
  return 1;
}

int MenuKey(int option, int AtM) {
  // Blank is excluded because separators carry it as their letter.
  if (option > kbd::SPACE && SubMenuKeyList(AtM, static_cast<char>(option))) return 1;
  con::beep();
  return 0;
}

// Returns menu x 10 + entry, so entry 2 of menu 2 gives 22; 0 means Esc or no menus, and no entry
// has that code. An unknown Alt key beeps and opens the first menu.
int MenuChoice(int option) {
  if (maintop < 0) {
    con::beep();
    return 0;
  }
  text_info kept;
  con::gettextinfo(&kept);
  // The box drawing sets only text colours and takes its background from here.
  con::textbackground(15);
  PDMoff = true;
  menuat = MAXMENUS;
  bool chosen = false, escaped = false;

  const int first = MenuOfAltScan(option);
  if (first < 0) con::beep();
  MenuChosen(first < 0 ? 0 : first);

  while (!chosen && !escaped) {
    int MM = menuat;
    int SM = SubMenuat[MM];
    const int key = FoldUpper(kbd::getch());
    if (key == kbd::EXTENDED_PREFIX) {
      const int scan = kbd::getch();
      switch (scan) {
        case kbd::HOME:
        case kbd::PGUP:
          if (SM > 1) SM = 1;
          break;
        case kbd::END:
        case kbd::PGDN:
          SM = SubMenused[MM];
          break;
        case kbd::UP:
          if (SM > 1) {
            // Steps over empty entries, the separators. The wrap to the other end, like Home and
            // End, does not, so the first and last entries should have a text.
            --SM;
            while (SM > 1 && EntryEmpty(MM, SM)) --SM;
          } else {
            SM = SubMenused[MM];
          }
          break;
        case kbd::DOWN:
          if (SM < SubMenused[MM]) {
            ++SM;
            while (SM < SubMenused[MM] && EntryEmpty(MM, SM)) ++SM;
          } else {
            SM = 1;
          }
          break;
        case kbd::LEFT:
          MM = MM == 0 ? maintop : MM - 1;
          break;
        case kbd::RIGHT:
          MM = MM >= maintop ? 0 : MM + 1;
          break;
        default:
          if (kbd::isAltScan(scan)) {
            const int m = MenuOfAltScan(scan);
            if (m < 0)
              con::beep();
            else
              MM = m;
          } else {
            con::beep();
          }
      }
      if (MM != menuat)
        MenuChosen(MM);
      else
        MoveSubMenuat(MM, SM);
    } else if (key == kbd::ENTER) {
      // A menu without entries has nothing to choose.
      if (SubMenuat[MM] >= 1 && SubMenuat[MM] <= SubMenused[MM])
        chosen = true;
      else
        con::beep();
    } else if (key == kbd::ESC) {
      escaped = true;
    } else {
      chosen = MenuKey(key, MM) == 1;
    }
  }

  if (!PDMoff) {
    con::puttext(SMleft, SMtop, SMright, SMbottom, SubMenuArea);
    PDMoff = true;
  }
  MainMenuitem(menuat, COLOURTEXT);
  const int result = escaped ? 0 : menuat * 10 + SubMenuat[menuat];
  menuat = MAXMENUS;
  // The window comes before the cursor, whose kept position is relative to it.
  con::window(kept.winleft, kept.wintop, kept.winright, kept.winbottom);
  con::gotoxy(kept.curx, kept.cury);
  con::textattr(kept.attribute);
  return result;
}
