// Data files (".ZEM" and the plain data files the transfers read): one
// fixed-layout record per line. The reader is built for files of gigabytes:
// it reads in large blocks and hands out each record as a view into its
// buffer, with no allocation per record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/fault.h"

// The record buffer's size: a record is at most LINELEN - 2 characters, its
// line end included; a longer line is read as two (or more) records.
constexpr int LINELEN = 4000;
constexpr std::size_t RECORDMAX = LINELEN - 2;

// The kinds of the faults open() gives.
constexpr int DATA_CANNOT_OPEN = 1;  // missing, unreadable
constexpr int DATA_NOT_REGULAR = 2;  // a FIFO, a device, a folder: left alone

class RecordReader {
 public:
  // The size of one read from the file.
  static constexpr std::size_t BLOCKSIZE = std::size_t{1} << 20;
  // A record next() hands out is followed in memory by at least this many
  // readable bytes (what the buffer holds after it), so that its last
  // fields can be read a block of characters at a time.
  static constexpr std::size_t SLACK = 64;

  RecordReader();
  // Reads `blockSize` bytes at a time (at least 1): tests use small blocks to
  // put a line end across the edge of a block.
  explicit RecordReader(std::size_t blockSize);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Opens `name` (relative to `base` unless it holds a "/"; names matched
  // without regard to letter case, as every file of the program), closing
  // whatever was open. Only a regular file is read. False, with the fault as
  // the user is told it ("Cannot open file " / "Not a regular file, left
  // alone : " and the name joined to `base`, kind DATA_CANNOT_OPEN /
  // DATA_NOT_REGULAR), when it cannot be read. An empty file opens and gives
  // no record.
  bool open(const std::string& name, std::string_view base, Fault* fault = nullptr);
  // Reads a descriptor that is already open, whatever it stands for (a pipe,
  // a terminal, a file), to its end: standard input, for a program that reads
  // "-". `name` is what path() then gives. The descriptor is not closed by
  // close(); closing whatever was open before goes as for open().
  void openStream(int fd, std::string name);
  // Reads the regular file open as `fd` from byte `from` on, by position
  // (pread), so that several readers can share one descriptor: records are
  // numbered from 1 there, their offsets counted from the file's start. The
  // descriptor is not closed by close(); the buffer of an earlier file is
  // kept for this one. From a line start, the records are those one reading
  // from the file's start gives from there on.
  void openAt(int fd, std::uint64_t from, std::string name);
  // Closes the file and releases the buffer; the last view handed out goes
  // with it.
  void close();
  bool isOpen() const;

  // The next record: the line's characters with its line end as one "\n"
  // (CR LF and LF both end a line, a lone CR is data; a Ctrl+Z as the very
  // last byte of the file is not data). A record holds at most RECORDMAX
  // characters, its line end counted, as fgets with a buffer of RECORDMAX + 1
  // reads it: a line longer than RECORDMAX - 1 characters gives RECORDMAX
  // characters without a line end, then the rest as the next record (or
  // records). The last line of a file without a line end comes without
  // "\n". A NUL byte is data like any other. False at the end of the file,
  // when nothing is open, or on a read error (see failed()). The view stays
  // valid until the next call of next(), open() or close().
  bool next(std::string_view& record);

  // Records read so far, counted from 1; 0 before the first.
  long recordNumber() const { return recordNumber_; }
  // Where the last record handed out starts in the file, counted in bytes
  // from 0; and the bytes of the file handed out so far (the line ends as
  // they stand in the file, and a closing Ctrl+Z, counted).
  std::uint64_t recordOffset() const { return recordOffset_; }
  std::uint64_t bytesRead() const { return consumed_; }
  // True when reading stopped on an error of the system, not at the end.
  bool failed() const { return failed_; }
  // The path opened (after the case-blind look-up).
  const std::string& path() const { return path_; }
  // The descriptor read, and whether it is a regular file that can be read
  // by position (opened by open(), or a stream that is one), with its size.
  int descriptor() const { return fd_; }
  bool regularFile(std::uint64_t& size) const;

 private:
  bool fill();

  // The buffer: LINELEN bytes of carry room, then the block. When a record
  // runs past the end of the block, its start is copied into the carry room
  // just before the block and the next block is read behind it, so every
  // record lies whole in one piece of memory.
  std::size_t block_;
  int fd_ = -1;
  bool ownsFd_ = true;
  bool positioned_ = false;   // read by pread from position_
  std::uint64_t position_ = 0;
  std::string path_;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;    // end of the bytes read (an index into buffer_)
  std::size_t at_ = 0;      // first byte not yet handed out
  bool eof_ = false;
  bool failed_ = false;
  long recordNumber_ = 0;
  std::uint64_t consumed_ = 0;      // file bytes before buffer_[at_]
  std::uint64_t recordOffset_ = 0;  // file offset of the last record
};
