// A script device that keeps, at every key read, the whole screen: its text,
// its cells and whether the cursor showed, so a test can look at a box that is
// gone again by the time the call returns.
#pragma once
#include <string>
#include <vector>

#include "platform/script_device.h"
#include "support/screen_cells.h"
#include "support/screen_recorder.h"

// Every read key first records the whole screen, so a test can look at a box
// that is gone again by the time the call returns.
class ShotDevice : public con::ScriptDevice {
 public:
  struct Shot {
    std::vector<std::string> rows;  // UTF-8, one per screen row
    std::vector<con::Cell> cells;   // row by row
    bool cursorVisible = true;
    std::string row(int y) const { return rows.at(y - 1); }
    // Columns x .. x + n - 1 of row y.
    std::string text(int x, int y, int n) const { return testkit::Columns(rows.at(y - 1), x, n); }
    int attr(int x, int y) const { return con::cellAttr(cells.at(static_cast<size_t>(y - 1) * width + (x - 1))); }
    int width = 80;
  };

  int readKey() override {
    Shot s;
    s.width = con::width();
    for (int y = 1; y <= con::height(); ++y) s.rows.push_back(con::screenRow(y));
    s.cells = Cells();
    s.cursorVisible = con::cursorVisible();
    shots.push_back(std::move(s));
    return ScriptDevice::readKey();
  }

  static std::vector<con::Cell> Cells() { return testkit::Snapshot(); }

  std::vector<Shot> shots;
};

