// Reading a data file record by record. The file is read in large blocks and
// each record is handed out where it lies in the buffer; the only copy is of
// the start of a record that runs past the end of a block.
#include "store/data_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <utility>

#include "files/text_file.h"
#include "utils/zemutils.h"

namespace {

constexpr char CTRL_Z = 26;
// Room before the block for the start of a record cut by the block's end:
// never more than RECORDMAX bytes are carried.
constexpr std::size_t CARRY = LINELEN;
static_assert(RECORDMAX < CARRY);

}  // namespace

RecordReader::RecordReader() : RecordReader(BLOCKSIZE) {}

RecordReader::RecordReader(std::size_t blockSize) : block_(blockSize ? blockSize : 1) {}

RecordReader::~RecordReader() { close(); }

bool RecordReader::isOpen() const { return fd_ >= 0; }

void RecordReader::close() {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  ownsFd_ = true;
  positioned_ = false;
  delete[] buffer_;
  buffer_ = nullptr;
  size_ = at_ = 0;
  eof_ = true;
}

bool RecordReader::open(const std::string& name, std::string_view base, Fault* fault) {
  close();
  failed_ = false;
  recordNumber_ = 0;
  consumed_ = recordOffset_ = 0;
  path_ = fio::resolvePath(name, base);
  auto refuse = [&](int kind, const char* text) {
    if (fault) *fault = Fault{0, kind, text, fio::joinPath(name, base)};
    return false;
  };

  // Looked at before opening, since opening a FIFO or a device may itself
  // wait or act; opened without waiting and looked at again, in case the
  // name was replaced in between.
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return refuse(DATA_NOT_REGULAR, "Not a regular file, left alone : ");
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(DATA_CANNOT_OPEN, "Cannot open file ");
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return refuse(DATA_CANNOT_OPEN, "Cannot open file ");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(DATA_NOT_REGULAR, "Not a regular file, left alone : ");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  buffer_ = new (std::nothrow) char[CARRY + block_ + SLACK]();
  CheckRAM(buffer_);
  fd_ = fd;
  size_ = at_ = CARRY;
  eof_ = false;
  return true;
}

void RecordReader::openStream(int fd, std::string name) {
  close();
  failed_ = false;
  recordNumber_ = 0;
  consumed_ = recordOffset_ = 0;
  path_ = std::move(name);
  buffer_ = new (std::nothrow) char[CARRY + block_ + SLACK]();
  CheckRAM(buffer_);
  fd_ = fd;
  ownsFd_ = false;
  size_ = at_ = CARRY;
  eof_ = false;
}

void RecordReader::openAt(int fd, std::uint64_t from, std::string name) {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  failed_ = false;
  recordNumber_ = 0;
  consumed_ = recordOffset_ = from;
  path_ = std::move(name);
  if (!buffer_) {
    buffer_ = new (std::nothrow) char[CARRY + block_ + SLACK]();
    CheckRAM(buffer_);
  }
  fd_ = fd;
  ownsFd_ = false;
  positioned_ = true;
  position_ = from;
  size_ = at_ = CARRY;
  eof_ = false;
}

bool RecordReader::regularFile(std::uint64_t& size) const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// Moves what is left of the block into the carry room and reads the next
// block behind it. False on an error of the system.
bool RecordReader::fill() {
  const std::size_t left = size_ - at_;
  if (left) std::memmove(buffer_ + CARRY - left, buffer_ + at_, left);
  at_ = CARRY - left;
  size_ = CARRY;
  for (;;) {
    const ssize_t n = positioned_ ? ::pread(fd_, buffer_ + CARRY, block_, static_cast<off_t>(position_))
                                  : ::read(fd_, buffer_ + CARRY, block_);
    if (n > 0) {
      size_ += static_cast<std::size_t>(n);
      position_ += static_cast<std::uint64_t>(n);
      return true;
    }
    if (n == 0) {
      eof_ = true;
      return true;
    }
    if (errno != EINTR) {
      failed_ = true;
      eof_ = true;
      at_ = size_;
      return false;
    }
  }
}

bool RecordReader::next(std::string_view& record) {
  if (fd_ < 0 || failed_) return false;
  for (;;) {
    char* const p = buffer_ + at_;
    const std::size_t avail = size_ - at_;
    // One byte beyond the longest record tells whether a CR closing it is
    // half of a CR LF.
    const std::size_t window = avail < RECORDMAX + 1 ? avail : RECORDMAX + 1;
    std::size_t len = 0;    // the record's characters
    std::size_t taken = 0;  // the bytes they stand for
    if (const void* lf = window ? std::memchr(p, '\n', window) : nullptr) {
      taken = static_cast<std::size_t>(static_cast<const char*>(lf) - p) + 1;
      if (taken >= 2 && p[taken - 2] == '\r') {
        p[taken - 2] = '\n';  // CR LF: one line end, handed out in the CR's place
        len = taken - 1;
      } else if (taken <= RECORDMAX) {
        len = taken;
      } else {
        len = taken = RECORDMAX;  // the line end falls just beyond the longest record
      }
    } else if (window == RECORDMAX + 1) {
      len = taken = RECORDMAX;  // a long line: cut, the rest is the next record
    } else if (!eof_) {
      if (!fill()) return false;
      continue;
    } else {
      // The last line of the file, without a line end; a Ctrl+Z ending the
      // file is not data.
      len = taken = avail;
      if (len && p[len - 1] == CTRL_Z) --len;
      if (len == 0) {
        consumed_ += taken;
        at_ = size_;
        return false;
      }
    }
    recordOffset_ = consumed_;
    consumed_ += taken;
    at_ += taken;
    ++recordNumber_;
    record = std::string_view(p, len);
    return true;
  }
}
