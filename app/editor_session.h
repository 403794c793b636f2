// One session of the editor, with the program's start and end around it.
#pragma once

// Records the screen, reads the configuration, runs the editor, writes the
// configuration and clears the screen. Returns the exit status (0).
int EditorSession();
