// The table every writer of the program is put through: each step of
// writing a file (files/fault_injection.h) failing in turn, at each time the
// writer takes it, with the system errors that step meets in practice. For
// every case the folder must afterwards hold its old files byte for byte
// (or, for a file the writer finished before the failure, its new content),
// and nothing else: no temporary file left beside them. What the user is
// told is the writer's own check.
#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/fault_injection.h"
#include "support/temp_dir.h"

namespace writefaults {

using fio::faults::Step;

// A step failing with an error.
struct Point {
  Step step;
  int err;
};

// The failures put to every writer: a folder the user may not write in or a
// read-only file system, a full disk or a quota at every step where the
// system can say so, an I/O error where the disk can, a rename refused.
inline const std::vector<Point>& Points() {
  static const std::vector<Point> points = {
      {Step::Open, EACCES},   {Step::Open, EROFS},    {Step::Open, ENOSPC},  {Step::Write, ENOSPC},
      {Step::Write, EIO},     {Step::Flush, ENOSPC},  {Step::Flush, EDQUOT}, {Step::Sync, EIO},
      {Step::Close, EDQUOT},  {Step::Rename, EACCES}, {Step::Rename, EIO},
  };
  return points;
}

inline const char* ErrName(int err) {
  switch (err) {
    case EACCES: return "EACCES";
    case EROFS: return "EROFS";
    case ENOSPC: return "ENOSPC";
    case EDQUOT: return "EDQUOT";
    case EIO: return "EIO";
    case EFBIG: return "EFBIG";
  }
  return "E";
}

inline std::string PointName(const Point& p) {
  return std::string(fio::faults::stepName(p.step)) + "_" + ErrName(p.err);
}

// The regular files of a folder and their bytes (sub-folders left out).
using Snapshot = std::map<std::string, std::string>;
inline Snapshot Take(const std::string& dir) {
  Snapshot s;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) s[e.path().filename().string()] = testkit::ReadBytes(e.path().string());
  return s;
}

inline std::string Leaf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One writer of the program, driven as the user drives it.
struct Writer {
  const char* name;
  // The program and the folder as they stand before the save: the old
  // files, the store, the keys the save will read (`failing`: the keys for
  // the alert too). Run before every case.
  std::function<void(bool failing)> prepare;
  // The save.
  std::function<void()> run;
  // After a save that ran into the failure of `err` while writing
  // `failedPath`: the user was told, with the file's name, and nothing
  // passes for saved.
  std::function<void(const std::string& failedPath, int err)> expectTold;
  // The one file of the save whose steps fail (its name), or any file.
  std::string onlyFile = "";
};

// Puts `writer` through `point` at each time it takes that step, in the
// folder `dir`.
inline void RunCases(const Writer& writer, const Point& point, const std::string& dir) {
  namespace faults = fio::faults;
  struct Off {
    ~Off() { faults::clear(); }
  } off;  // whatever assertion ends the cases
  writer.prepare(false);
  const Snapshot before = Take(dir);
  faults::startCounting(writer.onlyFile);
  writer.run();
  const int times = faults::taken(point.step);
  faults::clear();
  const Snapshot written = Take(dir);
  // Every writer saves through the file layer's safe save, which takes each
  // step at least once.
  ASSERT_GT(times, 0) << writer.name << " never takes the " << faults::stepName(point.step)
                      << " step: it does not write through the file layer";

  for (int nth = 1; nth <= times; ++nth) {
    SCOPED_TRACE(std::string(faults::stepName(point.step)) + " number " + std::to_string(nth) + " of " +
                 std::to_string(times) + " fails with " + std::strerror(point.err));
    for (const auto& [name, bytes] : Take(dir)) std::filesystem::remove(dir + "/" + name);
    writer.prepare(true);
    ASSERT_EQ(Take(dir), before);
    faults::failAt(point.step, nth, point.err, writer.onlyFile);
    writer.run();
    const bool fired = faults::fired();
    const std::string failedPath = faults::firedPath();
    faults::clear();
    ASSERT_TRUE(fired);

    const Snapshot after = Take(dir);
    const std::string failed = Leaf(failedPath);
    // The file the failure hit is as it was, or still missing.
    if (before.count(failed))
      EXPECT_EQ(after.count(failed) ? after.at(failed) : "<removed>", before.at(failed)) << failed;
    else
      EXPECT_EQ(after.count(failed), 0u) << failed << " was made";
    // Every other file is as it was, or as the whole save writes it (a file
    // finished before the failure); nothing else is there.
    for (const auto& [name, bytes] : after) {
      const bool old = before.count(name) && before.at(name) == bytes;
      const bool whole = written.count(name) && written.at(name) == bytes;
      EXPECT_TRUE(old || whole) << name << " holds neither its old nor its new content";
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(after.count(name), 1u) << name << " is gone";
    writer.expectTold(failedPath, point.err);
  }
}

}  // namespace writefaults
