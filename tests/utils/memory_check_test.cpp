/*
 * Runs CheckRAM on a null pointer, which must end the process with exit code 3 after a message,
 * and on a valid one, which must print nothing.
 */
#include <gtest/gtest.h>

#include "utils/zemutils.h"

namespace {

void Report() { std::fputs("told the user\n", stderr); }

}  // namespace

// Without a screen, running out of memory is said on standard error.
TEST(CheckRAMDeathTest, WithoutAReportTheMessageGoesToStandardError) {
  EXPECT_EXIT(CheckRAM(nullptr), ::testing::ExitedWithCode(3), "Sorry - run out of RAM: VURN-ZEM will abort");
}

TEST(CheckRAMDeathTest, TheInstalledReportTellsAndTheProgramEnds) {
  // The statement runs in a child process, so the report installed here does not reach the other
  // tests.
  EXPECT_EXIT(
      {
        SetOutOfMemoryReport(Report);
        CheckRAM(nullptr);
      },
      ::testing::ExitedWithCode(3), "told the user");
}

TEST(CheckRAMTest, AnAllocatedPointerPassesQuietly) {
  int x = 0;
  testing::internal::CaptureStderr();
  CheckRAM(&x);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
