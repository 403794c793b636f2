// Export and import: one destination file written from one or more source
// data files, record by record, laid out by the active definition, with the
// options chosen for each source file. An export also writes the active
// definition as the destination's .DFN file.
#pragma once
#include <cstdint>

// The options chosen last (bits OPT_ADD ... OPT_CONVERT), kept between
// transfers.
extern int outCheck;
// Records written to the destination so far (records read, less those
// reported), and records rebuilt and written with a field that held no value.
extern long DrecordNumber;
extern long DbadNumber;

// Runs the command: `zemImport` 0 export, 1 import. 1 when the destination
// was written whole, 0 when writing it failed (the user has been told), or,
// when no destination was opened, what opening it gave.
int CreateFile(int zemImport);

// Writes option `row` (0 to 4) into column 0 of `list`: a tick when it is
// on, then its text.
void TickChoice(int list, int row);
// Writes the reason for a record left out, on the row below `line`, with the
// file's error count so far and the record's number, and rings the bell;
// one record fewer is counted as written.
void PrintError(int line, int32_t error, int note);
