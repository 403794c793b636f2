// The file chooser: the matching files of the working directory offered as
// a sorted pick list, with Esc for none and Alt+U (any Alt + letter) to type
// a name instead.
#pragma once
#include <string>
#include <vector>

#include "include/fixed_text.h"

// The working directory: empty for the current one, otherwise a path ending in "/".
extern FixedText<119> workpath;

// The longest file name the chooser offers: a longer one could not be held
// whole and would name another file.
constexpr int FILENAMEMAX = 100;
// A chooser result: the working directory and a whole name.
using FileNameText = FixedText<119 + FILENAMEMAX>;
// The chooser's result, also the list title while the list is shown.
extern FileNameText filename;

// Puts this module's state back to its start values.
void FileChooserReset();

// The names offered for the kind `fextn` (an extension such as ".LIB", whose
// names are given without it, or a mask holding '*' or '?', whose names are
// given whole), sorted by character code and at most 249 of them; `cut` when
// more matched.
struct FileNames {
  std::vector<std::string> names;
  bool cut = false;
};
FileNames MatchingFileNames(const char* fextn);

// Fills `list` with the names offered for `fextn`, sorted, and returns their
// number; tells the user when the list had to be cut.
int GetFileList(int list, const char* title, const char* fextn);
// Runs the chooser on `list` titled `title`, which receives the result:
// workpath and the chosen name, an empty text after Esc, a typed line after an
// Alt-letter key, or "?" when no file matched (nothing is shown then).
void FileListChoice(int list, int start, FileNameText& title, const char* fileExn);
// The chooser on list 3, titled `title` or "FILE LIST"; returns filename.
const char* FileList(const char* title, const char* extn, int start);
