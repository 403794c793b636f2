#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/script_device.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "include/module_reset.h"

// Lets one test make the store's allocations fail. The store allocates with
// the nothrow form; forwarding to the ordinary form keeps new and delete
// paired for the sanitizers.
static bool failNothrowNew = false;
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (failNothrowNew) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

class DefnStoreTest : public ::testing::Test {
 protected:
  DefnStoreTest() {
    ResetAll();
    GetScreen();
  }
  ~DefnStoreTest() override { ResetAll(); }

  // Appends definitions named by the letters of `names`.
  static void MakeChain(const std::string& names) {
    for (char c : names) AllocDefn(-1)->defn = std::string(1, c);
  }

  // The chain's names walked forwards; the backward walk must agree.
  static std::string Names() {
    std::string fwd, back;
    for (DEFN* d = DefnRoot; d; d = d->next) fwd += d->defn.c_str();
    for (DEFN* d = DefnTail; d; d = d->prev) back.insert(0, d->defn.c_str());
    EXPECT_EQ(fwd, back) << "prev links disagree with next links";
    return fwd;
  }

  static DEFN* At(int row) {
    DEFN* d = DefnRoot;
    while (d && row-- > 0) d = d->next;
    return d;
  }

  con::ScriptSession s;
};

TEST_F(DefnStoreTest, LocateActiveDefnFindsARowOrNone) {
  MakeChain("ABC");
  struct Case { int row; const char* name; } cases[] = {
      {0, "A"}, {2, "C"}, {3, nullptr}, {5, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    LocateActiveDefn(c.row);
    if (c.name) {
      ASSERT_NE(DefnActive, nullptr) << c.row;
      EXPECT_EQ(DefnActive->defn, c.name);
    } else {
      EXPECT_EQ(DefnActive, nullptr) << c.row;
    }
    EXPECT_EQ(active[DEFNLIST], c.row);
  }
}

TEST_F(DefnStoreTest, AllocDefnOnAnEmptyChainStartsItWithStartValues) {
  maxLibraries = 3;
  DEFN* d = AllocDefn(-1);
  EXPECT_EQ(DefnRoot, d);
  EXPECT_EQ(DefnTail, d);
  EXPECT_EQ(DefnActive, d);
  EXPECT_EQ(d->source, 3);
  EXPECT_TRUE(d->defn.empty());
  EXPECT_TRUE(d->description.empty());
  EXPECT_EQ(d->RTused, 0);
  EXPECT_EQ(d->RTnull, -1);
  EXPECT_EQ(Lt[DEFNLIST].used, 1);
}

TEST_F(DefnStoreTest, AllocDefnInsertsBeforeTheRowOrAppends) {
  struct Case {
    int row;
    const char* order;
    const char* activeName;  // the definition left active
  } cases[] = {
      {0, "NAB", "A"},   // before the first: the new one becomes the root
      {1, "ANB", "B"},
      {2, "ABN", "N"},   // past the end: appended and active
      {7, "ABN", "N"},
      {-1, "ABN", "N"},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    MakeChain("AB");
    AllocDefn(c.row)->defn = "N";
    EXPECT_EQ(Names(), c.order) << c.row;
    ASSERT_NE(DefnActive, nullptr);
    EXPECT_EQ(DefnActive->defn, c.activeName) << c.row;
    if (c.row == 0 || c.row == 1) {
      EXPECT_EQ(DefnActive, At(active[DEFNLIST])) << "active row out of step, row " << c.row;
    }
    EXPECT_EQ(Lt[DEFNLIST].used, 3);
  }
}

TEST_F(DefnStoreTest, DisposeDefnUnlinksAtEitherEndAndInTheMiddle) {
  struct Case {
    const char* chain;
    int row;
    const char* left;
    const char* returned;  // name of the definition returned, or null
  } cases[] = {
      {"A", 0, "", nullptr},
      {"ABC", 2, "AB", nullptr},
      {"ABC", 0, "BC", "B"},
      {"ABC", 1, "AC", "C"},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    MakeChain(c.chain);
    DEFN* activeBefore = DefnActive;
    const bool disposingActive = At(c.row) == activeBefore;
    DEFN* next = DisposeDefn(At(c.row));
    EXPECT_EQ(Names(), c.left) << c.chain << " " << c.row;
    if (c.returned) {
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->defn, c.returned);
    } else {
      EXPECT_EQ(next, nullptr);
    }
    if (*c.left == '\0') {
      EXPECT_TRUE(DefnRoot == nullptr && DefnTail == nullptr);
    }
    // The caller, not the store, moves the active definition and the count.
    if (!disposingActive) {
      EXPECT_EQ(DefnActive, activeBefore);
    }
    EXPECT_EQ(Lt[DEFNLIST].used, static_cast<int16_t>(std::string(c.chain).size()));
  }
}

TEST_F(DefnStoreTest, SlotsAreTakenInOrderAndTheNextOneReadsEmpty) {
  RECTYPE* r0 = AllocRecType(2);
  RECTYPE* r1 = AllocRecType(0);
  ACRONYM* a0 = AllocAcronym(2);
  EXPECT_EQ(maxRecType, 2);
  EXPECT_EQ(RT_ptr[0].get(), r0);
  EXPECT_EQ(RT_ptr[1].get(), r1);
  EXPECT_EQ(RT_ptr[2], nullptr);
  EXPECT_EQ(r0->source, 2);
  EXPECT_EQ(r0->Aused, 0);
  EXPECT_EQ(maxAcronym, 1);
  EXPECT_EQ(Acronym_ptr[0].get(), a0);
  EXPECT_EQ(Acronym_ptr[1], nullptr);
  EXPECT_EQ(a0->null, BLANKVALUE);
  EXPECT_TRUE(a0->acronym.empty() && a0->format.empty() && a0->comment.empty());
}

TEST_F(DefnStoreTest, FullSlotTablesRefuseAndStillReadEmptyPastTheEnd) {
  for (int i = 0; i < MAXRECTYPES; ++i) ASSERT_NE(AllocRecType(0), nullptr);
  for (int i = 0; i < MAXACRONYMS; ++i) ASSERT_NE(AllocAcronym(0), nullptr);
  EXPECT_EQ(AllocRecType(0), nullptr);
  EXPECT_EQ(AllocAcronym(0), nullptr);
  EXPECT_EQ(maxRecType, MAXRECTYPES);
  EXPECT_EQ(maxAcronym, MAXACRONYMS);
  // The empty row after the last record can be looked up with the table full.
  EXPECT_EQ(RT_ptr[maxRecType], nullptr);
  EXPECT_EQ(Acronym_ptr[maxAcronym], nullptr);
}

TEST_F(DefnStoreTest, CopyingADefinitionTakesContentButNeverChainLinks) {
  MakeChain("ABC");
  DEFN* b = At(1);
  b->RTused = 2;
  b->RTid[1] = 7;
  b->RTnull = 1;
  DEFN kept = *b;  // a copy buffer stands outside the chain
  EXPECT_EQ(kept.next, nullptr);
  EXPECT_EQ(kept.prev, nullptr);
  EXPECT_EQ(kept.RTid[1], 7);

  kept.defn = "X";
  *At(2) = kept;  // pasted onto the last definition: it stays where it is
  EXPECT_EQ(Names(), "ABX");
  EXPECT_EQ(At(2)->RTid[1], 7);
  EXPECT_EQ(At(2)->RTnull, 1);
  EXPECT_EQ(DefnTail, At(2));
}

// A store with definitions, records, a copy and a name, as after some work.
void FillStore(int definitions) {
  maxLibraries = 2;
  sourceName[0] = "DEMO";
  for (int i = 0; i < definitions; ++i) AllocDefn(-1);
  RT = AllocRecType(0);
  Acro = AllocAcronym(0);
  RT->Aid[0] = 0;
  RT->Aused = 1;
  DefnRoot->RTid[0] = 0;
  DefnRoot->RTused = 1;
  DefnKept = *DefnRoot;
  RTKept = *RT;
  selected[DEFNLIST] = selected[RTLIST] = 1;
  active[RTLIST] = 0;
  saved = 0;
}

void ExpectStoreEmptied() {
  EXPECT_EQ(DefnRoot, nullptr);
  EXPECT_EQ(DefnTail, nullptr);
  EXPECT_EQ(DefnActive, nullptr);
  EXPECT_EQ(maxLibraries, 0);
  EXPECT_EQ(maxRecType, 0);
  EXPECT_EQ(maxAcronym, 0);
  EXPECT_EQ(RT_ptr[0], nullptr);
  EXPECT_EQ(Acronym_ptr[0], nullptr);
  EXPECT_EQ(RT, nullptr);
  EXPECT_EQ(Acro, nullptr);
  EXPECT_EQ(activeLibrary, 0);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Lt[DEFNLIST].used, 0);
  EXPECT_TRUE(sourceName[0].empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(active[i] + selected[i], 0) << i;
  // A later copy on an empty row keeps the buffer: it must not list old slots.
  EXPECT_EQ(DefnKept.RTused, 0);
  EXPECT_EQ(RTKept.Aused, 0);
}

TEST_F(DefnStoreTest, DiscardAllAnsweredNoKeepsEverything) {
  // Keeps the screen as it stood when each key was read, so the test can see
  // the question the alert asked.
  testkit::ScreenRecorder d;
  con::setDevice(&d);
  FillStore(3);
  d.key('n');
  DiscardAll();
  con::setDevice(&s.device);

  ASSERT_EQ(d.shots.size(), 1u);
  EXPECT_NE(d.shots[0].find("Do you really wish to discard your amendments ?"), std::string::npos);
  EXPECT_NE(d.shots[0].find("Yes/No"), std::string::npos);
  EXPECT_EQ(Lt[DEFNLIST].used, 3);
  EXPECT_NE(DefnRoot, nullptr);
  EXPECT_EQ(maxRecType, 1);
  EXPECT_EQ(maxLibraries, 2);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(selected[DEFNLIST], 1);
}

TEST_F(DefnStoreTest, DiscardAllAnsweredYesEmptiesALongChain) {
  FillStore(600);
  activeLibrary = 1;
  s.device.key('Y');
  DiscardAll();
  EXPECT_TRUE(s.device.keys.empty());
  ExpectStoreEmptied();
}

TEST_F(DefnStoreTest, DiscardAllWithNothingUnsavedEmptiesWithoutAsking) {
  FillStore(2);
  saved = 1;
  DiscardAll();  // no key queued: a question would throw
  ExpectStoreEmptied();
}

TEST_F(DefnStoreTest, DiscardAllWithoutDefinitionsStillGivesBackLibraryIndexes) {
  // A new, empty library loaded: no definition, but index 0 is taken, so the
  // next library would otherwise land at index 1 while Save writes index 0.
  maxLibraries = 1;
  sourceName[0] = "NEWLIB";
  AllocRecType(0);
  DiscardAll();
  ExpectStoreEmptied();

  saved = 0;
  DiscardAll();  // nothing at all in the store: nothing to ask about
  EXPECT_EQ(saved, 0);
}

TEST_F(DefnStoreTest, NewRowMapsAPageRowToATableRowAndScrolls) {
  struct Case {
    int16_t used, page, start;
    int row;
    int expected;
    int16_t startAfter;
  } cases[] = {
      {5, 9, 0, -1, 5, 0},    // end of a short table: the empty row
      {5, 9, 0, -2, 0, 0},    // first row
      {5, 9, 0, 7, 5, 0},     // past the end: the empty row
      {5, 9, 0, 3, 3, 0},
      {12, 9, 0, -1, 11, 11}, // end of a long table: its last entry, at the top
      {12, 9, 0, 9, 9, 1},    // one below the page: scroll by one
      {12, 9, 3, -1, 2, 2},   // one above the page
      {30, 9, 0, 20, 20, 20}, // far below the page
      {0, 9, 0, -1, 0, 0},    // empty table
  };
  for (const auto& c : cases) {
    for (int list : {DEFNLIST, ACROLIST}) {
      Lt[list] = ListViewState{};
      Lt[list].used = c.used;
      Lt[list].page = c.page;
      Lt[list].start = c.start;
      EXPECT_EQ(NewRow(list, c.row), c.expected) << c.used << "/" << c.start << " row " << c.row;
      EXPECT_EQ(Lt[list].start, c.startAfter) << c.used << "/" << c.start << " row " << c.row;
    }
  }
}

using DefnStoreDeathTest = DefnStoreTest;

TEST_F(DefnStoreDeathTest, AllocDefnOutOfMemoryEndsWithStatus3) {
  EXPECT_EXIT(
      {
        s.device.key(' ');
        failNothrowNew = true;
        AllocDefn(-1);
        failNothrowNew = false;
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
