// The seven pages of the Help menu. Each writes its text into the window the
// menu command has prepared (a double frame over the whole screen, the window
// inside it: 76 columns by 23 rows on an 80 x 25 screen), black on light grey,
// and returns; the command then waits for a key and redraws the tables.
#pragma once

void HelpVURN();   // "VURN - ZEM": the format, the definition file, record types, acronyms
void HelpLib();    // "LIBRARIES"
void HelpDefn();   // "DEFINITIONS"
void HelpRT();     // "RECORD TYPES"
void HelpAcro();   // "ACRONYMS"
void HelpTrans();  // "DATA TRANSFERS": display, verify, export and import
void HelpEdit();   // "EDITING": the three key tables

// One row of a key table: `description` at the cursor, `key` in red from
// window column `column` of the same row, then down to the next row's start.
void PutPair(int column, const char* description, const char* key);
