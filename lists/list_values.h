// The text form and value of a cell, the row a rearranged value came from,
// and the number tidy-up shared with the column width rule and the
// definition file writer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lists/list_model.h"
#include "utils/zemutils.h"  // TrimZero, the number tidy-up

// Writes the text form of the cell of `row` into `string`, which holds `size`
// characters with the terminator; the text never runs past it. A number too
// long for the buffer in fixed notation is written in exponent form instead.
// An empty slot reads as the empty text.
void ListGetString(const ListColumn* col, int row, char* string, std::size_t size);
template <std::size_t N>
void ListGetString(const ListColumn* col, int row, char (&string)[N]) {
  ListGetString(col, row, string, N);
}
// The value of a numeric cell (a blank one gives BLANKVALUE); 0 for a text
// cell or an empty slot.
double ListGetValue(const ListColumn* col, int row);
int16_t ListGetOriginal(int row);
