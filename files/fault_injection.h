// A test seam in the file layer: makes one step of writing a file fail the
// way the system makes it fail (a full disk, a read-only folder, an I/O
// error), so that a test can show what each writer tells the user and what
// it leaves on disk. Only a test arms it; unarmed, a step costs the test of
// one flag.
//
// The steps of a file opened for writing, in the order they are taken:
//   Open    creating the file (for a safe save: the temporary file beside it)
//   Write   each TextFile::write (put and print go through it)
//   Flush   handing the buffered bytes to the system at the close
//   Sync    asking the disk to keep them (safe save only)
//   Close   closing the file
//   Rename  putting the temporary file in the place of the target (safe save)
// Files opened for reading take no step.
#pragma once
#include <string>

namespace fio::faults {

enum class Step { Open, Write, Flush, Sync, Close, Rename };
inline constexpr int STEP_COUNT = 6;
const char* stepName(Step step);

// From now on, the `nth` time (1: the next one) `step` is taken, by whatever
// file is being written, it fails with the system error `err` (ENOSPC,
// EACCES, EIO, ...). The steps before and after it go through. Arming again
// replaces the failure; counting starts afresh. With `onlyFile`, only the
// steps of files of that name (the last part of the path) count.
void failAt(Step step, int nth, int err, const std::string& onlyFile = "");
// Counts the steps from now on without failing any.
void startCounting(const std::string& onlyFile = "");
// How many times `step` was taken since failAt or startCounting.
int taken(Step step);
// True once the armed failure has happened; the path of the file it hit.
bool fired();
const std::string& firedPath();
// Off: nothing armed, nothing counted. Not part of ResetAll, which the
// program runs itself (a command resets the store before it reads), so a
// test arms the seam, runs the program and clears it.
void clear();

namespace detail {
extern bool active;
bool hit(Step step, const std::string& path, int& err);
}  // namespace detail

// For the file layer: true when this step of writing `path` must fail, with
// the error in `err`. Unarmed, a load and a branch.
inline bool failsNow(Step step, const std::string& path, int& err) {
  return detail::active && detail::hit(step, path, err);
}

}  // namespace fio::faults
