// The three linked tables on screen: definitions, the record types of the
// active definition, and the acronyms of the active record type. Each is one
// page of a list; the view records (Lt) say which slice of the store a page
// shows.
#pragma once
#include <cstdint>

#include "store/defn_store.h"
#include "store/record_layout.h"

// The view record of one of the three tables (indexed by DEFNLIST, RTLIST,
// ACROLIST). The definitions table's `used` follows the chain by itself (the
// store tells every change of its length).
struct ListViewState {
  int16_t used = 0;       // entries; row `used` is the empty row after the last
  int16_t displayed = 0;  // page rows that show an entry
  int16_t limit = 0;      // rows the cursor may reach
  int16_t page = 0;       // rows on screen
  int16_t start = 0;      // table row shown on the first page row
  int16_t row = 0;        // cursor row within the page; outside it: none highlighted
  int16_t column = 0;     // cursor column
};
extern ListViewState Lt[3];

// Turns a page row of table `list` into a table row to make active, and
// scrolls the table's view (its `start`) to show it.
int NewRow(int list, int row);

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
