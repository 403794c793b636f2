// The definitions, record types and acronyms tables: building their lists,
// listing a page from the store, and writing edited cells back.
#include "defn/tables.h"
#include "include/module_reset.h"

#include <cstdio>
#include <cstring>

#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "screen/alerts.h"
#include "screen/screenio.h"
#include "utils/validation.h"

int DEFNPAGE = 9;
int RTPAGE = 13;
int ACROPAGE = 17;
int Urow[3] = {};
int Ucolumn[3] = {};
ListViewState Lt[3];

namespace {

// Where each table's box stands and its background colour.
constexpr int DEFNLEFT = 1, DEFNTOP = 11, DEFNCOLOUR = 6;
constexpr int RTLEFT = 10, RTTOP = 7, RTCOLOUR = 2;
constexpr int ACROLEFT = 15, ACROTOP = 3, ACROCOLOUR = 3;

ListColumn* TableColumn(int list, int column) {
  if (!listSet[list] || column < 0 || column >= MAXCOLUMNS) return nullptr;
  return listSet[list]->List[column].get();
}

// The text of the edited cell: table row `row` of `list` lies on page row
// row - start. Read from the table's own column, so a stray current column
// of another list can never be written into the store.
struct CellText {
  char s[LISTTEXT + 20];
};
CellText CellString(int list, int row, int column) {
  CellText t{};
  ListGetString(TableColumn(list, column), row - Lt[list].start, t.s);
  return t;
}
double CellValue(int list, int row, int column) {
  return ListGetValue(TableColumn(list, column), row - Lt[list].start);
}

int PageRowsFull(int row, int page) { return row < 0 || row >= page; }

// The definitions table has a row for every definition of the chain.
void KeepDefinitionRows(int definitions) { Lt[DEFNLIST].used = static_cast<int16_t>(definitions); }
[[maybe_unused]] const bool observing = (SetChainObserver(KeepDefinitionRows), true);

}  // namespace

void TablesReset() {
  for (auto& v : Lt) v = ListViewState{};
  Lt[DEFNLIST].used = static_cast<int16_t>(DefnCount());
  SetChainObserver(KeepDefinitionRows);
  DEFNPAGE = 9;
  RTPAGE = 13;
  ACROPAGE = 17;
  for (int i = 0; i < 3; ++i) Urow[i] = Ucolumn[i] = 0;
}
namespace {
const ResetRegistration registered{ResetLayer::defn, TablesReset};
}  // namespace

void DefnListInit(int page) {
  DEFNPAGE = page;
  ListViewState& v = Lt[DEFNLIST];
  v.page = static_cast<int16_t>(page);
  // `used` follows the chain and is kept by the store.
  v.start = 0;
  v.displayed = 0;
  v.limit = MAXDEFNS;
  v.row = MAXDEFNS;
  v.column = 0;
  ListNew(DEFNLIST, "");
  // The name becomes the file name of the definition (and is not written into it).
  ListFillInit(DEFNLIST, 0, "DEFN", 9, VERIFY_UPPER | VERIFY_FILENAME, 0, 9, 0);
  ListFillInit(DEFNLIST, 1, "lib", 2, 0, 0, 10, 0);
  ListFillInit(DEFNLIST, 2, "Description", 9, 0, 0, 41, 0);
}

void RTListInit(int page) {
  RTPAGE = page;
  ListViewState& v = Lt[RTLIST];
  v.page = static_cast<int16_t>(page);
  v.limit = MAXRTPERDEFN;
  v.start = 0;
  v.row = static_cast<int16_t>(page + 2);
  v.column = 0;
  ListNew(RTLIST, "");
  // Fields written into a definition file refuse its separators.
  ListFillInit(RTLIST, 0, "RT", 9, VERIFY_NOBLANKS | VERIFY_UPPER | VERIFY_NOSEPARATORS, 0, 5, 0);
  ListFillInit(RTLIST, 1, "Description", 9, 0, 0, 41, 0);
}

void AcroListInit(int page) {
  ACROPAGE = page;
  ListViewState& v = Lt[ACROLIST];
  v.page = static_cast<int16_t>(page);
  v.limit = MAXACROPERRT;
  v.start = 0;
  v.row = static_cast<int16_t>(page + 2);
  v.column = 0;
  ListNew(ACROLIST, "");
  // Every text field goes into a definition file, so none takes its separators.
  constexpr int NOSEP = VERIFY_NOSEPARATORS;
  ListFillInit(ACROLIST, 0, "Acronym", 9, VERIFY_NOBLANKS | NOSEP, 0, 9, 0);
  ListFillInit(ACROLIST, 1, "Format", 9, VERIFY_NOBLANKS | VERIFY_UPPER | VERIFY_FORMAT | NOSEP, 2, 9, 0);
  ListFillInit(ACROLIST, 2, "Null ", 8, 0, -1000000000.0, 1000000000.0, 6);
  ListFillInit(ACROLIST, 3, "Units", 9, VERIFY_TIDY | NOSEP, 0, 21, 0);
  ListFillInit(ACROLIST, 4, "Name          ", 9, VERIFY_TIDY | NOSEP, 0, 41, 0);
  ListFillInit(ACROLIST, 5, "Comments", 9, NOSEP, 0, 101, 0);
}

int DefnRelist(int row, int column) {
  ListViewState& v = Lt[DEFNLIST];
  const int oldRow = v.row;
  ListRestart(DEFNLIST, column);
  const int full = PageRowsFull(row, v.page);
  if (full) {
    row = NewRow(DEFNLIST, row);
    LocateActiveDefn(v.start);
    DEFN* d = DefnActive;
    v.displayed = 0;
    for (int i = 0; i < v.page; ++i) {
      if (d) {
        ListFill(DEFNLIST, 0, i, d->defn.c_str(), 0);
        ListFill(DEFNLIST, 1, i, "", d->source);
        ListFill(DEFNLIST, 2, i, d->description.c_str(), 0);
        v.displayed = static_cast<int16_t>(i + 1);
        d = d->next;
      } else {
        ListDefaultFill(DEFNLIST, 0, 2, i, 0);
      }
    }
  } else {
    row += v.start;
    if (row > v.used) row = v.used;
  }
  LocateActiveDefn(row);
  if (full || row != v.start + oldRow) {
    // Another definition: its record types from the first one.
    Lt[RTLIST].start = 0;
    RTRelist(-2, 0);
    ListRestart(DEFNLIST, column);
    listIsOn[DEFNLIST] = 0;
  }
  v.column = static_cast<int16_t>(column);
  if (!listIsOn[DEFNLIST]) ListOn(DEFNLIST, column, DEFNLEFT, DEFNTOP, 'D', 0, DEFNCOLOUR);
  v.row = static_cast<int16_t>(MoveDisplayrow(DEFNLIST, oldRow, row - v.start, column, full));
  return row;
}

int RTRelist(int row, int column) {
  ListViewState& v = Lt[RTLIST];
  const int oldRow = v.row;
  ListRestart(RTLIST, column);
  const int full = PageRowsFull(row, v.page);
  if (full) {
    if (!DefnActive) {
      for (int i = 0; i < v.page; ++i) ListDefaultFill(RTLIST, 0, 1, i, 0);
      v.displayed = 0;
      v.used = 0;
      v.start = 0;  // an empty table is shown from its first row
      row = 0;
    } else {
      v.used = static_cast<int16_t>(DefnActive->RTused);
      v.displayed = 0;
      row = NewRow(RTLIST, row);
      for (int i = 0; i < v.page; ++i) {
        const int r = v.start + i;
        RECTYPE* rt = r < DefnActive->RTused ? RecTypeAt(DefnActive->RTid[r]) : nullptr;
        if (rt) {
          ListFill(RTLIST, 0, i, rt->rt.c_str(), 0);
          ListFill(RTLIST, 1, i, rt->description.c_str(), 0);
          ++v.displayed;
        } else {
          ListDefaultFill(RTLIST, 0, 1, i, 0);
        }
      }
    }
  } else {
    row += v.start;
    if (row > v.used) row = v.used;
  }
  // The row counted by the loop before its record type exists (or after a
  // refused creation) is still the empty row.
  if (DefnActive && row >= 0 && row < v.used && row < DefnActive->RTused)
    active[RTLIST] = DefnActive->RTid[row];
  else
    active[RTLIST] = maxRecType;
  if (full || row - v.start != oldRow) {
    Lt[ACROLIST].start = 0;
    AcroRelist(-2, 0);
    ListRestart(RTLIST, column);
    listIsOn[RTLIST] = 0;
  }
  v.column = static_cast<int16_t>(column);
  if (!listIsOn[RTLIST]) ListOn(RTLIST, column, RTLEFT, RTTOP, 'D', 0, RTCOLOUR);
  v.row = static_cast<int16_t>(MoveDisplayrow(RTLIST, oldRow, row - v.start, column, full));
  return row;
}

int AcroRelist(int row, int column) {
  ListViewState& v = Lt[ACROLIST];
  const int oldRow = v.row;
  ListRestart(ACROLIST, column);
  RECTYPE* rt = RecTypeAt(active[RTLIST]);
  ListColumn* shown = TableColumn(ACROLIST, column);
  // A column scrolled off the screen needs the layout done again.
  const int full = PageRowsFull(row, v.page) || (shown && !shown->visible);
  if (full) {
    // Widths follow the new content, not what an earlier record type needed.
    const int last = listSet[ACROLIST] ? listSet[ACROLIST]->topColumn : -1;
    for (int c = 0; c <= last && c < MAXCOLUMNS; ++c) {
      if (!(Lcolm = TableColumn(ACROLIST, c))) continue;
      ListReSetColumnInit();
      Lcolm->visible = 1;
    }
    if (!rt) {
      for (int i = 0; i < v.page; ++i) ListDefaultFill(ACROLIST, 0, 5, i, 1);
      v.used = 0;
      v.displayed = 0;
      v.start = 0;
      row = 0;
    } else {
      v.used = static_cast<int16_t>(rt->Aused);
      row = NewRow(ACROLIST, row);
      v.displayed = 0;
      for (int i = 0; i < v.page; ++i) {
        const int r = v.start + i;
        ACRONYM* a = r < rt->Aused ? AcronymAt(rt->Aid[r]) : nullptr;
        if (a) {
          ListFill(ACROLIST, 0, i, a->acronym.c_str(), 0);
          ListFill(ACROLIST, 1, i, a->format.c_str(), 0);
          ListFill(ACROLIST, 2, i, "", a->null);
          ListFill(ACROLIST, 3, i, a->unit.c_str(), 0);
          ListFill(ACROLIST, 4, i, a->name.c_str(), 0);
          ListFill(ACROLIST, 5, i, a->comment.c_str(), 0);
          ++v.displayed;
        } else {
          ListDefaultFill(ACROLIST, 0, 5, i, 1);
        }
      }
    }
    ListOn(ACROLIST, column, ACROLEFT, ACROTOP, 'D', 0, ACROCOLOUR);
  } else {
    row += v.start;
    if (row > v.used) row = v.used;
  }
  v.column = static_cast<int16_t>(column);
  v.row = static_cast<int16_t>(MoveDisplayrow(ACROLIST, oldRow, row - v.start, column, full));
  if (rt && row >= 0 && row < rt->Aused)
    active[ACROLIST] = rt->Aid[row];
  else
    active[ACROLIST] = maxAcronym;
  return row;
}

int DefnNew(int source, int row, int column) {
  if (row >= 0)
    LocateActiveDefn(row);
  else
    DefnActive = nullptr;
  if (!DefnActive) {
    AllocDefn(-1);
    DefnActive->source = source;
  }
  switch (column) {
    case 0:
      DefnActive->defn = CellString(DEFNLIST, row, 0).s;
      break;
    case 1:
      // The integer cell holds a whole number already.
      DefnActive->source = static_cast<int>(CellValue(DEFNLIST, row, 1));
      break;
    case 2:
      DefnActive->description = CellString(DEFNLIST, row, 2).s;
      break;
    default:
      break;
  }
  return 1;
}

namespace {

void Tell(const Fault& f) { alert('A', f.text.c_str(), f.second.c_str()); }

}  // namespace

int RTnew(int row, int column) {
  // Only a new record type counts against the store's limit; an existing
  // one is edited in place.
  const bool existing = DefnActive && row >= 0 && row < DefnActive->RTused;
  int slot;
  if (existing) {
    slot = DefnActive->RTid[row];
  } else {
    Fault refused;
    slot = NewRecTypeOfActive(refused);
    if (slot < 0) {
      if (!refused.text.empty()) Tell(refused);
      return 0;
    }
  }
  RT = RecTypeAt(slot);
  if (!RT) return 0;  // a slot list naming no record: nothing to write
  if (column == 0)
    RT->rt = CellString(RTLIST, row, 0).s;
  else if (column == 1)
    RT->description = CellString(RTLIST, row, 1).s;
  active[RTLIST] = slot;
  return 1;
}

int AcroNew(int rtId, int row, int column) {
  RECTYPE* rt = RecTypeAt(rtId);
  // Only a new acronym counts against the store's limit; an existing one is
  // edited in place. The store's limit is told before a record type is made
  // for it.
  const bool existing = rt && row >= 0 && row < rt->Aused;
  if (!existing) {
    if (const auto full = AcronymStoreFull()) {
      Tell(*full);
      return 0;
    }
  }
  if (!rt) {
    // The record types table stands on its empty row: the acronym needs a
    // record type to belong to. It is asked for past any definition's last
    // entry, so that it is always a new one, even where a definition lists
    // one slot twice and so has more entries than there are record types.
    if (!RTnew(MAXRTPERDEFN, -1)) return 0;
    rt = RT;
  }
  int slot;
  if (existing) {
    slot = rt->Aid[row];
  } else {
    Fault refused;
    slot = NewAcronymOf(*rt, refused);
    if (slot < 0) {
      if (!refused.text.empty()) Tell(refused);
      return 0;
    }
  }
  Acro = AcronymAt(slot);
  if (!Acro) return 0;
  switch (column) {
    case 0: Acro->acronym = CellString(ACROLIST, row, 0).s; break;
    case 1: Acro->format = CellString(ACROLIST, row, 1).s; break;
    case 2:
      // An emptied cell means no null value.
      Acro->null = CellString(ACROLIST, row, 2).s[0] ? CellValue(ACROLIST, row, 2) : BLANKVALUE;
      break;
    case 3: Acro->unit = CellString(ACROLIST, row, 3).s; break;
    case 4: Acro->name = CellString(ACROLIST, row, 4).s; break;
    case 5: Acro->comment = CellString(ACROLIST, row, 5).s; break;
    default: break;
  }
  active[ACROLIST] = slot;
  return 1;
}

int NewRow(int list, int row) {
  if (list < DEFNLIST || list > ACROLIST) return 0;
  ListViewState& v = Lt[list];
  int t = row + v.start;
  if (t == -1)
    t = v.used < v.page ? v.used : v.used - 1;
  else if (t < -1)
    t = 0;
  else if (t > v.used)
    t = v.used;
  if (t < 0) t = 0;  // only a view never built (page 0) could give -1 here

  if (t == v.start + v.page)
    ++v.start;
  else if (t < v.start || t - v.page > v.start)
    v.start = static_cast<int16_t>(t);
  return t;
}
