// The program's start and end around one run of the editor.
#pragma once

// Records the screen, reads the configuration, runs the editor, writes the
// configuration and clears the screen. Returns the exit status (0).
int VURNZEMmain();
