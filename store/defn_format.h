// The definition file (".DFN"): one definition in the exchange form that
// travels with the data, one block of numbered "DEFN" lines per record type.
// Writing a definition as that text, and reading one back into the store
// line by line, every fault coming back as a value.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "store/defn_store.h"
#include "store/fault.h"

// --- writing ---

// A null value as the file carries it: six decimals, rounded, without
// trailing zeros (-999, 0.5, 12.345679).
std::string DefnNullText(double null);
// The lines of one record type's block, each ended by "\n" (the text file
// layer writes them as CR LF).
std::string DefnBlockText(const RECTYPE& rectype);
// The whole file of a definition: its record types' blocks in list order;
// empty for a definition without record types.
std::string DefnFileText(const DEFN& defn);

// A text a definition file cannot carry: its reader splits a line at every
// ";" and the attributes at ",". `acronym` is empty when the record type's
// label holds it; `field` names the field ("label", "acronym", "format",
// "unit", "name", "comment").
struct DefnFault {
  std::string recordType;
  std::string acronym;
  std::string field;
};
// The first such text of the definition, in the order the file would hold
// it; none when the whole definition can be written.
std::optional<DefnFault> DefnFileFault(const DEFN& defn);
// What the user is told of it: "Definition file not written : "," or ";" in
// the" / "unit of acronym EAST (record type SURV)".
Fault DefnFaultNotice(const DefnFault& fault);

// Writes the definition's file as `fileName` (relative to `base` unless it
// holds a "/"), replacing an old file only once the new one is written
// whole. None when written; otherwise why not ("Cannot open file ",
// "Definition file not written : ").
std::optional<Fault> WriteDefnFile(const DEFN& defn, const std::string& fileName, std::string_view base);

// --- reading ---

// Lines of the current record type block read so far: 0 at the start of a
// file and after each END DEFN section.
extern int defnLineNumber;

// Puts the reader's state back to its start values.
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

// What reading a definition file did.
enum class DefnRead {
  Read,        // a new definition at the tail of the store (under a new library index)
  Empty,       // an empty file: no definition, no library index
  NotOpened,   // the file could not be opened
  NotRegular,  // a FIFO, a device, a folder: left alone
};
struct DefnFileRead {
  DefnRead outcome = DefnRead::NotOpened;
  Faults faults;  // every fault and warning, in the order of the file
};
// Reads `name` + ".DFN" (relative to `base` unless it holds a "/") into a new
// definition named after the file (DefnNameOf), at the tail of the chain,
// under library index maxLibraries, which it takes. `warnRT` 1 warns about
// record type labels already in the store. The caller checks that an index
// is free and sets sourceName[maxLibraries].
// A line quoted in a fault is cut past 256 characters (its length said); a
// line cut at a NUL byte is warned of. After ten faulty lines the read stops
// at the next one, with the fault "Too many faulty lines: not read past line
// N of" and the file: a file that is no definition file at all gives a few
// alerts, not one for each of its lines.
DefnFileRead ReadDefinitionFile(const std::string& name, std::string_view base, int warnRT);

// The definition's name for a chosen or typed file name: the base name after
// the last "/", without its extension, cut to 8 characters, blanks as "_".
std::string DefnNameOf(std::string_view fileName);

// One line of a file, its line end removed: header check, then its
// sections; each fault is added to `faults` (its line left 0). Returns the
// code that ended it: 0 when every section was accepted, -1 for a line
// without ";".
int DefnReadLine(std::string line, int warnRT, Faults& faults);
// Checks the header of `Aline` (the text before position `semi`, its first
// ";"); on the first line of a block creates the record type. `RTnumb` gets
// the slot of the line's record type, or -1 when the block has none to fill.
// `lineAsWritten` is the line as it stood in the file, before its runs of blanks
// were cut to one: a label keeps the blanks written after it from there.
int defnBeheader(std::string_view Aline, int semi, int& RTnumb, int warnRT, Faults& faults,
                 std::string_view lineAsWritten = {});
// Reads one acronym section into a new acronym of the record type in slot
// `RTnumb`. A negative slot (a refused block) only looks for END DEFN.
int acroCracker(std::string_view Asection, int RTnumb, Faults& faults);
// Which attribute follows the separator at `In`; `In` is left where its value
// may start.
int whichAttrib(std::string_view sect, int& In);
// The value of an attribute from position `I` of `source` into `info`; `cut`
// is the most characters kept, 0 for a comment (which has no "=" form).
// Returns the position where the value ended: a "," or the end.
int testEqual(std::string& info, std::string_view source, int I, int cut);
