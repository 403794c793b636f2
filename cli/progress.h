// Progress of a long run on standard error: the file, the bytes and records
// read and the rate, on one line redrawn in place. Nothing at all for a run
// shorter than DELAY, nor when standard error is no terminal (or --quiet).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "store/data_file.h"

namespace cli {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  // Nothing is shown before the run has lasted this long, and the line is
  // redrawn at most once in each INTERVAL.
  static constexpr std::chrono::milliseconds DELAY{500};
  static constexpr std::chrono::milliseconds INTERVAL{250};
  // The clock is looked at once in so many records.
  static constexpr long RECORDS_BETWEEN_LOOKS = 64;

  // `now` stands in for the clock in tests. The run starts now.
  Progress(std::FILE* err, bool enabled, std::function<Clock::time_point()> now = Clock::now);
  ~Progress();  // takes the line away
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // A new file: its counts start from 0.
  void startFile(std::string_view name);
  // The file's bytes and records so far; cheap enough for every record.
  void update(std::uint64_t bytes, long records) {
    if (enabled_ && records - lastLook_ >= RECORDS_BETWEEN_LOOKS) look(bytes, records);
  }
  // Takes the line away, if one is shown: before anything else is written
  // to the terminal, and at the end.
  void clear();
  bool shown() const { return shown_; }

  // The line as it is drawn: "NAME  12.5 MiB  40960 records  3.1 MiB/s".
  static std::string Line(std::string_view name, std::uint64_t bytes, long records, double seconds);

 private:
  void look(std::uint64_t bytes, long records);

  std::FILE* err_;
  bool enabled_;
  std::function<Clock::time_point()> now_;
  Clock::time_point runStart_, fileStart_, lastDrawn_;
  std::string name_;
  long lastLook_ = 0;
  bool shown_ = false;
};

// When reading `reader` (the data file `name`) stopped on an error of the
// system: the progress line goes, the error is told on `err`, and true.
bool TellReadFailure(const RecordReader& reader, const std::string& name, Progress& progress, std::FILE* err);

// Opens the data file `name` on `reader` ("-": the descriptor `in`); when it
// cannot be read, the progress line goes, the fault is told on `err`, and false.
bool OpenDataOrTell(RecordReader& reader, const std::string& name, int in, Progress& progress, std::FILE* err);

}  // namespace cli
