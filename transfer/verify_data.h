// Verify data: checks a data file against the active definition page by
// page; only the records that fail are shown, each with its reasons, under a
// heading for each new record type met.
#pragma once

// Runs the command.
void VerifyData();
// Reads and checks records until the page (`lines` rows used so far) is full
// or the file ends; false at the end of the file or when the user stopped
// the run with Esc.
bool ReadVerifyFile(int& lines);
