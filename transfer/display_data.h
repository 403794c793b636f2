// Display data: a data file on the screen page by page, as raw lines under a
// column ruler, or split into the fields of the active definition under
// their names.
#pragma once

// 1 when the display uses the active definition.
extern int useDefn;

// Runs the command.
void DisplayData();
// Reads and shows records until `lines` rows are filled or the file ends;
// false at the end of the file.
bool ReadWriteFile(int lines);
