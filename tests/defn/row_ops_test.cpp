/*
 * Drives cursor moves, cell updates, copy, paste, insert and delete on the definition, record type
 * and acronym tables, and checks the result both in the store and on the scripted screen. A test
 * fills the store through the fixture, lists it with DefnRelist(-2, 0) and then runs row
 * operations on that listing. Definitions form a doubly linked chain; they hold record types, and
 * record types hold acronyms, as slot numbers into RT_ptr and Acronym_ptr, so one record can have
 * several owners. After a change, Back puts the cursor on a row again before the test goes on. The
 * saved flag stays 1 until an operation changes something.
 */
#include "defn/row_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables_fixture.h"

namespace {

using testkit::ScreenShot;

// The tables as the program's start builds them, over a store the test fills
// before listing.
class RowOpsTest : public TablesFixture {
 protected:
  // Gives null when the chain ends before the row, so a caller that reads through the result needs
  // at least row + 1 definitions.
  static DEFN* DefAt(int row) {
    DEFN* d = DefnRoot;
    for (int i = 0; d && i < row; ++i) d = d->next;
    return d;
  }
  // The chain's names, walked forwards; the backward walk must agree.
  static std::string Names() {
    // A comma follows each name, so an unnamed definition still shows: A, an empty name and B give
    // "A,,B,".
    std::string fwd, back;
    for (DEFN* d = DefnRoot; d; d = d->next) fwd += std::string(d->defn.c_str()) + ",";
    // Prepending restores the forward order, so a broken prev link or a stale DefnTail makes the
    // two strings differ.
    for (DEFN* d = DefnTail; d; d = d->prev) back = std::string(d->defn.c_str()) + "," + back;
    EXPECT_EQ(fwd, back);
    return fwd;
  }
  // The main loop's steps after a row operation: the cursor back on its row.
  static void Back(int list, int row) { MoveDRAlistRow(list, row); }
};

// The background colour sits above the low four bits (6 << 4 is 96), which leaves those free for
// the Lcol value or-ed in.
constexpr int ATTR_DEFN = 6 << 4;

TEST_F(RowOpsTest, ColumnMovesWrapAtBothEnds) {
  Def("D", {Rt("R", {Acro("A")})});
  DefnRelist(-2, 0);
  const struct { int list, asked, taken; } cases[] = {
      {DEFNLIST, -1, 2}, {DEFNLIST, 3, 0}, {DEFNLIST, 1, 1}, {RTLIST, -1, 1},
      {RTLIST, 2, 0},    {ACROLIST, -1, 5}, {ACROLIST, 6, 0}, {ACROLIST, 2, 2},
  };
  for (const auto& c : cases) {
    // Below 0 wraps to the last column and past the last wraps to 0. Acronyms have six columns, so
    // -1 gives 5 and 6 gives 0.
    EXPECT_EQ(MoveDRAlistColumn(c.list, c.asked), c.taken) << c.list << " " << c.asked;
    EXPECT_EQ(Lt[c.list].column, c.taken);
  }
  // The highlight moves with the column: Description of row 0.
  MoveDRAlistColumn(DEFNLIST, -1);
  // The name D leaves the first column five wide (its title and one), so the three columns start
  // at x 2, 8 and 13. The Description is empty, hence the block.
  EXPECT_EQ(con::screenText(13, 14, 1), "█");
  EXPECT_EQ(con::screenAttr(13, 14), ATTR_DEFN | Lcolab);
  EXPECT_EQ(con::screenAttr(2, 14), ATTR_DEFN | Lcolt);
  EXPECT_EQ(con::screenAttr(8, 14), ATTR_DEFN | Lcolt);
}

TEST_F(RowOpsTest, RowMovesScrollThePage) {
  for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}) Def(n);
  DefnRelist(-2, 0);
  // The page shows nine rows, 0 to 8. Row 9 lies just below, so the page starts one entry later.
  EXPECT_EQ(MoveDRAlistRow(DEFNLIST, 9), 9);
  EXPECT_EQ(Lt[DEFNLIST].start, 1);
  // Entry 5 is already on the page: start stays 1 and the page row becomes 5 - 1 = 4.
  EXPECT_EQ(MoveDRAlistRow(DEFNLIST, 5), 5);
  EXPECT_EQ(Lt[DEFNLIST].row, 4);
  EXPECT_EQ(DefnActive->defn, "F");
  // Just above the page: it becomes the page's first row.
  EXPECT_EQ(MoveDRAlistRow(DEFNLIST, 0), 0);
  EXPECT_EQ(Lt[DEFNLIST].start, 0);
  // Up from the first row: the last entry, shown at the top of the page.
  EXPECT_EQ(MoveDRAlistRow(DEFNLIST, -1), 11);
  EXPECT_EQ(Lt[DEFNLIST].start, 11);
  EXPECT_EQ(con::screenText(2, 14, 1), "L");
  // Down past the empty row stays on it.
  EXPECT_EQ(MoveDRAlistRow(DEFNLIST, 13), 12);
}

TEST_F(RowOpsTest, UpdateWritesIntoTheTablesOwnPartOfTheStore) {
  Def("D", {Rt("R", {Acro("A")})});
  DefnRelist(-2, 0);
  ListFill(DEFNLIST, 0, 0, "NAME", 0);
  EXPECT_EQ(UpdateDRA(DEFNLIST, 0, 0), 1);
  // ListFill changes only the listing; UpdateDRA carries the cell into the store. The first takes
  // column before page row, the second page row before column, so the 1 changes place.
  ListFill(RTLIST, 1, 0, "rt text", 0);
  EXPECT_EQ(UpdateDRA(RTLIST, 0, 1), 1);
  ListFill(ACROLIST, 1, 0, "I4", 0);
  EXPECT_EQ(UpdateDRA(ACROLIST, 0, 1), 1);
  EXPECT_EQ(DefnRoot->defn, "NAME");
  EXPECT_EQ(RT_ptr[0]->description, "rt text");
  EXPECT_EQ(Acronym_ptr[0]->format, "I4");
  EXPECT_EQ(UpdateDRA(FILELIST, 0, 0), 0);
}

TEST_F(RowOpsTest, PasteBeforeAnyCopyDoesNothing) {
  Def("D", {Rt("R", {Acro("A")})});
  DefnRelist(-2, 0);
  const std::string before = ScreenShot();
  for (int list : {DEFNLIST, RTLIST, ACROLIST}) PasteDRA(list);
  EXPECT_EQ(ScreenShot(), before);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Names(), "D,");
  EXPECT_EQ(RT_ptr[0]->rt, "R");
  EXPECT_EQ(Acronym_ptr[0]->acronym, "A");
}

// The empty row has no record to copy, yet the table still counts as selected. The buffer keeps
// what it held before, here an empty record type, and a paste writes that.
TEST_F(RowOpsTest, CopyOnTheEmptyRowPastesTheEarlierBuffer) {
  const int r1 = Rt("R1", {Acro("A")});
  Def("D", {r1, Rt("R2")});
  DefnRelist(-2, 0);
  MoveDRAlistRow(RTLIST, 2);
  CopyDRA(RTLIST);
  EXPECT_EQ(selected[RTLIST], 1);
  EXPECT_EQ(saved, 1);  // a copy changes nothing

  Back(RTLIST, 0);
  // The paste overwrites the record in slot r1 in place, so the definition still lists two record
  // types.
  PasteDRA(RTLIST);
  EXPECT_EQ(RT_ptr[r1]->rt, "");
  EXPECT_EQ(RT_ptr[r1]->Aused, 0);
  EXPECT_EQ(DefnRoot->RTused, 2);
  EXPECT_EQ(saved, 0);
}

TEST_F(RowOpsTest, PastedDefinitionSharesItsRecordTypes) {
  DEFN* src = Def("SRC", {Rt("R1"), Rt("R2"), Rt("R3")});
  src->source = 1;
  DefnRelist(-2, 0);
  CopyDRA(DEFNLIST);
  MoveDRAlistRow(DEFNLIST, 1);
  PasteDRA(DEFNLIST);

  EXPECT_EQ(Names(), "SRC,SRC,");
  EXPECT_EQ(Lt[DEFNLIST].used, 2);
  DEFN* copy = DefnTail;
  EXPECT_EQ(copy->source, 1);
  ASSERT_EQ(copy->RTused, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy->RTid[i], src->RTid[i]);
  // Still three slots: the paste copied the list of slot numbers and allocated no record types,
  // which is why an edit below shows under both definitions.
  EXPECT_EQ(maxRecType, 3);
  EXPECT_EQ(saved, 0);

  // A label edited under the copy shows under the original too.
  Back(DEFNLIST, 1);
  ListFill(RTLIST, 0, 0, "NEW", 0);
  UpdateDRA(RTLIST, 0, 0);
  Back(DEFNLIST, 0);
  EXPECT_EQ(DefnActive, src);
  EXPECT_EQ(Cell(RTLIST, 0, 0), "NEW");
  EXPECT_EQ(con::screenText(11, 10, 3), "NEW");
}

TEST_F(RowOpsTest, PasteOntoAMiddleDefinitionKeepsTheChain) {
  Def("A")->description = "first";
  Def("B");
  Def("C");
  DefnRelist(-2, 0);
  CopyDRA(DEFNLIST);
  MoveDRAlistRow(DEFNLIST, 1);
  // The cursor is on B, so its contents are replaced while its links stay: three entries before
  // and after. Only a paste on the empty row adds a definition.
  PasteDRA(DEFNLIST);
  EXPECT_EQ(Names(), "A,A,C,");
  EXPECT_EQ(DefAt(1)->description, "first");
  EXPECT_EQ(Lt[DEFNLIST].used, 3);
}

TEST_F(RowOpsTest, PasteGivesDroppedRecordsBackToTheirNewOwner) {
  // Copy, then delete a row of the copied record: the paste lists it again,
  // so a save must write it again.
  const int x = Acro("X");
  const int r1 = Rt("R1", {x});
  Def("D", {r1, Rt("R2")})->source = 4;
  DefnRelist(-2, 0);
  CopyDRA(DEFNLIST);
  // D alone lists R1, so the delete sets its source to -1. The record keeps its slot, and the
  // copied list still names that slot.
  DRAdel(RTLIST, 0);
  ASSERT_EQ(RT_ptr[r1]->source, -1);
  Back(DEFNLIST, 1);
  PasteDRA(DEFNLIST);
  EXPECT_EQ(DefnTail->RTid[0], r1);
  EXPECT_EQ(RT_ptr[r1]->source, 4);

  // The same for the acronyms of a pasted record type.
  Back(DEFNLIST, 0);
  Back(RTLIST, 0);
  ASSERT_EQ(active[RTLIST], 1);  // R2 is D's first record type now
  // X moves to R2 by hand so that R2 is its only owner; otherwise the delete below would leave its
  // source alone.
  RT_ptr[1]->Aid[RT_ptr[1]->Aused++] = x;
  RT_ptr[r1]->Aused = 0;  // nobody else lists X
  CopyDRA(RTLIST);
  DRAdel(ACROLIST, 0);
  ASSERT_EQ(Acronym_ptr[x]->source, -1);
  Back(RTLIST, 1);
  PasteDRA(RTLIST);
  EXPECT_EQ(Acronym_ptr[x]->source, 0);
}

TEST_F(RowOpsTest, PasteRefusedByALimitChangesNothing) {
  DEFN* d = Def("FULL");
  for (int i = 0; i < MAXRTPERDEFN; ++i) d->RTid[d->RTused++] = Rt("R");
  DefnRelist(-2, 0);
  CopyDRA(RTLIST);
  // Row 100 is the empty row only while MAXRTPERDEFN is 100; a different limit needs a different
  // number here.
  EXPECT_EQ(MoveDRAlistRow(RTLIST, 100), 100);
  ASSERT_EQ(active[RTLIST], maxRecType);
  PasteDRA(RTLIST);
  EXPECT_TRUE(keys.shown("Maximum number of record_types for a definition"));
  EXPECT_EQ(maxRecType, MAXRTPERDEFN);
  EXPECT_EQ(d->RTused, MAXRTPERDEFN);
  EXPECT_EQ(saved, 1);

  keys.shots.clear();
  DRAins(RTLIST, 5);
  EXPECT_TRUE(keys.shown("Maximum number of record_types for a definition"));
  EXPECT_TRUE(keys.shown("has already been opened"));
  EXPECT_EQ(maxRecType, MAXRTPERDEFN);
  EXPECT_EQ(d->RTused, MAXRTPERDEFN);
}

TEST_F(RowOpsTest, InsertPutsAnEmptyEntryAtTheCursorRow) {
  const int a = Acro("A"), b = Acro("B");
  const int r0 = Rt("R0", {a, b}), r1 = Rt("R1"), r2 = Rt("R2"), r3 = Rt("R3");
  DEFN* d = Def("D", {r0, r1, r2, r3});
  DefnRelist(-2, 0);
  Back(RTLIST, 1);
  // A new record takes the slot at maxRecType, so the number has to be read before the insert
  // raises it.
  const int slot = maxRecType;
  DRAins(RTLIST, 1);
  ASSERT_EQ(d->RTused, 5);
  // Entries from the cursor row on move down by one: slots 0, 1, 2, 3 become 0, 4, 1, 2, 3.
  const int order[] = {r0, slot, r1, r2, r3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d->RTid[i], order[i]) << i;
  EXPECT_EQ(RT_ptr[slot]->rt, "");
  EXPECT_EQ(RT_ptr[slot]->source, activeLibrary);
  EXPECT_EQ(saved, 0);
  Back(RTLIST, 1);
  EXPECT_EQ(Cell(RTLIST, 0, 1), "");
  EXPECT_EQ(Cell(RTLIST, 0, 2), "R1");
  EXPECT_EQ(Lt[RTLIST].used, 5);

  Back(RTLIST, 0);
  const int acro = maxAcronym;
  DRAins(ACROLIST, 0);
  ASSERT_EQ(RT_ptr[r0]->Aused, 3);
  EXPECT_EQ(RT_ptr[r0]->Aid[0], acro);
  EXPECT_EQ(RT_ptr[r0]->Aid[1], a);
  EXPECT_EQ(RT_ptr[r0]->Aid[2], b);
  EXPECT_EQ(Acronym_ptr[acro]->null, BLANKVALUE);
}

// An insert needs an entry under the cursor to go in front of. On the empty row there is none, so
// no slot is taken and both counts stay at 1.
TEST_F(RowOpsTest, InsertOnAnEmptyRowChangesNoModel) {
  DEFN* d = Def("D", {Rt("R0", {Acro("A")})});
  DefnRelist(-2, 0);
  for (int list : {RTLIST, ACROLIST, DEFNLIST}) {
    MoveDRAlistRow(list, 1);  // the empty row after the only entry
    DRAins(list, 1);
  }
  EXPECT_EQ(Names(), "D,");
  EXPECT_EQ(d->RTused, 1);
  EXPECT_EQ(RT_ptr[0]->Aused, 1);
  EXPECT_EQ(maxRecType, 1);
  EXPECT_EQ(maxAcronym, 1);
}

TEST_F(RowOpsTest, InsertInTheDefinitionsTableAddsAnEmptyDefinitionBeforeTheCursor) {
  for (const char* n : {"A", "B", "C"}) Def(n);
  maxLibraries = 3;  // a library being loaded would take index 3
  DefnRelist(-2, 0);
  Back(DEFNLIST, 1);
  DRAins(DEFNLIST, 1);
  EXPECT_EQ(Names(), "A,,B,C,");
  EXPECT_EQ(Lt[DEFNLIST].used, 4);
  EXPECT_EQ(DefAt(1)->source, activeLibrary);
  EXPECT_EQ(DefAt(1)->RTused, 0);
  EXPECT_EQ(saved, 0);

  Back(DEFNLIST, 1);
  EXPECT_EQ(DefnActive, DefAt(1));
  EXPECT_EQ(Lt[DEFNLIST].row, 1);
  // Page row 0 is at y 14, so the unnamed definition is at y 15, shown as a block, and B has moved
  // to y 16.
  EXPECT_EQ(con::screenText(2, 15, 2), "█ ");
  EXPECT_EQ(con::screenText(2, 16, 1), "B");
}

TEST_F(RowOpsTest, DeleteTheLastDefinitionLeavesTheCursorOnTheEmptyRow) {
  for (const char* n : {"A", "B", "C"}) Def(n);
  DefnRelist(-2, 0);
  Back(DEFNLIST, 2);
  DRAdel(DEFNLIST, 2);
  EXPECT_EQ(Names(), "A,B,");
  EXPECT_EQ(Lt[DEFNLIST].used, 2);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(MoveDRAlistRow(DEFNLIST, 2), 2);
  EXPECT_EQ(DefnActive, nullptr);
  EXPECT_EQ(Cell(DEFNLIST, 0, 2), "");

  Back(DEFNLIST, 0);
  DRAdel(DEFNLIST, 0);
  EXPECT_EQ(Names(), "B,");
  // Read without a Back in between, so DRAdel itself has to refresh the listing after the root is
  // removed.
  EXPECT_EQ(Cell(DEFNLIST, 0, 0), "B");
}

// Two levels of sharing: both definitions list BOTH, and both BOTH and OTHR list SH. A delete
// takes the row from its owner, but sets the record's source to -1 only when no other owner lists
// it.
TEST_F(RowOpsTest, DeletedRecordsSharedWithAnotherOwnerStayInTheirLibrary) {
  const int shared = Acro("SH"), own = Acro("OWN");
  const int both = Rt("BOTH", {shared, own}), mine = Rt("MINE");
  const int other = Rt("OTHR", {shared});
  DEFN* d1 = Def("D1", {both, mine});
  DEFN* d2 = Def("D2", {both, other});
  DefnRelist(-2, 0);

  DRAdel(RTLIST, 0);
  ASSERT_EQ(d1->RTused, 1);
  EXPECT_EQ(d1->RTid[0], mine);
  EXPECT_EQ(d2->RTid[0], both);
  EXPECT_EQ(RT_ptr[both]->source, 0);  // D2 still lists it
  // MINE has moved up to row 0, and only D1 lists it, so this time the source does become -1.
  Back(RTLIST, 0);
  DRAdel(RTLIST, 0);
  EXPECT_EQ(d1->RTused, 0);
  EXPECT_EQ(RT_ptr[mine]->source, -1);

  // Acronyms likewise, with the record types that list them.
  Back(DEFNLIST, 1);
  Back(RTLIST, 0);
  ASSERT_EQ(active[RTLIST], both);
  DRAdel(ACROLIST, 0);
  EXPECT_EQ(Acronym_ptr[shared]->source, 0);  // OTHR still lists it
  Back(ACROLIST, 0);
  DRAdel(ACROLIST, 0);
  EXPECT_EQ(RT_ptr[both]->Aused, 0);
  EXPECT_EQ(Acronym_ptr[own]->source, -1);
  EXPECT_EQ(Lt[ACROLIST].used, 0);
}

TEST_F(RowOpsTest, DeleteOnTheEmptyAcronymRowDoesNothingAtAll) {
  Def("D", {Rt("R", {Acro("A")})});
  DefnRelist(-2, 0);
  MoveDRAlistRow(ACROLIST, 1);
  const std::string before = ScreenShot();
  // A copy taken before the delete, so the comparison below is with the old values.
  const ListViewState view = Lt[ACROLIST];
  DRAdel(ACROLIST, 1);
  EXPECT_EQ(ScreenShot(), before);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Lt[ACROLIST].used, view.used);
  EXPECT_EQ(Lt[ACROLIST].row, view.row);
  EXPECT_EQ(RT_ptr[0]->Aused, 1);
}

}  // namespace
