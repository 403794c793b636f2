/*
 * Checks that a library file and the global store turn into each other without loss, and that bad
 * files, full tables and failed writes do no harm to either. A test puts a file in place or fills
 * the store, queues the keys for the coming questions, calls GetLib or SaveLib, and then compares
 * the store, the recorded screens and the files. Round trips save, empty the store with
 * DefnStoreReset and load again. Records refer to each other by slot number, and their source
 * field holds the index of the library they belong to.
 */
#include "defn/library_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_names.h"

#include "store/defn_store.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "files/text_file.h"
#include "screen/print.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "support/store_builders.h"
#include "support/temp_dir.h"
#include "support/test_support.h"
#include "include/module_reset.h"

namespace fs = std::filesystem;

namespace {

// The library of definition D: SURV with LINE and EAST, and the null record
// type with REM.
const char* const kExample =
    "2 3\r\n"
    "D\r\n"
    "Demo\r\n"
    "2 0 1 \r\n"
    "END DEFN\r\n"
    "SURV\r\n"
    "Survey\r\n"
    "2 0 1 \r\n"
    "<>\r\n"
    "\r\n"
    "1 2 \r\n"
    "END RT\r\n"
    "LINE\r\n"
    "I6\r\n"
    "Line number\r\n"
    "\r\n"
    "\r\n"
    "19753246.000000\r\n"
    "EAST\r\n"
    "F10.2\r\n"
    "Easting\r\n"
    "m\r\n"
    "grid\r\n"
    "-999.000000\r\n"
    "REM\r\n"
    "A40\r\n"
    "Remark\r\n"
    "\r\n"
    "free text\r\n"
    "19753246.000000\r\n";

// The search goes on behind the inserted text, so a replacement that contains the searched text
// does not loop. The searched text must not be empty. When it is not found the input comes back
// unchanged.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

class LibraryFileTest : public ::testing::Test {
 protected:
  // These are globals shared by the whole program, so each test starts by resetting them. The
  // recorder is attached after the screen was reset, and workpath points at the temporary
  // directory, where names without a folder are looked up.
  LibraryFileTest() {
    con::reset();
    kbd::reset();
    ResetAll();
    GetScreen();
    con::setDevice(&keys);
    NullLists();
    fio::resetTextFiles();
    workpath = tmp.base().c_str();
  }
  ~LibraryFileTest() override {
    // The recorder is a member and is destroyed right after this body, so the screen must let go
    // of it here.
    con::setDevice(nullptr);
    ResetAll();
    workpath.clear();
    fio::resetTextFiles();
  }

  // Library index 0 named DEMO holding the example library.
  static DEFN* Example() {
    maxLibraries = 1;
    sourceName[0] = "DEMO";
    DEFN* d = AllocDefn(-1);
    d->source = 0;
    d->defn = "D";
    d->description = "Demo";
    RECTYPE* surv = AddRT(d, "SURV");
    surv->description = "Survey";
    AddAcro(surv, "LINE", "I6")->name = "Line number";
    ACRONYM* east = AddAcro(surv, "EAST", "F10.2");
    east->name = "Easting";
    east->unit = "m";
    east->comment = "grid";
    east->null = -999;
    ACRONYM* rem = AddAcro(AddRT(d, "<>"), "REM", "A40");
    rem->name = "Remark";
    rem->comment = "free text";
    return d;
  }
  // Entries from `used` on do not count and may hold old numbers, so they are left out of the
  // comparison.
  static std::vector<int> Ids(const int* ids, int used) { return std::vector<int>(ids, ids + used); }
  static int ChainLength() {
    int n = 0;
    for (DEFN* d = DefnRoot; d; d = d->next) ++n;
    return n;
  }
  // Gives null when the chain is shorter than the row asks for.
  static DEFN* DefnAt(int row) {
    DEFN* d = DefnRoot;
    while (d && row-- > 0) d = d->next;
    return d;
  }
  // Every list names a slot that holds a record.
  static void ExpectListsSound() {
    for (DEFN* d = DefnRoot; d; d = d->next) {
      // The counts are asserted before the loops, as a wrong one would send them past the end of
      // the list.
      ASSERT_LE(d->RTused, MAXRTPERDEFN);
      for (int i = 0; i < d->RTused; ++i) {
        EXPECT_GE(d->RTid[i], 0);
        ASSERT_LT(d->RTid[i], maxRecType);
        EXPECT_TRUE(RT_ptr[d->RTid[i]]);
      }
    }
    for (int s = 0; s < maxRecType; ++s) {
      ASSERT_TRUE(RT_ptr[s]);
      ASSERT_LE(RT_ptr[s]->Aused, MAXACROPERRT);
      for (int i = 0; i < RT_ptr[s]->Aused; ++i) {
        EXPECT_GE(RT_ptr[s]->Aid[i], 0);
        ASSERT_LT(RT_ptr[s]->Aid[i], maxAcronym);
      }
    }
    // The tables are filled without gaps, so the slot right after the last record must be free.
    EXPECT_FALSE(RT_ptr[maxRecType]);
    EXPECT_FALSE(Acronym_ptr[maxAcronym]);
  }

  std::string P(const std::string& name) const { return tmp.at(name); }
  // Loads NAME.LIB by its typed name, as Library/New does.
  // `after` answers what the load shows.
  void LoadTyped(const std::string& name, const std::string& after = "") {
    // Keys are read in the order they are queued: the name, Enter, then the answers. This recorder
    // is given no spare key, so a question that was not expected fails the test.
    keys.type(name).key('\r').type(after);
    GetLib('n');
  }

  // Keeps the whole screen as it stood at every key read, so the tests can
  // tell which messages and questions were shown.
  testkit::ScreenRecorder keys;
  testkit::TempDir tmp{"libfile_"};
  const fs::path dir{tmp.path()};
};

TEST_F(LibraryFileTest, ExampleIsSavedByteForByte) {
  Example();
  saved = 0;
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("DEMO.LIB"), kExample);
  EXPECT_EQ(saved, 1);
  // A shot is taken at each key read, so no shots means that nothing was asked.
  EXPECT_TRUE(keys.shots.empty()) << "a named library with no file yet is saved without a question";
}

// The same library with CR LF, bare LF and a closing Ctrl+Z.
// The example library with the line ends of one system.
struct Encoding {
  const char* name;
  std::string text;
};
// Makes a failing test print the short name instead of the whole library text.
void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

class LineEndTest : public LibraryFileTest, public ::testing::WithParamInterface<Encoding> {};

TEST_P(LineEndTest, ExampleLoadsIntoEmptyStore) {
  tmp.put("DEMO.LIB", GetParam().text);
  saved = 0;
  LoadTyped("DEMO");  // anything more than the name prompt would run out of keys
  EXPECT_EQ(saved, 0) << "loading is no change";
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(sourceName[0], "DEMO");
  ASSERT_EQ(ChainLength(), 1);
  EXPECT_EQ(DefnRoot->defn, "D");
  EXPECT_EQ(DefnRoot->description, "Demo");
  EXPECT_EQ(DefnRoot->source, 0);
  // The store was empty, so the slots equal the numbers in the file. The test with a filled store
  // below shows the shift.
  EXPECT_EQ(Ids(DefnRoot->RTid, DefnRoot->RTused), (std::vector<int>{0, 1}));
  ASSERT_EQ(maxRecType, 2);
  ASSERT_EQ(maxAcronym, 3);
  EXPECT_EQ(RT_ptr[0]->rt, "SURV");
  EXPECT_EQ(RT_ptr[0]->description, "Survey");
  EXPECT_EQ(Ids(RT_ptr[0]->Aid, RT_ptr[0]->Aused), (std::vector<int>{0, 1}));
  EXPECT_EQ(RT_ptr[1]->rt, "<>");
  EXPECT_EQ(RT_ptr[1]->description, "");
  EXPECT_EQ(Ids(RT_ptr[1]->Aid, RT_ptr[1]->Aused), (std::vector<int>{2}));
  const ACRONYM& east = *Acronym_ptr[1];
  EXPECT_EQ(east.acronym, "EAST");
  EXPECT_EQ(east.format, "F10.2");
  EXPECT_EQ(east.name, "Easting");
  EXPECT_EQ(east.unit, "m");
  EXPECT_EQ(east.comment, "grid");
  EXPECT_EQ(east.null, -999);
  // The large number that the example file holds for LINE is how a missing null value is stored,
  // and it has to come back as BLANKVALUE.
  EXPECT_EQ(Acronym_ptr[0]->null, BLANKVALUE);
  EXPECT_EQ(Acronym_ptr[2]->comment, "free text");
  for (int s = 0; s < maxRecType; ++s) EXPECT_EQ(RT_ptr[s]->source, 0);
  EXPECT_NE(con::screenRow(1).find("DEMO"), std::string::npos) << "the name is shown on the first row";
  ExpectListsSound();
}

INSTANTIATE_TEST_SUITE_P(Encodings, LineEndTest,
                         ::testing::Values(Encoding{"CRLF", kExample}, Encoding{"LF", Replace(kExample, "\r\n", "\n")},
                                           Encoding{"CRLF_and_CtrlZ", std::string(kExample) + "\x1a"}),
                         [](const ::testing::TestParamInfo<Encoding>& info) { return std::string(info.param.name); });

// Numbers in a file count from 0 within that file, so loading adds what the store already holds.
// With 5 record types and 7 acronyms present, record type 1 lands in slot 6 and its acronym 2 in
// slot 9. The new library takes index 1, and older records keep theirs.
TEST_F(LibraryFileTest, LoadAfterOthersTakesTheNextSlotsAndIndex) {
  maxLibraries = 1;
  for (int i = 0; i < 5; ++i) AllocRecType(0);
  for (int i = 0; i < 7; ++i) AllocAcronym(0);
  tmp.put("DEMO.LIB", kExample);
  LoadTyped("DEMO");
  EXPECT_EQ(maxLibraries, 2);
  EXPECT_EQ(sourceName[1], "DEMO");
  ASSERT_EQ(maxRecType, 7);
  ASSERT_EQ(maxAcronym, 10);
  EXPECT_EQ(Ids(DefnTail->RTid, DefnTail->RTused), (std::vector<int>{5, 6}));
  EXPECT_EQ(Ids(RT_ptr[5]->Aid, RT_ptr[5]->Aused), (std::vector<int>{7, 8}));
  EXPECT_EQ(Ids(RT_ptr[6]->Aid, RT_ptr[6]->Aused), (std::vector<int>{9}));
  EXPECT_EQ(DefnTail->source, 1);
  EXPECT_EQ(RT_ptr[6]->source, 1);
  EXPECT_EQ(Acronym_ptr[9]->source, 1);
  EXPECT_EQ(RT_ptr[4]->source, 0);
}

TEST_F(LibraryFileTest, FullLengthTextsSurviveSaveAndLoad) {
  // Together with the "!" added below, the comment is 100 characters long.
  const std::string desc(40, 'd'), comment(99, 'c');
  Example();
  RT_ptr[0]->description = desc;
  Acronym_ptr[2]->comment = comment + "!";
  // Written with six decimals, this becomes 0.123457, so the loaded value differs from the one
  // stored here.
  Acronym_ptr[0]->null = 0.1234567;
  SaveLib(0, "");
  DefnStoreReset();
  LoadTyped("DEMO");
  EXPECT_EQ(RT_ptr[0]->description, desc);
  EXPECT_EQ(Acronym_ptr[2]->comment, comment + "!");
  EXPECT_EQ(Acronym_ptr[0]->null, 0.123457) << "six decimals are kept";
  // Saved again, the file is what it was.
  const std::string first = tmp.read("DEMO.LIB");
  // The file exists by now, so the save asks before it replaces it.
  keys.key('Y');
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("DEMO.LIB"), first);
}

// The record type and the acronym belong to library 0, but nothing lists them. They are neither
// written nor counted, and the save takes their library index away by setting source to -1.
TEST_F(LibraryFileTest, StoreWithoutDefinitionsSavesOnlyTheFrame) {
  maxLibraries = 1;
  sourceName[0] = "EMPTY";
  AllocRecType(0);
  AllocAcronym(0);
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("EMPTY.LIB"), "0 0\r\nEND DEFN\r\nEND RT\r\n");
  EXPECT_EQ(RT_ptr[0]->source, -1);
  EXPECT_EQ(Acronym_ptr[0]->source, -1);
}

// A record type row deleted from D (its source -1, its slot out of the list)
// leaves no block, with or without all definitions, and the numbers close up.
class DeletedRecordTypeTest : public LibraryFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeletedRecordTypeTest, LeavesNoBlock) {
  DEFN* d = Example();
  RECTYPE* mid = AddRT(d, "MID");
  AddAcro(mid, "GONE", "I2");
  RECTYPE* last = AddRT(d, "LAST");
  AddAcro(last, "KEPT", "I3");
  // Delete MID (list position 2).
  mid->source = -1;
  // Moves LAST into the freed list position. The slot of MID itself stays occupied, so the writer
  // has to renumber and cannot copy slot numbers.
  d->RTid[2] = d->RTid[3];
  d->RTused = 3;
  // Index -1 saves all libraries and asks for a name first, so just that run needs one typed.
  if (GetParam() < 0) keys.type("DEMO").key('\r');
  SaveLib(GetParam(), GetParam() < 0 ? " Saving as a new LIBRARY" : "");
  const std::string text = tmp.read("DEMO.LIB");
  const std::string head = "3 4\r\nD\r\nDemo\r\n3 0 1 2 \r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.find("MID"), std::string::npos);
  EXPECT_EQ(text.find("GONE"), std::string::npos);
  // LAST has an empty description and lists one acronym, number 3 in the file although it sits in
  // slot 4.
  EXPECT_NE(text.find("LAST\r\n\r\n1 3 \r\n"), std::string::npos);
  EXPECT_EQ(Acronym_ptr[3]->source, -1) << "only the deleted record type listed it";

  DefnStoreReset();
  LoadTyped("DEMO");
  ASSERT_EQ(maxRecType, 3);
  EXPECT_EQ(RT_ptr[2]->rt, "LAST");
  EXPECT_EQ(Acronym_ptr[RT_ptr[2]->Aid[0]]->acronym, "KEPT");
  EXPECT_FALSE(keys.shown("damaged"));
}

// A minus sign is not allowed in a test name, so the parameter -1 is spelled out.
std::string SavedIndexName(const ::testing::TestParamInfo<int>& info) {
  return info.param < 0 ? "all_libraries" : "library_0";
}
INSTANTIATE_TEST_SUITE_P(OneOrAll, DeletedRecordTypeTest, ::testing::Values(0, -1), SavedIndexName);

// Library 0 holds D; library 1 holds E with its own record type and acronym.
class TwoLibrariesTest : public LibraryFileTest {
 protected:
  // Example() fills the lower slots, which puts OTHR in record type slot 2 and ZED in acronym slot
  // 3.
  void SetUp() override {
    Example();
    DEFN* e = AllocDefn(-1);
    e->source = 1;
    e->defn = "E";
    AddAcro(AddRT(e, "OTHR", 1), "ZED", "I1", 1);
    maxLibraries = 2;
    sourceName[1] = "OTHER";
  }
};

TEST_F(TwoLibrariesTest, SaveAsAnsweredYesPutsEverythingIntoOneLibrary) {
  // The name comes first, then the answer to whether all definitions should go into this library.
  keys.type("ALL").key('\r').key('Y');
  SaveLib(0, " Saving as a new LIBRARY");
  EXPECT_TRUE(keys.shown(" Saving as a new LIBRARY"));
  EXPECT_TRUE(keys.shown("Should all definitions be saved in this Library"));
  EXPECT_EQ(sourceName[0], "ALL");
  // Answering Yes moves the records in the store too, not just in the file: whatever belonged to
  // library 1 now belongs to library 0.
  for (DEFN* d = DefnRoot; d; d = d->next) EXPECT_EQ(d->source, 0);
  for (int s = 0; s < maxRecType; ++s) EXPECT_EQ(RT_ptr[s]->source, 0);
  for (int a = 0; a < maxAcronym; ++a) EXPECT_EQ(Acronym_ptr[a]->source, 0);

  DefnStoreReset();
  LoadTyped("ALL");
  ASSERT_EQ(ChainLength(), 2);
  EXPECT_EQ(DefnAt(1)->defn, "E");
  EXPECT_EQ(RT_ptr[DefnAt(1)->RTid[0]]->rt, "OTHR");
  EXPECT_EQ(maxAcronym, 4);
}

// With No the file equals the plain example, so nothing of library 1 has slipped in, and E stays
// where it was.
TEST_F(TwoLibrariesTest, SaveAsAnsweredNoWritesOnlyItsIndex) {
  keys.type("ONE").key('\r').key('N');
  SaveLib(0, " Saving as a new LIBRARY");
  EXPECT_EQ(tmp.read("ONE.LIB"), kExample);
  EXPECT_EQ(DefnAt(1)->source, 1);
}

TEST_F(TwoLibrariesTest, QuitSaveAsksTheNameAndSavesAllWithoutTheQuestion) {
  keys.type("QUIT").key('\r');  // a second question would run out of keys
  // Index -1 already means everything, so the question about all definitions is left out, and the
  // result is named at index 0.
  SaveLib(-1, " Saving as a new LIBRARY");
  EXPECT_TRUE(keys.keys.empty());
  EXPECT_EQ(sourceName[0], "QUIT");
  // E has an empty description and lists one record type, number 2, which follows the two of D.
  EXPECT_NE(tmp.read("QUIT.LIB").find("E\r\n\r\n1 2 \r\n"), std::string::npos);
  EXPECT_EQ(DefnAt(1)->source, 0);
  EXPECT_EQ(saved, 1);
}

TEST_F(TwoLibrariesTest, EmptyNameSavesNothingAndAsksAgainNextTime) {
  saved = 0;
  keys.key('\r');
  // Enter alone gives an empty name. It replaces "OTHER" at index 1, so the next save finds no
  // name and asks again even though it is called without a title.
  SaveLib(1, " Saving as a new LIBRARY");
  EXPECT_EQ(sourceName[1], "");
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(fs::is_empty(dir));
  keys.key('\r');
  SaveLib(1, "");
  EXPECT_TRUE(keys.shown("No LIBRARY name given"));
}

// For record types and acronyms the lists decide what goes into the file, not the source field.
// For definitions source does decide, so E itself stays out.
TEST_F(TwoLibrariesTest, RecordsOfAnotherIndexListedHereAreWrittenToo) {
  // D (library 0) also lists E's record type, and SURV lists E's acronym; a
  // record type deleted elsewhere but still listed by D is written as well.
  DEFN* d = DefnRoot;
  // Slot 2 is OTHR, and on the next line slot 3 is ZED, both owned by library 1. The null record
  // type then gets source -1 but stays in D's list.
  d->RTid[d->RTused++] = 2;
  RT_ptr[0]->Aid[RT_ptr[0]->Aused++] = 3;
  RT_ptr[1]->source = -1;
  SaveLib(0, "");
  EXPECT_EQ(RT_ptr[2]->source, 1) << "the store keeps the record in its own library";

  DefnStoreReset();
  LoadTyped("DEMO");
  ASSERT_EQ(ChainLength(), 1);
  // All three listed record types came back, the one marked deleted among them.
  ASSERT_EQ(DefnRoot->RTused, 3);
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[1]]->rt, "<>");
  EXPECT_EQ(RT_ptr[DefnRoot->RTid[2]]->rt, "OTHR");
  ASSERT_EQ(RT_ptr[0]->Aused, 3);
  EXPECT_EQ(Acronym_ptr[RT_ptr[0]->Aid[2]]->acronym, "ZED");
  EXPECT_FALSE(keys.shown("damaged"));
  ExpectListsSound();
}

// A save that cannot be completed leaves the old file exactly as it was and
// does not count as saved.
class FailedSaveTest : public LibraryFileTest,
                       public ::testing::WithParamInterface<fio::InjectedFailure> {};

// Runs once for each step at which a save can break: writing, flushing and renaming. Whichever
// fails, the user is told the full path and the old file stays in place.
TEST_P(FailedSaveTest, KeepsTheOldFile) {
  tmp.put("DEMO.LIB", "old content\r\n");
  Example();
  saved = 0;
  fio::injectFailure(GetParam());
  // Y agrees to the overwrite, and the blank closes the error box.
  keys.key('Y').key(' ');
  SaveLib(0, "");
  EXPECT_TRUE(keys.shown("File already exists do you want to overwrite"));
  EXPECT_TRUE(keys.shown("Cannot write file"));
  EXPECT_TRUE(keys.shown(P("DEMO.LIB")));
  EXPECT_EQ(tmp.read("DEMO.LIB"), "old content\r\n");
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

// Gives both the test names and the printed parameter their words, so the two agree.
const char* FailureText(fio::InjectedFailure f) {
  switch (f) {
    case fio::InjectedFailure::Write: return "Write";
    case fio::InjectedFailure::Flush: return "Flush";
    case fio::InjectedFailure::Rename: return "Rename";
    default: return "None";
  }
}
std::string FailureName(const ::testing::TestParamInfo<fio::InjectedFailure>& info) { return FailureText(info.param); }
}  // namespace
namespace fio {
// GoogleTest finds PrintTo through the namespace of the argument type, so it has to stand in fio.
// That is why the unnamed namespace is closed before it and opened again after it.
void PrintTo(InjectedFailure f, std::ostream* os) { *os << "the " << FailureText(f) << " step fails"; }
}  // namespace fio
namespace {
INSTANTIATE_TEST_SUITE_P(Steps, FailedSaveTest,
                         ::testing::Values(fio::InjectedFailure::Write, fio::InjectedFailure::Flush,
                                           fio::InjectedFailure::Rename),
                         FailureName);

TEST_F(LibraryFileTest, OverwriteAnsweredNoKeepsTheFile) {
  // The library is called DEMO, so the question appears only if the lookup ignores case. Without
  // it, DEMO.LIB would be written beside this file.
  tmp.put("demo.lib", "old\r\n");  // names match without regard to case
  Example();
  saved = 0;
  keys.key('N');
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("demo.lib"), "old\r\n");
  EXPECT_FALSE(fs::exists(P("DEMO.LIB")));
  EXPECT_EQ(saved, 0);
}

TEST_F(LibraryFileTest, LibraryTooLargeIsRefusedAndTakesNoIndex) {
  maxLibraries = 1;
  AllocRecType(0);
  AllocAcronym(0);
  tmp.put("BIG.LIB", Replace(kExample, "2 3\r\n", "1000 3\r\n"));
  LoadTyped("BIG", " ");
  EXPECT_TRUE(keys.shown("Library too large to load : " + P("BIG.LIB")));
  EXPECT_TRUE(keys.shown("1000 record types"));
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(sourceName[1], "");
  EXPECT_EQ(ChainLength(), 0);
  EXPECT_EQ(maxRecType, 1);
  EXPECT_EQ(maxAcronym, 1);

  tmp.put("BIG.LIB", "0 2000\r\nEND DEFN\r\nEND RT\r\n");
  LoadTyped("BIG", " ");
  EXPECT_TRUE(keys.shown("2000 acronyms"));
  EXPECT_EQ(maxLibraries, 1);
}

// Ten definitions of 100 record types with two acronyms each fill both tables to the last slot,
// 1000 and 2000. It also shows that a list of 100 numbers is still accepted.
TEST_F(LibraryFileTest, FullStoreSavesAndLoadsBackWhole) {
  maxLibraries = 1;
  sourceName[0] = "FULL";
  for (int i = 0; i < 10; ++i) {
    DEFN* d = AllocDefn(-1);
    d->source = 0;
    d->defn = ("D" + std::to_string(i)).c_str();
    for (int j = 0; j < 100; ++j) {
      RECTYPE* r = AddRT(d, "R");
      AddAcro(r, "A", "I1");
      AddAcro(r, "B", "I1");
    }
  }
  ASSERT_EQ(maxRecType, MAXRECTYPES);
  ASSERT_EQ(maxAcronym, MAXACRONYMS);
  SaveLib(0, "");
  DefnStoreReset();
  LoadTyped("FULL");
  EXPECT_EQ(maxRecType, MAXRECTYPES);
  EXPECT_EQ(maxAcronym, MAXACRONYMS);
  // The last entry of the last definition points at the last slot of the table.
  EXPECT_EQ(DefnTail->RTid[99], 999);
  ExpectListsSound();
}

struct Malformed {
  const char* what;
  std::string text;
  int line;        // reported line
  int defns;       // definitions read
  int recordTypes; // record types read
  int acronyms;    // acronyms read
};

std::ostream& operator<<(std::ostream& os, const Malformed& m) { return os << m.what; }

// Count and entries agree at 150, and 0 is a valid number, so the length of the list is the one
// thing wrong with it.
std::string Hundred50() {
  std::string s = "150 ";
  for (int i = 0; i < 150; ++i) s += "0 ";
  return s;
}

class MalformedTest : public LibraryFileTest, public ::testing::WithParamInterface<Malformed> {};

// A damaged library is still loaded as far as it makes sense and takes its index. The first fault
// is reported and later ones are silent, as there is one key to close one message.
TEST_P(MalformedTest, ReadsWhatIsSoundAndSaysWhereOnce) {
  const Malformed& m = GetParam();
  tmp.put("BAD.LIB", m.text);
  LoadTyped("BAD", " ");  // a second message would run out of keys
  EXPECT_EQ(keys.count("Library damaged at line " + std::to_string(m.line) + " "), 1);
  EXPECT_TRUE(keys.shown(P("BAD.LIB")));
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(ChainLength(), m.defns);
  EXPECT_EQ(maxRecType, m.recordTypes);
  EXPECT_EQ(maxAcronym, m.acronyms);
  ExpectListsSound();
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTest,
    ::testing::Values(
        Malformed{"counts line not numbers", "x y\r\nD\r\n", 1, 0, 0, 0},
        Malformed{"negative count", "-1 3\r\nEND DEFN\r\nEND RT\r\n", 1, 0, 0, 0},
        Malformed{"record type number out of range", Replace(kExample, "Demo\r\n2 0 1 ", "Demo\r\n2 0 7 "),
                  4, 1, 2, 3},
        Malformed{"acronym number out of range",
                  Replace(kExample, "Survey\r\n2 0 1 ", "Survey\r\n2 -1 1 "), 8, 1, 2, 3},
        Malformed{"more than 100 numbers", Replace(kExample, "Demo\r\n2 0 1 ", "Demo\r\n" + Hundred50()),
                  4, 1, 2, 3},
        Malformed{"list shorter than its count", Replace(kExample, "Demo\r\n2 0 1 ", "Demo\r\n3 0 1 "), 4,
                  1, 2, 3},
        Malformed{"fewer record type blocks than counted", Replace(kExample, "2 3\r\n", "3 3\r\n"), 12, 1,
                  2, 3},
        Malformed{"more record type blocks than counted",
                  Replace(Replace(kExample, "2 3\r\n", "1 3\r\n"), "Demo\r\n2 0 1 ", "Demo\r\n1 0 "), 9, 1,
                  1, 3},
        Malformed{"END DEFN missing", Replace(kExample, "END DEFN\r\n", ""), 10, 3, 0, 0},
        Malformed{"END RT missing", Replace(kExample, "END RT\r\n", ""), 12, 1, 2, 0},
        Malformed{"file ends inside an acronym",
                  std::string(kExample).substr(0, std::string(kExample).find("-999")), 24, 1, 2, 2},
        Malformed{"file ends inside the definitions", "2 3\r\nD\r\nDemo\r\n", 4, 1, 0, 0},
        Malformed{"more acronym blocks than counted",
                  Replace(Replace(kExample, "2 3\r\n", "2 2\r\n"), "<>\r\n\r\n1 2 ", "<>\r\n\r\n0 "), 25, 1,
                  2, 2},
        Malformed{"null value not a number", Replace(kExample, "-999.000000", "abc"), 24, 1, 2, 3}),
    [](const ::testing::TestParamInfo<Malformed>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A null value that is no finite number would go into definition files as
// "NULL=nan": it is a fault, and the acronym keeps having no null value.
TEST_F(LibraryFileTest, NullValueThatIsNoFiniteNumberIsRefused) {
  // strtod accepts these spellings as numbers, so a check that merely parses the text would let
  // them through.
  for (const char* text : {"nan", "-inf", "infinity"}) {
    SCOPED_TRACE(text);
    DefnStoreReset();
    keys.shots.clear();
    tmp.put("BAD.LIB", Replace(kExample, "-999.000000", text));
    LoadTyped("BAD", " ");
    EXPECT_EQ(keys.count("Library damaged at line 24 "), 1);
    // The fault costs just the null value: EAST and the acronym after it are still read.
    ASSERT_EQ(maxAcronym, 3);
    EXPECT_EQ(Acronym_ptr[1]->null, BLANKVALUE);
  }
}

// The file stops after the block of SURV. D lists record types 0 and 1, but only 0 arrived, and
// SURV lists two acronyms of which none did. Numbers kept for them would point at empty slots.
TEST_F(LibraryFileTest, DanglingNumbersOfATruncatedFileAreDropped) {
  tmp.put("BAD.LIB", std::string(kExample).substr(0, std::string(kExample).find("<>")));
  LoadTyped("BAD", " ");
  ASSERT_EQ(maxRecType, 1);
  EXPECT_EQ(Ids(DefnRoot->RTid, DefnRoot->RTused), (std::vector<int>{0})) << "block 1 never came";
  EXPECT_EQ(RT_ptr[0]->Aused, 0) << "no acronym was read";
}

TEST_F(LibraryFileTest, LoadingMessagesAndTheIndexTheyLeave) {
  // No file: a new library, its index taken, empty.
  LoadTyped("NEWLIB", " ");
  // A missing file is no error but the start of a new library, which gets its index at once. An
  // existing file of zero bytes does the same with another message.
  EXPECT_TRUE(keys.shown("You have just created a NEW library called"));
  EXPECT_TRUE(keys.shown("NEWLIB.LIB"));
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(sourceName[0], "NEWLIB");

  tmp.put("HOLLOW.LIB", "");
  LoadTyped("HOLLOW", " ");
  EXPECT_TRUE(keys.shown("You tried to load an EMPTY library called"));
  EXPECT_EQ(maxLibraries, 2);

  keys.key('\r');  // an empty name loads nothing
  GetLib('n');
  EXPECT_EQ(maxLibraries, 2);

  // Set by hand to reach the limit without loading that many files.
  maxLibraries = MAXLIBRARIES;
  keys.key(' ');
  GetLib('g');
  EXPECT_TRUE(keys.shown("Maximum number of Libraries"));
  EXPECT_EQ(maxLibraries, MAXLIBRARIES);
}

// Mode 'i' returns without a word when there is nothing to choose from, while 'g' says so and
// waits for a key.
TEST_F(LibraryFileTest, ChooserWithNoLibraryIsSilentAtStartOnly) {
  GetLib('i');  // a message would run out of keys
  EXPECT_EQ(maxLibraries, 0);
  keys.key(' ');
  GetLib('g');
  EXPECT_TRUE(keys.shown("There are no Libraries to open !"));
  EXPECT_EQ(maxLibraries, 0);
}

TEST_F(LibraryFileTest, ChosenLibraryKeepsItsFolderInItsName) {
  tmp.put("DEMO.LIB", kExample);
  // One library is in the directory, so Enter picks it.
  keys.key('\r');
  GetLib('g');
  // A chosen library is named by its full path without ".LIB". A name that holds "/" ignores
  // workpath, which is why the save below still finds the folder after workpath is cleared.
  EXPECT_EQ(sourceName[0], P("DEMO"));
  EXPECT_EQ(maxRecType, 2);
  // The working directory moves; the library is still saved where it came from.
  workpath.clear();
  keys.key('Y');
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("DEMO.LIB"), kExample);
}

// The folder is at least 110 characters long. With the slash and 26 letters the name comes to 137
// or more, which does not fit. The refusal must come before an index is taken.
TEST_F(LibraryFileTest, ChosenNameTooLongForALibraryIsRefused) {
  std::string deep = dir.string();
  while (deep.size() < 110) deep += "/sub";
  fs::create_directories(deep);
  workpath = (deep + "/").c_str();
  std::ofstream(deep + "/ABCDEFGHIJKLMNOPQRSTUVWXYZ.LIB") << kExample;
  keys.key('\r').key(' ');
  GetLib('g');
  EXPECT_TRUE(keys.shown("File name too long for a library"));
  EXPECT_EQ(maxLibraries, 0);
  EXPECT_EQ(sourceName[0], "");
}

TEST_F(LibraryFileTest, OpenFileStreamsPathsAndActions) {
  tmp.put("IN.DAT", "in\r\n");
  // A name holding "/" ignores the working directory.
  const std::string elsewhere = P("IN.DAT");
  workpath = "/nonexistent/";
  // The last argument picks the stream: 'S' is sourceStream, 'D' is destStream and a blank is
  // stream.
  EXPECT_EQ(OpenFile(elsewhere.c_str(), "r", 2, 'S'), 1);
  EXPECT_TRUE(sourceStream.isOpen());
  EXPECT_FALSE(stream.isOpen());
  // Action 0: a missing file is silent.
  EXPECT_EQ(OpenFile("IN.DAT", "r", 0, ' '), 0);
  EXPECT_TRUE(keys.shots.empty());
  // Action 2: reported with the full path.
  keys.key(' ');
  EXPECT_EQ(OpenFile("IN.DAT", "r", 2, 'D'), 0);
  EXPECT_TRUE(keys.shown("Cannot open file"));
  EXPECT_TRUE(keys.shown("/nonexistent/IN.DAT"));
  EXPECT_FALSE(destStream.isOpen());

  workpath = (dir.string() + "/").c_str();
  // Action 2 writes over an existing file without a question.
  keys.shots.clear();
  ASSERT_EQ(OpenFile("IN.DAT", "w", 2, 'D'), 1);
  destStream.write("out\n");
  // What is written becomes visible under the real name at close(), so until then the old content
  // can still be read.
  EXPECT_EQ(tmp.read("IN.DAT"), "in\r\n") << "replaced only when closed";
  ASSERT_TRUE(destStream.close());
  EXPECT_EQ(tmp.read("IN.DAT"), "out\r\n");
  EXPECT_TRUE(keys.shots.empty());
  // Action 0 and 1 ask first; No leaves the stream closed.
  keys.key('N');
  EXPECT_EQ(OpenFile("IN.DAT", "w", 0, ' '), 0);
  EXPECT_FALSE(stream.isOpen());
  // Opening a stream again closes what it held.
  ASSERT_EQ(OpenFile("IN.DAT", "r", 0, 'S'), 1);
  std::string line;
  ASSERT_TRUE(sourceStream.readLine(line));
  EXPECT_EQ(line, "out");
}

TEST_F(LibraryFileTest, ReadAcroCutsToTheFieldAndKeepsItAtTheEnd) {
  tmp.put("A.TXT", "ABCDEFGHIJKL\r\n");
  ASSERT_EQ(OpenFile("A.TXT", "r", 0, ' '), 1);
  char field[9] = "old";
  // The size includes the terminating zero, so 9 leaves room for eight characters. The rest of the
  // line, "IJKL", is dropped and does not come back with the next call.
  ReadAcro(field, 9);
  EXPECT_STREQ(field, "ABCDEFGH");
  std::strcpy(field, "old");
  // At the end of the file the field is left alone, so callers have to fill it beforehand if they
  // need a known value.
  ReadAcro(field, 9);
  EXPECT_STREQ(field, "old");
}

struct WorkPathCase {
  const char* name;
  const char* before;
  const char* typed;
  const char* after;
};
void PrintTo(const WorkPathCase& c, std::ostream* os) {
  *os << casenames::Quoted(c.typed) << " over " << casenames::Quoted(c.before);
}

class SetWorkPathTest : public LibraryFileTest, public ::testing::WithParamInterface<WorkPathCase> {};

TEST_P(SetWorkPathTest, Answer) {
  workpath = GetParam().before;
  keys.type(GetParam().typed).key('\r');
  SetWorkPath();
  EXPECT_EQ(workpath, GetParam().after);
  // With no directory set, there is no current one to show, and the prompt comes alone.
  if (*GetParam().before) {
    EXPECT_TRUE(keys.shown(std::string("Working directory is currently ") + GetParam().before));
  }
  EXPECT_TRUE(keys.shown("Please enter your working directory :"));
}

// Enter alone keeps the directory, while typed blanks clear it. A missing final "/" is added but
// not doubled, and two blanks inside the name shrink to one. The old value "%s%n/" must appear on
// the screen as it stands and not be taken for a print format.
INSTANTIATE_TEST_SUITE_P(Answers, SetWorkPathTest,
                         ::testing::Values(WorkPathCase{"first", "", "/data", "/data/"},
                                           WorkPathCase{"replaced", "/old/", "/data/", "/data/"},
                                           WorkPathCase{"blanks_clear", "/old/", "   ", ""},
                                           WorkPathCase{"empty_keeps", "/old/", "", "/old/"},
                                           WorkPathCase{"inner_blanks", "", "my  data", "my data/"},
                                           WorkPathCase{"percent_signs", "%s%n/", "x", "x/"}),
                         [](const ::testing::TestParamInfo<WorkPathCase>& info) { return std::string(info.param.name); });

// --- what a save leaves unwritten ---

// The library OTHER: one definition E without record types.
const char* const kOther = "0 0\r\nE\r\nof E\r\n0 \r\nEND DEFN\r\nEND RT\r\n";

// A Save of library 0 marks the store saved only when no other index holds
// what its file lacks; otherwise `saved` stays 0 and Quit asks. F starts in
// library 0 beside D.
TEST_F(LibraryFileTest, SaveMarksSavedOnlyWhenNoIndexIsLeftUnwritten) {
  struct Case {
    const char* name;
    bool openOther;      // OTHER.LIB loaded (as library 1)
    int moveF;           // F's new "lib" value, or -1
    bool moveFirst;      // moved before OTHER is loaded
    bool changeOther;    // E renamed after the load
    std::optional<int> unwritten;
  };
  const Case cases[] = {
      {"one library", false, -1, false, false, std::nullopt},
      {"F moved to an index no library has", false, 5, false, false, 5},
      {"F moved to index 10", false, 10, false, false, 10},
      {"F moved to index 1, later taken by a load", false, 1, true, false, 1},
      {"another library loaded, unchanged", true, -1, false, false, std::nullopt},
      {"another library loaded, changed", true, -1, false, true, 1},
      {"F moved into another loaded library", true, 1, false, false, 1},
      {"F moved into another library and back", true, 0, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefnStoreReset();
    tmp.clear();
    tmp.put("OTHER.LIB", kOther);
    Example();
    DEFN* f = AllocDefn(-1);
    f->source = 0;
    f->defn = "F";
    // The move has to come before the load here: index 1 is still free, and OTHER then takes it. F
    // shares the index from then on but is not in OTHER.LIB.
    if (c.moveFirst) f->source = c.moveF;
    if (c.openOther || c.moveFirst) LoadTyped("OTHER");
    if (!c.moveFirst && c.moveF >= 0) f->source = c.moveF;
    // The library was loaded last, so the tail of the chain is E.
    if (c.changeOther) DefnTail->defn = "E2";
    saved = 0;
    // tmp.clear() removed the file of the previous case, so the save does not ask about
    // overwriting.
    ASSERT_EQ(SaveLib(0, ""), 1);
    EXPECT_EQ(UnwrittenLibrary(0), c.unwritten);
    EXPECT_EQ(saved, c.unwritten ? 0 : 1);
  }
}

TEST_F(LibraryFileTest, SaveOfEverythingLeavesNothingUnwritten) {
  tmp.put("OTHER.LIB", kOther);
  Example();
  AllocDefn(-1)->defn = "F";
  // No library has index 7, so F would be lost in a save of a single index.
  DefnTail->source = 7;
  LoadTyped("OTHER");
  DEFN* e = DefnAt(2);
  ASSERT_NE(e, nullptr);
  e->defn = "E2";
  // No library named yet at index 0 asks for a name, and then whether to
  // take every definition in: another index holds some.
  sourceName[0].clear();
  saved = 0;
  keys.type("ALL").key('\r').key('Y');
  ASSERT_EQ(SaveLib(0, ""), 1);
  EXPECT_TRUE(keys.shown("Should all definitions be saved in this Library"));
  EXPECT_EQ(UnwrittenLibrary(0), std::nullopt);
  EXPECT_EQ(saved, 1);
  // Definitions are written in chain order: D, then F with no record types, then the renamed E2.
  EXPECT_NE(tmp.read("ALL.LIB").find("F\r\n\r\n0 \r\nE2\r\n"), std::string::npos);
}

// The question depends on the definitions and not on how many libraries are open: B at index 3 is
// enough to raise it while maxLibraries is still 0.
TEST_F(LibraryFileTest, WithNoLibraryLoadedTheFirstSaveAsksWhetherToTakeOtherIndexes) {
  // Typed before any library: index 0, with no name; one moved to 3.
  AllocDefn(-1)->defn = "A";
  DefnTail->source = 0;
  AllocDefn(-1)->defn = "B";
  DefnTail->source = 3;
  saved = 0;
  keys.type("FIRST").key('\r').key('N');
  ASSERT_EQ(SaveLib(0, ""), 1);
  EXPECT_TRUE(keys.shown("Should all definitions be saved in this Library"));
  EXPECT_EQ(tmp.read("FIRST.LIB"), "0 0\r\nA\r\n\r\n0 \r\nEND DEFN\r\nEND RT\r\n");
  // The first successful save turns the nameless index 0 into a real library.
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(UnwrittenLibrary(0), 3);
  EXPECT_EQ(saved, 0) << "B is in no file";
}

// --- a save that fails keeps the library's name and the store ---

TEST_F(LibraryFileTest, FailedSaveAsKeepsTheOldNameAndTheStore) {
  enum Failure { OverwriteNo, WriteFails, RenameFails };
  struct Case {
    const char* name;
    bool named;          // DEMO loaded at index 0, with library 1 beside it
    Failure failure;
  };
  const Case cases[] = {
      {"overwrite answered No", true, OverwriteNo},
      {"write fails", true, WriteFails},
      {"rename fails", true, RenameFails},
      {"first save of an unnamed index, write fails", false, WriteFails},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefnStoreReset();
    tmp.clear();
    keys.shots.clear();
    if (c.named) {
      Example();
      DEFN* e = AllocDefn(-1);
      e->source = 1;
      e->defn = "E";
      AddAcro(AddRT(e, "OTHR", 1), "ZED", "I1", 1);
      // Record type and acronym belong to library 0 but drop out of D's list on the next line. A
      // successful save would set their source to -1, so they show whether a failed one has
      // already done it.
      AddAcro(AddRT(DefnRoot, "GONE"), "X", "I1")->source = 0;
      DefnRoot->RTused = 2;  // GONE is listed by no one
      maxLibraries = 2;
      sourceName[1] = "OTHER";
    } else {
      AllocDefn(-1)->defn = "A";
      DefnTail->source = 0;
    }
    const int libraries = maxLibraries;
    // Sources of definitions, record types and acronyms go into one list in a fixed order, so a
    // single comparison below covers them.
    std::vector<int> before;
    for (DEFN* d = DefnRoot; d; d = d->next) before.push_back(d->source);
    for (int r = 0; r < maxRecType; ++r) before.push_back(RT_ptr[r]->source);
    for (int a = 0; a < maxAcronym; ++a) before.push_back(Acronym_ptr[a]->source);
    saved = 0;

    keys.type("NEW").key('\r');
    // The question about all definitions comes up only where another index holds some, so the
    // store with A alone must not get this key.
    if (c.named) keys.key('Y');  // every definition into NEW
    if (c.failure == OverwriteNo) {
      tmp.put("NEW.LIB", "old\r\n");
      keys.key('N');
    } else {
      fio::injectFailure(c.failure == WriteFails ? fio::InjectedFailure::Write : fio::InjectedFailure::Rename);
      keys.key(' ');
    }
    EXPECT_EQ(SaveLib(0, " Saving as a new LIBRARY"), 0);
    EXPECT_EQ(sourceName[0], c.named ? "DEMO" : "");
    EXPECT_EQ(maxLibraries, libraries);
    std::vector<int> after;
    for (DEFN* d = DefnRoot; d; d = d->next) after.push_back(d->source);
    for (int r = 0; r < maxRecType; ++r) after.push_back(RT_ptr[r]->source);
    for (int a = 0; a < maxAcronym; ++a) after.push_back(Acronym_ptr[a]->source);
    EXPECT_EQ(after, before) << "no library index of the store changed";
    EXPECT_EQ(saved, 0);
    // NEW.LIB may exist just where the test itself put it. A failed write or rename must not leave
    // one.
    EXPECT_EQ(fs::exists(P("NEW.LIB")), c.failure == OverwriteNo);

    // The next Save writes under the old name (or asks for one again).
    fio::resetTextFiles();
    // The failed save gave index 0 no name, so it has to ask again.
    if (!c.named) keys.type("LATER").key('\r');
    ASSERT_EQ(SaveLib(0, ""), 1);
    EXPECT_TRUE(fs::exists(P(c.named ? "DEMO.LIB" : "LATER.LIB")));
    if (c.failure == OverwriteNo) {
      EXPECT_EQ(tmp.read("NEW.LIB"), "old\r\n");
    }
  }
}

// --- texts that must not come back as a section's end ---

struct CutName {
  const char* what;
  std::string line;    // the first definition's name line in the library
  const char* stored;  // the name it is loaded as
};

std::ostream& operator<<(std::ostream& os, const CutName& c) { return os << c.what; }

class CutNameTest : public LibraryFileTest, public ::testing::WithParamInterface<CutName> {};

// The name is loaded, saved and loaded once more. If it were written as a plain END DEFN, the
// definitions would stop there and NEXT would be missing or read as something else.
TEST_P(CutNameTest, NeverComesBackAsTheEndOfTheDefinitions) {
  const CutName& c = GetParam();
  tmp.put("CUT.LIB", "0 0\r\n" + c.line + "\r\nfirst\r\n0 \r\nNEXT\r\nsecond\r\n0 \r\nEND DEFN\r\nEND RT\r\n");
  LoadTyped("CUT");
  ASSERT_EQ(ChainLength(), 2);
  EXPECT_EQ(DefnRoot->defn, c.stored);
  keys.key('Y');
  ASSERT_EQ(SaveLib(0, ""), 1);
  DefnStoreReset();
  LoadTyped("CUT");
  ASSERT_EQ(ChainLength(), 2);
  EXPECT_EQ(DefnRoot->defn, c.stored);
  EXPECT_EQ(DefnAt(1)->defn, "NEXT");
  EXPECT_FALSE(keys.shown("damaged"));
}

// A definition name keeps eight characters, so "END DEFN2" is cut to "END DEFN", and its blank
// becomes "_" to tell it from the section's end. Text after a NUL is dropped, and the explicit
// lengths keep the NUL inside the string. "END RT2" is no marker and fits, so it stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, CutNameTest,
    ::testing::Values(CutName{"cut to END DEFN", "END DEFN2", "END_DEFN"},
                      CutName{"cut to END DEFN at a blank", "END DEFN ", "END_DEFN"},
                      CutName{"NUL after END DEFN", std::string("END DEFN\0x", 10), "END_DEFN"},
                      CutName{"NUL after END RT", std::string("END RT\0x", 8), "END_RT"},
                      CutName{"NUL inside", std::string("END\0DEFN", 8), "END"},
                      CutName{"END RT with more", "END RT2", "END RT2"}),
    [](const ::testing::TestParamInfo<CutName>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Whatever a text of the store holds, the file the writer makes loads back
// whole: no text line reads as a section's end or splits into two lines.
TEST_F(LibraryFileTest, EveryTextLineOfTheWriterIsGuarded) {
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"definition name END DEFN", [] { DefnRoot->defn = "END DEFN"; }},
      {"definition name END RT", [] { DefnRoot->defn = "END RT"; }},
      {"description END DEFN", [] { DefnRoot->description = "END DEFN"; }},
      {"record type description END RT", [] { RT_ptr[0]->description = "END RT"; }},
      {"acronym comment END RT", [] { Acronym_ptr[0]->comment = "END RT"; }},
      {"definition name with a line break", [] { DefnRoot->defn = "A\nB"; }},
      {"description with a line end", [] { DefnRoot->description = "two\r\nlines"; }},
      {"acronym name with a line break", [] { Acronym_ptr[1]->name = "East\ning"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefnStoreReset();
    tmp.clear();
    keys.shots.clear();
    Example();
    AllocDefn(-1)->defn = "NEXT";
    DefnTail->source = 0;
    // Runs after the store is filled, since the lambdas reach into DefnRoot and fixed slots.
    c.set();
    ASSERT_EQ(SaveLib(0, ""), 1);
    DefnStoreReset();
    LoadTyped("DEMO");
    EXPECT_FALSE(keys.shown("damaged"));
    ASSERT_EQ(ChainLength(), 2);
    EXPECT_EQ(DefnAt(1)->defn, "NEXT");
    EXPECT_EQ(maxRecType, 2);
    EXPECT_EQ(maxAcronym, 3);
    EXPECT_EQ(Acronym_ptr[2]->acronym, "REM");
    ExpectListsSound();
  }
}

// --- the definitions table's limit ---

std::string Definitions(int n) {
  std::string s = "0 0\r\n";
  for (int i = 0; i < n; ++i) s += "D" + std::to_string(i) + "\r\n\r\n0 \r\n";
  return s + "END DEFN\r\nEND RT\r\n";
}

TEST_F(LibraryFileTest, LibraryWithMoreDefinitionsThanTheTableHoldsIsRefused) {
  struct Case {
    const char* name;
    int inStore;  // definitions the store holds before
    int inFile;
    bool loads;
  };
  const Case cases[] = {
      {"exactly the table", 0, MAXDEFNS, true},
      {"one more than the table", 0, MAXDEFNS + 1, false},
      {"with the store's, exactly the table", 10, MAXDEFNS - 10, true},
      {"with the store's, one more", 10, MAXDEFNS - 9, false},
      {"past the 16-bit count", 0, 40000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefnStoreReset();
    keys.shots.clear();
    maxLibraries = 1;
    sourceName[0] = "MINE";
    ClearScreen();
    PrintCharWindow('R', 1, 6, 0, "MINE");  // the library shown
    for (int i = 0; i < c.inStore; ++i) AllocDefn(-1)->source = 0;
    tmp.put("BIG.LIB", Definitions(c.inFile));
    // The refusal waits for a key, while a successful load reads none after the name.
    LoadTyped("BIG", c.loads ? "" : " ");
    EXPECT_EQ(keys.shown("Library too large to load : " + P("BIG.LIB")), !c.loads);
    EXPECT_EQ(keys.shown("the store holds at most 500 definitions"), !c.loads);
    EXPECT_EQ(maxLibraries, c.loads ? 2 : 1);
    EXPECT_EQ(sourceName[1], c.loads ? "BIG" : "");
    // A refused file must not leave part of its definitions in the chain.
    EXPECT_EQ(ChainLength(), c.inStore + (c.loads ? c.inFile : 0));
    // A refused library leaves the name line as it was.
    const std::string nameLine = testkit::Trim(con::screenRow(1));
    if (c.loads) {
      // Just the end of the row is compared, as other text may stand before the name.
      EXPECT_EQ(nameLine.substr(nameLine.size() - 3), "BIG");
    } else {
      EXPECT_EQ(nameLine, "MINE");
    }
  }
}

}  // namespace
