// The program's entry: the command line, then the full-screen editor.
#pragma once

// A first argument that names a command of the command line ("verify") runs
// that command without the screen (cli/command_line.h) and returns its status.
// Otherwise: --help (-h) and --version print and return 0 (1, with the reason on
// standard error, when the text cannot be written); --keys runs the key check
// on the terminal, and --colours and --whole-terminal choose how the screen is
// drawn; anything else on the command line is refused with status 2.
// With no argument: the editor on the terminal (status 1 when standard input
// and output are not a usable terminal).
int vurnzemMain(int argc, char** argv);

// The key check: shows, for each key pressed, the codes the program
// receives, until Esc is pressed twice in a row. Needs a device; returns 0.
int keyCheck();
