// The cells extract writes: a field's value as the text of its cell, a cell
// quoted for CSV, and the CSV row of a record written at once by a plan
// worked out for its record type.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/defn_store.h"
#include "store/number_scan.h"

namespace cli {

// The letter a field's format goes by: its first one, upper case ('A' for a
// format of none).
char FieldKind(const ACRONYM& a);

// Nothing but white space, as the field check counts it.
bool Blank(std::string_view text);

// A field's value as its cell: empty for none (a blank field, the null
// value, a number that cannot be read); `text` says whether it is a text.
// False for a field that is not blank and not a number verify would pass
// (`knownGood`: the record's check passed, so it is one). `kind` is
// FieldKind(a).
bool FieldValue(const ACRONYM& a, char kind, std::string_view field, std::string& cell, bool& text, bool knownGood);

// Appends `cell` to a CSV row, in double quotes (a quote doubled) when it
// holds a comma, a quote or a line end and `mayQuote`.
void CsvCell(std::string& row, std::string_view cell, bool mayQuote = true);

// One record type's CSV rows, written straight into a row's room: its
// label's cell, then each column's, a field read sixteen characters at a
// time where it can be; what is not a plain number, a plain text or blank
// goes through FieldValue and CsvCell, so a row is what they make of it.
// Built from the record type as it stands; it must not outlive its acronyms.
class CsvRowPlan {
 public:
  // `columnOf[j]`: the column of the record type's field j (its Aid order,
  // acronyms that are missing included), -1 for none; `columns` in all.
  CsvRowPlan(const RECTYPE& rt, bool labelled, const std::vector<int>& columnOf, std::size_t columns);
  // Whether its rows can be written this way: each column once and in the
  // order of its fields, and the format letters as they stand.
  bool usable() const { return usable_; }
  // A bad field of the last row: not blank and no number verify would pass.
  struct BadField {
    const ACRONYM* acronym;
    std::string_view field;
  };
  // The row of `record` (of this record type and its length, as the record
  // reader hands it out: RecordReader::SLACK readable bytes after it),
  // "\r\n" ended, written in `room`, which grows as it must and is kept for
  // the next row; the bad fields, in the order of the fields, in `bad`.
  std::string_view write(std::string_view record, std::string& room, std::vector<BadField>& bad) const;

 private:
  struct Cell {
    std::uint32_t start = 0;  // in the record
    std::uint32_t width = 0;  // what of it lies before the line end
    std::uint32_t commas = 0;  // before it: 1, more for the columns it skips
    char kind = 'A';
    bool hasNull = false;
    double nullWhole = 0;          // an integer field's null, truncated
    bool nullIsZero = false;       // a real field's null is zero
    bool nullHasDigits = false;    // ... or has a plain decimal of few digits:
    numscan::Decimal nullDigits;   // these
    std::string nullText;          // and their shortest text
    const ACRONYM* acronym = nullptr;
  };
  std::vector<Cell> cells_;
  std::string label_;        // the record type's cell
  std::uint32_t trailing_ = 0;  // commas after the last cell
  std::size_t bound_ = 0;    // the longest row, with room for block writes
  bool usable_ = false;
  mutable std::string scratch_;  // a cell FieldValue writes
};

}  // namespace cli
