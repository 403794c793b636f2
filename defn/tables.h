// The three linked tables on screen: definitions, the record types of the
// active definition, and the acronyms of the active record type. Each is one
// page of a list; the view records (Lt, in defn_store.h) say which slice of
// the store a page shows. Also the record layout worked out before a
// transfer.
#pragma once

#include "defn/defn_store.h"

// Rows on screen of each table, set when the table is built.
extern int DEFNPAGE;
extern int RTPAGE;
extern int ACROPAGE;
// The table loop's cursor per table: its table row (counted from the first
// entry, not from the first row on screen) and its column.
extern int Urow[3];
extern int Ucolumn[3];

// Puts this module's state back to its start values.
void TablesReset();

// Build the lists of the three tables with `page` rows on screen.
void DefnListInit(int page);
void RTListInit(int page);
void AcroListInit(int page);

// List a table and move its cursor to page row `row` in `column`; return the
// table row made active. A row outside the page (negative, or at or past
// `page`) lists the whole page afresh: -1 goes to the end of the table, -2
// and below to its first row, `page` and above scroll.
int DefnRelist(int row, int column);
int RTRelist(int row, int column);
int AcroRelist(int row, int column);

// Write the cell at table row `row`, column `column` of the table into the
// store, creating the entry when `row` is the empty row after the last one.
// The cell is read from that column of the table's list. A column of -1 only
// creates or locates. The record type and acronym writers return 0 when a
// limit refuses the entry (the user has been told), else 1.
int DefnNew(int source, int row, int column);
int RTnew(int row, int column);
int AcroNew(int rtId, int row, int column);

// Works out, for the active definition, each record type's record length
// (`order` = length + 1, RTnull for the "<>" record type) and each acronym's
// start, width, display width and print/scan conversion.
void FormatWidths();
// Appends ".0" to `format` when it holds no point, then `addf`.
void CheckDecimals(decltype(ACRONYM::Cformat)& format, const char* addf);
