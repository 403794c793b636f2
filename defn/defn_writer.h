// The definition file (".DFN"): one definition in the exchange form that
// travels with the data, one block of numbered "DEFN" lines per record type.
#pragma once
#include <string>

#include "defn/defn_store.h"

// A null value as the file carries it: six decimals, rounded, without
// trailing zeros (-999, 0.5, 12.345679).
std::string DefnNullText(double null);

// The lines of one record type's block, each ended by "\n" (the text file
// layer writes them as CR LF).
std::string DefnBlockText(const RECTYPE& rectype);

// The whole file of a definition: its record types' blocks in list order;
// empty for a definition without record types.
std::string DefnFileText(const DEFN& defn);

// Writes a definition file. For `defnNumb` >= 0 the definition at that row of
// the definitions table, which becomes the active one, into its `defn` +
// ".DFN"; for a negative `defnNumb` the active definition, into the export's
// destination name `exportName` made a file name without extension + ".DFN".
// Returns 1 when the file was written whole, 0 otherwise (already reported).
int MakeDefn(int defnNumb, const char* exportName = "");
