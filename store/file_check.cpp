// The check of a whole file. One thread reads the records in order. Several
// threads take pieces of the file in turn: piece k holds the records that
// start from the first line end at or after its first byte (the byte before
// it, strictly) up to the first line end at or after its last byte, so that
// every piece starts where one pass from the start would start a record (see
// PieceStart). The pieces are put back together in order by the calling
// thread, with at most two pieces a thread in hand; a piece keeps at most
// PIECE_KEEP bytes of faulty records to list, and one with more is read
// again by the calling thread when its turn comes, so memory stays bounded
// whatever the file holds.
#include "store/file_check.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Counts one record's verdict.
void Count(CheckCounts& counts, const RecordChecker& checker, const RecordVerdict& verdict) {
  if (checker.recordType(verdict.rtPosition)) ++counts.byType[static_cast<std::size_t>(verdict.rtPosition)];
  switch (verdict.fault) {
    case RecordFault::unrecognised: ++counts.unrecognised; break;
    case RecordFault::length: ++counts.wrongLength; break;
    case RecordFault::fields:
      ++counts.badFieldRecords;
      counts.badFields += verdict.badCount;
      break;
    case RecordFault::none: break;
  }
}

void Add(CheckCounts& to, const CheckCounts& from) {
  to.records += from.records;
  to.bytes += from.bytes;
  for (std::size_t i = 0; i < to.byType.size(); ++i) to.byType[i] += from.byType[i];
  to.unrecognised += from.unrecognised;
  to.wrongLength += from.wrongLength;
  to.badFieldRecords += from.badFieldRecords;
  to.badFields += from.badFields;
}

CheckCounts Empty(const RecordChecker& checker) {
  CheckCounts counts;
  counts.byType.assign(static_cast<std::size_t>(checker.typeCount()), 0);
  return counts;
}

// A faulty record of a piece, kept until the piece's turn comes.
struct KeptFault {
  long number;             // in the piece, from 1
  std::uint64_t offset;
  std::size_t text, length;  // in the piece's text
  std::size_t bad;           // its bad fields in the piece's bad fields
  int rtPosition;
  char rectyp[5];
  RecordFault fault;
  int badCount;
};

// The most a piece keeps of the faulty records it is to list: their texts,
// their bad fields and the records themselves.
constexpr std::size_t PIECE_KEEP = std::size_t{1} << 20;

struct Piece {
  CheckCounts counts;
  std::vector<KeptFault> faults;
  std::string text;
  std::vector<BadField> bad;
  std::uint64_t start = 0, last = 0;  // where its records start, its last byte + 1
  bool overflowed = false;            // more to list than it could keep
  bool ready = false;

  std::size_t kept() const {
    return text.size() + bad.size() * sizeof(BadField) + faults.size() * sizeof(KeptFault);
  }
  // Empties it, giving back what a full piece took.
  void clear() {
    if (kept() > PIECE_KEEP) {
      std::vector<KeptFault>().swap(faults);
      std::string().swap(text);
      std::vector<BadField>().swap(bad);
    }
    faults.clear();
    text.clear();
    bad.clear();
    overflowed = false;
  }
};

// The most threads a check runs on.
constexpr int MAX_THREADS = 64;

// The first byte of piece k: just past the first line end from its first
// byte's predecessor on, found within the piece; `end` when it has none.
std::uint64_t PieceStart(int fd, std::uint64_t from, std::uint64_t end, bool& failed, int& error) {
  char probe[4096];
  std::uint64_t at = from - 1;
  while (at < end - 1) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof probe, end - 1 - at));
    const ssize_t n = ::pread(fd, probe, want, static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = true;
      error = errno;
      return end;
    }
    if (n == 0) return end;
    if (const void* lf = std::memchr(probe, '\n', static_cast<std::size_t>(n)))
      return at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - probe) + 1;
    at += static_cast<std::uint64_t>(n);
  }
  return end;
}

// Checks the records the reader gives from where it stands, handing each to
// `each` with its verdict, up to the end of the piece whose last byte is
// `last` - 1: the record that ends at the first line end at or after it (the
// file's end for a `last` beyond it).
template <class Each>
void ReadPiece(const RecordChecker& checker, RecordReader& reader, std::uint64_t last, RecordVerdict& verdict,
               Each each) {
  std::string_view record;
  while (reader.next(record)) {
    checker.check(record, verdict);
    each(record);
    if (!record.empty() && record.back() == '\n' && reader.bytesRead() >= last) break;
  }
}

// What the reader counted from `start` on, and whether it stopped on an
// error of the system.
void Finish(CheckCounts& counts, const RecordReader& reader, std::uint64_t start) {
  const int error = errno;
  counts.records = reader.recordNumber();
  counts.bytes = reader.bytesRead() - start;
  counts.failed = reader.failed();
  counts.error = counts.failed ? error : 0;
}

}  // namespace

int DefaultCheckThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min(n, static_cast<unsigned>(MAX_THREADS)));
}

CheckCounts CheckRecords(const RecordChecker& checker, RecordReader& reader, long long listLimit,
                         CheckListener& listener) {
  CheckCounts counts = Empty(checker);
  const std::uint64_t start = reader.bytesRead();
  RecordVerdict verdict;
  ReadPiece(checker, reader, UINT64_MAX, verdict, [&](std::string_view record) {
    if (verdict.fault != RecordFault::none && (listLimit < 0 || counts.listed < listLimit)) {
      listener.faulty(reader.recordNumber(), reader.recordOffset(), record, verdict);
      ++counts.listed;
    }
    Count(counts, checker, verdict);
    listener.progress(reader.bytesRead() - start, reader.recordNumber());
  });
  Finish(counts, reader, start);
  return counts;
}

CheckCounts CheckFile(const RecordChecker& checker, int fd, std::uint64_t size, int threads, long long listLimit,
                      CheckListener& listener, std::size_t pieceSize) {
  if (pieceSize == 0) pieceSize = 1;
  const std::uint64_t pieces = (size + pieceSize - 1) / pieceSize;
  if (threads < 2 || pieces < 2) {
    RecordReader reader;
    reader.openAt(fd, 0, std::string());
    return CheckRecords(checker, reader, listLimit, listener);
  }
  if (threads > MAX_THREADS) threads = MAX_THREADS;
  if (static_cast<std::uint64_t>(threads) > pieces) threads = static_cast<int>(pieces);

  // Slots for the pieces in hand: piece k goes to slot k % slots once the
  // piece that used it before has been put back.
  const std::size_t slots = static_cast<std::size_t>(threads) * 2;
  std::vector<Piece> slot(slots);
  std::mutex lock;
  std::condition_variable changed;
  std::uint64_t nextPiece = 0, merged = 0;
  bool stop = false;

  auto work = [&]() {
    RecordReader reader(std::size_t{256} << 10);
    RecordVerdict verdict;
    for (;;) {
      std::uint64_t k;
      {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return stop || nextPiece >= pieces || nextPiece < merged + slots; });
        if (stop || nextPiece >= pieces) return;
        k = nextPiece++;
      }
      Piece& p = slot[k % slots];
      p.counts = Empty(checker);
      p.clear();
      const std::uint64_t first = k * pieceSize;
      const std::uint64_t last = std::min<std::uint64_t>(first + pieceSize, size);
      std::uint64_t start = 0;
      if (k > 0) start = PieceStart(fd, first, last, p.counts.failed, p.counts.error);
      p.start = start;
      p.last = last;
      if (!p.counts.failed && (k == 0 || start < last)) {
        reader.openAt(fd, start, std::string());
        ReadPiece(checker, reader, last, verdict, [&](std::string_view record) {
          if (verdict.fault != RecordFault::none && !p.overflowed &&
              (listLimit < 0 || static_cast<long long>(p.faults.size()) < listLimit)) {
            KeptFault f{reader.recordNumber(), reader.recordOffset(), p.text.size(), record.size(), p.bad.size(),
                        verdict.rtPosition, {}, verdict.fault, verdict.badCount};
            std::memcpy(f.rectyp, verdict.rectyp, sizeof f.rectyp);
            p.text.append(record);
            p.bad.insert(p.bad.end(), verdict.bad, verdict.bad + verdict.badCount);
            p.faults.push_back(f);
            p.overflowed = p.kept() > PIECE_KEEP;
          }
          Count(p.counts, checker, verdict);
        });
        Finish(p.counts, reader, start);
      }
      {
        std::lock_guard<std::mutex> hold(lock);
        p.ready = true;
      }
      changed.notify_all();
    }
  };

  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  // As many threads as the system gives, up to those asked for.
  for (int i = 0; i < threads; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (workers.empty()) {
    RecordReader reader;
    reader.openAt(fd, 0, std::string());
    return CheckRecords(checker, reader, listLimit, listener);
  }

  CheckCounts counts = Empty(checker);
  RecordVerdict verdict;
  RecordReader recheck(std::size_t{256} << 10);
  for (std::uint64_t k = 0; k < pieces; ++k) {
    Piece& p = slot[k % slots];
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return p.ready; });
    }
    if (p.overflowed && !p.counts.failed && (listLimit < 0 || counts.listed < listLimit)) {
      // Too many to keep: listed from the file again, on this thread.
      recheck.openAt(fd, p.start, std::string());
      ReadPiece(checker, recheck, p.last, verdict, [&](std::string_view record) {
        if (verdict.fault != RecordFault::none && (listLimit < 0 || counts.listed < listLimit)) {
          listener.faulty(counts.records + recheck.recordNumber(), recheck.recordOffset(), record, verdict);
          ++counts.listed;
        }
      });
      p.faults.clear();
    }
    for (const KeptFault& f : p.faults) {
      if (listLimit >= 0 && counts.listed >= listLimit) break;
      verdict.rtPosition = f.rtPosition;
      std::memcpy(verdict.rectyp, f.rectyp, sizeof f.rectyp);
      verdict.fault = f.fault;
      verdict.badCount = f.badCount;
      std::copy(p.bad.begin() + static_cast<std::ptrdiff_t>(f.bad),
                p.bad.begin() + static_cast<std::ptrdiff_t>(f.bad + static_cast<std::size_t>(f.badCount)), verdict.bad);
      listener.faulty(counts.records + f.number, f.offset, std::string_view(p.text).substr(f.text, f.length), verdict);
      ++counts.listed;
    }
    Add(counts, p.counts);
    listener.progress(counts.bytes, counts.records);
    const bool failed = p.counts.failed;
    if (failed) {
      counts.failed = true;
      counts.error = p.counts.error;
    }
    {
      std::lock_guard<std::mutex> hold(lock);
      p.ready = false;
      merged = k + 1;
      if (failed) stop = true;
    }
    changed.notify_all();
    if (failed) break;
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    stop = true;
  }
  changed.notify_all();
  for (std::thread& t : workers) t.join();
  return counts;
}
