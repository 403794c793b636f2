// Signals while the terminal is in full-screen mode. SIGINT, SIGTERM, SIGHUP
// and SIGQUIT only raise a flag: the key loop notices it and leaves through
// the normal path, since endwin is not safe inside a handler; one of them
// that was ignored when the program started (nohup) stays ignored. A crash
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes the prepared restore
// bytes, puts back the terminal modes saved at start and re-raises with the
// default action. A stop (SIGTSTP) is left to curses, which gives the
// terminal back, stops, and draws the screen again whole once continued.
#pragma once
#include <string>

namespace term {

// Saves the terminal modes of standard input (to put back on a crash) and
// installs the handlers. Call before curses starts, so that it sees our
// handlers and adds none of its own for these signals.
void installSignalHandlers();
// What puts the screen back on a crash (normal attributes, cursor shown,
// keypad off, primary screen), known once the terminal type is.
void setRestoreBytes(const std::string& restore);
// Puts back the handlers that were there before.
void removeSignalHandlers();
// The signal that asked the program to end, 0 when none came.
int endSignal();
// Forgets a signal that came (tests).
void resetSignals();

}  // namespace term
