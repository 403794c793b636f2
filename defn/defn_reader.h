// Reading a definition file into a new definition, checking every line and
// reporting each fault while reading goes on; deleting definition files.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "store/defn_format.h"

// Reads `name` + ".DFN" into a new definition at the tail of the store; an
// empty `name` lets the user choose the file in the file chooser. `name` is
// emptied when the file cannot be opened, and otherwise left as it was.
void GetDefn(char* name);
// The same with the choosing step given: `pick` answers a file name, "" for
// none or "?" when there is no definition file to offer.
void GetDefnPicked(char* name, const std::function<std::string()>& pick);

// Reads the named file (no chooser). `warnRT` 1 warns about record type
// labels already in the store. Returns 0 when the file could not be opened
// (then `name` is emptied), 1 otherwise.
int ReadDefnFile(char* name, int warnRT);

// Lets the user choose a definition file and deletes it after confirmation.
// Returns the name of the file deleted, empty when none was.
std::string DeleteDefn();
std::string DeleteDefnPicked(const std::function<std::string()>& pick);

// The line checks of the store's reader with each fault shown as an alert,
// in order, as they come.
int DefnReadLine(std::string line, int warnRT);
int defnBeheader(std::string_view Aline, int semi, int& RTnumb, int warnRT);
int acroCracker(std::string_view Asection, int RTnumb);
// Shows an 'A' alert with the two texts and returns `error`.
int alertError(int error, const char* message, const char* second);
