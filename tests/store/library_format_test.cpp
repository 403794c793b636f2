// The library file without a screen: what a load takes and tells, and what
// a save writes, as values.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

// D (Demo) with SURV (LINE, EAST) and the null record type (REM).
const char* const kExample =
    "2 3\r\nD\r\nDemo\r\n2 0 1 \r\nEND DEFN\r\n"
    "SURV\r\nSurvey\r\n2 0 1 \r\n<>\r\n\r\n1 2 \r\nEND RT\r\n"
    "LINE\r\nI6\r\nLine number\r\n\r\n\r\n19753246.000000\r\n"
    "EAST\r\nF10.2\r\nEasting\r\nm\r\ngrid\r\n-999.000000\r\n"
    "REM\r\nA40\r\nRemark\r\n\r\nfree text\r\n19753246.000000\r\n";

using LibraryFormatTest = StoreTest;

}  // namespace

// Loads kExample into an empty store, then saves library 0 under a second name and compares the
// bytes, so the text must survive the round trip with its blanks, empty lines and six-decimal
// nulls intact.
TEST_F(LibraryFormatTest, ALoadTakesTheIndexAndASaveWritesTheSameBytes) {
  tmp.put("DEMO.LIB", kExample);
  sourceName[0] = "DEMO";
  const LibraryLoad load = LoadLibraryFile(0, "DEMO.LIB", tmp.base());
  EXPECT_TRUE(load.taken);
  EXPECT_TRUE(load.notes.empty());
  EXPECT_EQ(maxLibraries, 1);
  ASSERT_NE(DefnRoot, nullptr);
  EXPECT_EQ(DefnRoot->defn, "D");
  EXPECT_EQ(maxRecType, 2);
  EXPECT_EQ(maxAcronym, 3);
  EXPECT_EQ(Acronym_ptr[1]->null, -999);

  // Cleared first, so that the 1 expected below can only come from the save.
  saved = 0;
  EXPECT_EQ(WriteLibraryFile(0, false, "COPY", tmp.base()), std::nullopt);
  EXPECT_EQ(tmp.read("COPY.LIB"), kExample);
  EXPECT_EQ(sourceName[0], "COPY");
  EXPECT_EQ(saved, 1);
}

TEST_F(LibraryFormatTest, WhatALoadTellsAndWhetherItTakesTheIndex) {
  struct Case {
    const char* name;
    std::string bytes;  // "" with `make` false: no file at all
    bool make;
    bool taken;
    // Each as "text|second", the two parts of a Fault joined as Texts gives them.
    std::vector<std::string> notes;
  } cases[] = {
      {"missing", "", false, true, {"You have just created a NEW library called |X.LIB"}},
      {"empty", "", true, true, {"You tried to load an EMPTY library called |X.LIB"}},
      {"damaged", "1 0\r\nD\r\nDemo\r\n1 0 \r\nEND DEFN\r\n", true, true,
       {"Library damaged at line 6 (read as far as it is sound) :|" + tmp.at("X.LIB")}},
      {"too large", "1001 0\r\nEND DEFN\r\nEND RT\r\n", true, false,
       {"Library too large to load : " + tmp.at("X.LIB") + "|the store holds at most 1000 record types"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index count below is 0 or 1 only if nothing stays loaded from the case before.
    Clean();
    tmp.clear();
    if (c.make) tmp.put("X.LIB", c.bytes);
    sourceName[0] = "X";
    const LibraryLoad load = LoadLibraryFile(0, "X.LIB", tmp.base());
    EXPECT_EQ(load.taken, c.taken);
    EXPECT_EQ(maxLibraries, c.taken ? 1 : 0);
    EXPECT_EQ(Texts(load.notes), c.notes);
  }
}

// Opening a FIFO to read waits until something opens it to write, so a load that opened this one
// would hang here instead of failing.
TEST_F(LibraryFormatTest, AFifoIsNoLibraryAndIsNeverOpened) {
  ASSERT_EQ(mkfifo(tmp.at("P.LIB").c_str(), 0644), 0);
  const LibraryLoad load = LoadLibraryFile(0, "P.LIB", tmp.base());
  EXPECT_FALSE(load.taken);
  ASSERT_EQ(load.notes.size(), 1u);
  EXPECT_EQ(load.notes[0].kind, LIBRARY_NOT_REGULAR);
  EXPECT_EQ(maxLibraries, 0);
}

TEST_F(LibraryFormatTest, AFailedWriteKeepsTheOldFileTheNameAndTheStore) {
  tmp.put("DEMO.LIB", kExample);
  sourceName[0] = "DEMO";
  ASSERT_TRUE(LoadLibraryFile(0, "DEMO.LIB", tmp.base()).taken);
  DefnRoot->defn = "CHANGED";
  saved = 0;
  // Content that no save would produce, so a target cut short or partly overwritten would show.
  tmp.put("NEW.LIB", "old\r\n");
  // Set only now, once the load that prepares the store has succeeded.
  fio::injectFailure(fio::InjectedFailure::Write);
  const auto fault = WriteLibraryFile(0, false, "NEW", tmp.base());
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->text, "Cannot write file ");
  EXPECT_EQ(fault->second, tmp.at("NEW.LIB"));
  EXPECT_EQ(tmp.read("NEW.LIB"), "old\r\n");
  EXPECT_EQ(sourceName[0], "DEMO");
  EXPECT_EQ(saved, 0);
}

// A null that a save writes as the blank value ("19753246.000000") is no
// null value once loaded, as it would be after the save; one that a save
// keeps apart from it stays.
TEST_F(LibraryFormatTest, ANullWrittenAsTheBlankValueIsNone) {
  // With six decimals, 19753246.0000001 and 19753245.9999996 both round to 19753246.000000, the
  // blank value; 19753246.000001 keeps its last digit and stays a null of its own.
  for (const auto& [text, null] : {std::pair<const char*, double>{"19753246.0000001", BLANKVALUE},
                                   {"19753245.9999996", BLANKVALUE},
                                   {"19753246.000001", 19753246.000001}}) {
    SCOPED_TRACE(text);
    Clean();
    tmp.put("N.LIB", std::string("1 1\r\nD\r\n\r\n1 0 \r\nEND DEFN\r\nAB\r\n\r\n1 0 \r\nEND RT\r\n"
                                 "X\r\nI2\r\n\r\n\r\n\r\n") + text + "\r\n");
    sourceName[0] = "N";
    const LibraryLoad load = LoadLibraryFile(0, "N.LIB", tmp.base());
    ASSERT_TRUE(load.taken && load.notes.empty());
    EXPECT_EQ(Acronym_ptr[0]->null, null);
    ASSERT_EQ(WriteLibraryFile(0, false, "N", tmp.base()), std::nullopt);
    // Empties the store so that index 0 is the acronym read back from the saved file, not the one
    // from the first load.
    Clean();
    sourceName[0] = "N";
    ASSERT_TRUE(LoadLibraryFile(0, "N.LIB", tmp.base()).taken);
    EXPECT_EQ(Acronym_ptr[0]->null, null);
  }
}
