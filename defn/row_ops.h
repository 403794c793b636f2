// Row and column operations on the table that has the focus, given by its
// list number (DEFNLIST, RTLIST, ACROLIST): cursor moves, writing the cursor
// cell into the store, copy and paste of whole rows, insert and delete.
#pragma once

// Lists the table with its cursor on table row `row`; returns the row the
// cursor now stands on.
int MoveDRAlistRow(int list, int row);
// Moves the cursor to `column` (before the first wraps to the last, past the
// last to the first); returns the column it now stands on.
int MoveDRAlistColumn(int list, int column);
// Writes the cell at table row `row`, column `column` into the store; 1
// written, 0 refused.
int UpdateDRA(int list, int row, int column);
// Copies the cursor row's record into the table's copy buffer.
void CopyDRA(int list);
// Replaces the cursor row's record by the copy buffer's content.
void PasteDRA(int list);
// Inserts an empty entry at table row `row`.
void DRAins(int list, int row);
// Deletes the entry at table row `row`.
void DRAdel(int list, int row);
