// The program's entry: the command line, then the full-screen editor.
#pragma once

int vurnzemMain(int argc, char** argv);
