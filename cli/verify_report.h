// What `vurnzem verify` writes: each faulty record as it is found, then the
// counts of the whole run; as lines of text ("FILE:RECORD: message") or as
// one JSON document (its schema: docs/verify.schema.json). Faults are
// written as they come and nothing is kept per record, so a file of any size
// takes the same memory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/defn_store.h"
#include "store/record_check.h"

namespace cli {

// The version of the JSON document's layout: raised whenever a field changes
// meaning or goes; new fields may come without it.
constexpr int VERIFY_SCHEMA_VERSION = 1;

// One data file's counts.
struct FileTally {
  std::string name;      // as named on the command line ("-" for standard input)
  long records = 0;      // records read
  std::uint64_t bytes = 0;
  long faulty = 0;       // records that failed
  std::string error;     // why it could not be read (whole or to its end); empty when it was
};

// The whole run's counts.
struct VerifyTally {
  std::vector<FileTally> files;
  std::vector<long> byRecordType;  // records of each record type, in the definition's order
  long unrecognised = 0;           // records of no record type
  long wrongLength = 0;            // records of the wrong length
  long badFieldRecords = 0;        // records with a bad field
  long badFields = 0;              // the bad fields of those records
  long listed = 0;                 // faulty records listed
  bool partial = false;            // a faulty record was left out of the listing (--max-errors)

  long records() const;
  long faulty() const { return unrecognised + wrongLength + badFieldRecords; }
};

// A faulty record, as the report lists it.
struct FaultyRecord {
  std::string_view file;
  long number = 0;            // counted from 1
  std::uint64_t offset = 0;   // where it starts in the file, in bytes from 0
  std::string_view record;    // as the reader gave it (line end as "\n")
  const RecordVerdict* verdict = nullptr;
  const RECTYPE* recordType = nullptr;  // none when it is of no record type
};

// The definition's name and where it came from, for the report's heading.
struct DefinitionInfo {
  std::string name;
  std::string file;     // the definition file, or empty
  std::string library;  // the library, or empty
};

class VerifyReport {
 public:
  virtual ~VerifyReport() = default;
  // Before the first fault.
  virtual void begin(const DefinitionInfo& defn) = 0;
  virtual void fault(const FaultyRecord& record) = 0;
  // The counts, after the last fault; `defn` names the record types.
  virtual void finish(const DEFN& defn, const VerifyTally& tally) = 0;
};

std::unique_ptr<VerifyReport> MakeTextReport(std::FILE* out);
std::unique_ptr<VerifyReport> MakeJsonReport(std::FILE* out);

// A record type as the report names it: "<>" for the record type without a
// label, any other label in double quotes ("HP1 ").
std::string RecordTypeName(const RECTYPE& rt);

// The one line of text for a faulty record, without its line end:
//   FILE:N: record type not recognised: "XYZ1"
//   FILE:N: wrong length: expected 187 characters, found 185 (record type <>)
//   FILE:N: bad field EAST in columns 11-20: "51234x.67 " (record type "LINE")
// (several bad fields one after the other, "; " between them).
std::string FaultText(const FaultyRecord& record);

}  // namespace cli
