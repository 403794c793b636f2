// What the command line adds to the data file reader: standard input read
// through a descriptor, and where each record starts in the file.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/module_reset.h"
#include "store/data_file.h"
#include "support/temp_dir.h"

namespace {

struct Read {
  std::vector<std::string> records;
  std::vector<std::uint64_t> offsets;
  std::uint64_t bytes = 0;
};

Read ReadAll(RecordReader& reader) {
  Read out;
  std::string_view record;
  while (reader.next(record)) {
    out.records.emplace_back(record);
    out.offsets.push_back(reader.recordOffset());
  }
  EXPECT_FALSE(reader.failed());
  out.bytes = reader.bytesRead();
  return out;
}

// Line ends of both kinds, a lone CR, a line longer than a record, a
// closing Ctrl+Z.
const std::string kBytes = "A\r\nBB\nC\rC\r\n" + std::string(RECORDMAX + 5, 'x') + "\nlast\x1a";

const std::size_t kBlocks[] = {1, 3, 7, RecordReader::BLOCKSIZE};

class DataStreamTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  DataStreamTest() { ResetAll(); }
  testkit::TempDir tmp{"vurnzem-stream-"};
};

}  // namespace

// Offsets count the file's own bytes: a CR LF is two of them, though the
// record ends in one "\n".
TEST_P(DataStreamTest, OffsetsAreWhereTheRecordsStartInTheFile) {
  tmp.put("d.ZEM", kBytes);
  RecordReader reader(GetParam());
  ASSERT_TRUE(reader.open("d.ZEM", tmp.base()));
  const Read r = ReadAll(reader);
  const std::vector<std::string> records = {"A\n", "BB\n", "C\rC\n", std::string(RECORDMAX, 'x'),
                                            std::string(5, 'x') + "\n", "last"};
  EXPECT_EQ(r.records, records);
  const std::uint64_t longAt = 11;
  EXPECT_EQ(r.offsets, (std::vector<std::uint64_t>{0, 3, 6, longAt, longAt + RECORDMAX, longAt + RECORDMAX + 6}));
  EXPECT_EQ(r.bytes, kBytes.size()) << "the Ctrl+Z counted";
}

// A pipe reads as the file does, and is not closed with the reader.
TEST_P(DataStreamTest, ADescriptorReadsAsTheFileAndStaysOpen) {
  tmp.put("d.ZEM", kBytes);
  RecordReader fromFile(GetParam());
  ASSERT_TRUE(fromFile.open("d.ZEM", tmp.base()));
  const Read expected = ReadAll(fromFile);

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], kBytes.data(), kBytes.size()), static_cast<ssize_t>(kBytes.size()));
  ::close(fds[1]);
  RecordReader reader(GetParam());
  reader.openStream(fds[0], "-");
  EXPECT_TRUE(reader.isOpen());
  EXPECT_EQ(reader.path(), "-");
  const Read r = ReadAll(reader);
  EXPECT_EQ(r.records, expected.records);
  EXPECT_EQ(r.offsets, expected.offsets);
  EXPECT_EQ(r.bytes, expected.bytes);
  EXPECT_EQ(reader.recordNumber(), 6);
  reader.close();
  EXPECT_NE(::fcntl(fds[0], F_GETFD), -1) << "the descriptor is the caller's";
  ::close(fds[0]);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DataStreamTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return "Block" + std::to_string(info.param); });

// Opening a file after a descriptor starts the counts afresh and closes the
// file as before.
TEST(DataStream, AFileOpenedAfterADescriptorCountsAfresh) {
  ResetAll();
  testkit::TempDir tmp{"vurnzem-stream-"};
  tmp.put("d.ZEM", "ONE\nTWO\n");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "xyz\n", 4), 4);
  ::close(fds[1]);
  RecordReader reader;
  reader.openStream(fds[0], "-");
  std::string_view record;
  ASSERT_TRUE(reader.next(record));
  ASSERT_TRUE(reader.open("d.ZEM", tmp.base()));
  EXPECT_EQ(reader.bytesRead(), 0u);
  ASSERT_TRUE(reader.next(record));
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record, "TWO\n");
  EXPECT_EQ(reader.recordOffset(), 4u);
  EXPECT_NE(::fcntl(fds[0], F_GETFD), -1);
  ::close(fds[0]);
}
