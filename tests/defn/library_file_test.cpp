#include "defn/library_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defn/defn_store.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "platform/text_file.h"
#include "screen/boxes.h"
#include "screen/screenio.h"
#include "screen_recorder.h"
#include "store_builders.h"
#include "temp_dir.h"
#include "test_support.h"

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

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

class LibraryFileTest : public ::testing::Test {
 protected:
  LibraryFileTest() {
    con::reset();
    kbd::reset();
    ScreenReset();
    BoxesReset();
    GetScreen();
    con::setDevice(&keys);
    DefnStoreReset();
    FileChooserReset();
    ListsReset();
    NullLists();
    LibraryFileReset();
    fio::resetTextFiles();
    workpath = tmp.base().c_str();
  }
  ~LibraryFileTest() override {
    con::setDevice(nullptr);
    LibraryFileReset();
    workpath.clear();
    DefnStoreReset();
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
  static std::vector<int> Ids(const int* ids, int used) { return std::vector<int>(ids, ids + used); }
  static int ChainLength() {
    int n = 0;
    for (DEFN* d = DefnRoot; d; d = d->next) ++n;
    return n;
  }
  static DEFN* DefnAt(int row) {
    DEFN* d = DefnRoot;
    while (d && row-- > 0) d = d->next;
    return d;
  }
  // Every list names a slot that holds a record.
  static void ExpectListsSound() {
    for (DEFN* d = DefnRoot; d; d = d->next) {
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
    EXPECT_FALSE(RT_ptr[maxRecType]);
    EXPECT_FALSE(Acronym_ptr[maxAcronym]);
  }

  std::string P(const std::string& name) const { return tmp.at(name); }
  // Loads NAME.LIB by its typed name, as Library/New does.
  // `after` answers what the load shows.
  void LoadTyped(const std::string& name, const std::string& after = "") {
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
  EXPECT_TRUE(keys.shots.empty()) << "a named library with no file yet is saved without a question";
}

// The same library with CR LF, bare LF and a closing Ctrl+Z.
class LineEndTest : public LibraryFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LineEndTest, ExampleLoadsIntoEmptyStore) {
  tmp.put("DEMO.LIB", GetParam());
  saved = 0;
  LoadTyped("DEMO");  // anything more than the name prompt would run out of keys
  EXPECT_EQ(saved, 0) << "loading is no change";
  EXPECT_EQ(maxLibraries, 1);
  EXPECT_EQ(sourceName[0], "DEMO");
  ASSERT_EQ(ChainLength(), 1);
  EXPECT_EQ(DefnRoot->defn, "D");
  EXPECT_EQ(DefnRoot->description, "Demo");
  EXPECT_EQ(DefnRoot->source, 0);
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
  EXPECT_EQ(Acronym_ptr[0]->null, BLANKVALUE);
  EXPECT_EQ(Acronym_ptr[2]->comment, "free text");
  for (int s = 0; s < maxRecType; ++s) EXPECT_EQ(RT_ptr[s]->source, 0);
  EXPECT_NE(con::screenRow(1).find("DEMO"), std::string::npos) << "the name is shown on the first row";
  ExpectListsSound();
}

INSTANTIATE_TEST_SUITE_P(Encodings, LineEndTest,
                         ::testing::Values(std::string(kExample), Replace(kExample, "\r\n", "\n"),
                                           std::string(kExample) + "\x1a"));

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
  const std::string desc(40, 'd'), comment(99, 'c');
  Example();
  RT_ptr[0]->description = desc;
  Acronym_ptr[2]->comment = comment + "!";
  Acronym_ptr[0]->null = 0.1234567;
  SaveLib(0, "");
  DefnStoreReset();
  LoadTyped("DEMO");
  EXPECT_EQ(RT_ptr[0]->description, desc);
  EXPECT_EQ(Acronym_ptr[2]->comment, comment + "!");
  EXPECT_EQ(Acronym_ptr[0]->null, 0.123457) << "six decimals are kept";
  // Saved again, the file is what it was.
  const std::string first = tmp.read("DEMO.LIB");
  keys.key('Y');
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("DEMO.LIB"), first);
}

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
  d->RTid[2] = d->RTid[3];
  d->RTused = 3;
  if (GetParam() < 0) keys.type("DEMO").key('\r');
  SaveLib(GetParam(), GetParam() < 0 ? " Saving as a new LIBRARY" : "");
  const std::string text = tmp.read("DEMO.LIB");
  const std::string head = "3 4\r\nD\r\nDemo\r\n3 0 1 2 \r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.find("MID"), std::string::npos);
  EXPECT_EQ(text.find("GONE"), std::string::npos);
  EXPECT_NE(text.find("LAST\r\n\r\n1 3 \r\n"), std::string::npos);
  EXPECT_EQ(Acronym_ptr[3]->source, -1) << "only the deleted record type listed it";

  DefnStoreReset();
  LoadTyped("DEMO");
  ASSERT_EQ(maxRecType, 3);
  EXPECT_EQ(RT_ptr[2]->rt, "LAST");
  EXPECT_EQ(Acronym_ptr[RT_ptr[2]->Aid[0]]->acronym, "KEPT");
  EXPECT_FALSE(keys.shown("damaged"));
}

INSTANTIATE_TEST_SUITE_P(OneOrAll, DeletedRecordTypeTest, ::testing::Values(0, -1));

// Library 0 holds D; library 1 holds E with its own record type and acronym.
class TwoLibrariesTest : public LibraryFileTest {
 protected:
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
  keys.type("ALL").key('\r').key('Y');
  SaveLib(0, " Saving as a new LIBRARY");
  EXPECT_TRUE(keys.shown(" Saving as a new LIBRARY"));
  EXPECT_TRUE(keys.shown("Should all definitions be saved in this Library"));
  EXPECT_EQ(sourceName[0], "ALL");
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

TEST_F(TwoLibrariesTest, SaveAsAnsweredNoWritesOnlyItsIndex) {
  keys.type("ONE").key('\r').key('N');
  SaveLib(0, " Saving as a new LIBRARY");
  EXPECT_EQ(tmp.read("ONE.LIB"), kExample);
  EXPECT_EQ(DefnAt(1)->source, 1);
}

TEST_F(TwoLibrariesTest, QuitSaveAsksTheNameAndSavesAllWithoutTheQuestion) {
  keys.type("QUIT").key('\r');  // a second question would run out of keys
  SaveLib(-1, " Saving as a new LIBRARY");
  EXPECT_TRUE(keys.keys.empty());
  EXPECT_EQ(sourceName[0], "QUIT");
  EXPECT_NE(tmp.read("QUIT.LIB").find("E\r\n\r\n1 2 \r\n"), std::string::npos);
  EXPECT_EQ(DefnAt(1)->source, 0);
  EXPECT_EQ(saved, 1);
}

TEST_F(TwoLibrariesTest, EmptyNameSavesNothingAndAsksAgainNextTime) {
  saved = 0;
  keys.key('\r');
  SaveLib(1, " Saving as a new LIBRARY");
  EXPECT_EQ(sourceName[1], "");
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(fs::is_empty(dir));
  keys.key('\r');
  SaveLib(1, "");
  EXPECT_TRUE(keys.shown("No LIBRARY name given"));
}

TEST_F(TwoLibrariesTest, RecordsOfAnotherIndexListedHereAreWrittenToo) {
  // D (library 0) also lists E's record type, and SURV lists E's acronym; a
  // record type deleted elsewhere but still listed by D is written as well.
  DEFN* d = DefnRoot;
  d->RTid[d->RTused++] = 2;
  RT_ptr[0]->Aid[RT_ptr[0]->Aused++] = 3;
  RT_ptr[1]->source = -1;
  SaveLib(0, "");
  EXPECT_EQ(RT_ptr[2]->source, 1) << "the store keeps the record in its own library";

  DefnStoreReset();
  LoadTyped("DEMO");
  ASSERT_EQ(ChainLength(), 1);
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

TEST_P(FailedSaveTest, KeepsTheOldFile) {
  tmp.put("DEMO.LIB", "old content\r\n");
  Example();
  saved = 0;
  fio::injectFailure(GetParam());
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

INSTANTIATE_TEST_SUITE_P(Steps, FailedSaveTest,
                         ::testing::Values(fio::InjectedFailure::Write, fio::InjectedFailure::Flush,
                                           fio::InjectedFailure::Rename));

TEST_F(LibraryFileTest, OverwriteAnsweredNoKeepsTheFile) {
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

std::string Hundred50() {
  std::string s = "150 ";
  for (int i = 0; i < 150; ++i) s += "0 ";
  return s;
}

class MalformedTest : public LibraryFileTest, public ::testing::WithParamInterface<Malformed> {};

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
        Malformed{"null value not a number", Replace(kExample, "-999.000000", "abc"), 24, 1, 2, 3}));

// A null value that is no finite number would go into definition files as
// "NULL=nan": it is a fault, and the acronym keeps having no null value.
TEST_F(LibraryFileTest, NullValueThatIsNoFiniteNumberIsRefused) {
  for (const char* text : {"nan", "-inf", "infinity"}) {
    SCOPED_TRACE(text);
    DefnStoreReset();
    keys.shots.clear();
    tmp.put("BAD.LIB", Replace(kExample, "-999.000000", text));
    LoadTyped("BAD", " ");
    EXPECT_EQ(keys.count("Library damaged at line 24 "), 1);
    ASSERT_EQ(maxAcronym, 3);
    EXPECT_EQ(Acronym_ptr[1]->null, BLANKVALUE);
  }
}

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

  maxLibraries = MAXLIBRARIES;
  keys.key(' ');
  GetLib('g');
  EXPECT_TRUE(keys.shown("Maximum number of Libraries"));
  EXPECT_EQ(maxLibraries, MAXLIBRARIES);
}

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
  keys.key('\r');
  GetLib('g');
  EXPECT_EQ(sourceName[0], P("DEMO"));
  EXPECT_EQ(maxRecType, 2);
  // The working directory moves; the library is still saved where it came from.
  workpath.clear();
  keys.key('Y');
  SaveLib(0, "");
  EXPECT_EQ(tmp.read("DEMO.LIB"), kExample);
}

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
  ReadAcro(field, 9);
  EXPECT_STREQ(field, "ABCDEFGH");
  std::strcpy(field, "old");
  ReadAcro(field, 9);
  EXPECT_STREQ(field, "old");
}

struct WorkPathCase {
  const char* before;
  const char* typed;
  const char* after;
};

class SetWorkPathTest : public LibraryFileTest, public ::testing::WithParamInterface<WorkPathCase> {};

TEST_P(SetWorkPathTest, Answer) {
  workpath = GetParam().before;
  keys.type(GetParam().typed).key('\r');
  SetWorkPath();
  EXPECT_EQ(workpath, GetParam().after);
  if (*GetParam().before) {
    EXPECT_TRUE(keys.shown(std::string("Working directory is currently ") + GetParam().before));
  }
  EXPECT_TRUE(keys.shown("Please enter your working directory :"));
}

INSTANTIATE_TEST_SUITE_P(Answers, SetWorkPathTest,
                         ::testing::Values(WorkPathCase{"", "/data", "/data/"},
                                           WorkPathCase{"/old/", "/data/", "/data/"},
                                           WorkPathCase{"/old/", "   ", ""},
                                           WorkPathCase{"/old/", "", "/old/"},
                                           WorkPathCase{"", "my  data", "my data/"},
                                           WorkPathCase{"%s%n/", "x", "x/"}));

}  // namespace
