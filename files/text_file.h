// Text files in the form the exchange files have travelled in between
// facilities: lines end with carriage return + line feed on disk and with a
// single line feed in the program, and a Ctrl+Z closing the file is not data.
//
// File names: "/" separates directories. A name holding one is used as it
// stands; any other is taken relative to a base directory (the working
// directory, empty or ending with "/"). The last part of a name is matched
// without regard to letter case, so files named on another system in capitals
// are found and replaced rather than doubled.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace fio {

// The name joined to the base as it stands, without looking at the disk.
std::string joinPath(std::string_view name, std::string_view base);
// The path of the file that `name` stands for: the joined path when a file of
// exactly that name exists (or no file matches at all), otherwise the path of
// an ordinary file in the same folder whose name differs only in letter case
// (the first in character order when there are several).
std::string resolvePath(std::string_view name, std::string_view base);

// True when something of that name (after resolution) exists.
bool exists(std::string_view name, std::string_view base = "");

// What a name (after resolution, links followed) stands for. Only a regular
// file is read or replaced: a FIFO or a terminal would block a read, a device
// such as /dev/zero never ends, and a save would put a file in a device's place.
enum class Kind { Missing, Regular, Other };
Kind kindOf(std::string_view name, std::string_view base = "");
// Deletes the file; false when it could not be deleted.
bool removeFile(std::string_view name, std::string_view base = "");

enum class Mode {
  Read,       // a regular file only; anything else is refused without waiting
  Write,      // truncates the file in place, whatever it is
  SafeWrite,  // writes beside the file and replaces it only on a good close;
              // links are followed, and a target that is not a regular file
              // (a device, a FIFO, a socket, a folder) is refused
};

enum class InjectedFailure { None, Write, Flush, Rename };

class TextFile {
 public:
  TextFile() = default;
  // A SafeWrite still open is dropped, not committed: only an explicit good
  // close() replaces the target (an exit in the middle of a save must not).
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens `name` (resolved against `base`); closes whatever was open first.
  // False when the file cannot be opened; errorText() then says why.
  bool open(std::string_view name, Mode mode, std::string_view base = "");
  // Ends the file. For a writer, true only when everything written reached the
  // disk (and, for SafeWrite, the file was replaced); on failure a SafeWrite
  // target keeps its old content. Closing a closed file returns true.
  bool close();
  // Drops a SafeWrite in progress (the target is left as it was); a plain
  // writer or reader is simply closed.
  void abandon();

  bool isOpen() const { return fp_ != nullptr; }
  Mode mode() const { return mode_; }
  // The path actually opened (after resolution).
  const std::string& path() const { return path_; }
  // The system's text for the last failure, or empty.
  std::string errorText() const;
  // True when the last open() was refused because the name stands for
  // something other than a regular file.
  bool notRegular() const { return notRegular_; }

  // --- reading ---
  // The next character with line ends turned into "\n", or EOF at the end.
  int get();
  // True when no more characters can be read.
  bool atEnd();
  // Like fgets: at most size - 1 characters, up to and including "\n", zero
  // ended; never writes past `size`. False when nothing was read.
  bool getLine(char* buf, std::size_t size);
  // A whole line of any length, without its line end. False at the end.
  bool readLine(std::string& line);
  // The next integer with the "%i" rules: blanks and line ends skipped, an
  // optional sign, 0x for hexadecimal, a leading 0 for octal. Values beyond
  // int are held at its limits. False (nothing consumed but the blanks) when
  // no number follows.
  bool readInt(int& value);
  // The next floating-point number with the "%lf" rules.
  bool readDouble(double& value);

  // --- writing ---; false once any write has failed
  bool put(char c);
  bool write(std::string_view text);
  // The bytes as they stand, line ends included (a file whose lines end as
  // its own format says, such as CSV or JSON Lines).
  bool writeBytes(std::string_view bytes);
  // The format is always one of the program's own constants; texts from a file
  // or the user go through write() or a "%s".
  bool print(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  int rawGet();
  void unget(int c);
  bool scanNumber(std::string& out, bool integer);
  bool failWrite(int err);
  void clearState();
  bool refuseNotRegular(int err);
  bool openRead();
  bool openSafeWrite();
  bool putOut(std::string_view bytes);

  std::FILE* fp_ = nullptr;
  Mode mode_ = Mode::Read;
  std::string path_;      // the file the program asked for
  std::string target_;    // SafeWrite: the file to replace (links followed)
  std::string tempPath_;  // SafeWrite: the file being written
  InjectedFailure inject_ = InjectedFailure::None;
  std::string pushback_;  // characters read ahead, last one first out
  bool writeFailed_ = false;
  int lastErrno_ = 0;
  bool notRegular_ = false;
};

// Test hook: makes the next file opened for writing fail at the chosen step,
// as a full disk or a failing rename would (Rename applies to SafeWrite), so
// what a failed save leaves behind can be shown. files/fault_injection.h
// fails any one step of any file, with the error of one's choice.
void injectFailure(InjectedFailure where);

// Removes the temporary files of the safe saves in progress in this process,
// leaving the files they would have replaced as they are. Run at exit (an end
// in the middle of a save, such as running out of memory, leaves nothing
// behind); it only unlinks, so a signal handler may call it too.
void removeTemporaries();

// Back to the start state (no injected failure).
void resetTextFiles();

}  // namespace fio
