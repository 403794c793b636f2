// Steps the end-to-end tests share: reading what the program wrote, looking
// at screen rows, and ending a run through the menus.
#pragma once
#include <string>

#include "tmux_harness.h"

// The bytes of a file (empty when it cannot be read).
std::string ReadFile(const std::string& path);
// Waits up to five seconds until the file holds `bytes`; its content then,
// whatever it is.
std::string WaitFile(const std::string& path, const std::string& bytes);

// Whether screen row `row` begins with `text` (compared as UTF-8 bytes).
bool Begins(const std::string& row, const std::string& text);
// Whether the screen shows `text` now.
bool Has(Tmux& t, const std::string& text);

// The terminal as the program found it: the primary screen, the cursor
// shown, cursor keys normal, and the line discipline cooked again.
void ExpectTerminalRestored(Tmux& t);

// Transfer / the entry of `hot` (an export or an import), then the
// destination typed at its prompt and Enter: false when a step does not show.
bool TypeDestination(Tmux& t, const std::string& hot, const std::string& destination);

// Library / Quit; with unsaved changes the offer to save them is declined;
// then Yes to the quit question, and the program must end with status 0.
void QuitProgram(Tmux& t, bool unsaved = false);
