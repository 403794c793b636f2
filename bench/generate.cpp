// The benchmark's test data, made afresh from a seed: the definition of one
// 300-character record type (22 numeric fields in I, F and E formats, five
// text fields and a filler), a second definition and a mapping file for a
// conversion into another layout (half the numeric fields change format),
// and a data file of a given size in which one record in a thousand is
// faulty. The faulty records are listed with what `vurnzem verify` and a
// conversion are expected to say of them, so that every run of the
// benchmark can check its answer as well as time it.
//
//   bench_generate DIR SIZE [--seed N] [--name NAME]
//
// SIZE is a number of bytes, with K, M or G for thousands, millions and
// billions (decimal). Written in DIR:
//   BENCH.DFN    the definition of the data
//   CONV.DFN     the conversion's destination definition (record type OBSC)
//   CONV.MAP     the conversion's mapping (docs/mapping.md)
//   BENCH.LIB    a library of 40 definitions for the screen benchmarks
//   NAME.ZEM     the data, LF line ends (NAME is BENCH unless given)
//   NAME.faults  one faulty record a line: "RECORD REASON EXPORT EXTRACT",
//                REASON as the JSON report of verify names it (bad_fields,
//                wrong_length, record_type_not_recognised); EXPORT what the
//                conversion export says of it: left_out (listed and not
//                written), written_bad (listed as written without a value: a
//                converted field held no number) or written (not listed);
//                EXTRACT what extract says of it: left_out, as_none (a bad
//                number written as none) or silent (its only bad fields are
//                blank, which extract writes as empty cells like any blank)
// The same seed and size give the same bytes on every machine: nothing here
// depends on the library's random distributions or the locale.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"

namespace {

using namespace bench;

// --- writing the data ---

class Output {
 public:
  explicit Output(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail("cannot create");
    buf_.reserve(kChunk + 8192);
  }
  void put(const char* p, std::size_t n) {
    buf_.insert(buf_.end(), p, p + n);
    if (buf_.size() >= kChunk) flush();
  }
  void close() {
    flush();
    if (::close(fd_) != 0) Fail("cannot write");
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{8} << 20;
  void flush() {
    std::size_t at = 0;
    while (at < buf_.size()) {
      const ssize_t n = ::write(fd_, buf_.data() + at, buf_.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("cannot write");
      at += static_cast<std::size_t>(n);
    }
    buf_.clear();
  }
  [[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_generate: %s %s: %s\n", what, path_.c_str(), std::strerror(errno));
    std::exit(1);
  }
  std::string path_;
  int fd_ = -1;
  std::vector<char> buf_;
};

void WriteWhole(const std::string& path, const std::string& text) {
  Output out(path);
  out.put(text.data(), text.size());
  out.close();
}

struct Fault {
  long record;
  const char* reason;
  const char* exportSays;
  const char* extractSays;
};

// Spoils the good record `rec` (kRecordLength characters) in one of the
// three ways; the record's new length is returned.
int Spoil(char* rec, int kind, Random& rnd, const std::vector<int>& starts, Fault& fault) {
  if (kind == 0) {  // one or two bad numeric fields
    fault.reason = "bad_fields";
    fault.exportSays = "written";
    fault.extractSays = "silent";
    const int count = rnd.oneIn(10) ? 2 : 1;
    int done = 0, last = -1;
    while (done < count) {
      const int i = static_cast<int>(rnd.below(kFieldCount));
      const Field& f = kFields[i];
      if (!Numeric(f) || i == last) continue;
      const int w = Width(f.format);
      std::string text;
      bool numberFirst = false;
      if (f.null && rnd.oneIn(3)) {
        text.assign(static_cast<std::size_t>(w), ' ');  // blank, though the field has a null value
      } else {
        const char want = f.format[0] == 'I' ? 'I' : 'R';
        const BadText* b;
        do {
          b = &kBadTexts[rnd.below(kBadTextCount)];
        } while ((b->kind != 'B' && b->kind != want) || static_cast<int>(std::strlen(b->text)) > w);
        text = Place(b->text, w, rnd.oneIn(4));
        numberFirst = b->numberFirst;
        fault.extractSays = "as_none";
      }
      std::memcpy(rec + starts[static_cast<std::size_t>(i)], text.data(), static_cast<std::size_t>(w));
      if (Converted(f) && !numberFirst) fault.exportSays = "written_bad";
      last = i;
      ++done;
    }
    return kRecordLength;
  }
  fault.exportSays = fault.extractSays = "left_out";
  if (kind == 1) {  // too short or too long
    fault.reason = "wrong_length";
    const int by = 1 + static_cast<int>(rnd.below(30));
    if (rnd.oneIn(2)) return kRecordLength - by;
    for (int i = 0; i < by; ++i) rec[kRecordLength + i] = static_cast<char>('0' + rnd.below(10));
    return kRecordLength + by;
  }
  fault.reason = "record_type_not_recognised";
  const char* label = kUnknownLabels[rnd.below(sizeof kUnknownLabels / sizeof kUnknownLabels[0])];
  std::memcpy(rec, label, 4);
  return kRecordLength;
}

long long ParseSize(const char* text) {
  char* end = nullptr;
  const double n = std::strtod(text, &end);
  double scale = 1;
  if (*end == 'K' || *end == 'k') scale = 1e3, ++end;
  else if (*end == 'M' || *end == 'm') scale = 1e6, ++end;
  else if (*end == 'G' || *end == 'g') scale = 1e9, ++end;
  if (*end == 'B' || *end == 'b') ++end;
  if (end == text || *end || n <= 0) return -1;
  return static_cast<long long>(n * scale);
}

[[noreturn]] void Usage() {
  std::fprintf(stderr, "usage: bench_generate DIR SIZE [--seed N] [--name NAME]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> names;
  std::uint64_t seed = 1;
  std::string name = "BENCH";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--name" && i + 1 < argc) {
      name = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      Usage();
    } else {
      names.push_back(argv[i]);
    }
  }
  if (names.size() != 2) Usage();
  const std::string dir = names[0];
  const long long size = ParseSize(names[1]);
  if (size < 0) Usage();

  std::vector<int> starts;
  int at = 4;
  for (const Field& f : kFields) {
    starts.push_back(at);
    at += Width(f.format);
  }
  if (at != kRecordLength) {
    std::fprintf(stderr, "bench_generate: the layout is %d characters, not %d\n", at, kRecordLength);
    return 1;
  }

  WriteWhole(dir + "/BENCH.DFN", DefinitionText(false));
  WriteWhole(dir + "/CONV.DFN", DefinitionText(true));
  WriteWhole(dir + "/CONV.MAP", MappingText());
  WriteWhole(dir + "/BENCH.LIB", LibraryText());

  // The good texts of every field, a pool each, drawn from the seed.
  Random rnd(seed);
  std::vector<std::string> pools(kFieldCount);
  for (int i = 0; i < kFieldCount; ++i)
    for (std::uint32_t k = 0; k < kPool; ++k) pools[static_cast<std::size_t>(i)] += GoodText(kFields[i], rnd);

  const long records = std::max(1LL, size / (kRecordLength + 1));
  std::vector<Fault> faults;
  Output data(dir + "/" + name + ".ZEM");
  // One faulty record in each thousand, at a place drawn anew in each; the
  // first three faults are one of each kind, so that even a small file has
  // them all.
  long nextFault = 1 + static_cast<long>(rnd.below(1000));
  long block = 0;
  char rec[kRecordLength + 64];
  std::memcpy(rec, kLabel, 4);
  for (long r = 1; r <= records; ++r) {
    std::memcpy(rec, kLabel, 4);
    for (int i = 0; i < kFieldCount; ++i) {
      const int w = Width(kFields[i].format);
      const std::uint32_t pick = static_cast<std::uint32_t>(rnd.next() >> 52) & (kPool - 1);
      std::memcpy(rec + starts[static_cast<std::size_t>(i)],
                  pools[static_cast<std::size_t>(i)].data() + static_cast<std::size_t>(pick) * static_cast<std::size_t>(w),
                  static_cast<std::size_t>(w));
    }
    int length = kRecordLength;
    if (r == nextFault) {
      const int kind = faults.size() < 3 ? static_cast<int>(faults.size()) : static_cast<int>(rnd.below(10)) % 3;
      Fault fault{r, "", "", ""};
      length = Spoil(rec, kind, rnd, starts, fault);
      faults.push_back(fault);
      ++block;
      nextFault = block * 1000 + 1 + static_cast<long>(rnd.below(1000));
    }
    rec[length] = '\n';
    data.put(rec, static_cast<std::size_t>(length) + 1);
  }
  data.close();

  std::string list;
  for (const Fault& f : faults)
    list += std::to_string(f.record) + " " + f.reason + " " + f.exportSays + " " + f.extractSays + "\n";
  WriteWhole(dir + "/" + name + ".faults", list);
  std::printf("%s/%s.ZEM: %ld records, %zu faulty\n", dir.c_str(), name.c_str(), records, faults.size());
  return 0;
}
