// The record loop of export and import, without a screen: each source record
// typed and tested as the options ask, then copied (with its label added or
// removed) or rebuilt field by field in the destination's layout. The caller
// reads the records, writes what comes back, shows the reasons and counts
// them; nothing here draws, reads a key or allocates per record.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/defn_store.h"
#include "store/record_check.h"
#include "store/value_output.h"

// The options, as bits of outCheck.
constexpr int OPT_ADD = 1;       // " ADD active record type"
constexpr int OPT_REMOVE = 2;    // " REMOVE record type"
constexpr int OPT_LENGTH = 4;    // " VERIFY record length"
constexpr int OPT_FORMATS = 8;   // " VERIFY formats"
constexpr int OPT_CONVERT = 16;  // " CONVERT formats"

// Why a record was not written as it came (the reasons' codes).
enum class TransferReason { none = 0, length = 1, format = 2, conversion = 3, unknown = 4 };
// "wrong length", "bad format", "conversion", "RT unknown"; "" for none.
const char* ReasonText(TransferReason reason);

struct TransferSetup {
  // The definition the source records are typed by: the active one, or with
  // CONVERT the source definition (its layout worked out by FormatWidths).
  const DEFN* source = nullptr;
  // The destination definition (its layout worked out); with CONVERT each
  // source record type's `reference` is its destination record type, and
  // each destination acronym's `reference` the source acronym that fills it.
  // The records are rebuilt by those links alone; this is kept for the caller.
  const DEFN* destination = nullptr;
  int outCheck = 0;
  // With ADD: the label added before each copied record, 4 characters. The
  // records carry no label then: they are typed as the source record type of
  // this label (matched as a record's label is: all four characters) when
  // the source definition has one, else by their first four characters.
  char addLabel[5] = "    ";
};

// What became of one record.
struct RecordOutcome {
  TransferReason reason = TransferReason::none;
  bool written = false;     // something was appended to the destination text
  bool writtenBad = false;  // rebuilt and written although a field held no value
};

// The test level is outCheck / 4: 0 nothing tested, 1 the length, 2 the
// length and the fields, 4 to 6 the same with CONVERT (the length always
// tested). A record of a type the source definition lacks gets "RT unknown";
// with CONVERT, a record of a source record type without a destination
// record type is skipped without a reason. A record with a reason is not
// written, unless it was rebuilt and a source field held no value.
class RecordTransfer {
 public:
  // The setup is copied. The definitions and their links must stay as they
  // are while a file's records are handled; links set up again between
  // files are followed after startFile(). Other options or another source
  // definition for the next source file: a new RecordTransfer.
  explicit RecordTransfer(const TransferSetup& setup);
  // A new source file begins: the record type last met is forgotten, so the
  // next record's type (and its destination record type) is looked up anew.
  void startFile();
  // Handles one record as read (its line end included when it had one) and
  // appends to `out` the destination line it gives, if any, ended by "\n"
  // (a last line without a line end gets one). With ADD the expected length
  // is the record type's `order` less 4 and the fields start at column 0; a
  // rebuilt record's destination label is left out for REMOVE and for the
  // null record type "<>", whose records carry none.
  RecordOutcome handle(std::string_view record, std::string& out);

 private:
  // Makes the record's type current when it is not the last one met.
  void typeRecord(std::string_view record);
  void rebuild(std::string_view record, RecordOutcome& outcome, std::string& out);

  TransferSetup setup_;
  int level_ = 0;          // outCheck / 4
  bool add_ = false, remove_ = false, convert_ = false;
  int addType_ = -1;       // with ADD: the source record type of addLabel, or -1
  int displayRT_ = -1;     // the type of the last record typed
  const RECTYPE* current_ = nullptr;  // its record type in the source definition
  long expected_ = 0;      // the length a record of that type must have; 0: skip or unknown
  int fieldStart_ = 4;     // where its fields start in the record
  bool labelInFront_ = false;  // ADD and CONVERT: its fields are read from `labelled_`
  std::string labelled_;   // addLabel + the record, reserved once
  RecordVerdict verdict_;  // CheckFormat's scratch
  // With CONVERT: each source record type's destination fields, worked out
  // when its first record of the file comes.
  std::vector<std::unique_ptr<RecordFiller>> fillers_;
};
