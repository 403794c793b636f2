// The size of the terminal the screen is shown on, as the terminal device
// last learnt it (it follows a resize while a key is awaited or looked for).
#pragma once

namespace con {

// The terminal's columns and rows; false, and nothing set, while no
// terminal has been opened.
bool terminalSize(int& cols, int& rows);

}  // namespace con
