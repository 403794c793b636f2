// Writing the fields of a destination record: one field from a field of a
// source record, copied when the two formats are alike and converted when
// they differ, or a field's null value. Each appends exactly the field's
// width (`fwidth`) of characters, so every record keeps the length its
// record type promises.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/defn_store.h"

// What writing a field found.
constexpr int VALUE_GOOD = 0;     // the field was written from a value
constexpr int VALUE_MISSING = 2;  // no value found, or none that fits: blanks or asterisks written

// Appends to `out` the field of `dest` filled from the field of `source` in
// `record` (the whole source record as read, its line end included or not).
// Both acronyms' layout (fwidth, fstart, Cformat) is worked out already.
// The source field is `record` from the source's fstart on, at most its
// fwidth characters and never the record's line end: the record's last
// field, cut short, is what is left of it, and a field starting beyond the
// record is empty. Blanks here are ' ' characters.
//   - an X source or destination: fwidth blanks, good;
//   - letters alike, or an A destination: the text copied left-justified and
//     blank-filled (F12.3 copied into F12.1 keeps its three decimals); a
//     wider source loses its leading blanks (and, unless it is A, its
//     trailing ones); an A source still wider is cut, missing when a
//     non-blank character is cut; a numeric source still wider is converted
//     (into an A destination: blanks, missing);
//   - otherwise the value is read as the source's kind (an A source as the
//     destination's): for I and L a 32-bit integer as "%D" reads it, for D,
//     E, F and G a real number as "%le" reads it, in the "C" locale, white
//     space before it skipped and text after it ignored; and written with the
//     destination's print conversion, right-aligned (a real into an integer
//     truncated toward zero, an integer into a real exactly). No value read,
//     or an integer outside the 32-bit range read: blanks, missing. A real
//     outside that range, an infinity or a NaN into an integer field, or any
//     value that needs more characters than the field: fwidth asterisks,
//     missing.
// Exactly fwidth characters are appended in every case. Nothing is
// allocated but the room `out` grows by (a number text too long for a stack
// buffer is read, or printed, in `out`'s own room).
int outValue(const ACRONYM& source, const ACRONYM& dest, std::string_view record, std::string& out);

// Appends `dest`'s null value as its field: blanks when it has none
// (BLANKVALUE) or for an A or X field; for I and L the null as a 32-bit
// integer (truncated toward zero), for D, E, F and G as a real, with its
// print conversion; a null that does not fit the field (or, for I and L, is
// outside the 32-bit range) as asterisks. Exactly fwidth characters.
void OutNull(const ACRONYM& dest, std::string& out);

// The fields of one destination record type filled from source records,
// each exactly as outValue (from the source acronym its `reference` names)
// or OutNull (when it names none) writes it. What does not depend on the
// record is worked out once: which way each field goes, its print
// conversion, the null values; a plain number is read in one pass and
// written from its digits, and anything else goes to outValue. Build one
// afresh when the acronyms, their layout or their links change; it must not
// outlive them.
class RecordFiller {
 public:
  explicit RecordFiller(const RECTYPE& dest);
  // Appends the record type's fields (no label, no line end) filled from
  // `record` (taken as outValue takes it): exactly width() characters.
  // VALUE_MISSING when a field was written without a value.
  int fill(std::string_view record, std::string& out);
  // The characters fill() appends.
  std::size_t width() const { return width_; }

 private:
  enum class Op : std::uint8_t { constant, copy, convert, general };
  struct Step {
    Op op = Op::general;
    bool missing = false;           // constant: written without a value
    bool fromInteger = false;       // convert: the source is read as an integer
    bool toInteger = false;         // convert: written as an integer
    bool scientific = false;        // convert into a real: "%.Ne", else "%.Nf"
    int decimals = 0;               // convert into a real: N
    std::uint32_t width = 0;        // the destination's width
    std::uint32_t from = 0;         // the source field: its start and width
    std::uint32_t sourceWidth = 0;
    std::uint32_t constant = 0;     // constant: where its text is in constants_
    const ACRONYM* source = nullptr;
    const ACRONYM* dest = nullptr;
  };
  // A convert step's value written at `to` (width characters, and room for
  // more after them), or -1 when the field is no plain number the step can
  // take. `readable`: 32 bytes from the field's start may be read.
  static int convert(const Step& s, std::string_view field, bool readable, char* to);

  std::vector<Step> steps_;
  std::string constants_;
  std::string scratch_;  // outValue's field, for the steps it writes
  std::size_t width_ = 0;
};
