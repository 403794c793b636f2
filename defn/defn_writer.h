// Making a definition file from the Defn menu or for an export: the questions
// and alerts around writing it (the format itself is the store's).
#pragma once
#include "store/defn_format.h"

// Writes a definition file. For `defnNumb` >= 0 the definition at that row of
// the definitions table, which becomes the active one, into its `defn` +
// ".DFN"; for a negative `defnNumb` the active definition, into the export's
// destination name `exportName` made a file name without extension + ".DFN".
// A definition holding a text the file cannot carry (DefnFileFault) is
// reported and not written. Returns 1 when the file was written whole, 0
// otherwise (already reported).
int MakeDefn(int defnNumb, const char* exportName = "");
