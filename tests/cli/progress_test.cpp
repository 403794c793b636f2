// The progress line: nothing for a short run or without a terminal, then one
// line redrawn in place at most a few times a second, taken away at the end.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "cli/progress.h"

namespace {

using cli::Progress;
using namespace std::chrono_literals;

// A clock the test moves, and how often it was looked at.
Progress::Clock::time_point fakeNow;
int looks = 0;
Progress::Clock::time_point FakeClock() {
  ++looks;
  return fakeNow;
}

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    fakeNow = Progress::Clock::time_point{} + 1h;
    looks = 0;
    err = open_memstream(&text, &size);
  }
  ~ProgressTest() override {
    std::fclose(err);
    std::free(text);
  }
  // What was written so far.
  std::string Written() {
    std::fflush(err);
    return std::string(text, size);
  }

  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* err = nullptr;
};

constexpr long kStep = Progress::RECORDS_BETWEEN_LOOKS;

}  // namespace

TEST_F(ProgressTest, ALongRunShowsOneLineRedrawnInPlaceAndTakenAway) {
  {
    Progress p(err, true, FakeClock);
    p.startFile("big.ZEM");
    fakeNow += 400ms;
    p.update(1000, kStep);
    EXPECT_EQ(Written(), "") << "not yet a moment";
    EXPECT_FALSE(p.shown());
    fakeNow += 100ms;  // the run has lasted DELAY, and the file as long
    p.update(3 * 1024 * 1024, 2 * kStep);
    EXPECT_EQ(Written(), "\rbig.ZEM  3.0 MiB  128 records  6.0 MiB/s\x1b[K");
    EXPECT_TRUE(p.shown());
    fakeNow += 100ms;
    p.update(4 * 1024 * 1024, 3 * kStep);
    EXPECT_EQ(Written().size(), std::string("\rbig.ZEM  3.0 MiB  128 records  6.0 MiB/s\x1b[K").size())
        << "redrawn at most once an interval";
    fakeNow += 200ms;
    p.update(7 * 1024 * 1024, 4 * kStep);
    EXPECT_EQ(Written().substr(Written().rfind('\r')), "\rbig.ZEM  7.0 MiB  256 records  8.8 MiB/s\x1b[K");
  }
  EXPECT_EQ(Written().substr(Written().size() - 4), "\r\x1b[K") << "the destructor takes the line away";
}

TEST_F(ProgressTest, TheClockIsLookedAtOnceInABatchOfRecords) {
  Progress p(err, true, FakeClock);
  p.startFile("a");
  const int before = looks;
  for (long r = 1; r < kStep; ++r) p.update(r, r);
  EXPECT_EQ(looks, before);
  p.update(kStep, kStep);
  EXPECT_EQ(looks, before + 1);
}

TEST_F(ProgressTest, NothingAtAllWhenNotEnabled) {
  {
    Progress p(err, false, FakeClock);
    p.startFile("big.ZEM");
    fakeNow += 10s;
    for (long r = kStep; r <= 10 * kStep; r += kStep) p.update(r * 100, r);
    p.clear();
  }
  EXPECT_EQ(Written(), "");
}

// Clearing a line that is not there writes nothing: a short run leaves
// standard error as it was.
TEST_F(ProgressTest, ClearingWithoutALineWritesNothing) {
  {
    Progress p(err, true, FakeClock);
    p.startFile("a");
    p.update(10, kStep);
    p.clear();
  }
  EXPECT_EQ(Written(), "");
}

TEST_F(ProgressTest, TheLineNamesTheFileTheBytesTheRecordsAndTheRate) {
  EXPECT_EQ(Progress::Line("-", 512, 1, 0), "-  512 B  1 record");
  EXPECT_EQ(Progress::Line("a.ZEM", 1536, 2, 1), "a.ZEM  1.5 KiB  2 records  1.5 KiB/s");
  EXPECT_EQ(Progress::Line("a", 3ull << 30, 7, 2), "a  3.0 GiB  7 records  1.5 GiB/s");
}

TEST_F(ProgressTest, ALongNameKeepsItsEnd) {
  Progress p(err, true, FakeClock);
  p.startFile(std::string(60, 'd') + "/tail.ZEM");
  fakeNow += 1s;
  p.update(0, kStep);
  const std::string line = Written();
  EXPECT_EQ(line.substr(0, 5), "\r...d");
  EXPECT_NE(line.find("dddd/tail.ZEM  0 B"), std::string::npos) << line;
  EXPECT_EQ(line.find("  0 B"), 41u) << "the name takes 40 columns";
}
