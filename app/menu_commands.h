// The menu tree of the program and what each menu choice does.
#pragma once
#include <cstdint>

// What ProcessMenu hands back to the table loop besides a key to queue.
constexpr uint16_t MENU_QUIT = 0;      // Quit was chosen: the loop asks its question
constexpr uint16_t MENU_GO_ON = 1;     // go on reading keys
constexpr uint16_t MENU_DEL_KEY = 0x5300;  // the Del key, queued
constexpr uint16_t MENU_INS_KEY = 0x5200;  // the Ins key, queued

// Builds the six menus of the bar and the Alt letter table.
void SetMenus();
// Runs one menu interaction opened by the Alt scan code `key` and the
// command chosen, for the table `list` that has the focus.
uint16_t ProcessMenu(int list, int key);
// Redraws the screen after a command that used all of it; `form` 'W' first
// waits for a key (after a help page).
void Restart(int list, char form);
