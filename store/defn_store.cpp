// The definition store and the operations that keep the chain.
#include "store/defn_store.h"
#include "include/module_reset.h"

#include <algorithm>
#include <new>

#include "utils/zemutils.h"

// Definitions live in a doubly linked chain, while record types and acronyms sit in slot tables
// that own them and are reached by slot number. New entries go through the Alloc functions, which
// set start values and counts; the New functions check the limits first and then add the slot to
// an owner's list. The cursors, counts and active rows are globals shared with other code, so each
// operation here must leave them agreeing with the chain and the tables.
DEFN* DefnRoot = nullptr;
DEFN* DefnTail = nullptr;
DEFN* DefnActive = nullptr;
DEFN* Defn = nullptr;
RECTYPE* RT = nullptr;
ACRONYM* Acro = nullptr;
ACRONYM* AcroS = nullptr;

std::unique_ptr<RECTYPE> RT_ptr[MAXRECTYPES + 1];
std::unique_ptr<ACRONYM> Acronym_ptr[MAXACRONYMS + 1];
int maxRecType = 0;
int maxAcronym = 0;

FixedText<119> sourceName[MAXLIBRARIES];
int maxLibraries = 0;
int activeLibrary = 0;
std::string libraryFileText[MAXLIBRARIES];

int active[3] = {};
int selected[3] = {};
DEFN DefnKept;
RECTYPE RTKept;
ACRONYM AcroKept;

int saved = 1;

// Leaves out next and prev, which is what lets a paste overwrite a linked definition in place. A
// content field added to DEFN must be added here too, or copies silently lose it.
void DEFN::copyContent(const DEFN& o) {
  source = o.source;
  defn = o.defn;
  description = o.description;
  RTused = o.RTused;
  std::copy(std::begin(o.RTid), std::end(o.RTid), std::begin(RTid));
  RTnull = o.RTnull;
}

namespace {

ChainObserver chainObserver = nullptr;
int chainLength = 0;

// The length is stored before the observer runs, so a call to DefnCount from inside it already
// gives the new value.
void ChainChanged(int length) {
  chainLength = length;
  if (chainObserver) chainObserver(length);
}


void FreeChain() {
  DEFN* d = DefnRoot;
  while (d) {
    // The link has to be read before the node holding it is deleted.
    DEFN* next = d->next;
    delete d;
    d = next;
  }
  DefnRoot = DefnTail = DefnActive = Defn = nullptr;
  ChainChanged(0);
}

void FreeRecords() {
  for (auto& p : RT_ptr) p.reset();
  for (auto& p : Acronym_ptr) p.reset();
  // Nothing may point into the freed records any more.
  RT = nullptr;
  Acro = nullptr;
  AcroS = nullptr;
}

// The copy buffers list slots; once the slots are gone a paste of them would
// list records that do not exist, so they go back to all zeros.
void ClearKept() {
  DefnKept = DEFN{};
  RTKept = RECTYPE{};
  AcroKept = ACRONYM{};
}

}  // namespace

bool StoreIsEmpty() {
  return DefnRoot == nullptr && maxLibraries == 0 && maxRecType == 0 && maxAcronym == 0;
}

void DefnStoreReset() {
  FreeChain();
  FreeRecords();
  NullDRA();
  // NullDRA clears just the first name; a full reset needs them all blank.
  for (auto& n : sourceName) n.clear();
  for (int i = 0; i < 3; ++i) active[i] = selected[i] = 0;
  ClearKept();
}
namespace {
const ResetRegistration registered{ResetLayer::store, DefnStoreReset};
}  // namespace

// Drops the chain pointers without deleting the nodes, which cannot be reached afterwards. That is
// why EmptyStore and DefnStoreReset run FreeChain first.
void NullDRA() {
  Defn = DefnRoot = DefnTail = DefnActive = nullptr;
  ChainChanged(0);
  maxLibraries = 0;
  maxRecType = 0;
  maxAcronym = 0;
  sourceName[0].clear();
  // The indexes are given back: no file holds anything of the store now.
  for (auto& t : libraryFileText) t.clear();
  RT_ptr[0].reset();
  Acronym_ptr[0].reset();
  activeLibrary = 0;
  saved = 1;
}

void LocateActiveDefn(int row) {
  DEFN* d = row < 0 ? nullptr : DefnRoot;
  for (int i = 0; d && i < row; ++i) d = d->next;
  DefnActive = d;
  active[DEFNLIST] = row;
}

// Sets DefnActive but not active[DEFNLIST]; the row number is left as it was.
void AddToTailDefn(DEFN* Defn) {
  Defn->next = nullptr;
  Defn->prev = DefnTail;
  if (DefnTail)
    DefnTail->next = Defn;
  else
    DefnRoot = Defn;
  DefnTail = Defn;
  DefnActive = Defn;
}

DEFN* AllocDefn(int row) {
  DEFN* d = new (std::nothrow) DEFN;
  CheckRAM(d);
  // The count is also the first index not in use: with libraries 0 and 1 counted, the definition
  // gets source 2.
  d->source = maxLibraries;
  d->RTnull = -1;
  // The observer is told before the definition is linked, so during that call the chain is still
  // one node shorter than the length given.
  ChainChanged(chainLength + 1);

  if (row < 0 || DefnRoot == nullptr) {
    AddToTailDefn(d);
    return d;
  }
  LocateActiveDefn(row);
  DEFN* at = DefnActive;
  if (at == nullptr) {
    AddToTailDefn(d);
    return d;
  }
  // Both links of the new node are filled from `at` before at->prev is overwritten. With A, B, C
  // and row 1, the result is A, new, B, C, and B stays active at row 2.
  d->prev = at->prev;
  d->next = at;
  if (at->prev)
    at->prev->next = d;
  else
    DefnRoot = d;
  at->prev = d;
  // The active definition moved one row down; its row number follows it.
  active[DEFNLIST] = row + 1;
  return d;
}

RECTYPE* AllocRecType(int source) {
  if (maxRecType >= MAXRECTYPES) return nullptr;
  RECTYPE* r = new (std::nothrow) RECTYPE;
  CheckRAM(r);
  r->source = source;
  RT_ptr[maxRecType].reset(r);
  ++maxRecType;
  // Keeps the row after the last record empty. Filling the final slot makes the count MAXRECTYPES,
  // which is still a valid index thanks to the extra slot.
  RT_ptr[maxRecType].reset();
  return r;
}

ACRONYM* AllocAcronym(int source) {
  if (maxAcronym >= MAXACRONYMS) return nullptr;
  ACRONYM* a = new (std::nothrow) ACRONYM;
  CheckRAM(a);
  a->source = source;
  // A plain 0 could be a genuine data value, so the default of the field cannot mean "none".
  a->null = BLANKVALUE;
  Acronym_ptr[maxAcronym].reset(a);
  ++maxAcronym;
  Acronym_ptr[maxAcronym].reset();
  return a;
}

// The record types it listed keep their slots, since other definitions may list them as well.
DEFN* DisposeDefn(DEFN* DefnA) {
  if (DefnA == nullptr) return nullptr;
  DEFN* next = DefnA->next;
  if (DefnA->prev)
    DefnA->prev->next = next;
  else
    DefnRoot = next;
  if (next)
    next->prev = DefnA->prev;
  else
    DefnTail = DefnA->prev;
  if (Defn == DefnA) Defn = nullptr;  // the walk cursor must not outlive it
  delete DefnA;
  --chainLength;  // the caller, which moves the cursor, counts the table's rows
  return next;
}

void EmptyStore() {
  FreeChain();
  FreeRecords();
  for (int i = 0; i < 3; ++i) active[i] = selected[i] = 0;
  ClearKept();
  NullDRA();
}

int DefnCount() { return chainLength; }

void ReleaseLibraryIndex(int L) {
  // The test for a negative index matters when no library is counted: -1 would then equal
  // maxLibraries - 1 and pass.
  if (L < 0 || L != maxLibraries - 1) return;
  --maxLibraries;
  sourceName[L].clear();
  libraryFileText[L].clear();
  // Giving back index 2 of three while it is active moves activeLibrary to 1; giving back the only
  // index leaves it at 0.
  if (activeLibrary > maxLibraries - 1) activeLibrary = maxLibraries > 0 ? maxLibraries - 1 : 0;
}

void SetChainObserver(ChainObserver observer) { chainObserver = observer; }

RECTYPE* RecTypeAt(int slot) {
  if (slot < 0 || slot >= maxRecType) return nullptr;
  return RT_ptr[slot].get();
}

ACRONYM* AcronymAt(int slot) {
  if (slot < 0 || slot >= maxAcronym) return nullptr;
  return Acronym_ptr[slot].get();
}

std::optional<Fault> RecTypeStoreFull() {
  if (maxRecType < MAXRECTYPES) return std::nullopt;
  return Fault{0, 0, "Maximum number of Record Types", "has already been opened"};
}

std::optional<Fault> AcronymStoreFull() {
  if (maxAcronym < MAXACRONYMS) return std::nullopt;
  return Fault{0, 0, "Maximum number of Acronyms", "has already been opened"};
}

// Both limits are tested before anything is allocated, so a refusal leaves no record without an
// owner.
int NewRecTypeOfActive(Fault& refused) {
  if (const auto full = RecTypeStoreFull()) {
    refused = *full;
    return -1;
  }
  // Without an active definition there is no owner to write into.
  if (!DefnActive) return -1;
  if (DefnActive->RTused >= MAXRTPERDEFN) {
    refused = Fault{0, 0, "Maximum number of record_types for a definition", "has already been opened"};
    return -1;
  }
  // Must be read before the allocation, which raises the count: at 5 in use the record goes into
  // slot 5 and maxRecType becomes 6.
  const int slot = maxRecType;
  if (!AllocRecType(activeLibrary)) return -1;
  DefnActive->RTid[DefnActive->RTused++] = slot;
  RT = RT_ptr[slot].get();
  active[RTLIST] = slot;
  return slot;
}

// Works on whichever record type is passed, leaving RT and active[RTLIST] alone.
int NewAcronymOf(RECTYPE& rt, Fault& refused) {
  if (const auto full = AcronymStoreFull()) {
    refused = *full;
    return -1;
  }
  if (rt.Aused >= MAXACROPERRT) {
    refused = Fault{0, 0, "Maximum number of Acronyms for a record type", "has already been opened"};
    return -1;
  }
  const int slot = maxAcronym;
  if (!AllocAcronym(activeLibrary)) return -1;
  rt.Aid[rt.Aused++] = slot;
  Acro = Acronym_ptr[slot].get();
  active[ACROLIST] = slot;
  return slot;
}
