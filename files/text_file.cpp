#include "files/text_file.h"
#include "files/fault_injection.h"
#include "include/c_locale.h"
#include "include/module_reset.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fio {

namespace {

constexpr int CTRL_Z = 26;

InjectedFailure pendingFailure = InjectedFailure::None;

// The temporary files of the safe saves in progress, each with the process
// that made it (a child of a fork does not remove its parent's). A save
// beyond the table's room is simply not tracked.
// A signal handler reads the table: a name is put in only once its owner
// is, and taken out in one store.
struct LiveSave {
  std::atomic<const char*> temp{nullptr};
  std::atomic<pid_t> owner{0};
};
constexpr int MAXLIVESAVES = 32;
LiveSave liveSaves[MAXLIVESAVES];

void removeAtExit() { removeTemporaries(); }

void track(const std::string& temp) {
  static const bool hooked = std::atexit(removeAtExit) == 0;
  (void)hooked;
  for (LiveSave& s : liveSaves)
    if (!s.temp.load()) {
      s.owner.store(::getpid());
      s.temp.store(temp.c_str());
      return;
    }
}

void untrack(const std::string& temp) {
  for (LiveSave& s : liveSaves)
    if (s.temp.load() == temp.c_str()) s.temp.store(nullptr);
}


char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); a relative link is read from the link's own folder. Empty when the
// chain does not end.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(PATH_MAX);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return path;
    std::string to(buf.data(), static_cast<std::size_t>(n));
    if (to[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) to = path.substr(0, slash + 1) + to;
    }
    path = to;
  }
  return {};
}

bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isOctal(int c) { return c >= '0' && c <= '7'; }
bool isHex(int c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string joinPath(std::string_view name, std::string_view base) {
  if (base.empty() || name.find('/') != std::string_view::npos) return std::string(name);
  std::string p(base);
  if (p.back() != '/') p += '/';
  p += name;
  return p;
}

std::string resolvePath(std::string_view name, std::string_view base) {
  std::string joined = joinPath(name, base);
  struct stat st;
  if (::lstat(joined.c_str(), &st) == 0) return joined;

  std::size_t slash = joined.rfind('/');
  std::string prefix = slash == std::string::npos ? std::string() : joined.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? joined : joined.substr(slash + 1);
  if (leaf.empty()) return joined;

  DIR* d = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (!d) return joined;
  std::string best;
  while (dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (!sameIgnoringCase(n, leaf)) continue;
    if (!isRegularFile(prefix + e->d_name)) continue;
    // Several spellings of one name: take a fixed one, not the directory's order.
    if (best.empty() || n < best) best = e->d_name;
  }
  ::closedir(d);
  return best.empty() ? joined : prefix + best;
}

bool exists(std::string_view name, std::string_view base) {
  struct stat st;
  return ::stat(resolvePath(name, base).c_str(), &st) == 0;
}

Kind kindOf(std::string_view name, std::string_view base) {
  struct stat st;
  if (::stat(resolvePath(name, base).c_str(), &st) != 0) return Kind::Missing;
  return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool removeFile(std::string_view name, std::string_view base) {
  return ::unlink(resolvePath(name, base).c_str()) == 0;
}

void injectFailure(InjectedFailure where) { pendingFailure = where; }

void resetTextFiles() { pendingFailure = InjectedFailure::None; }

void removeTemporaries() {
  const pid_t self = ::getpid();
  for (LiveSave& s : liveSaves)
    if (const char* temp = s.temp.load(); temp && s.owner.load() == self) {
      ::unlink(temp);
      s.temp.store(nullptr);
    }
}
namespace {
const ResetRegistration registered{ResetLayer::files, resetTextFiles};
}  // namespace

// --- opening and closing ---

TextFile::~TextFile() {
  if (mode_ == Mode::SafeWrite)
    abandon();
  else
    close();
}

void TextFile::clearState() {
  fp_ = nullptr;
  target_.clear();
  tempPath_.clear();
  pushback_.clear();
  writeFailed_ = false;
  inject_ = InjectedFailure::None;
}

bool TextFile::open(std::string_view name, Mode mode, std::string_view base) {
  close();
  mode_ = mode;
  lastErrno_ = 0;
  notRegular_ = false;
  path_ = resolvePath(name, base);
  if (mode != Mode::Read) {
    inject_ = pendingFailure;
    pendingFailure = InjectedFailure::None;
  }

  if (mode == Mode::Read) return openRead();
  if (mode == Mode::SafeWrite) return openSafeWrite();

  int err = 0;
  if (faults::failsNow(faults::Step::Open, path_, err)) {
    lastErrno_ = err;
    clearState();
    return false;
  }
  fp_ = std::fopen(path_.c_str(), "wb");
  if (!fp_) {
    lastErrno_ = errno;
    clearState();
    return false;
  }
  return true;
}

bool TextFile::refuseNotRegular(int err) {
  notRegular_ = true;
  lastErrno_ = err;
  clearState();
  return false;
}

bool TextFile::openRead() {
  // Looked at before opening, since opening a FIFO or a device may itself
  // wait or act; opened without waiting and looked at again, in case the
  // name was replaced in between; then read as usual (blocking).
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return refuseNotRegular(S_ISDIR(st.st_mode) ? EISDIR : 0);
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    lastErrno_ = errno;
    clearState();
    return false;
  }
  if (::fstat(fd, &st) != 0) {
    lastErrno_ = errno;
    ::close(fd);
    clearState();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuseNotRegular(S_ISDIR(st.st_mode) ? EISDIR : 0);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fp_ = ::fdopen(fd, "rb");
  if (!fp_) {
    lastErrno_ = errno;
    ::close(fd);
    clearState();
    return false;
  }
  return true;
}

bool TextFile::openSafeWrite() {
  // The new content goes into a hidden file in the same folder (a rename is
  // only atomic within one file system); links are followed so the file
  // they point at is the one replaced and the links stay as they are.
  target_ = followLinks(path_);
  if (target_.empty()) {
    lastErrno_ = ELOOP;
    clearState();
    return false;
  }
  struct stat st;
  const bool targetExists = ::stat(target_.c_str(), &st) == 0;
  // A rename would put a regular file in the place of a device or a FIFO.
  if (targetExists && !S_ISREG(st.st_mode)) return refuseNotRegular(S_ISDIR(st.st_mode) ? EISDIR : 0);
  // A rename would replace a read-only file as long as its folder is
  // writable; a file marked read-only stays as it is, for root too.
  if (targetExists) {
    // The system's reason when it has one (a read-only file system says so).
    const int writable = ::access(target_.c_str(), W_OK) == 0 ? 0 : errno;
    if (writable != 0 || (st.st_mode & 0222) == 0) {
      lastErrno_ = writable != 0 ? writable : EACCES;
      clearState();
      return false;
    }
  }
  std::size_t slash = target_.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // Named in place, and tracked as soon as it exists: nothing that could
  // run out of memory (and end the program) comes in between.
  tempPath_ = dir + "." + leaf + ".XXXXXX";
  int err = 0;
  if (faults::failsNow(faults::Step::Open, path_, err)) {
    lastErrno_ = err;
    clearState();
    return false;
  }
  int fd = ::mkstemp(tempPath_.data());
  if (fd < 0) {
    lastErrno_ = errno;
    clearState();
    return false;
  }
  track(tempPath_);
  // The replacement keeps the old file's permissions, or gets a new file's.
  mode_t perms;
  if (targetExists) {
    perms = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    perms = 0666 & ~mask;
  }
  ::fchmod(fd, perms);
  fp_ = ::fdopen(fd, "wb");
  if (!fp_) {
    lastErrno_ = errno;
    ::close(fd);
    ::unlink(tempPath_.c_str());
    untrack(tempPath_);
    clearState();
    return false;
  }
  return true;
}

bool TextFile::close() {
  if (!fp_) return true;
  if (mode_ == Mode::Read) {
    std::fclose(fp_);
    clearState();
    return true;
  }

  bool ok = !writeFailed_;
  // The first failure is the one told; the file is closed whatever failed.
  auto fail = [&](int err) {
    if (!ok) return;
    lastErrno_ = err;
    ok = false;
  };
  int err = 0;
  if (faults::failsNow(faults::Step::Flush, path_, err))
    fail(err);
  else if (std::fflush(fp_) != 0)
    fail(errno);
  if (mode_ == Mode::SafeWrite && ok) {
    if (inject_ == InjectedFailure::Flush)
      fail(EIO);
    else if (faults::failsNow(faults::Step::Sync, path_, err))
      fail(err);
    else if (::fsync(fileno(fp_)) != 0)
      fail(errno);
  } else if (mode_ == Mode::Write && ok && inject_ == InjectedFailure::Flush) {
    fail(EIO);
  }
  const bool closeFails = faults::failsNow(faults::Step::Close, path_, err);
  if (std::fclose(fp_) != 0)
    fail(errno);
  else if (closeFails)
    fail(err);

  if (mode_ == Mode::SafeWrite) {
    struct stat st;
    // Put in the place of something else since the open: left alone too.
    if (ok && ::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      notRegular_ = true;
      lastErrno_ = S_ISDIR(st.st_mode) ? EISDIR : 0;
      ok = false;
    }
    if (ok) {
      if (inject_ == InjectedFailure::Rename)
        fail(EIO);
      else if (faults::failsNow(faults::Step::Rename, path_, err))
        fail(err);
      else if (std::rename(tempPath_.c_str(), target_.c_str()) != 0)
        fail(errno);
    }
    if (!ok) ::unlink(tempPath_.c_str());
    untrack(tempPath_);
    if (ok) {
      // Make the new name itself durable; a failure here loses nothing.
      std::size_t slash = target_.rfind('/');
      std::string dir = slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
      int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
      if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
      }
    }
  }
  clearState();
  return ok;
}

void TextFile::abandon() {
  if (!fp_) return;
  if (mode_ != Mode::SafeWrite) {
    close();
    return;
  }
  std::fclose(fp_);
  ::unlink(tempPath_.c_str());
  untrack(tempPath_);
  clearState();
}

std::string TextFile::errorText() const {
  if (lastErrno_) return std::string(std::strerror(lastErrno_));
  return notRegular_ ? std::string("not a regular file") : std::string();
}

// --- reading ---

int TextFile::rawGet() {
  if (!pushback_.empty()) {
    unsigned char c = static_cast<unsigned char>(pushback_.back());
    pushback_.pop_back();
    return c;
  }
  if (!fp_ || mode_ != Mode::Read) return EOF;
  return std::getc(fp_);
}

void TextFile::unget(int c) {
  if (c != EOF) pushback_.push_back(static_cast<char>(c));
}

int TextFile::get() {
  int c = rawGet();
  if (c == '\r') {
    int d = rawGet();
    if (d == '\n') return '\n';
    unget(d);
  } else if (c == CTRL_Z) {
    int d = rawGet();
    if (d == EOF) return EOF;
    unget(d);
  }
  return c;
}

bool TextFile::atEnd() {
  int c = get();
  if (c == EOF) return true;
  unget(c);
  return false;
}

bool TextFile::getLine(char* buf, std::size_t size) {
  if (size == 0) return false;
  std::size_t n = 0;
  while (n + 1 < size) {
    int c = get();
    if (c == EOF) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return n > 0;
}

bool TextFile::readLine(std::string& line) {
  line.clear();
  int c = get();
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = get();
  }
  return true;
}

// Collects the characters of one number as scanf would take them; on no
// number everything but the skipped blanks is given back.
bool TextFile::scanNumber(std::string& out, bool integer) {
  out.clear();
  int c = get();
  while (isBlank(c)) c = get();

  // Gives back the characters taken from position `keep` on, and `c`.
  auto giveBack = [&](std::size_t keep) {
    unget(c);
    while (out.size() > keep) {
      unget(static_cast<unsigned char>(out.back()));
      out.pop_back();
    }
  };
  auto take = [&] {
    out.push_back(static_cast<char>(c));
    c = get();
  };

  if (c == '+' || c == '-') take();
  std::size_t start = out.size();

  if (integer) {
    if (c == '0') {
      take();
      if (c == 'x' || c == 'X') {
        std::size_t beforeX = out.size();
        take();
        if (!isHex(c)) {
          giveBack(beforeX);  // "0x" with no digit reads as 0
          return true;
        }
        while (isHex(c)) take();
      } else {
        while (isOctal(c)) take();
      }
    } else {
      while (isDigit(c)) take();
    }
    if (out.size() == start) {
      giveBack(0);
      return false;
    }
    unget(c);
    return true;
  }

  // Infinity and not-a-number, as the C library writes them.
  if (c == 'i' || c == 'I' || c == 'n' || c == 'N') {
    const char* word = (c == 'i' || c == 'I') ? "inf" : "nan";
    for (const char* w = word; *w; ++w) {
      if (lower(static_cast<char>(c)) != *w) {
        giveBack(0);
        return false;
      }
      take();
    }
    if (word[0] == 'i') {
      std::size_t beforeRest = out.size();
      for (const char* w = "inity"; *w; ++w) {
        if (lower(static_cast<char>(c)) != *w) {
          giveBack(beforeRest);
          return true;
        }
        take();
      }
    }
    unget(c);
    return true;
  }

  std::size_t digits = 0;
  while (isDigit(c)) { take(); ++digits; }
  if (c == '.') {
    take();
    while (isDigit(c)) { take(); ++digits; }
  }
  if (digits == 0) {
    giveBack(0);
    return false;
  }
  if (c == 'e' || c == 'E') {
    std::size_t beforeE = out.size();
    take();
    if (c == '+' || c == '-') take();
    if (!isDigit(c)) {
      giveBack(beforeE);
      return true;
    }
    while (isDigit(c)) take();
  }
  unget(c);
  return true;
}

bool TextFile::readInt(int& value) {
  std::string s;
  if (!scanNumber(s, true)) return false;
  CLocale c;
  long long v = std::strtoll(s.c_str(), nullptr, 0);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  return true;
}

bool TextFile::readDouble(double& value) {
  std::string s;
  if (!scanNumber(s, false)) return false;
  CLocale c;
  value = std::strtod(s.c_str(), nullptr);
  return true;
}

// --- writing ---

bool TextFile::failWrite(int err) {
  writeFailed_ = true;
  if (!lastErrno_) lastErrno_ = err;
  return false;
}

bool TextFile::write(std::string_view text) {
  if (!fp_ || mode_ == Mode::Read || writeFailed_) return false;
  // The text with CR LF line ends, in room kept from call to call.
  thread_local std::string out;
  out.clear();
  for (;;) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) break;
    out.append(text.data(), lf);
    out.append("\r\n", 2);
    text.remove_prefix(lf + 1);
  }
  out.append(text);
  return putOut(out);
}

bool TextFile::writeBytes(std::string_view bytes) {
  if (!fp_ || mode_ == Mode::Read || writeFailed_) return false;
  return putOut(bytes);
}

bool TextFile::putOut(std::string_view bytes) {
  if (inject_ == InjectedFailure::Write) return failWrite(ENOSPC);
  int err = 0;
  if (faults::failsNow(faults::Step::Write, path_, err)) return failWrite(err);
  if (std::fwrite(bytes.data(), 1, bytes.size(), fp_) != bytes.size()) return failWrite(errno);
  return true;
}

bool TextFile::put(char c) { return write(std::string_view(&c, 1)); }

bool TextFile::print(const char* format, ...) {
  std::string text;
  {
    CLocale c;
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    if (n < 0) {
      va_end(ap2);
      return failWrite(EINVAL);
    }
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, ap2);
    va_end(ap2);
    text.resize(static_cast<std::size_t>(n));
  }
  return write(text);
}

}  // namespace fio
