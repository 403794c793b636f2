// The record layout of the active definition, worked out before a transfer:
// where each field of a record starts, how wide it is, and the print/scan
// conversion that reads and writes it.
#pragma once
#include "store/defn_store.h"

// Works out, for the active definition, each record type's record length
// (`order` = length + 1, RTnull for the "<>" record type) and each acronym's
// start, width, display width and print/scan conversion.
void FormatWidths();
// Appends ".0" to `format` when it holds no point, then `addf`.
void CheckDecimals(decltype(ACRONYM::Cformat)& format, const char* addf);
