// The definition file (".DFN"): one definition in the exchange form that
// travels with the data, one block of numbered "DEFN" lines per record type.
#pragma once
#include <optional>
#include <string>

#include "store/defn_store.h"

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

// Writes a definition file. For `defnNumb` >= 0 the definition at that row of
// the definitions table, which becomes the active one, into its `defn` +
// ".DFN"; for a negative `defnNumb` the active definition, into the export's
// destination name `exportName` made a file name without extension + ".DFN".
// A definition holding a text the file cannot carry (DefnFileFault) is
// reported and not written. Returns 1 when the file was written whole, 0
// otherwise (already reported).
int MakeDefn(int defnNumb, const char* exportName = "");
