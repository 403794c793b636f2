// Setting up a conversion for one source file of an export or import: the
// definition that describes the source, a destination record type for each
// source record type, and the source acronyms lined up beside the
// destination acronyms. The result is held in the `reference` links.
#pragma once
#include "store/defn_store.h"

// Writes each acronym of `rt`, in field order, as "%-10s %s" (name, format)
// into rows 0 on of `column` of `list`; returns their number.
int FillAcroFormat(int list, int column, const RECTYPE& rt);
// Sets the links from the rearranged acronym list: `source`'s reference is
// `dest`; each acronym of `dest` refers to the source acronym lined up
// beside it, or to none.
void FillConvertTable(RECTYPE& source, RECTYPE& dest);

// The source definition chosen for a conversion.
struct ConversionSource {
  DEFN* defn = nullptr;   // none: the conversion is off
  bool readForIt = false;  // read from a definition file for this transfer
};

// Runs the whole set-up for the source file `sourceName` with `destination`
// the definition the transfer writes; `destination` is active again after
// it. The source definition's layout is worked out.
ConversionSource SetUpConversion(const char* sourceName, DEFN* destination);

// Takes away a source definition read for the transfer, and the library
// index it took when no other definition has it; `saved` as it was before.
void DropConversionSource(const ConversionSource& source, int savedBefore);
