// Cursor moves, cell writes, copy, paste, insert and delete on the three
// tables, each dispatched to the part of the store its table shows.
#include "defn/row_ops.h"

#include "store/defn_store.h"
#include "defn/tables.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "screen/screenio.h"

namespace {

bool IsTable(int list) { return list == DEFNLIST || list == RTLIST || list == ACROLIST; }

int Relist(int list, int row, int column) {
  switch (list) {
    case DEFNLIST: return DefnRelist(row, column);
    case RTLIST: return RTRelist(row, column);
    default: return AcroRelist(row, column);
  }
}


// Every page row rewritten from the store and the tables to the right listed
// afresh; the caller's after-move steps put the cursor back on its row.
void ForcedListing(int list) {
  Lt[list].row = -1;
  MoveDRAlistColumn(list, Lt[list].column);
  saved = 0;
}

// A row past every owner's last entry: the creation operations then always
// append, even where an owner lists one slot twice and so has more entries
// than the store has records.
constexpr int APPENDRT = MAXRTPERDEFN;
constexpr int APPENDACRO = MAXACROPERRT;

// A record no one lists any more is marked -1 so that no save writes it; a
// record another owner still lists keeps its library, or that owner would
// lose it at the next save.
bool ListedByADefinition(int slot) {
  for (DEFN* d = DefnRoot; d; d = d->next)
    for (int i = 0; i < d->RTused; ++i)
      if (d->RTid[i] == slot) return true;
  return false;
}
bool ListedByARecordType(int slot) {
  for (int s = 0; s < maxRecType; ++s) {
    const RECTYPE* r = RT_ptr[s].get();
    if (!r || r->source < 0) continue;
    for (int i = 0; i < r->Aused; ++i)
      if (r->Aid[i] == slot) return true;
  }
  return false;
}

// A pasted definition or record type lists the copied one's records. Any of
// them dropped since the copy (deleted from their owner, or marked by a
// save) belongs to the pasted record's library again, so that it is saved
// with it.
void ReviveAcronyms(const RECTYPE& r) {
  for (int i = 0; i < r.Aused; ++i)
    if (ACRONYM* a = AcronymAt(r.Aid[i]); a && a->source < 0) a->source = r.source;
}
void ReviveRecordTypes(const DEFN& d) {
  for (int i = 0; i < d.RTused; ++i) {
    RECTYPE* r = RecTypeAt(d.RTid[i]);
    if (!r) continue;
    if (r->source < 0) r->source = d.source;
    ReviveAcronyms(*r);
  }
}

// Moves the last entry of a slot list to position `row`.
void MoveLastTo(int* ids, int used, int row) {
  const int slot = ids[used - 1];
  for (int i = used - 1; i > row; --i) ids[i] = ids[i - 1];
  ids[row] = slot;
}
// Removes the entry at `row` of a slot list of `used` entries.
void RemoveAt(int* ids, int used, int row) {
  for (int i = row; i < used - 1; ++i) ids[i] = ids[i + 1];
}

}  // namespace

int MoveDRAlistRow(int list, int row) {
  if (!IsTable(list)) return row;
  return Relist(list, row - Lt[list].start, Lt[list].column);
}

int MoveDRAlistColumn(int list, int column) {
  if (!IsTable(list) || !listSet[list]) return column;
  ListViewState& v = Lt[list];
  ListRestart(list, v.column);
  Listline(v.row, Lcolt, 0);
  const int last = listSet[list]->topColumn;
  if (column < 0)
    column = last;
  else if (column > last)
    column = 0;
  Relist(list, v.row, column);
  return column;
}

int UpdateDRA(int list, int row, int column) {
  switch (list) {
    case DEFNLIST: return DefnNew(activeLibrary, row, column);
    case RTLIST: return RTnew(row, column);
    case ACROLIST: return AcroNew(active[RTLIST], row, column);
    default: return 0;
  }
}

void CopyDRA(int list) {
  if (!IsTable(list)) return;
  if (list == DEFNLIST) {
    if (DefnActive) DefnKept = *DefnActive;
  } else if (list == RTLIST) {
    if (const RECTYPE* r = RecTypeAt(active[RTLIST])) RTKept = *r;
  } else {
    if (const ACRONYM* a = AcronymAt(active[ACROLIST])) AcroKept = *a;
  }
  // Also on the empty row: a paste then gives what the buffer held before.
  selected[list] = 1;
}

void PasteDRA(int list) {
  if (!IsTable(list) || !selected[list]) return;
  if (list == DEFNLIST) {
    if (!DefnActive) {
      DefnNew(activeLibrary, -1, -1);
      if (Lt[DEFNLIST].displayed < Lt[DEFNLIST].page) ++Lt[DEFNLIST].displayed;
    }
    *DefnActive = DefnKept;  // content only: its place in the chain stays
    ReviveRecordTypes(*DefnActive);
  } else if (list == RTLIST) {
    if (active[RTLIST] >= maxRecType && !RTnew(APPENDRT, -1)) return;
    RECTYPE* r = RecTypeAt(active[RTLIST]);
    if (!r) return;
    *r = RTKept;
    ReviveAcronyms(*r);
  } else {
    if (active[ACROLIST] >= maxAcronym && !AcroNew(active[RTLIST], APPENDACRO, -1)) return;
    ACRONYM* a = AcronymAt(active[ACROLIST]);
    if (!a) return;
    *a = AcroKept;
  }
  ForcedListing(list);
}

void DRAins(int list, int row) {
  if (!IsTable(list)) return;
  if (list == DEFNLIST) {
    // An empty definition before the cursor row; on the empty row there is
    // nothing to insert before.
    LocateActiveDefn(row);
    if (DefnActive) AllocDefn(row)->source = activeLibrary;
  } else if (list == RTLIST) {
    if (DefnActive && row >= 0 && row < MAXRTPERDEFN && row < DefnActive->RTused &&
        RTnew(APPENDRT, -1))
      MoveLastTo(DefnActive->RTid, DefnActive->RTused, row);
  } else {
    RECTYPE* r = RecTypeAt(active[RTLIST]);
    if (r && row >= 0 && row < MAXACROPERRT && row < r->Aused && AcroNew(active[RTLIST], APPENDACRO, -1))
      MoveLastTo(r->Aid, r->Aused, row);
  }
  ListViewState& v = Lt[list];
  ListInsertRow(list, row - v.start);
  if (v.displayed < v.page) ++v.displayed;
  ForcedListing(list);
}

void DRAdel(int list, int row) {
  if (!IsTable(list) || row < 0) return;
  bool done = false;
  if (list == DEFNLIST) {
    LocateActiveDefn(row);
    if (DefnActive) {
      // Its record types and acronyms stay; a save drops what no one lists.
      DefnActive = DisposeDefn(DefnActive);
      done = true;
    }
  } else if (list == RTLIST) {
    if (DefnActive && row < DefnActive->RTused) {
      const int slot = DefnActive->RTid[row];
      RemoveAt(DefnActive->RTid, DefnActive->RTused, row);
      --DefnActive->RTused;
      if (RECTYPE* r = RecTypeAt(slot); r && !ListedByADefinition(slot)) r->source = -1;
      done = true;
    }
  } else {
    RECTYPE* r = RecTypeAt(active[RTLIST]);
    if (r && row < r->Aused) {
      const int slot = r->Aid[row];
      RemoveAt(r->Aid, r->Aused, row);
      --r->Aused;
      if (ACRONYM* a = AcronymAt(slot); a && !ListedByARecordType(slot)) a->source = -1;
      done = true;
    }
  }
  if (!done) return;
  ListViewState& v = Lt[list];
  ListDeleteRow(list, row - v.start);
  --v.used;
  ForcedListing(list);
}
