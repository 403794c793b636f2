// Checking a whole data file against a definition, on one thread or on
// several. Several threads split a regular file into pieces at line ends and
// check the pieces side by side; their faulty records are handed on in
// record order, numbered as one pass from the start numbers them, so the
// outcome is that of one thread to the byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/data_file.h"
#include "store/record_check.h"

// The counts of a check.
struct CheckCounts {
  long records = 0;         // records read
  std::uint64_t bytes = 0;  // bytes read
  std::vector<long> byType; // records of each record type position (typeCount() of them)
  long unrecognised = 0;    // records of no record type
  long wrongLength = 0;     // records of the wrong length
  long badFieldRecords = 0; // records with a bad field
  long badFields = 0;       // the bad fields of those records
  long listed = 0;          // faulty records handed to the listener
  bool failed = false;      // reading stopped on an error of the system
  int error = 0;            // its errno

  long faulty() const { return unrecognised + wrongLength + badFieldRecords; }
};

// Told of the faulty records as they are found, in record order.
class CheckListener {
 public:
  virtual ~CheckListener() = default;
  // A faulty record: its number (from 1) and offset in the file, the record
  // as the reader gave it, and the verdict. Valid during the call only.
  virtual void faulty(long number, std::uint64_t offset, std::string_view record, const RecordVerdict& verdict) = 0;
  // After each record (one pass) or each piece (several threads): the bytes
  // and records checked so far.
  virtual void progress(std::uint64_t /*bytes*/, long /*records*/) {}
};

// Checks every record the reader gives from where it stands, on this thread.
// Only the first `listLimit` faulty records are handed to the listener (all
// when negative); every record is counted.
CheckCounts CheckRecords(const RecordChecker& checker, RecordReader& reader, long long listLimit,
                         CheckListener& listener);

// The size of the pieces a file is split into.
constexpr std::size_t CHECK_PIECE = std::size_t{4} << 20;

// Checks the regular file open as `fd`, `size` bytes long, from its start,
// with `threads` threads (one when fewer than two, or for a file of fewer
// than two pieces): counts and listing exactly as CheckRecords over the
// whole file gives them.
CheckCounts CheckFile(const RecordChecker& checker, int fd, std::uint64_t size, int threads, long long listLimit,
                      CheckListener& listener, std::size_t piece = CHECK_PIECE);

// The threads a check runs on when none are asked for: one per processor.
int DefaultCheckThreads();
