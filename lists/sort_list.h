// Sorting the rows of the current column by their text form.
#pragma once

// The buffers of one sort: the text under test and the pivot, each of
// SORTTEXT characters; empty outside SortList.
constexpr int SORTTEXT = 120;
extern char* SortTest;
extern char* SortPivot;

// Sorts rows `l` to `r` of the current column (Lcolm) ascending by their text
// form, compared by character code. Only the column's slot pointers move.
void SortList(int l, int r);
// The recursive step, on the buffers SortList holds; without them it does nothing.
void SortLR(int l, int r);
