// The data file reader: records as the lines of the file, whatever the
// blocks it is read in, and only regular files opened.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "store/data_file.h"
#include "store_fixture.h"
#include "support/case_names.h"

namespace {

using Records = std::vector<std::string>;

// Block sizes that put every edge of a block somewhere in a short file, one
// that cuts a record of the longest kind, and the reader's own.
const std::size_t kBlocks[] = {1, 2, 3, 5, 7, RECORDMAX, RecordReader::BLOCKSIZE};

class DataFileTest : public StoreTest {
 protected:
  // Every record of the file, read in blocks of `block` bytes.
  Records ReadAll(const std::string& name, std::size_t block) {
    RecordReader reader(block);
    Records out;
    Fault fault;
    EXPECT_TRUE(reader.open(name, tmp.base(), &fault)) << fault.text << fault.second;
    std::string_view record;
    while (reader.next(record)) {
      out.emplace_back(record);
      EXPECT_EQ(reader.recordNumber(), static_cast<long>(out.size()));
    }
    EXPECT_FALSE(reader.failed());
    EXPECT_FALSE(reader.next(record)) << "the end stays the end";
    EXPECT_EQ(reader.recordNumber(), static_cast<long>(out.size()));
    return out;
  }
  Records ReadBytes(const std::string& bytes, std::size_t block) {
    tmp.put("DATA.ZEM", bytes);
    return ReadAll("DATA.ZEM", block);
  }
};

struct LineCase {
  const char* name;
  std::string bytes;
  Records records;
};

class LineEndTest : public DataFileTest, public ::testing::WithParamInterface<LineCase> {};

const std::string k3997(3997, 'a');
const std::string k3998(3998, 'b');

const LineCase kLineCases[] = {
    {"CrLfAndLf", "DATA 1\r\nDATA 2\nlast", {"DATA 1\n", "DATA 2\n", "last"}},
    {"LoneCrIsData", "a\rb\r\n\r\r\n", {"a\rb\n", "\r\n"}},
    {"EmptyLines", "\r\n\n\r\n", {"\n", "\n", "\n"}},
    {"FinalCtrlZ", "x\r\n\x1a", {"x\n"}},
    {"FinalCtrlZAfterLastLine", "x\r\ny\x1a", {"x\n", "y"}},
    {"CtrlZInsideIsData", "a\x1a\r\n\x1a\x1a", {"a\x1a\n", "\x1a"}},
    {"CrBeforeFinalCtrlZ", "a\r\x1a", {"a\r"}},
    {"OnlyCtrlZ", "\x1a", {}},
    {"Empty", "", {}},
    {"NulIsData", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
    // The longest record, and the line one longer, which fgets would cut.
    {"LongestLineCrLf", k3997 + "\r\nz", {k3997 + "\n", "z"}},
    {"LongestLineLf", k3997 + "\nz", {k3997 + "\n", "z"}},
    {"OneTooLongCrLf", k3998 + "\r\nz", {k3998, "\n", "z"}},
    {"OneTooLongLf", k3998 + "\nz", {k3998, "\n", "z"}},
    {"CutBeforeCr", k3998 + "\rq\n", {k3998, "\rq\n"}},
    {"Line5000", std::string(5000, 'c') + "\r\n", {std::string(3998, 'c'), std::string(1002, 'c') + "\n"}},
    {"Line8000", std::string(8000, 'd') + "\n",
     {std::string(3998, 'd'), std::string(3998, 'd'), std::string(4, 'd') + "\n"}},
    {"LongLastLineCtrlZ", std::string(3999, 'e') + "\x1a", {std::string(3998, 'e'), "e"}},
};

TEST_P(LineEndTest, RecordsAreTheSameInBlocksOfAnySize) {
  for (std::size_t block : kBlocks) {
    SCOPED_TRACE("block " + std::to_string(block));
    EXPECT_EQ(ReadBytes(GetParam().bytes, block), GetParam().records);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineEndTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                           return casenames::CaseName(info.index, info.param.name);
                         });

// The two readers of the program must see a file alike: the records are the
// lines the text reader's fgets gives with a buffer of RECORDMAX + 1. Lines
// of lengths around the limit, CRs alone and before line ends, Ctrl+Z inside
// and at the end, read in blocks of every kind of size.
TEST_F(DataFileTest, AgreesWithTheTextReader) {
  std::mt19937 rng(20240611);
  const char alphabet[] = {'a', 'Z', ' ', '7', '\r', '\x1a'};
  const std::size_t blocks[] = {1, 3, 64, 3997, 3999, 4096, RecordReader::BLOCKSIZE};
  for (int file = 0; file < 40; ++file) {
    std::string bytes;
    const int lines = static_cast<int>(rng() % 30);
    for (int l = 0; l < lines; ++l) {
      std::size_t len;
      switch (rng() % 4) {
        case 0: len = rng() % 6; break;
        case 1: len = 3994 + rng() % 10; break;
        case 2: len = 7994 + rng() % 10; break;
        default: len = rng() % 5000; break;
      }
      for (std::size_t i = 0; i < len; ++i) bytes += alphabet[rng() % 10 < 7 ? rng() % 4 : 4 + rng() % 2];
      if (l + 1 < lines || rng() % 2) bytes += rng() % 2 ? "\r\n" : "\n";
    }
    if (rng() % 3 == 0) bytes += '\x1a';
    tmp.put("R.ZEM", bytes);

    Records want;
    fio::TextFile text;
    ASSERT_TRUE(text.open("R.ZEM", fio::Mode::Read, tmp.base()));
    char buf[RECORDMAX + 1];
    while (text.getLine(buf, sizeof buf)) want.emplace_back(buf);

    const std::size_t block = blocks[file % std::size(blocks)];
    SCOPED_TRACE("file " + std::to_string(file) + ", block " + std::to_string(block));
    ASSERT_EQ(ReadAll("R.ZEM", block), want);
  }
}

// A file of several blocks of the reader's own size: records cut by the
// ends of the blocks come out whole.
TEST_F(DataFileTest, AFileOfManyBlocksReadsWhole) {
  std::string bytes;
  const int count = 200000;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    bytes += "REC " + std::string(8 - n.size(), '0') + n + std::string(static_cast<std::size_t>(i % 7), ' ') + "\r\n";
  }
  tmp.put("BIG.ZEM", bytes);
  ASSERT_GT(bytes.size(), 2 * RecordReader::BLOCKSIZE);
  RecordReader reader;
  ASSERT_TRUE(reader.open("BIG.ZEM", tmp.base()));
  std::string_view record;
  int i = 0;
  for (; reader.next(record); ++i) {
    std::string n = std::to_string(i);
    const std::string want = "REC " + std::string(8 - n.size(), '0') + n + std::string(static_cast<std::size_t>(i % 7), ' ') + "\n";
    if (record != want) {
      ADD_FAILURE() << "record " << i + 1 << ": " << casenames::Quoted(record);
      break;
    }
  }
  EXPECT_EQ(i, count);
  EXPECT_EQ(reader.recordNumber(), count);
  EXPECT_FALSE(reader.failed());
}

TEST_F(DataFileTest, NamesAreMatchedWithoutCaseAndReopeningStartsAgain) {
  tmp.put("line1.dat", "DATA    42\r\nDATA    43\r\n");
  RecordReader reader;
  ASSERT_TRUE(reader.open("LINE1.DAT", tmp.base()));
  EXPECT_TRUE(reader.isOpen());
  EXPECT_EQ(reader.path(), tmp.at("line1.dat"));
  std::string_view record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record, "DATA    42\n");

  // A name holding a "/" is used as it stands, whatever the base.
  ASSERT_TRUE(reader.open(tmp.at("LINE1.DAT"), "/nowhere/"));
  EXPECT_EQ(reader.recordNumber(), 0);
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record, "DATA    42\n");
  EXPECT_EQ(reader.recordNumber(), 1);

  reader.close();
  EXPECT_FALSE(reader.isOpen());
  EXPECT_FALSE(reader.next(record));
}

// A FIFO would wait for a writer, a device might never end, a folder is no
// data: each is refused at once, and a missing file says so.
TEST_F(DataFileTest, OnlyARegularFileIsOpened) {
  ASSERT_EQ(mkfifo(tmp.at("pipe.zem").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(tmp.at("folder.zem").c_str(), 0755), 0);
  ASSERT_EQ(symlink("pipe.zem", tmp.at("link.zem").c_str()), 0);
  alarm(20);  // a read that waited on the FIFO would hang the whole run
  struct Case {
    std::string name, base;
    int kind;
    const char* text;
    std::string second;
  } cases[] = {
      {"pipe.zem", tmp.base(), DATA_NOT_REGULAR, "Not a regular file, left alone : ", tmp.at("pipe.zem")},
      {"link.zem", tmp.base(), DATA_NOT_REGULAR, "Not a regular file, left alone : ", tmp.at("link.zem")},
      {"folder.zem", tmp.base(), DATA_NOT_REGULAR, "Not a regular file, left alone : ", tmp.at("folder.zem")},
      {"/dev/zero", tmp.base(), DATA_NOT_REGULAR, "Not a regular file, left alone : ", "/dev/zero"},
      {"NONE.ZEM", tmp.base(), DATA_CANNOT_OPEN, "Cannot open file ", tmp.at("NONE.ZEM")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordReader reader;
    Fault fault;
    EXPECT_FALSE(reader.open(c.name, c.base, &fault));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.text, c.text);
    EXPECT_EQ(fault.second, c.second);
    std::string_view record;
    EXPECT_FALSE(reader.next(record));
  }
  alarm(0);
}

}  // namespace
