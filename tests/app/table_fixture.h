// The table editor on the script device, started in an empty working
// directory of its own, with small libraries written there on request.
#pragma once
#include <string>
#include <vector>

#include "app/status_line.h"
#include "app_fixture.h"
#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/tables.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "support/temp_dir.h"
#include "include/module_reset.h"

class TableLoopTest : public AppTest {
 protected:
  TableLoopTest() { ResetModules(); }
  ~TableLoopTest() override {
    ResetModules();
    workpath.clear();
  }

  // A clean program, working in `dir`, which is emptied.
  void ResetModules() {
    folder.clear();
    ResetAll();
    // The screen is recorded as at the program's start: the whole console.
    con::window(1, 1, con::width(), con::height());
    GetScreen();
    workpath = dir + "/";
  }

  // Library / Quit, then the answer; with unsaved changes the offer to save
  // them comes first and is declined.
  void QueueQuit(char answer, bool unsaved = false) {
    dev.ext(ALT_L).key('q');
    if (unsaved) dev.key('n');
    dev.key(answer);
  }

  // One acronym block of a library file.
  struct Acr {
    std::string acronym, format;
  };
  // A library "demo.LIB" with definitions named `defs`; the first one lists
  // `rts` record types, each with the acronyms of `acros` (all share them).
  void WriteLib(const std::vector<std::string>& defs, int rts = 0, int acros = 0) {
    std::string s = std::to_string(rts ? rts : 0) + " " + std::to_string(acros) + "\r\n";
    for (size_t i = 0; i < defs.size(); ++i) {
      s += defs[i] + "\r\n" + "about " + defs[i] + "\r\n";
      if (i == 0 && rts) {
        s += std::to_string(rts) + " ";
        for (int r = 0; r < rts; ++r) s += std::to_string(r) + " ";
        s += "\r\n";
      } else {
        s += "0 \r\n";
      }
    }
    s += "END DEFN\r\n";
    for (int r = 0; r < rts; ++r) {
      s += "R" + std::to_string(r) + "\r\n" + "rt " + std::to_string(r) + "\r\n";
      s += std::to_string(acros) + " ";
      for (int a = 0; a < acros; ++a) s += std::to_string(a) + " ";
      s += "\r\n";
    }
    s += "END RT\r\n";
    for (int a = 0; a < acros; ++a)
      s += "A" + std::to_string(a) + "\r\nI6\r\nname\r\nunit\r\ncomment\r\n19753246.000000\r\n";
    WriteFile("demo.LIB", s);
    dev.key(13);  // the start-up chooser offers it first
  }

  // A file of the working directory, written or read byte for byte.
  void WriteFile(const std::string& name, const std::string& bytes) const { folder.put(name, bytes); }
  std::string ReadFile(const std::string& name) const { return folder.read(name); }

  // The names of the definitions, in chain order.
  static std::vector<std::string> Chain() {
    std::vector<std::string> names;
    for (DEFN* d = DefnRoot; d; d = d->next) names.push_back(d->defn.c_str());
    return names;
  }

  // The table lying on top in a shot: the left frames of the record types
  // (column 10) and acronyms (column 15) boxes cross the definitions box.
  static int OnTop(const ShotDevice::Shot& s) {
    if (s.text(15, 14, 1) == "║") return ACROLIST;
    if (s.text(10, 14, 1) == "║") return RTLIST;
    return DEFNLIST;
  }

  // The first `n` characters of the cursor cell of `list` as the screen
  // shows it now, and whether it is drawn in the highlight.
  static std::string CursorText(int list, int n) {
    const Listrec* l = listSet[list].get();
    const ListColumn* c = l->List[Lt[list].column].get();
    return con::screenText(c->columnLeft, l->listTop + l->offset + Lt[list].row, n);
  }

  testkit::TempDir folder{"vurnzem-loop-"};
  std::string dir = folder.path();
};
