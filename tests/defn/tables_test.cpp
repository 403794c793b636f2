/*
 * Checks how the definition, record type and acronym tables are drawn, how a move in one refills
 * those that depend on it, and how typed cells reach the store. DefnRelist lists definitions and
 * then the record types of the active one, and RTRelist in turn lists the acronyms of the active
 * record type. A typed cell goes into the listing first, and DefnNew, RTnew or AcroNew then writes
 * it to the store, returning 1 when written and 0 when refused. Further tests cover the size
 * limits, the field layout and printf conversions that FormatWidths derives from the acronym
 * formats, and the columns that refuse separators.
 */
#include "defn/tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tables_fixture.h"

namespace {

// The program's start: an empty store and lists, and the three tables built
// in the order the start-up builds them.
class TablesTest : public TablesFixture {
 protected:
  // What the user typed into a cell before the write.
  static void Type(int list, int column, int pageRow, const char* text, double value = 0) {
    // The acronyms' null column is stored from the number, the other columns written in these
    // tests from the text, so a caller fills in whichever its column uses.
    ListFill(list, column, pageRow, text, value);
  }
};

constexpr int ATTR_DEFN = 6 << 4;  // black on brown
constexpr int ATTR_RT = 2 << 4;    // black on green
constexpr int ATTR_ACRO = 3 << 4;  // black on cyan

// The boxes overlap, starting at x 15 for acronyms, 10 for record types and 1 for definitions, so
// the lower expected rows mix the borders of several boxes. ALPHA makes its column six wide and
// DATA five, each the longest text plus one; other names would shift the x positions.
TEST_F(TablesTest, StartScreenShowsTheThreeBoxesWithTheirFirstRowsActive) {
  const int temp = Acro("TEMP", "F8.2");
  Def("ALPHA", {Rt("DATA", {temp})})->description = "Weather";
  Def("BETA");
  // The start listing: -2 is no page row but lists from the first definition, and the result is
  // the row the cursor lands on.
  EXPECT_EQ(DefnRelist(-2, 0), 0);

  // Acronyms behind, record types in the middle, definitions in front.
  EXPECT_EQ(con::screenText(1, 3, 74), "              ╔════════╤═══════╤════════╤══════╤═══════════════╤═════════╗");
  EXPECT_EQ(con::screenText(1, 4, 74), "              ║Acronym │Format │Null    │Units │Name           │Comments ║");
  EXPECT_EQ(con::screenText(1, 5, 74), "              ╟────────┼───────┼────────┼──────┼───────────────┼─────────╢");
  EXPECT_EQ(con::screenText(1, 6, 74), "              ║TEMP    │F8.2   │        │      │               │         ║");
  EXPECT_EQ(con::screenText(1, 7, 32), "         ╔═════╤════════════╗  │");
  EXPECT_EQ(con::screenText(1, 8, 32), "         ║RT   │Description ║  │");
  EXPECT_EQ(con::screenText(1, 10, 32), "         ║DATA │            ║  │");
  EXPECT_EQ(con::screenText(1, 11, 29), "╔══════╤════╤════════════╗  ║");
  EXPECT_EQ(con::screenText(1, 12, 29), "║DEFN  │lib │Description ║  ║");
  EXPECT_EQ(con::screenText(1, 13, 29), "╟──────┼────┼────────────╢  ║");
  EXPECT_EQ(con::screenText(1, 14, 29), "║ALPHA │0   │Weather     ║  ║");
  EXPECT_EQ(con::screenText(1, 15, 29), "║BETA  │0   │            ║  ║");
  // Rows past the last entry still show a 0 in the lib column. The nine page rows fill y 14 to 22.
  EXPECT_EQ(con::screenText(1, 16, 29), "║      │0   │            ║  ║");
  EXPECT_EQ(con::screenText(1, 22, 29), "║      │0   │            ║  ║");
  // The pages of 9, 13 and 17 rows start at y 14, 10 and 6, so they all end at y 22 and the three
  // boxes share one bottom line.
  EXPECT_EQ(con::screenText(1, 23, 32), "╚══════╧════╧════════════╝══╝══╧");
  EXPECT_EQ(con::screenRow(24), std::string(80, ' '));

  // The active cells: the first character is the marker, the rest of the
  // text in the active colour.
  EXPECT_EQ(con::screenAttr(2, 14), ATTR_DEFN | Lcolab);
  EXPECT_EQ(con::screenAttr(3, 14), ATTR_DEFN | Lcolat);
  EXPECT_EQ(con::screenAttr(2, 15), ATTR_DEFN | Lcolt);
  EXPECT_EQ(con::screenAttr(11, 10), ATTR_RT | Lcolab);
  EXPECT_EQ(con::screenAttr(12, 10), ATTR_RT | Lcolat);
  EXPECT_EQ(con::screenAttr(16, 6), ATTR_ACRO | Lcolab);
  EXPECT_EQ(con::screenAttr(17, 6), ATTR_ACRO | Lcolat);
  EXPECT_EQ(DefnActive->defn, "ALPHA");
  EXPECT_EQ(Lt[DEFNLIST].displayed, 2);
  EXPECT_EQ(active[RTLIST], 0);
  EXPECT_EQ(active[ACROLIST], temp);
}

TEST_F(TablesTest, StartScreenOfAnEmptyStoreMarksEmptyCellsWithABlock) {
  DefnRelist(-2, 0);
  EXPECT_EQ(con::screenText(1, 14, 12), "║█    │0   │");
  EXPECT_EQ(con::screenAttr(2, 14), ATTR_DEFN | Lcolab);
  EXPECT_EQ(con::screenText(10, 10, 3), "║█ ");
  EXPECT_EQ(con::screenText(15, 6, 3), "║█ ");
  EXPECT_EQ(DefnActive, nullptr);
  // With no entry under the cursor, active holds the number of slots in use. That is one past the
  // last record, so it means "none" and must not be taken for a record's slot.
  EXPECT_EQ(active[RTLIST], maxRecType);
  EXPECT_EQ(active[ACROLIST], maxAcronym);
}

TEST_F(TablesTest, PageRowBeyondTheEntriesGoesToTheEmptyRow) {
  const int a = Acro("X", "I2");
  Def("A", {Rt("R1", {a})});
  Def("B");
  Def("C");
  DefnRelist(-2, 0);
  ASSERT_EQ(Lt[RTLIST].used, 1);

  // Three entries take rows 0 to 2, so a request for row 5 is cut back to row 3, the empty row.
  // Without an active definition the other two tables have to be emptied as well, or they would go
  // on showing A's records.
  EXPECT_EQ(DefnRelist(5, 0), 3);
  EXPECT_EQ(DefnActive, nullptr);
  EXPECT_EQ(active[DEFNLIST], 3);
  EXPECT_EQ(Lt[DEFNLIST].row, 3);
  EXPECT_EQ(Lt[RTLIST].used, 0);
  EXPECT_EQ(Lt[RTLIST].displayed, 0);
  EXPECT_EQ(Lt[ACROLIST].used, 0);
  EXPECT_EQ(active[RTLIST], maxRecType);
  EXPECT_EQ(active[ACROLIST], maxAcronym);
  EXPECT_EQ(Cell(RTLIST, 0, 0), "");
  EXPECT_EQ(Cell(ACROLIST, 0, 0), "");
  EXPECT_EQ(con::screenText(2, 17, 1), "█");
}

TEST_F(TablesTest, FullListingScrollsByOneAtTheRowBelowThePage) {
  char name[8];
  for (int i = 0; i < 20; ++i) {
    std::snprintf(name, sizeof name, "D%d", i);
    Def(name);
  }
  EXPECT_EQ(DefnRelist(-2, 0), 0);
  EXPECT_EQ(Lt[DEFNLIST].start, 0);
  EXPECT_EQ(Cell(DEFNLIST, 0, 0), "D0");
  EXPECT_EQ(Cell(DEFNLIST, 0, 8), "D8");
  EXPECT_EQ(Lt[DEFNLIST].displayed, 9);

  // Page row 9 is one below the last page row, 8. The page then starts at entry 1 and the cursor
  // stays on page row 8, which is entry 1 + 8 = 9.
  EXPECT_EQ(DefnRelist(9, 0), 9);
  EXPECT_EQ(Lt[DEFNLIST].start, 1);
  EXPECT_EQ(Lt[DEFNLIST].row, 8);
  EXPECT_EQ(DefnActive->defn, "D9");
  EXPECT_EQ(con::screenText(2, 14, 2), "D1");
  EXPECT_EQ(con::screenText(2, 22, 2), "D9");
  EXPECT_EQ(con::screenAttr(2, 22), ATTR_DEFN | Lcolab);
  // D8's row has to be in the plain colour, or two rows would look active.
  EXPECT_EQ(con::screenAttr(2, 21), ATTR_DEFN | Lcolt);
}

TEST_F(TablesTest, MovingToAnotherDefinitionListsItsRecordTypesFromTheFirst) {
  const int a = Acro("A1", "I3");
  const int b = Acro("B1", "A4");
  Def("ONE", {Rt("R1", {a})});
  Def("TWO", {Rt("S1"), Rt("S2", {b})});
  DefnRelist(-2, 0);
  // Row 1 and column 1 differ from the 0 and 0 expected after the move, so a cursor carried over
  // from ONE would be noticed.
  RTRelist(1, 1);  // somewhere inside ONE's record types
  ASSERT_EQ(Lt[RTLIST].row, 1);

  EXPECT_EQ(DefnRelist(1, 0), 1);
  EXPECT_EQ(DefnActive->defn, "TWO");
  EXPECT_EQ(Lt[RTLIST].row, 0);
  EXPECT_EQ(Lt[RTLIST].column, 0);
  EXPECT_EQ(Lt[RTLIST].used, 2);
  EXPECT_EQ(Cell(RTLIST, 0, 0), "S1");
  EXPECT_EQ(Cell(RTLIST, 0, 1), "S2");
  EXPECT_EQ(con::screenText(11, 10, 2), "S1");
  // S1 has no acronyms: the acronyms table is empty.
  EXPECT_EQ(Lt[ACROLIST].used, 0);
  EXPECT_EQ(active[ACROLIST], maxAcronym);

  // Moving down to S2 lists its acronyms.
  EXPECT_EQ(RTRelist(1, 0), 1);
  EXPECT_EQ(Cell(ACROLIST, 0, 0), "B1");
  EXPECT_EQ(active[ACROLIST], b);
}

TEST_F(TablesTest, DefinitionCellsAreWrittenIntoTheStore) {
  Def("OLD");
  DefnRelist(-2, 0);

  Type(DEFNLIST, 1, 0, "1");
  // The arguments are library, page row and column. For the lib column the typed text decides, not
  // the library passed in: 0 is passed and 1 is stored.
  EXPECT_EQ(DefnNew(0, 0, 1), 1);
  EXPECT_EQ(DefnRoot->source, 1);
  Type(DEFNLIST, 2, 0, "Some text");
  DefnNew(0, 0, 2);
  EXPECT_EQ(DefnRoot->description, "Some text");

  // The empty row: a new definition at the end with the given library.
  Type(DEFNLIST, 0, 1, "NEWONE");
  // Page row 1 is the empty row, so here the library argument counts: it becomes the source of the
  // new definition, which is also made active.
  EXPECT_EQ(DefnNew(3, 1, 0), 1);
  ASSERT_NE(DefnTail, DefnRoot);
  EXPECT_EQ(DefnTail->defn, "NEWONE");
  EXPECT_EQ(DefnTail->source, 3);
  EXPECT_EQ(DefnActive, DefnTail);
  EXPECT_EQ(Lt[DEFNLIST].used, 2);
}

TEST_F(TablesTest, LabelOnTheEmptyRecordTypeRowAppendsARecordType) {
  Def("D", {Rt("OLD")});
  DefnRelist(-2, 0);
  // A value set just for this test, so that the source checked below can be traced to
  // activeLibrary.
  activeLibrary = 2;

  Type(RTLIST, 0, 1, "NEW");
  // RTnew takes page row and column. It allocates the record, adds its slot to the active
  // definition and makes it the current record type in both RT and active.
  EXPECT_EQ(RTnew(1, 0), 1);
  ASSERT_EQ(DefnActive->RTused, 2);
  const int slot = DefnActive->RTid[1];
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(RT_ptr[slot]->rt, "NEW");
  EXPECT_EQ(RT_ptr[slot]->source, 2);
  EXPECT_EQ(RT, RT_ptr[slot].get());
  EXPECT_EQ(active[RTLIST], slot);

  // The new record type has no acronyms yet, so listing its row must leave the acronyms table
  // empty.
  EXPECT_EQ(RTRelist(1, 0), 1);
  EXPECT_EQ(Lt[ACROLIST].used, 0);
  EXPECT_EQ(active[ACROLIST], maxAcronym);
  EXPECT_EQ(Cell(ACROLIST, 0, 0), "");

  // A description written into an existing record type changes only it.
  Type(RTLIST, 1, 0, "first");
  EXPECT_EQ(RTnew(0, 1), 1);
  EXPECT_EQ(RT_ptr[0]->description, "first");
  EXPECT_EQ(maxRecType, 2);
}

TEST_F(TablesTest, RecordTypeWriteWithoutADefinitionTouchesNothing) {
  // In the store but listed by no definition, so a write that went by slot number alone would
  // change its label.
  Rt("LOST");
  DefnRelist(-2, 0);
  Type(RTLIST, 0, 0, "X");
  // Cleared first, so the check below shows that a refused write does not set it.
  RT = nullptr;
  EXPECT_EQ(RTnew(0, 0), 0);
  EXPECT_EQ(maxRecType, 1);
  EXPECT_EQ(RT_ptr[0]->rt, "LOST");
  EXPECT_EQ(RT, nullptr);
  // Nor can an acronym make one.
  EXPECT_EQ(AcroNew(maxRecType, 0, 0), 0);
  EXPECT_EQ(maxAcronym, 0);
}

TEST_F(TablesTest, AcronymForADefinitionWithoutRecordTypesMakesANullRecordType) {
  Def("BARE");
  DefnRelist(-2, 0);
  ASSERT_EQ(active[RTLIST], maxRecType);

  Type(ACROLIST, 0, 0, "DEPTH");
  // AcroNew takes a record type's slot, page row and column. Given maxRecType, the value for
  // "none", it first adds an unlabelled record type to the active definition and then puts the
  // acronym into it.
  EXPECT_EQ(AcroNew(active[RTLIST], 0, 0), 1);
  ASSERT_EQ(DefnActive->RTused, 1);
  const RECTYPE* r = RT_ptr[DefnActive->RTid[0]].get();
  EXPECT_EQ(r->rt, "");
  ASSERT_EQ(r->Aused, 1);
  const ACRONYM* a = Acronym_ptr[r->Aid[0]].get();
  EXPECT_EQ(a->acronym, "DEPTH");
  EXPECT_EQ(a->null, BLANKVALUE);
  EXPECT_EQ(a->source, activeLibrary);
  EXPECT_EQ(active[RTLIST], DefnActive->RTid[0]);
  EXPECT_EQ(active[ACROLIST], r->Aid[0]);
}

TEST_F(TablesTest, AcronymOnTheEmptyRecordTypeRowAlwaysGetsANewRecordType) {
  // A library may list one record type twice: two entries, one record.
  const int r = Rt("R");
  Def("TWICE", {r, r});
  DefnRelist(-2, 0);
  RTRelist(2, 0);  // the empty row after the two entries
  // The definition has two entries but the store one record, so the slot that means "none" is 1,
  // less than the entry count of 2. It must still lead to a new record in slot 1, listed as entry
  // 2, and not to the R that both older entries name.
  ASSERT_EQ(active[RTLIST], maxRecType);

  Type(ACROLIST, 0, 0, "DEPTH");
  EXPECT_EQ(AcroNew(active[RTLIST], 0, 0), 1);
  ASSERT_EQ(DefnActive->RTused, 3);
  EXPECT_EQ(DefnActive->RTid[2], 1);
  EXPECT_EQ(RT_ptr[r]->Aused, 0);
  ASSERT_EQ(RT_ptr[1]->Aused, 1);
  EXPECT_EQ(Acronym_ptr[RT_ptr[1]->Aid[0]]->acronym, "DEPTH");
}

TEST_F(TablesTest, AcronymCellsGoToTheirFields) {
  Def("D", {Rt("R", {Acro("OLD", "I1")})});
  DefnRelist(-2, 0);
  struct Case { int column; const char* text; double value; };
  for (const Case& c : {Case{1, "F8.2", 0}, Case{2, "", -99.5}, Case{3, "m/s", 0}, Case{4, "Wind speed", 0},
                        Case{5, "measured at 10 m", 0}}) {
    Type(ACROLIST, c.column, 0, c.text, c.value);
    EXPECT_EQ(AcroNew(active[RTLIST], 0, c.column), 1) << c.column;
  }
  const ACRONYM* a = Acronym_ptr[0].get();
  // Column 0 is not among the cases, so the name has to survive the writes to the other five
  // columns.
  EXPECT_EQ(a->acronym, "OLD");
  EXPECT_EQ(a->format, "F8.2");
  EXPECT_EQ(a->null, -99.5);
  EXPECT_EQ(a->unit, "m/s");
  EXPECT_EQ(a->name, "Wind speed");
  EXPECT_EQ(a->comment, "measured at 10 m");

  // An emptied number cell means no null value.
  Type(ACROLIST, 2, 0, "", BLANKVALUE);
  AcroNew(active[RTLIST], 0, 2);
  EXPECT_EQ(a->null, BLANKVALUE);
  // Each write changed the one record in place; none took a new slot.
  EXPECT_EQ(maxAcronym, 1);
}

TEST_F(TablesTest, LimitsRefuseWithTheirMessages) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so the cases can use only
    // static helpers and globals.
    void (*fill)();
    int (*write)();
    const char* message;
  };
  const Case cases[] = {
      {"record types of a definition",
       [] {
         DEFN* d = Def("FULL");
         for (int i = 0; i < MAXRTPERDEFN; ++i) d->RTid[d->RTused++] = Rt("R");
       },
       [] { return RTnew(maxRecType, -1); }, "Maximum number of record_types for a definition"},
      {"record types of the store",
       [] {
         // The definition lists a single record type, so the refusal has to come from the store's
         // limit and not from the definition's own.
         Def("D", {Rt("R0")});
         while (maxRecType < MAXRECTYPES) Rt("X");
       },
       [] { return RTnew(1, 0); }, "Maximum number of Record Types"},
      {"acronyms of the store",
       [] {
         Def("D", {Rt("R0")});
         while (maxAcronym < MAXACRONYMS) Acro("A", "I1");
       },
       [] { return AcroNew(0, 0, -1); }, "Maximum number of Acronyms"},
      {"acronyms of a record type",
       [] {
         const int r = Rt("R0");
         for (int i = 0; i < MAXACROPERRT; ++i) RT_ptr[r]->Aid[RT_ptr[r]->Aused++] = Acro("A", "I1");
         Def("D", {r});
       },
       [] { return AcroNew(0, maxAcronym, -1); }, "Maximum number of Acronyms for a record type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefnStoreReset();
    keys.shots.clear();
    c.fill();
    // The write functions work on the active definition. This selects the first one without
    // drawing the tables.
    LocateActiveDefn(0);
    // Counted after the fill and before the write, so a refusal that had already taken a slot or
    // added an entry would show up.
    const int rts = maxRecType, acros = maxAcronym, used = DefnActive->RTused;
    EXPECT_EQ(c.write(), 0);
    EXPECT_TRUE(keys.shown(c.message));
    EXPECT_TRUE(keys.shown("has already been opened"));
    EXPECT_EQ(maxRecType, rts);
    EXPECT_EQ(maxAcronym, acros);
    EXPECT_EQ(DefnActive->RTused, used);
  }
}

// With the store full, a record type or acronym already there is edited in
// place like any other; only a new one counts against the limit (above).
TEST_F(TablesTest, AtTheStoreLimitExistingRecordsAreStillEdited) {
  struct Case {
    const char* name;
    int list;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {"record type label", RTLIST, 0, "NEW"},
      {"record type description", RTLIST, 1, "new text"},
      {"acronym", ACROLIST, 0, "NEWA"},
      {"acronym format", ACROLIST, 1, "F8.2"},
      {"acronym comment", ACROLIST, 5, "new comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefnStoreReset();  // also the view records: the tables are built again
    AcroListInit(17);
    RTListInit(13);
    DefnListInit(9);
    keys.shots.clear();
    // The edited records are made first and take slot 0; the fillers after them use up the
    // remaining slots and belong to no owner.
    Def("D", {Rt("OLD", {Acro("OLDA", "I1")})});
    while (maxRecType < MAXRECTYPES) Rt("X");
    while (maxAcronym < MAXACRONYMS) Acro("Y", "I1");
    DefnRelist(-2, 0);
    Type(c.list, c.column, 0, c.text);
    // The number of the case's column serves both calls, since RTnew and AcroNew each count the
    // columns of their own table.
    const int written = c.list == RTLIST ? RTnew(0, c.column) : AcroNew(active[RTLIST], 0, c.column);
    EXPECT_EQ(written, 1);
    EXPECT_FALSE(keys.shown("Maximum number"));
    const RECTYPE& r = *RT_ptr[0];
    const ACRONYM& a = *Acronym_ptr[0];
    // Indexed by table and then by column. Column 2 of the acronyms is a number in the store, so
    // its place holds an empty text that no case asks for.
    const std::string stored[2][6] = {
        {r.rt.c_str(), r.description.c_str()},
        {a.acronym.c_str(), a.format.c_str(), "", a.unit.c_str(), a.name.c_str(), a.comment.c_str()}};
    EXPECT_EQ(stored[c.list == RTLIST ? 0 : 1][c.column], c.text) << "the store holds what the cell shows";
    EXPECT_EQ(maxRecType, MAXRECTYPES);
    EXPECT_EQ(maxAcronym, MAXACRONYMS);
  }
}

TEST_F(TablesTest, RecordLayoutOfTheActiveDefinition) {
  const int i6 = Acro("STATION", "I6"), f10 = Acro("T", "F10.3"), a4 = Acro("CODE", "A4");
  const int data = Rt("DATA", {i6, f10, a4});
  const int null = Rt("<>", {i6, f10, a4});
  Def("D", {data, null});
  LocateActiveDefn(0);

  FormatWidths();
  // The fields take 6 + 10 + 4 = 20. With 4 for the label DATA and one more that makes 25; the
  // null record type "<>" has no label in its layout, so it comes to 21.
  EXPECT_EQ(RT_ptr[data]->order, 25);
  EXPECT_EQ(RT_ptr[null]->order, 21);
  EXPECT_EQ(DefnActive->RTnull, 1);
  // The acronyms are shared: the last record type laid out leaves its starts.
  EXPECT_EQ(Acronym_ptr[i6]->fstart, 0);
  EXPECT_EQ(Acronym_ptr[f10]->fstart, 6);
  EXPECT_EQ(Acronym_ptr[a4]->fstart, 16);
  EXPECT_EQ(Acronym_ptr[i6]->fwidth, 6);
  EXPECT_EQ(Acronym_ptr[f10]->fwidth, 10);
  EXPECT_EQ(Acronym_ptr[a4]->fwidth, 4);
  // Display widths: the longer of name and field, plus one.
  EXPECT_EQ(Acronym_ptr[i6]->order, 8);
  EXPECT_EQ(Acronym_ptr[f10]->order, 11);
  EXPECT_EQ(Acronym_ptr[a4]->order, 5);

  // Without the null record type the labelled one starts after its label.
  DefnActive->RTused = 1;
  // Lowering RTused takes "<>" off the list, so the second run has to reset RTnull to -1 and work
  // out the starts afresh: 4, 4 + 6 = 10 and 10 + 10 = 20.
  FormatWidths();
  EXPECT_EQ(DefnActive->RTnull, -1);
  EXPECT_EQ(Acronym_ptr[i6]->fstart, 4);
  EXPECT_EQ(Acronym_ptr[f10]->fstart, 10);
  EXPECT_EQ(Acronym_ptr[a4]->fstart, 20);
}

TEST_F(TablesTest, ConversionsAreBuiltFromTheFormatsParts) {
  const struct { const char* format; const char* conversion; } cases[] = {
      {"F12.3", "%12.3lf"}, {"F8", "%8.0lf"},     {"E15.6", "%15.6le"},      {"G10", "%10.0le"},
      {"D20.10", "%20.10le"}, {"I6", "%6ld"},     {"L1", "%1ld"},            {"A4", "%4s"},
      {"X2", "%2s"},        {"F12.", "%12.0lf"},  {"F1234.56", "%1234.56lf"}, {"F9999999", "%9999999.0lf"},
      // Whatever else a format from a file holds never becomes a conversion.
      {"F12%n", "%12.0lf"}, {"A4%s%s", "%4s"},    {"I6.2", "%6ld"},          {"F012.3", "%12.3lf"},
      {"Z5", "%5s"},        {"F", "%.0lf"},
  };
  for (const auto& c : cases) {
    DefnStoreReset();
    Def("D", {Rt("R", {Acro("A", c.format)})});
    LocateActiveDefn(0);
    FormatWidths();
    EXPECT_EQ(Acronym_ptr[0]->Cformat, c.conversion) << c.format;
  }
  // And the conversion prints the field as wide as its format says.
  DefnStoreReset();
  Def("D", {Rt("R", {Acro("A", "F8.2")})});
  LocateActiveDefn(0);
  FormatWidths();
  char out[32];
  // The conversion is built at run time, so the argument has to match its type: lf takes a double.
  // Width 8 with two decimals puts four blanks before 1.50.
  std::snprintf(out, sizeof out, Acronym_ptr[0]->Cformat.c_str(), 1.5);
  EXPECT_STREQ(out, "    1.50");
}

TEST_F(TablesTest, CheckDecimalsAddsTheMissingDecimals) {
  // Declared with the field's own type, so the test follows if that type changes.
  decltype(ACRONYM::Cformat) f = "%7";
  CheckDecimals(f, "lf");
  EXPECT_EQ(f, "%7.0lf");
  f = "%7.2";
  // The decimals are already there, so only the type is appended.
  CheckDecimals(f, "le");
  EXPECT_EQ(f, "%7.2le");
}

TEST_F(TablesTest, CommentsColumnFollowsTheContentOfEachListing) {
  const std::string longComment(60, 'c');
  const int a = Acro("A", "I1");
  Acronym_ptr[a]->comment = longComment.c_str();
  const int b = Acro("B", "I1");
  Acronym_ptr[b]->comment = "short";
  Def("D", {Rt("LONG", {a}), Rt("SHRT", {b})});
  DefnRelist(-2, 0);
  // The same column object is read after each listing below, so the test relies on the listings
  // updating it in place.
  ListColumn* comments = listSet[ACROLIST]->List[5].get();
  // The comment of 60 characters plus one.
  EXPECT_EQ(comments->columnWidth, 61);
  EXPECT_EQ(comments->visible, 0);  // too wide to show beside the first column

  // Going to the hidden column lays the table out again around it.
  EXPECT_EQ(AcroRelist(0, 5), 0);
  EXPECT_EQ(comments->visible, 1);
  EXPECT_EQ(Lt[ACROLIST].column, 5);
  // The column's place depends on the layout just made, so x is read from the column and not
  // written as a number.
  EXPECT_EQ(con::screenText(comments->columnLeft, 6, 3), "ccc");
  EXPECT_EQ(con::screenAttr(comments->columnLeft, 6), ATTR_ACRO | Lcolab);

  // The width is worked out anew from B's comment alone: the title Comments has 8 letters, more
  // than "short", and one makes 9. A width that only grew would stay at 61.
  RTRelist(1, 0);
  EXPECT_EQ(Cell(ACROLIST, 5, 0), "short");
  EXPECT_EQ(comments->columnWidth, 9);  // its title and one
  EXPECT_EQ(comments->visible, 1);
}

}  // namespace

// Every column whose text goes into a definition file refuses its
// separators when edited; the definition's name (a file name) and the
// descriptions (not written) take them.
TEST_F(TablesTest, ColumnsBoundForADefinitionFileRefuseItsSeparators) {
  // The definitions' lib column and the acronyms' null column have no case here; both are numbers
  // in the store.
  struct Case {
    int list, column;
    bool refuses;
  } cases[] = {
      {DEFNLIST, 0, false}, {DEFNLIST, 2, false}, {RTLIST, 0, true},  {RTLIST, 1, false},
      {ACROLIST, 0, true},  {ACROLIST, 1, true},  {ACROLIST, 3, true}, {ACROLIST, 4, true},
      {ACROLIST, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.column));
    const ListColumn* col = listSet[c.list]->List[c.column].get();
    ASSERT_NE(col, nullptr);
    // Cverify is a set of bits, so only this one is tested and a column may carry others.
    EXPECT_EQ((col->Cverify & VERIFY_NOSEPARATORS) != 0, c.refuses);
  }
}
