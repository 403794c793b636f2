// Typing a record by its record type and checking it against the layout of
// the active definition (worked out first by FormatWidths): its length and
// the format of every field. Plain results for the caller to draw or count;
// nothing here allocates per record.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/defn_store.h"

// The record's record type as a position in `defn.RTid`, or `defn.RTused`
// when it has none. The record's first four characters are compared, exactly
// and with case, with each label in RTid order; the first equal one wins. A
// label of fewer than four characters never matches, nor does a record of
// fewer than four characters. When none matches, the null record type
// (`defn.RTnull`, set by FormatWidths) when the definition has one. `rectyp`
// (5 characters) receives the record's first four characters (as many as it
// has, when shorter), or "null" when the record falls to the null record type.
int GetRT(const DEFN& defn, std::string_view record, char (&rectyp)[5]);

// Whether one field's text reads as its format says: A and X always; I as
// "%d%s", L as "%ld%s", F as "%lf%s", D, E and G as "%le%s" reading exactly
// one item (a number followed by nothing but white space), exactly as the C
// library's sscanf takes it in the "C" locale: an integer of any number of
// digits (too large for its type is no error); a real number in every form
// the library reads, hexadecimal, "inf", "infinity" and "nan" included, with
// its quirks ("1e" and "1e+" read as 1, "0x." as 0; "nan(1)" is bad). Any
// other letter is never good. A numeric field holding a NUL byte is bad. A
// numeric field of nothing but white space (or empty) is good when `hasNull`
// is false (blank is how a missing value is written when the acronym has no
// null value) and bad otherwise. Hand-written, without a scan per field.
bool FieldIsGood(char letter, std::string_view field, bool hasNull);

// Why a record failed.
enum class RecordFault { none, unrecognised, length, fields };

// One bad field of a record: its acronym and where it stands in the record.
struct BadField {
  const ACRONYM* acronym = nullptr;
  int start = 0;  // 0-based column in the record
  int width = 0;  // the field's characters in the record: fwidth, or fewer
                  // when the record ends inside it (its line end not counted)
};

// The result of checking one record; `bad` holds the first `badCount` bad
// fields (at most MAXACROPERRT). Reused from record to record.
struct RecordVerdict {
  int rtPosition = 0;     // as GetRT gives it
  char rectyp[5] = {};    // as GetRT gives it
  RecordFault fault = RecordFault::none;
  int badCount = 0;
  BadField bad[MAXACROPERRT];
};

// The fields of record type `rt` in `fields` (the record from its first field
// on: after the 4-character label, or from its start for the null record
// type), checked in Aid order, each `fwidth` characters on from the last; a
// field the text ends inside is what is left of it, without the line end.
// An acronym has a null value when its `null` is not BLANKVALUE. The number
// of bad fields, each put in `verdict.bad` (badCount set afresh) with its
// column counted from the record's start (`labelWidth` 4, or 0 for the null
// record type).
int CheckFormat(const RECTYPE& rt, std::string_view fields, int labelWidth, RecordVerdict& verdict);

// Types and checks one record against a definition's layout (worked out by
// FormatWidths): unrecognised, a length (line end counted) other than its
// record type's `order` (no field is then checked), or bad fields. Fills
// `verdict` and returns its fault.
RecordFault CheckRecord(const DEFN& defn, std::string_view record, RecordVerdict& verdict);

// A definition's layout laid out once for checking many records: each
// record type's label, length and numeric fields in one flat table, so a
// record costs no look-up in the store. Judges every record exactly as
// GetRT and CheckRecord do; built from the definition as it stands (its
// widths worked out by FormatWidths), so build it afresh when the definition
// changes. Its acronyms are the store's: it must not outlive them.
class RecordChecker {
 public:
  explicit RecordChecker(const DEFN& defn);

  // As GetRT.
  int type(std::string_view record, char (&rectyp)[5]) const;
  // As CheckRecord.
  RecordFault check(std::string_view record, RecordVerdict& verdict) const;
  // The definition's record types (defn.RTused): the value of type() for a
  // record of none.
  int typeCount() const { return static_cast<int>(types_.size()); }
  // The record type at a position type() gives, or nullptr.
  const RECTYPE* recordType(int position) const {
    return position >= 0 && position < typeCount() ? types_[static_cast<std::size_t>(position)].rt : nullptr;
  }

 private:
  enum class Kind : std::uint8_t { integer, real, never };
  struct Field {
    std::uint32_t start;  // in the record, label included
    std::uint32_t width;
    Kind kind;
    bool hasNull;
    char letter;
    const ACRONYM* acronym;
  };
  struct Type {
    const RECTYPE* rt = nullptr;
    char label[4] = {};
    bool labelled = false;      // a four-character label a record can match
    long long length = 0;       // the record length it takes, line end counted
    int labelWidth = 4;         // 0 for the null record type
    bool laidOut = false;       // its fields fill it exactly: read from fields_
    std::uint32_t first = 0;    // its numeric fields in fields_
    std::uint32_t end = 0;
  };
  std::vector<Type> types_;
  std::vector<Field> fields_;
  int nullType_ = -1;
};
