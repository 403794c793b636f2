#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/script_device.h"
#include "screen/alerts.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "utils/zemutils.h"
#include "include/module_reset.h"

namespace {

// Shows the screen on stderr whenever a key is read, so the parent of a
// dying child can see what the alert put up while it waited.
class ScreenDumpDevice : public testkit::ScreenRecorder {
 protected:
  void record() override { std::fputs(testkit::ScreenShot().c_str(), stderr); }
};

class CheckRAMTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    GetScreen();
    SetOutOfMemoryReport(AlertOutOfMemory);  // as the program installs it
  }
  void TearDown() override { SetOutOfMemoryReport(nullptr); }
  con::ScriptSession s;
};

using CheckRAMDeathTest = CheckRAMTest;

TEST_F(CheckRAMDeathTest, NullAlertsAndExitsWithStatus3AfterAKey) {
  EXPECT_EXIT(
      {
        ScreenDumpDevice d;
        d.key(' ');
        con::setDevice(&d);
        CheckRAM(nullptr);
      },
      ::testing::ExitedWithCode(3), "Sorry - run out of RAM(.|\n)*VURN-ZEM will abort");
}

TEST_F(CheckRAMDeathTest, WaitsForTheKeyBeforeExiting) {
  // No key queued: reading one fails instead of exiting.
  EXPECT_EXIT(
      {
        try {
          CheckRAM(nullptr);
        } catch (const con::OutOfKeys&) {
          std::_Exit(9);
        }
      },
      ::testing::ExitedWithCode(9), "");
}

TEST_F(CheckRAMTest, AnAllocatedPointerPassesQuietly) {
  int x = 0;
  CheckRAM(&x);  // no keys queued: any read would throw
  EXPECT_EQ(s.device.bells, 0);
  for (int y = 1; y <= 25; ++y)
    EXPECT_EQ(con::screenRow(y).find_first_not_of(' '), std::string::npos) << y;
}

}  // namespace
