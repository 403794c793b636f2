// A clean 80 x 25 console with the screen module's state at its start values.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/alerts.h"
#include "screen/boxes.h"
#include "screen/grids.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "support/screen_cells.h"
#include "support/test_support.h"
#include "include/module_reset.h"

using testkit::FillPattern;
using testkit::Snapshot;

// Holds the console session as a member, so that it exists before the constructor body runs
// ResetAll and then GetScreen, which takes the screen size from that console. Tests read window,
// attribute and cursor back through Info.
class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(int width = 80, int height = 25) : session(width, height) {
    ResetAll();
    GetScreen();
  }

  static text_info Info() {
    text_info ti;
    con::gettextinfo(&ti);
    return ti;
  }

  con::ScriptSession session;
  con::ScriptDevice& keys() { return session.device; }
};
