// A clean 80 x 25 console and store, a temporary working directory for data
// files, and a device that keeps the whole screen at every key read.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "include/module_reset.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "platform/keyboard.h"
#include "platform/script_device.h"
#include "screen/screenio.h"
#include "store/defn_store.h"
#include "support/shot_device.h"
#include "support/store_builders.h"
#include "support/temp_dir.h"
#include "transfer/transfer_files.h"

class TransferTest : public ::testing::Test {
 protected:
  using Shot = ShotDevice::Shot;

  explicit TransferTest(int width = 80, int height = 25) : session(width, height) {
    con::setDevice(&dev);
    ResetAll();
    fio::resetTextFiles();
    GetScreen();
    NullLists();
    workpath = std::string_view(tmp.base());
  }
  ~TransferTest() override {
    ResetAll();
    fio::resetTextFiles();
  }

  // A definition of one record type DATA: X (F10.2) and NAME (A4), the
  // active one.
  static DEFN* DataDefinition() {
    DEFN* d = AllocDefn(-1);
    d->defn = "DATA";
    RECTYPE* r = AddRT(d, "DATA");
    AddAcro(r, "X", "F10.2");
    AddAcro(r, "NAME", "A4");
    DefnActive = d;
    return d;
  }

  // A definition of one record type POSN: NORTHING (I4), its name wider
  // than its field, and EAST (F10.2); records of 18 characters, 19 with the
  // line end. The active one.
  static DEFN* PosnDefinition() {
    DEFN* d = AllocDefn(-1);
    d->defn = "POSN";
    RECTYPE* r = AddRT(d, "POSN");
    AddAcro(r, "NORTHING", "I4");
    AddAcro(r, "EAST", "F10.2");
    DefnActive = d;
    return d;
  }

  // A record type WIDE of three 30-character fields F1, F2, F3: records of
  // 94 characters, wider than the screen; the active definition.
  static DEFN* WideDefinition() {
    DEFN* d = AllocDefn(-1);
    d->defn = "WIDE";
    RECTYPE* r = AddRT(d, "WIDE");
    AddAcro(r, "F1", "A30");
    AddAcro(r, "F2", "A30");
    AddAcro(r, "F3", "A30");
    DefnActive = d;
    return d;
  }

  // A long run for the tests that stop one: a definition of the most record
  // types (typing each record compares every label), the active one, and
  // `records` records of its last record type in the file `name`.
  DEFN* LongRun(const std::string& name, long records) const {
    DEFN* d = AllocDefn(-1);
    d->defn = "MANY";
    for (int i = 0; i < MAXRTPERDEFN; ++i) {
      char label[8];
      std::snprintf(label, sizeof label, "R%03d", i);
      AddAcro(AddRT(d, label), "V", "I2");
    }
    DefnActive = d;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(records) * 8);
    for (long i = 0; i < records; ++i) bytes += "R099 1\r\n";
    tmp.put(name, bytes);
    return d;
  }

  // Writes the lines, each ended by CR LF, as the data file `name`.
  void PutLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    tmp.put(name, bytes);
  }
  // The data file, offered as the remembered name of the pick list.
  void UseFile(const std::string& name, const std::vector<std::string>& lines) {
    PutLines(name, lines);
    dataname = std::string_view(name);
  }

  // The keys that choose dataname's row (the third) of the pick list, and
  // the shots they take.
  void PickDataname() { dev.ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ENTER); }
  static constexpr std::size_t PICKSHOTS = 3;

  // Export and import: the destination's name typed at its prompt, and a
  // source file's name typed in the empty row of the pick list.
  void TypeDestination(const std::string& name) { dev.type(name).key(kbd::ENTER); }
  void TypeSource(const std::string& name) { dev.ext(kbd::END).type(name).key(kbd::ENTER); }

  // Rows `from` to `to` of the screen as it stands, without their trailing
  // blanks.
  static std::vector<std::string> ScreenRows(int from, int to) {
    std::vector<std::string> rows;
    for (int y = from; y <= to; ++y) {
      std::string r = con::screenRow(y);
      while (!r.empty() && r.back() == ' ') r.pop_back();
      rows.push_back(r);
    }
    return rows;
  }

  // The last shot that holds `text`, or the last shot when none does.
  const Shot& ShotWith(const std::string& text) const {
    for (auto it = dev.shots.rbegin(); it != dev.shots.rend(); ++it)
      for (const std::string& row : it->rows)
        if (row.find(text) != std::string::npos) return *it;
    return dev.shots.back();
  }

  // Rows `from` to `to` of a shot without their trailing blanks.
  static std::vector<std::string> Rows(const Shot& s, int from, int to) {
    std::vector<std::string> rows;
    for (int y = from; y <= to; ++y) {
      std::string r = s.row(y);
      while (!r.empty() && r.back() == ' ') r.pop_back();
      rows.push_back(r);
    }
    return rows;
  }
  // The rows of a shot that hold anything, without their trailing blanks.
  static std::vector<std::string> Written(const Shot& s, int from, int to) {
    std::vector<std::string> rows;
    for (const std::string& r : Rows(s, from, to))
      if (!r.empty()) rows.push_back(r);
    return rows;
  }
  // The first of the n columns from x on row y whose attribute is not
  // `attr`; 0 when all of them have it.
  static int OtherAttr(const Shot& s, int x, int y, int n, int attr) {
    for (int i = x; i < x + n; ++i)
      if (s.attr(i, y) != attr) return i;
    return 0;
  }
  // How many rows of a shot hold `text`.
  static int RowsWith(const Shot& s, const std::string& text) {
    int n = 0;
    for (const std::string& row : s.rows) n += row.find(text) != std::string::npos;
    return n;
  }

  // The column ruler with a mark every ten columns, as an 80-column row.
  static std::string Ruler() {
    std::string r(80, ' ');
    for (int k = 10; k <= 80; k += 10) {
      char mark[8];
      std::snprintf(mark, sizeof mark, "%3i |", k);
      r.replace(static_cast<std::size_t>(k - 5), 5, mark);
    }
    return r;
  }

  con::ScriptSession session;
  ShotDevice dev;
  testkit::TempDir tmp{"vurnzem-transfer-"};
};

// Attributes of the pages.
constexpr int BLACK = 0x00;
constexpr int BLACK_ON_GREY = 0x70;
constexpr int RED_ON_GREY = 0x74;
constexpr int WHITE_ON_BLACK = 0x0F;
constexpr int GREY_ON_BLUE = 0x17;
constexpr int BLUE_ON_GREY = 0x71;
