// Export and import on the script device: the option list and its ticks,
// the page with its rows and counters, the records copied as the options
// say or reported and left out, a run the user stops, and a destination
// that cannot be written.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "defn/library_file.h"
#include "lists/list_values.h"
#include "store/transfer_run.h"
#include "transfer/create_file.h"
#include "transfer_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const char* const GOOD1 = "DATA      1.50ABCD";
const char* const GOOD2 = "DATA      2.50EFGH";
const char* const GOOD3 = "DATA      3.50IJKL";

// The tick as the screen shows it (character 251 of the console's set).
const std::string TICK = "\u221A";

const char* const OPTIONS[5] = {" ADD active record type", " REMOVE record type", " VERIFY record length",
                                " VERIFY formats", " CONVERT formats"};

class CreateFileTest : public TransferTest {
 protected:
  // The lines of a file written with CR LF line ends; a line end of any
  // other kind fails the test.
  Lines FileLines(const std::string& name) const {
    const std::string bytes = tmp.read(name);
    Lines lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << name << " ends without CR LF: " << bytes.substr(at);
        break;
      }
      const std::string line = bytes.substr(at, end - at);
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name << ": " << line;
      lines.push_back(line);
      at = end + 2;
    }
    return lines;
  }

  // The names in the working directory.
  std::set<std::string> Folder() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path())) names.insert(e.path().filename().string());
    return names;
  }

  // The last shot of the option list.
  const Shot& OptionShot() const { return ShotWith("SOURCE to DESTINATION"); }

  // The option rows of a shot as five characters: 'v' ticked, '.' not, '#'
  // the row the list's cursor stands on (the shot shows the cursor over its
  // tick).
  static std::string Ticks(const Shot& s) {
    std::string ticks;
    for (const char* option : OPTIONS) {
      char mark = '?';
      for (const std::string& row : s.rows) {
        const std::size_t at = row.find(std::string(option) + " ");
        if (at == std::string::npos || at < 1) continue;
        if (at >= TICK.size() && row.compare(at - TICK.size(), TICK.size(), TICK) == 0)
          mark = 'v';
        else if (row[at - 1] == ' ')
          mark = '.';
        else
          mark = '#';
      }
      ticks += mark;
    }
    return ticks;
  }

  // A one-file import with the option keys given, then no more files.
  int ImportOne(const std::string& file, const std::function<void()>& options) {
    TypeDestination("OUT");
    TypeSource(file);
    options();
    dev.key(kbd::ESC);  // the options are chosen
    dev.key(kbd::ESC);  // no next source file
    return CreateFile(1);
  }
};

// ---------------------------------------------------------------------------
// The ticks of the option list.

struct TickCase {
  const char* name;
  int options;
  const char* ticked;  // one character per row
};
std::ostream& operator<<(std::ostream& os, const TickCase& c) { return os << c.name; }

class TickChoiceTest : public CreateFileTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickChoiceTest, EachRowShowsItsOption) {
  ListNew(OPTIONLIST, "SOURCE to DESTINATION");
  ListFillInit(OPTIONLIST, 0, " adjustments selected", 9, VERIFY_NOBLANKS, 0, 29, 0);
  outCheck = GetParam().options;
  for (int r = 0; r < 5; ++r) TickChoice(OPTIONLIST, r);
  for (int r = 0; r < 5; ++r) {
    char text[LISTTEXT];
    ListGetString(listSet[OPTIONLIST]->List[0].get(), r, text);
    const std::string tick = GetParam().ticked[r] == 'v' ? "\xFB" : " ";
    EXPECT_EQ(std::string(text), tick + OPTIONS[r]) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Options, TickChoiceTest,
                         ::testing::Values(TickCase{"none", 0, "....."}, TickCase{"add", 1, "v...."},
                                           TickCase{"remove", 2, ".v..."}, TickCase{"length", 4, "..v.."},
                                           // Row 2 shows that a test is on, whichever.
                                           TickCase{"formats", 8, "..vv."}, TickCase{"convert", 16, "....v"},
                                           TickCase{"add_formats_convert", 1 | 8 | 16, "v.vvv"}),
                         [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Choosing the options: each chosen row toggles its option (and switches its
// partner off), and the list runs again from the next row.

struct ToggleCase {
  const char* name;
  std::function<void(con::ScriptDevice&)> keys;
  int options;
  const char* ticks;  // the list as it was left
};
std::ostream& operator<<(std::ostream& os, const ToggleCase& c) { return os << c.name; }

class ToggleTest : public CreateFileTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, ChosenRowsToggle) {
  DataDefinition();
  active[RTLIST] = DefnActive->RTid[0];
  PutLines("a.dat", {GOOD1});
  EXPECT_EQ(ImportOne("a.dat", [&] { GetParam().keys(dev); }), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(outCheck, GetParam().options);
  EXPECT_EQ(Ticks(OptionShot()), GetParam().ticks);
}

using con::ScriptDevice;
INSTANTIATE_TEST_SUITE_P(
    Keys, ToggleTest,
    ::testing::Values(
        ToggleCase{"add", [](ScriptDevice& d) { d.key(kbd::ENTER); }, OPT_ADD, "v#..."},
        ToggleCase{"add_twice", [](ScriptDevice& d) { d.key(kbd::ENTER).ext(kbd::UP).key(kbd::ENTER); }, 0, ".#..."},
        ToggleCase{"add_then_remove", [](ScriptDevice& d) { d.key(kbd::ENTER).key(kbd::ENTER); }, OPT_REMOVE,
                   ".v#.."},
        ToggleCase{"remove_then_add",
                   [](ScriptDevice& d) { d.ext(kbd::DOWN).key(kbd::ENTER).ext(kbd::UP).ext(kbd::UP).key(kbd::ENTER); },
                   OPT_ADD, "v#..."},
        ToggleCase{"length_then_formats",
                   [](ScriptDevice& d) { d.ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ENTER).key(kbd::ENTER); },
                   OPT_FORMATS, "..vv#"},
        ToggleCase{"formats_then_length",
                   [](ScriptDevice& d) {
                     d.ext(kbd::DOWN).ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ENTER).ext(kbd::UP).ext(kbd::UP).key(
                         kbd::ENTER);
                   },
                   OPT_LENGTH, "..v#."},
        ToggleCase{"alt_letter", [](ScriptDevice& d) { d.ext(kbd::ALT_Z); }, 0, "#...."},
        ToggleCase{"alt_letter_after_add", [](ScriptDevice& d) { d.key(kbd::ENTER).ext(kbd::ALT_Z); }, OPT_ADD,
                   "v#..."}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

// ADD without a record type to add: the record types table on its empty
// row, or on the null record type, whose records carry no label.
struct NoAddCase {
  const char* name;
  bool nullType;
};
std::ostream& operator<<(std::ostream& os, const NoAddCase& c) { return os << c.name; }

class NoAddTypeTest : public CreateFileTest, public ::testing::WithParamInterface<NoAddCase> {};

TEST_P(NoAddTypeTest, AddIsRefused) {
  DEFN* d = DataDefinition();
  if (GetParam().nullType) {
    AddAcro(AddRT(d, "<>"), "REM", "A4");
    active[RTLIST] = d->RTid[1];
  } else {
    active[RTLIST] = maxRecType;
  }
  PutLines("a.dat", {GOOD1, GOOD2});
  EXPECT_EQ(ImportOne("a.dat", [&] { dev.key(kbd::ENTER).key('x'); }), 1);
  EXPECT_TRUE(dev.keys.empty());
  const Shot& told = ShotWith("No record type to ADD :");
  EXPECT_EQ(RowsWith(told, "No record type to ADD :"), 1);
  EXPECT_EQ(RowsWith(told, "put the record types table on one first"), 1);
  EXPECT_EQ(outCheck, 0);
  EXPECT_EQ(Ticks(OptionShot()), ".#...");
  EXPECT_EQ(FileLines("OUT.ZEM"), (Lines{GOOD1, GOOD2}));
}

INSTANTIATE_TEST_SUITE_P(ActiveRow, NoAddTypeTest,
                         ::testing::Values(NoAddCase{"empty_row", false}, NoAddCase{"null_type", true}),
                         [](const ::testing::TestParamInfo<NoAddCase>& info) { return std::string(info.param.name); });

// ADD kept from the transfer before, with the record types table moved to
// its empty row since: it goes before the list is shown, and the user is
// told.
TEST_F(CreateFileTest, KeptAddWithoutARecordTypeGoes) {
  DataDefinition();
  active[RTLIST] = maxRecType;
  outCheck = OPT_ADD | OPT_LENGTH;
  PutLines("a.dat", {GOOD1});
  TypeDestination("OUT");
  TypeSource("a.dat");
  dev.key('x').key(kbd::ESC).key(kbd::ESC);
  EXPECT_EQ(CreateFile(1), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(RowsWith(ShotWith("No record type to ADD :"), "put the record types table on one first"), 1);
  EXPECT_EQ(outCheck, OPT_LENGTH);
  EXPECT_EQ(Ticks(OptionShot()), "#.v..");
  EXPECT_EQ(FileLines("OUT.ZEM"), Lines{GOOD1});
}

// ---------------------------------------------------------------------------
// The page and the copy without options.

// A definition whose file holds every kind of attribute.
DEFN* SurveyDefinition() {
  DEFN* d = AllocDefn(-1);
  d->defn = "SURV";
  RECTYPE* r = AddRT(d, "DATA");
  AddAcro(r, "X", "F10.2")->unit = "m";
  ACRONYM* name = AddAcro(r, "NAME", "A4");
  name->null = -999;
  name->name = "Station";
  name->comment = "grid";
  AddAcro(AddRT(d, "<>"), "REM", "A6");
  DefnActive = d;
  return d;
}

struct TwoFilesCase {
  const char* name;
  int zemImport;
  std::string dfn;  // OUT.DFN, empty when none is written
};
std::ostream& operator<<(std::ostream& os, const TwoFilesCase& c) { return os << c.name; }

class TwoFilesTest : public CreateFileTest, public ::testing::WithParamInterface<TwoFilesCase> {};

TEST_P(TwoFilesTest, EveryLineCopiedUnchanged) {
  SurveyDefinition();
  PutLines("a.dat", {GOOD1, "anything at all", GOOD2});
  // A lone line feed ends a line too, and the last line may have no end.
  tmp.put("b.dat", std::string(GOOD3) + "\n" + "  12.5");
  TypeDestination("OUT");
  TypeSource("a.dat");
  dev.key(kbd::ESC);
  TypeSource("b.dat");
  dev.key(kbd::ESC);
  dev.key(kbd::ESC);
  EXPECT_EQ(CreateFile(GetParam().zemImport), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(dev.bells, 0);
  EXPECT_EQ(FileLines("OUT.ZEM"), (Lines{GOOD1, "anything at all", GOOD2, GOOD3, "  12.5"}));
  EXPECT_EQ(ScreenRows(4, 12), (Lines{"DESTINATION file OUT.ZEM", "  records written 5", "", "SOURCE file a.dat",
                                      "    End-of-File at record 3", "", "SOURCE file b.dat",
                                      "    End-of-File at record 2", ""}));
  EXPECT_EQ(DrecordNumber, 5);
  if (GetParam().dfn.empty()) {
    EXPECT_EQ(Folder(), (std::set<std::string>{"a.dat", "b.dat", "OUT.ZEM"}));
  } else {
    EXPECT_EQ(tmp.read("OUT.DFN"), GetParam().dfn);
  }
  EXPECT_FALSE(dataReader.isOpen());
  EXPECT_FALSE(destStream.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TwoFilesTest,
    ::testing::Values(TwoFilesCase{"export", 0,
                                   "DEFN 1 ST=RECD,RT=DATA; RT: A4\r\n"
                                   "DEFN 2 ST=RECD,RT=DATA; X: F10.2:  UNIT=m\r\n"
                                   "DEFN 3 ST=RECD,RT=DATA; NAME: A4:   NULL=-999, NAME=Station, grid\r\n"
                                   "DEFN 4 ST=RECD,RT=DATA; END DEFN\r\n"
                                   "DEFN 1 ST=RECD,RT=; REM: A6: \r\n"
                                   "DEFN 2 ST=RECD,RT=; END DEFN\r\n"},
                      TwoFilesCase{"import", 1, ""}),
    [](const ::testing::TestParamInfo<TwoFilesCase>& info) { return std::string(info.param.name); });

// Each source file takes three rows from the fifth of the page on; after the
// row of the window's end the next file starts at the fifth again.
TEST_F(CreateFileTest, SourceRowsStartAgainAtTheTop) {
  DataDefinition();
  TypeDestination("OUT");
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "f" + std::to_string(i) + ".dat";
    PutLines(name, Lines(static_cast<std::size_t>(i), GOOD1));
    TypeSource(name);
    dev.key(kbd::ESC);
  }
  dev.key(kbd::ESC);
  EXPECT_EQ(CreateFile(1), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(ScreenRows(5, 24),
            (Lines{"  records written 28", "", "SOURCE file f7.dat", "    End-of-File at record 7", "",
                   "SOURCE file f2.dat", "    End-of-File at record 2", "", "SOURCE file f3.dat",
                   "    End-of-File at record 3", "", "SOURCE file f4.dat", "    End-of-File at record 4", "",
                   "SOURCE file f5.dat", "    End-of-File at record 5", "", "SOURCE file f6.dat",
                   "    End-of-File at record 6", ""}));
  EXPECT_EQ(FileLines("OUT.ZEM").size(), 28u);
}

TEST_F(CreateFileTest, WithoutADefinitionTheDestinationStaysEmpty) {
  TypeDestination("OUT");
  dev.key('x');
  EXPECT_EQ(CreateFile(0), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(RowsWith(dev.shots.back(), "You must write or select a Definition first"), 1);
  EXPECT_EQ(RowsWith(dev.shots.back(), "FILENAME or MASK of"), 0);
  EXPECT_EQ(Folder(), std::set<std::string>{"OUT.ZEM"});
  EXPECT_EQ(tmp.read("OUT.ZEM"), "");
}

TEST_F(CreateFileTest, NoDestinationNamedEndsTheCommand) {
  DataDefinition();
  dev.key(kbd::ENTER);
  EXPECT_EQ(CreateFile(0), 0);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_TRUE(Folder().empty());
}

// ---------------------------------------------------------------------------
// Copying with the label added or taken away.

struct CopyCase {
  const char* name;
  std::function<void(con::ScriptDevice&)> options;
  Lines source, written;
};
std::ostream& operator<<(std::ostream& os, const CopyCase& c) { return os << c.name; }

class CopyTest : public CreateFileTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, EveryRecordCopied) {
  DEFN* d = DataDefinition();
  AddAcro(AddRT(d, "DAT"), "V", "A10");
  active[RTLIST] = d->RTid[1];
  PutLines("a.dat", GetParam().source);
  EXPECT_EQ(ImportOne("a.dat", [&] { GetParam().options(dev); }), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(FileLines("OUT.ZEM"), GetParam().written);
  EXPECT_EQ(con::screenText(1, 5, 19), "  records written " + std::to_string(GetParam().written.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Options, CopyTest,
    ::testing::Values(
        CopyCase{"remove",
                 [](ScriptDevice& d) { d.ext(kbd::DOWN).key(kbd::ENTER); },
                 {"DATAabcdefghij0123456789", "DATA0123456789abcdefghij", "DAT", ""},
                 {"abcdefghij0123456789", "0123456789abcdefghij", "", ""}},
        // DAT is blank-filled to four characters.
        CopyCase{"add",
                 [](ScriptDevice& d) { d.key(kbd::ENTER); },
                 {"1234567890", "abcdefghij", ""},
                 {"DAT 1234567890", "DAT abcdefghij", "DAT "}}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Records that fail a chosen test are reported and left out.

struct CheckCase {
  const char* name;
  std::function<void(con::ScriptDevice&)> options;
  Lines source, written;
  std::string lastError;  // screen row 9
  int errors;
};
std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

class CheckTest : public CreateFileTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTest, FailedRecordsAreLeftOut) {
  DataDefinition();
  PutLines("a.dat", GetParam().source);
  EXPECT_EQ(ImportOne("a.dat", [&] { GetParam().options(dev); }), 1);
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_EQ(FileLines("OUT.ZEM"), GetParam().written);
  const int written = static_cast<int>(GetParam().written.size());
  EXPECT_EQ(ScreenRows(5, 10), (Lines{"  records written " + std::to_string(written), "", "SOURCE file a.dat",
                                      "    End-of-File at record " + std::to_string(GetParam().source.size()),
                                      GetParam().lastError, ""}));
  EXPECT_EQ(dev.bells, GetParam().errors) << "one bell for each record left out";
  EXPECT_EQ(DrecordNumber, written);
}

const auto LENGTH = [](ScriptDevice& d) { d.ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ENTER); };
const auto FORMATS = [](ScriptDevice& d) { d.ext(kbd::DOWN).ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ENTER); };
const char* const SHORT = "DATA      1.50ABC";

INSTANTIATE_TEST_SUITE_P(
    Tests, CheckTest,
    ::testing::Values(
        CheckCase{"length",
                  LENGTH,
                  {GOOD1, GOOD2, GOOD3, SHORT, GOOD1, GOOD2, SHORT, GOOD3, GOOD1, GOOD2},
                  {GOOD1, GOOD2, GOOD3, GOOD1, GOOD2, GOOD3, GOOD1, GOOD2},
                  "    2 ERRORS; record 7 : wrong length",
                  2},
        CheckCase{"unknown",
                  LENGTH,
                  {GOOD1, "ZZZZ      1.50ABCD", "ZZZZ", "DAT       1.50ABCD", GOOD2},
                  {GOOD1, GOOD2},
                  "    3 ERRORS; record 4 : RT unknown",
                  3},
        CheckCase{"formats",
                  FORMATS,
                  // A blank field without a null value is good.
                  {GOOD1, "DATA      1.5xABCD", SHORT, GOOD2, "DATA     1 2.5ABCD", "DATA          ABCD"},
                  {GOOD1, GOOD2, "DATA          ABCD"},
                  "    3 ERRORS; record 5 : bad format",
                  3},
        // Without a test nothing is typed: every record goes.
        CheckCase{"none", [](ScriptDevice&) {}, {GOOD1, SHORT, "ZZZZ"}, {GOOD1, SHORT, "ZZZZ"}, "", 0}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The counts are brought up to date every hundred records; Esc, read at the
// times the run looks at the keyboard, ends the file after the record in
// hand and the next source file is asked for.
TEST_F(CreateFileTest, EscStopsALongRun) {
  constexpr long RECORDS = 1000000;
  LongRun("long.dat", RECORDS);
  TypeDestination("OUT");
  TypeSource("long.dat");
  FORMATS(dev);
  dev.key(kbd::ESC);
  dev.key(kbd::ESC);  // read while the records are
  dev.key('x');       // the alert's
  dev.key(kbd::ESC);  // no next source file
  EXPECT_EQ(CreateFile(1), 1);
  const std::string end = con::screenText(5, 8, 30);
  if (end.find(std::to_string(RECORDS)) != std::string::npos)
    GTEST_SKIP() << "the whole file was read before the first look at the keyboard";
  EXPECT_TRUE(dev.keys.empty());
  long stoppedAt = 0;
  ASSERT_EQ(std::sscanf(end.c_str(), "End-of-File at record %ld", &stoppedAt), 1) << end;
  EXPECT_GT(stoppedAt, 0);
  EXPECT_EQ(stoppedAt % 4096, 0) << end;
  EXPECT_EQ(static_cast<long>(FileLines("OUT.ZEM").size()), stoppedAt);
  EXPECT_EQ(ScreenRows(5, 5), Lines{"  records written " + std::to_string(stoppedAt)});

  // The alert stands over the page as it was: the counts of the last whole
  // hundred.
  const Shot& told = ShotWith("User ABORT");
  ASSERT_EQ(RowsWith(told, "User ABORT"), 1);
  const std::string hundreds = std::to_string(stoppedAt / 100 * 100);
  EXPECT_EQ(Rows(told, 5, 8), (Lines{"  records written " + hundreds, "", "SOURCE file long.dat",
                                     "    records read " + hundreds}));
  EXPECT_EQ(RowsWith(dev.shots.back(), "next SOURCE f"), 1);
  EXPECT_FALSE(dataReader.isOpen());
}

// ---------------------------------------------------------------------------
// A destination that cannot be written whole leaves the old file as it was.

struct WriteFailCase {
  const char* name;
  fio::InjectedFailure failure;
  bool nextAsked;  // the failure shows only when the file is closed
};
std::ostream& operator<<(std::ostream& os, const WriteFailCase& c) { return os << c.name; }

class WriteFailTest : public CreateFileTest, public ::testing::WithParamInterface<WriteFailCase> {};

TEST_P(WriteFailTest, OldFileStays) {
  DataDefinition();
  PutLines("a.dat", {GOOD1, GOOD2});
  tmp.put("OUT.ZEM", "old\r\n");
  TypeDestination("OUT");
  dev.key('y');  // write over it
  TypeSource("a.dat");
  dev.key(kbd::ESC);
  if (GetParam().nextAsked) dev.key(kbd::ESC);
  dev.key('x');
  fio::injectFailure(GetParam().failure);
  EXPECT_EQ(CreateFile(1), 0);
  EXPECT_TRUE(dev.keys.empty());
  const Shot& told = dev.shots.back();
  EXPECT_EQ(RowsWith(told, "Cannot write file"), 1);
  EXPECT_EQ(RowsWith(told, tmp.at("OUT.ZEM")), 1);
  EXPECT_EQ(RowsWith(ShotWith("next SOURCE f"), "next SOURCE f"), GetParam().nextAsked ? 1 : 0);
  EXPECT_EQ(tmp.read("OUT.ZEM"), "old\r\n");
  EXPECT_EQ(Folder(), (std::set<std::string>{"a.dat", "OUT.ZEM"}));
  EXPECT_FALSE(destStream.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteFailTest,
                         ::testing::Values(WriteFailCase{"write", fio::InjectedFailure::Write, false},
                                           WriteFailCase{"flush", fio::InjectedFailure::Flush, true},
                                           WriteFailCase{"rename", fio::InjectedFailure::Rename, true}),
                         [](const ::testing::TestParamInfo<WriteFailCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
