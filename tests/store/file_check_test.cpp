// Checking a file on several threads gives what one pass gives: the same
// faulty records, numbered and placed alike, in the same order, and the same
// counts, wherever the pieces fall and however long the lines are.
#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "store/file_check.h"
#include "store/record_layout.h"
#include "store_fixture.h"

namespace {

// What a check told and counted, as one text to compare.
struct Transcript : CheckListener {
  std::ostringstream out;
  void faulty(long number, std::uint64_t offset, std::string_view record, const RecordVerdict& v) override {
    out << number << "@" << offset << " [" << record << "] " << static_cast<int>(v.fault) << " rt" << v.rtPosition
        << " " << v.rectyp << " bad" << v.badCount << ":";
    for (int i = 0; i < v.badCount; ++i) out << " " << v.bad[i].acronym->acronym.view() << "/" << v.bad[i].start << "/" << v.bad[i].width;
    out << "\n";
  }
  std::string with(const CheckCounts& c) {
    out << "records " << c.records << " bytes " << c.bytes << " unrecognised " << c.unrecognised << " length "
        << c.wrongLength << " fields " << c.badFieldRecords << "/" << c.badFields << " listed " << c.listed
        << " failed " << c.failed << " types";
    for (long n : c.byType) out << " " << n;
    return out.str();
  }
};

class FileCheckTest : public StoreTest {
 protected:
  // DATA: N I4, X F6.2, T A3 (record length 18); the null record type: C I2.
  void SetUp() override {
    DEFN* d = AllocDefn(-1);
    d->defn = "PIECES";
    RECTYPE* data = AddRecType("DATA");
    AddAcronym(*data, "N", "I4");
    AddAcronym(*data, "X", "F6.2", -1);
    AddAcronym(*data, "T", "A3");
    RECTYPE* rest = AddRecType("<>");
    AddAcronym(*rest, "C", "I2");
    FormatWidths();
    defn = d;
  }

  std::string OnePass(const RecordChecker& checker, const std::string& path, long long limit) {
    RecordReader reader;
    Fault fault;
    EXPECT_TRUE(reader.open(path, "", &fault));
    Transcript t;
    const CheckCounts c = CheckRecords(checker, reader, limit, t);
    return t.with(c);
  }

  std::string Pieces(const RecordChecker& checker, const std::string& path, int threads, long long limit,
                     std::size_t piece) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    Transcript t;
    const CheckCounts c = CheckFile(checker, fd, static_cast<std::uint64_t>(size), threads, limit, t, piece);
    ::close(fd);
    return t.with(c);
  }

  DEFN* defn = nullptr;
  testkit::TempDir tmp;
};

// Files of good and faulty records, CR LF and LF, lines longer than the
// longest record (cut into several records), lone line ends, no line end at
// the close and a closing Ctrl+Z.
std::vector<std::pair<std::string, std::string>> Files() {
  std::vector<std::pair<std::string, std::string>> files;
  const std::string good = "DATA  42  1.50abc\n";
  std::string mixed;
  for (int i = 0; i < 60; ++i) {
    switch (i % 9) {
      case 0: mixed += "DATA  4x  1.50abc\n"; break;
      case 1: mixed += "DATA  42  1.50abc\r\n"; break;
      case 2: mixed += "17\n"; break;
      case 3: mixed += "DAT\n"; break;
      case 4: mixed += "DATA      -    xx\n"; break;
      case 5: mixed += std::string(3997 + i % 3, 'z') + "\r\n"; break;
      case 6: mixed += "\n\n"; break;
      default: mixed += good;
    }
  }
  files.emplace_back("mixed", mixed);
  files.emplace_back("mixed-no-end", mixed + "DATA  42  1.50ab");
  files.emplace_back("ctrl-z", mixed + "\x1a");
  files.emplace_back("one long line", std::string(9000, 'q') + "\n" + good);
  files.emplace_back("no line end at all", std::string(12001, '\0'));
  files.emplace_back("line ends only", std::string(50, '\n'));
  files.emplace_back("exactly cut", std::string(3998, 'a') + "\n" + std::string(3997, 'b') + "\r\n" + good);
  files.emplace_back("empty", "");
  std::mt19937 rng(77);
  std::string random;
  const char* const parts[] = {"DATA", "  42", "  1.50", "abc", "\n", "\r\n", "\r", "1", "x", " ", "\x1a"};
  while (random.size() < 30000) random += parts[rng() % std::size(parts)];
  files.emplace_back("random", random);
  return files;
}

TEST_F(FileCheckTest, PiecesOnSeveralThreadsGiveWhatOnePassGives) {
  const RecordChecker checker(*defn);
  for (const auto& [name, bytes] : Files()) {
    tmp.put("F.ZEM", bytes);
    const std::string path = tmp.at("F.ZEM");
    for (const long long limit : {-1LL, 0LL, 3LL}) {
      const std::string want = OnePass(checker, path, limit);
      for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{17}, std::size_t{100},
                                      std::size_t{3998}, std::size_t{4001}, std::size_t{65536}}) {
        // Pieces of a byte or two put an edge at every byte; one thread
        // count is enough for them.
        for (const int threads : {1, 2, 3, 8}) {
          if (piece <= 2 && (threads != 3 || limit != -1)) continue;
          SCOPED_TRACE(name + ", limit " + std::to_string(limit) + ", piece " + std::to_string(piece) + ", " +
                       std::to_string(threads) + " threads");
          ASSERT_EQ(Pieces(checker, path, threads, limit, piece), want);
        }
      }
    }
  }
}

// Pieces with more faulty records than they keep are listed again from the
// file when their turn comes: the same listing, in the same order.
TEST_F(FileCheckTest, PiecesFullOfFaultsAreListedAsOnePassListsThem) {
  const RecordChecker checker(*defn);
  std::string lines;
  for (int i = 0; i < 300000; ++i) lines += i % 1000 == 0 ? "DATA  42  1.50abc\n" : "\n";
  tmp.put("F.ZEM", lines);
  const std::string path = tmp.at("F.ZEM");
  for (const long long limit : {-1LL, 150000LL}) {
    const std::string want = OnePass(checker, path, limit);
    for (const int threads : {2, 5}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, limit " + std::to_string(limit));
      ASSERT_EQ(Pieces(checker, path, threads, limit, 65536), want);
    }
  }
}

}  // namespace
