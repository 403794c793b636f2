/*
 * Draws and removes a one-row progress line, and words the read failures that have to interrupt
 * it. startFile begins a file's counts, update passes about one record in 64 to look, and look
 * decides by the clock whether to draw. shown_ ties them together: only look sets it and clear
 * acts on it, so a disabled object writes nothing.
 */
#include "cli/progress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cli/inputs.h"
#include "cli/messages.h"

namespace cli {

namespace {

// "512 B", "12.5 KiB", "3.0 MiB", "1.2 GiB".
std::string Bytes(double n) {
  static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  int u = 0;
  // 13107200 is divided twice and gives "12.5 MiB"; the limit on u keeps the index at TiB for
  // anything larger.
  while (n >= 1024 && u < 4) {
    n /= 1024;
    ++u;
  }
  char text[32];
  if (u == 0)
    std::snprintf(text, sizeof text, "%.0f %s", n, units[u]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", n, units[u]);
  return text;
}

}  // namespace

Progress::Progress(std::FILE* err, bool enabled, std::function<Clock::time_point()> now)
    : err_(err), enabled_(enabled), now_(std::move(now)) {
  runStart_ = fileStart_ = lastDrawn_ = now_();
}

Progress::~Progress() { clear(); }

void Progress::startFile(std::string_view name) {
  // A long path keeps its end, so that the line stays on one row.
  constexpr std::size_t MAXNAME = 40;
  name_ = name.size() <= MAXNAME ? std::string(name) : "..." + std::string(name.substr(name.size() - (MAXNAME - 3)));
  // Record counts start again at 0: a value of 5000 left from the last file would hold back every
  // look until record 5064.
  lastLook_ = 0;
  if (enabled_) fileStart_ = now_();
}

void Progress::clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", err_);
  std::fflush(err_);
  shown_ = false;
}

std::string Progress::Line(std::string_view name, std::uint64_t bytes, long records, double seconds) {
  std::string line(name);
  line += "  " + Bytes(static_cast<double>(bytes));
  line += "  " + std::to_string(records) + (records == 1 ? " record" : " records");
  if (seconds > 0) line += "  " + Bytes(static_cast<double>(bytes) / seconds) + "/s";
  return line;
}

void Progress::look(std::uint64_t bytes, long records) {
  // Set before the early returns, so that a look that draws nothing also waits for the next 64
  // records.
  lastLook_ = records;
  const Clock::time_point t = now_();
  if (t - runStart_ < DELAY) return;
  // After a clear the line may come back without waiting for INTERVAL.
  if (shown_ && t - lastDrawn_ < INTERVAL) return;
  lastDrawn_ = t;
  const double seconds = std::chrono::duration<double>(t - fileStart_).count();
  // Erased to the end of the row: the line before may have been longer.
  std::fprintf(err_, "\r%s\x1b[K", Line(name_, bytes, records, seconds).c_str());
  std::fflush(err_);
  shown_ = true;
}

bool TellReadFailure(const RecordReader& reader, const std::string& name, Progress& progress, std::FILE* err) {
  // Saved first, as the calls below may change errno.
  const int error = errno;
  if (!reader.failed()) return false;
  progress.clear();
  std::fprintf(err, "vurnzem: %s: read error after record %ld: %s\n", name.c_str(), reader.recordNumber(),
               std::strerror(error));
  return true;
}

bool OpenDataOrTell(RecordReader& reader, const std::string& name, int in, Progress& progress, std::FILE* err) {
  Fault why;
  if (OpenData(reader, name, in, why)) return true;
  progress.clear();
  WriteFault(err, name, why);
  return false;
}

}  // namespace cli
