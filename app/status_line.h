// The bottom row while the tables have the focus: a short confirmation after
// a command that wrote or deleted a file or changed an option, replaced by a
// one-line key hint at the next key. Pick lists and the chooser put their own
// prompts on the same row while they run.
#pragma once
#include <string>

// The hint that follows a confirmation.
extern const char* const KEYHINT;

// Puts this module's state back to its start values.
void StatusLineReset();
// Shows `text` on the bottom row until the next key.
void StatusConfirm(const std::string& text);
// A key was read from the keyboard: a confirmation gives way to the hint.
void StatusKeyRead();

// The confirmations, as plain texts.
// "Saved DEMO.LIB: 2 definitions" for library index `L` just written.
std::string SavedText(int L);
// The last part of a path: what the user knows the file by.
std::string BaseName(const std::string& path);
