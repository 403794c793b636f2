// Reading a definition file into a new definition, checking every line and
// reporting each fault while reading goes on; deleting definition files.
#pragma once
#include <functional>
#include <string>
#include <string_view>

// Lines of the current record type block read so far: 0 at the start of a
// file and after each END DEFN section.
extern int defnLineNumber;

// Puts this module's state back to its start values.
void DefnReaderReset();

// Fault codes of the line checks; a check returns 0 for an accepted line or
// section and DEFN_END for an END DEFN section.
constexpr int DEFN_END = 999;
constexpr int DEFN_NOTDEFN = 79;
constexpr int DEFN_SEQUENCE = 80;
constexpr int DEFN_STORAGE = 81;
constexpr int DEFN_RECTYPE = 83;
constexpr int DEFN_BADSECTION = 87;
constexpr int DEFN_NONAME = 90;
constexpr int DEFN_DUPLICATE = 91;

// Attributes of an acronym section.
constexpr int ATTRIB_UNIT = 1;
constexpr int ATTRIB_NULL = 2;
constexpr int ATTRIB_NAME = 3;
constexpr int ATTRIB_COMMENT = 4;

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

// The definition's name for a chosen or typed file name: the base name after
// the last "/", without its extension, cut to 8 characters, blanks as "_".
std::string DefnNameOf(std::string_view fileName);

// One line of a file, its line end removed: header check, then its sections.
// Returns the code that ended it: 0 when every section was accepted, -1 for
// a line without ";".
int DefnReadLine(std::string line, int warnRT);

// Checks the header of `Aline` (the text before position `semi`, its first
// ";"); on the first line of a block creates the record type. `RTnumb` gets
// the slot of the line's record type, or -1 when the block has none to fill.
int defnBeheader(std::string_view Aline, int semi, int& RTnumb, int warnRT);

// Reads one acronym section into a new acronym of the record type in slot
// `RTnumb`. A negative slot (a refused block) only looks for END DEFN.
int acroCracker(std::string_view Asection, int RTnumb);

// Which attribute follows the separator at `In`; `In` is left where its value
// may start.
int whichAttrib(std::string_view sect, int& In);

// The value of an attribute from position `I` of `source` into `info`; `cut`
// is the most characters kept, 0 for a comment (which has no "=" form).
// Returns the position where the value ended: a "," or the end.
int testEqual(std::string& info, std::string_view source, int I, int cut);

// Shows an 'A' alert with the two texts and returns `error`.
int alertError(int error, const char* message, const char* second);
