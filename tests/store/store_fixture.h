// A clean store and a temporary folder to read and write files in; no
// screen anywhere.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "files/text_file.h"
#include "store/defn_format.h"
#include "store/defn_store.h"
#include "store/library_format.h"
#include "support/temp_dir.h"
#include "include/module_reset.h"

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { Clean(); }
  ~StoreTest() override { Clean(); }
  static void Clean() {
    ResetAll();
    fio::resetTextFiles();
  }

  // The fault texts, one "text|second" each, in order.
  static std::vector<std::string> Texts(const Faults& faults) {
    std::vector<std::string> out;
    for (const Fault& f : faults) out.push_back(f.text + "|" + f.second);
    return out;
  }

  // A record type of the active definition, and an acronym of a record
  // type, as the tables make them.
  static RECTYPE* AddRecType(const char* label) {
    Fault none;
    EXPECT_GE(NewRecTypeOfActive(none), 0);
    RT->rt = label;
    return RT;
  }
  static ACRONYM* AddAcronym(RECTYPE& rt, const char* name, const char* format, double null = BLANKVALUE) {
    Fault none;
    EXPECT_GE(NewAcronymOf(rt, none), 0);
    Acro->acronym = name;
    Acro->format = format;
    Acro->null = null;
    return Acro;
  }

  testkit::TempDir tmp{"vurnzem-store-"};
};
