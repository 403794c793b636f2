// A clean 80 x 25 console with the menu tree built and the bar drawn, on a
// device that keeps what the screen showed each time a key was read.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/menu_commands.h"
#include "app/menus.h"
#include "screen/alerts.h"
#include "screen/boxes.h"
#include "screen/grids.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "support/screen_cells.h"
#include "support/screen_recorder.h"
#include "support/shot_device.h"
#include "support/test_support.h"
#include "include/module_reset.h"

class AppTest : public ::testing::Test {
 protected:
  explicit AppTest(int width = 80, int height = 25) : session(width, height) {
    con::setDevice(&dev);
    ResetAll();
    GetScreen();
  }

  void BuildBar() {
    SetMenus();
    MenuWrite();
  }

  // Fills the work area (lines 2 to the bottom) with characters and colours
  // that a faulty restore cannot reproduce by accident.
  static void FillWorkArea() {
    for (int y = 2; y <= con::height(); ++y)
      for (int x = 1; x <= con::width(); ++x) {
        const con::Cell c = con::makeCell(static_cast<uint8_t>('A' + (x + y) % 26), static_cast<uint8_t>((x * 7 + y) & 0x7F));
        con::puttext(x, y, x, y, &c);
      }
  }

  static std::string Repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }

  con::ScriptSession session;
  ShotDevice dev;
};

// Attributes: black or red on the bar's light grey, white on black.
constexpr int ON_GREY = 0x70;
constexpr int RED_ON_GREY = 0x74;
constexpr int WHITE_ON_BLACK = 0x0F;

// Alt scan codes of the menus' letters and of two letters no menu has.
constexpr int ALT_L = 38, ALT_D = 32, ALT_E = 18, ALT_O = 24, ALT_T = 20, ALT_H = 35;
constexpr int ALT_K = 37, ALT_X = 45;
