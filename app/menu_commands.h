// The menu tree of the program and what each menu choice does.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// What ProcessMenu hands back to the table loop besides a key to queue.
constexpr uint16_t MENU_QUIT = 0;      // Quit was chosen: the loop asks its question
constexpr uint16_t MENU_GO_ON = 1;     // go on reading keys
constexpr kbd::QueuedKey MENU_DEL_KEY = kbd::queuedScan(kbd::DEL);  // the Del key, queued
constexpr kbd::QueuedKey MENU_INS_KEY = kbd::queuedScan(kbd::INS);  // the Ins key, queued

// Builds the six menus of the bar (one table: each entry with its hot
// letter, its choice code and what it runs) and the Alt letter table.
void SetMenus();
// Runs one menu interaction opened by the Alt scan code `key` and the
// command chosen, for the table `list` that has the focus.
uint16_t ProcessMenu(int list, int key);
// Redraws the screen after a command that used all of it; `form` 'W' first
// waits for a key (after a help page).
void Restart(int list, char form);
