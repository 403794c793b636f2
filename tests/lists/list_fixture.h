// A clean list store over a fresh console, with helpers to build lists.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "screen/alerts.h"
#include "screen/boxes.h"
#include "screen/grids.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "support/test_support.h"
#include "include/module_reset.h"

class ListTest : public ::testing::Test {
 protected:
  explicit ListTest(int width = 80, int height = 25) : session(width, height) {
    ResetAll();
    GetScreen();
    NullLists();
  }
  ~ListTest() override { ResetAll(); }

  // A text column whose title sets its width (title length + 1).
  static void TextColumn(int list, int column, const char* title, double vmax = 21) {
    ListFillInit(list, column, title, 9, 0, 0, vmax, 0);
  }
  static std::string Text(int list, int column, int row) {
    char t[120];
    ListGetString(listSet[list]->List[column].get(), row, t);
    return t;
  }
  static ListColumn* Col(int list, int column) { return listSet[list]->List[column].get(); }

  con::ScriptSession session;
};
