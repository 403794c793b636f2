// The three tables as the program's start builds them, over an empty store
// and lists that a test fills before listing. Alerts are answered with a
// blank and the screen kept at each of them.
#pragma once
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "store/defn_store.h"
#include "defn/tables.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "platform/script_device.h"
#include "screen/alerts.h"
#include "screen/boxes.h"
#include "screen/grids.h"
#include "screen/print.h"
#include "screen/ruler.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "include/module_reset.h"

class TablesFixture : public ::testing::Test {
 protected:
  TablesFixture() {
    con::setDevice(&keys);
    ResetAll();
    GetScreen();
    NullLists();
    AcroListInit(17);
    RTListInit(13);
    DefnListInit(9);
  }
  ~TablesFixture() override {
    con::setDevice(&session.device);
    ResetAll();
  }

  // A new acronym; the slot it took.
  static int Acro(const char* name, const char* format = nullptr) {
    const int slot = maxAcronym;
    ACRONYM* a = AllocAcronym(0);
    a->acronym = name;
    if (format) a->format = format;
    return slot;
  }
  // A new record type holding the acronyms; the slot it took.
  static int Rt(const char* label, std::initializer_list<int> acros = {}) {
    const int slot = maxRecType;
    RECTYPE* r = AllocRecType(0);
    r->rt = label;
    for (int a : acros) r->Aid[r->Aused++] = a;
    return slot;
  }
  // A new definition at the end of the chain, holding the record types.
  static DEFN* Def(const char* name, std::initializer_list<int> rts = {}) {
    DEFN* d = AllocDefn(-1);
    d->defn = name;
    for (int r : rts) d->RTid[d->RTused++] = r;
    return d;
  }
  static std::string Cell(int list, int column, int pageRow) {
    char t[LISTTEXT + 20];
    ListGetString(listSet[list]->List[column].get(), pageRow, t);
    return t;
  }

  con::ScriptSession session;
  testkit::ScreenRecorder keys{' '};
};
