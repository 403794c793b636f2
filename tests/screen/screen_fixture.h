// A clean 80 x 25 console with the screen module's state at its start values.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/boxes.h"
#include "screen/screenio.h"
#include "test_support.h"

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(int width = 80, int height = 25) : session(width, height) {
    ScreenReset();
    BoxesReset();
    GetScreen();
  }

  // Every cell of the screen, to compare before and after.
  static std::vector<con::Cell> Snapshot() {
    std::vector<con::Cell> cells(static_cast<size_t>(con::width()) * con::height());
    con::gettext(1, 1, con::width(), con::height(), cells.data());
    return cells;
  }

  // Fills the screen with a pattern of characters and colours that a faulty
  // restore cannot reproduce by accident.
  static void FillPattern() {
    for (int y = 1; y <= con::height(); ++y)
      for (int x = 1; x <= con::width(); ++x) {
        const con::Cell c = con::makeCell(static_cast<uint8_t>('A' + (x + y) % 26), static_cast<uint8_t>((x * 7 + y) & 0x7F));
        con::puttext(x, y, x, y, &c);
      }
  }

  static text_info Info() {
    text_info ti;
    con::gettextinfo(&ti);
    return ti;
  }

  con::ScriptSession session;
  con::ScriptDevice& keys() { return session.device; }
};
