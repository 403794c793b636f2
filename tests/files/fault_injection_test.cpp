// The seam that makes a step of writing a file fail, and what a safe save
// leaves when one does: the old file byte for byte and nothing beside it;
// then the same on a real full disk and a real read-only file system.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "files/fault_injection.h"
#include "files/text_file.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace {

using fio::Mode;
using fio::TextFile;
namespace faults = fio::faults;
using faults::Step;
using writefaults::Snapshot;
using writefaults::Take;

class FaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { fio::resetTextFiles(); }
  void TearDown() override {
    fio::resetTextFiles();
    faults::clear();
  }

  // A save of two writes over OLD.LIB; true when it was replaced.
  bool Save(Mode mode = Mode::SafeWrite) {
    TextFile f;
    if (!f.open("old.lib", mode, tmp.base())) {
      error = f.errorText();
      return false;
    }
    f.write("new\n");
    f.print("%d\n", 2);
    const bool ok = f.close();
    error = f.errorText();
    return ok;
  }

  testkit::TempDir tmp{"faults_"};
  std::string error;
};

// Every step of a safe save, failing at each time it is taken: the error
// told is the one injected, the old file stays and no temporary file is
// left; the step before and the one after go through.
TEST_F(FaultInjectionTest, EachStepOfASafeSaveFailsWithItsErrorAndLeavesTheOldFile) {
  const struct {
    Step step;
    int times;  // in one save of two writes
  } steps[] = {{Step::Open, 1}, {Step::Write, 2}, {Step::Flush, 1}, {Step::Sync, 1}, {Step::Close, 1}, {Step::Rename, 1}};
  for (const auto& s : steps)
    for (int nth = 1; nth <= s.times; ++nth) {
      SCOPED_TRACE(std::string(faults::stepName(s.step)) + " " + std::to_string(nth));
      tmp.put("old.lib", "old\r\n");
      faults::failAt(s.step, nth, ENOSPC);
      EXPECT_FALSE(Save());
      EXPECT_TRUE(faults::fired());
      EXPECT_EQ(faults::firedPath(), tmp.at("old.lib"));
      EXPECT_EQ(error, std::strerror(ENOSPC));
      EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}}));
      // Fired once: the next save goes through.
      EXPECT_TRUE(Save());
      EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "new\r\n2\r\n"}}));
    }
}

TEST_F(FaultInjectionTest, CountingTakesEveryStepOfAWriterAndNoneOfAReader) {
  tmp.put("in.txt", "a\r\n");
  faults::startCounting();
  TextFile in;
  ASSERT_TRUE(in.open("in.txt", Mode::Read, tmp.base()));
  std::string line;
  EXPECT_TRUE(in.readLine(line));
  in.close();
  EXPECT_TRUE(Save());
  EXPECT_TRUE(Save(Mode::Write));
  EXPECT_EQ(faults::taken(Step::Open), 2);
  EXPECT_EQ(faults::taken(Step::Write), 4);
  EXPECT_EQ(faults::taken(Step::Flush), 2);
  EXPECT_EQ(faults::taken(Step::Sync), 1);  // a plain write keeps no promise
  EXPECT_EQ(faults::taken(Step::Close), 2);
  EXPECT_EQ(faults::taken(Step::Rename), 1);
  EXPECT_FALSE(faults::fired());
  faults::clear();
  EXPECT_EQ(faults::taken(Step::Write), 0);
}

// Steps are counted across files: the second open is the second file's.
TEST_F(FaultInjectionTest, TheNthStepIsCountedAcrossFiles) {
  faults::failAt(Step::Open, 2, EACCES);
  EXPECT_TRUE(Save());
  EXPECT_FALSE(Save());
  EXPECT_EQ(error, std::strerror(EACCES));
  EXPECT_TRUE(Save());
}

// The old hook keeps its meaning: the next file opened for writing fails,
// whatever other files do meanwhile.
TEST_F(FaultInjectionTest, TheOneFileHookFailsTheNextFileOpenedForWriting) {
  tmp.put("old.lib", "old\r\n");
  fio::injectFailure(fio::InjectedFailure::Write);
  TextFile first;
  ASSERT_TRUE(first.open("first.txt", Mode::SafeWrite, tmp.base()));
  TextFile other;
  ASSERT_TRUE(other.open("other.txt", Mode::SafeWrite, tmp.base()));
  EXPECT_TRUE(other.write("x\n"));
  EXPECT_TRUE(other.close());
  EXPECT_FALSE(first.write("x\n"));
  EXPECT_FALSE(first.close());
  EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}, {"other.txt", "x\r\n"}}));
}

TEST_F(FaultInjectionTest, APlainWriteThatFailsIsToldAtItsClose) {
  for (Step step : {Step::Write, Step::Flush, Step::Close}) {
    SCOPED_TRACE(faults::stepName(step));
    faults::failAt(step, 1, EIO);
    EXPECT_FALSE(Save(Mode::Write));
    EXPECT_EQ(error, std::strerror(EIO));
  }
  faults::failAt(Step::Open, 1, EROFS);
  EXPECT_FALSE(Save(Mode::Write));
  EXPECT_EQ(error, std::strerror(EROFS));
}

TEST_F(FaultInjectionTest, BytesAreWrittenAsTheyStand) {
  TextFile f;
  ASSERT_TRUE(f.open("rows.csv", Mode::SafeWrite, tmp.base()));
  EXPECT_TRUE(f.writeBytes("a,b\r\n{\"x\":1}\n"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(tmp.read("rows.csv"), "a,b\r\n{\"x\":1}\n");
}

// An end of the program in the middle of a save (out of memory ends with
// std::exit, the save's own object never closed) leaves no temporary file.
TEST_F(FaultInjectionTest, AnExitInTheMiddleOfASaveLeavesNoTemporaryFile) {
  tmp.put("old.lib", "old\r\n");
  EXPECT_EXIT(
      {
        auto* f = new TextFile;  // never destroyed, as a save on the stack at an exit
        f->open("old.lib", Mode::SafeWrite, tmp.base());
        f->write("half");
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}}));
}

// A child of a fork that ends does not take its parent's save with it.
TEST_F(FaultInjectionTest, AChildEndingLeavesItsParentsSaveAlone) {
  TextFile f;
  ASSERT_TRUE(f.open("new.lib", Mode::SafeWrite, tmp.base()));
  f.write("whole\n");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) std::exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(tmp.read("new.lib"), "whole\r\n");
}

TEST_F(FaultInjectionTest, RemovingTemporariesDropsTheSavesInProgressOnly) {
  tmp.put("old.lib", "old\r\n");
  TextFile f;
  ASSERT_TRUE(f.open("old.lib", Mode::SafeWrite, tmp.base()));
  f.write("new\n");
  fio::removeTemporaries();
  EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}}));
  EXPECT_FALSE(f.close());  // its file is gone: nothing to put in place
  EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}}));
}

// --- the real thing ---

// The disk full to its last block: the save fails on its own, says so, and
// the old file and the free space are as they were.
TEST_F(FaultInjectionTest, ARealFullDiskFailsTheSaveAndKeepsTheOldFile) {
  SMALLDISK_EXPECT(smalldisk::OnSmallDisk(64 * 1024, [](const std::string& dir) -> std::string {
    testkit::PutBytes(dir + "/old.lib", "old\r\n");
    smalldisk::Fill(dir);
    const Snapshot before = Take(dir);
    TextFile f;
    if (!f.open("old.lib", Mode::SafeWrite, dir + "/")) return "the open failed: " + f.errorText();
    f.write(std::string(100000, 'x'));
    if (f.close()) return "the save passed";
    if (f.errorText() != std::strerror(ENOSPC)) return "told: " + f.errorText();
    if (Take(dir) != before) return "the folder changed";
    return "";
  }));
}

// A file size limit (as a quota stands): the write fails with EFBIG.
TEST_F(FaultInjectionTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  tmp.put("old.lib", "old\r\n");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TextFile f;
    if (!f.open("old.lib", Mode::SafeWrite, tmp.base())) ::_exit(10);
    f.write(std::string(100000, 'x'));
    if (f.close()) ::_exit(11);
    ::_exit(f.errorText() == std::strerror(EFBIG) ? 0 : 12);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}}));
}

// A read-only folder: by its permissions for a user, by a read-only file
// system for root (whom permissions do not stop).
TEST_F(FaultInjectionTest, ARealReadOnlyFolderRefusesTheSave) {
  if (::geteuid() != 0) {
    tmp.put("old.lib", "old\r\n");
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0555), 0);
    EXPECT_FALSE(Save());
    ::chmod(tmp.path().c_str(), 0755);
    EXPECT_EQ(error, std::strerror(EACCES));
    EXPECT_EQ(Take(tmp.path()), (Snapshot{{"old.lib", "old\r\n"}}));
    return;
  }
  SMALLDISK_EXPECT(smalldisk::OnSmallDisk(64 * 1024, [](const std::string& dir) -> std::string {
    testkit::PutBytes(dir + "/old.lib", "old\r\n");
    if (std::string said = smalldisk::MakeReadOnly(dir); !said.empty()) return said;
    TextFile f;
    if (f.open("old.lib", Mode::SafeWrite, dir + "/")) return "opened on a read-only file system";
    if (f.errorText() != std::strerror(EROFS)) return "told: " + f.errorText();
    if (Take(dir) != Snapshot{{"old.lib", "old\r\n"}}) return "the folder changed";
    return "";
  }));
}

}  // namespace
