// The menu bar on screen line 1 and its pull-down boxes: the menu tree, the
// bar, and one menu interaction that returns a choice code.
#pragma once
#include "include/fixed_text.h"
#include "platform/console.h"

constexpr int MAXMENUS = 8;      // menus 0 to 7 on the bar
constexpr int MAXSUBMENUS = 10;  // per menu: the title (0) and entries 1 to 9
constexpr int SUBMENUAREA = 300; // cells under the largest pull-down box (25 x 11)

// Entry 0 is the menu's title, entries 1 to 9 its entries; an empty entry
// text is a separator.
extern FixedText<19> MenuTitle[MAXMENUS][MAXSUBMENUS];
extern int MenuForm[MAXMENUS][MAXSUBMENUS];
// Hot letters of each menu as a zero-ended text, index = entry number; index
// 0 and the separators hold a blank.
extern char MenuChar[MAXMENUS][MAXSUBMENUS + 1];
// The Alt letter of each menu, zero after the last menu.
extern char MenuCharAlt[MAXMENUS + 1];
// Bar column of each title; the entry after the last menu holds the screen
// width + 10.
extern int MainPos[MAXMENUS + 1];
extern int SubMenulen[MAXMENUS];  // longest entry text
extern int SubMenused[MAXMENUS];  // last entry number, -1 without entries
extern int SubMenuat[MAXMENUS];   // highlighted entry, kept between openings; -1 before the first
extern int maintop;               // last menu, -1 before the first
extern int menuat;                // the open menu, MAXMENUS while none is
// The letters of the Alt scan codes, indexed by scan code (0 to 50).
extern char Altset[52];
extern bool PDMoff;  // true while no pull-down box is on screen
extern con::Cell SubMenuArea[SUBMENUAREA];
extern int SMleft, SMtop, SMright, SMbottom;

// Puts the menu tree and the interaction state back to their start values.
void MenusReset();

// Defines the title (sub 0) or entry `sub` of menu `master`.
void SetMenu(int master, int sub, int form, const char* subtext, char subkey);
// Clears the screen, draws the bar and leaves lines 2 to the bottom as window.
void MenuWrite();
void MainMenuitem(int menu, int colour);
void MenuChosen(int I);
void SubWindow(int X);
void SMbox(int height, int width, int kink, int A, unsigned char B, int C, int D, unsigned char E);
void SubMenuline(int subline, int colour);
void MoveSubMenuat(int MM, int SM);
int SubMenuKeyList(int AtM, char key);
// A key that is not a movement key: a character above 32 chooses the entry
// of menu `AtM` whose hot letter it is (1); anything else chooses nothing
// and beeps (0).
int MenuKey(int option, int AtM);
// One interaction opened by the Alt scan code `option`: 0 after Esc,
// otherwise menu x 10 + entry.
int MenuChoice(int option);
