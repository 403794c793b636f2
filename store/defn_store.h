// The definition store: the chain of definitions, the slot tables of record
// types and acronyms, and the bookkeeping every table, file and transfer
// shares. Definitions list record types, and record types list acronyms, by
// slot number, so one record can be listed by several owners and a library
// file can refer to records by number.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <optional>

#include "include/fixed_text.h"
#include "store/fault.h"
#include "store/saved.h"
#include "include/vurnzem.h"

struct RECTYPE;
struct ACRONYM;

// One definition, a node of the chain. A new record is all zeros (the state
// of the copy buffers before the first copy); AllocDefn gives a definition
// its start values.
struct DEFN {
  int source = 0;  // library index 0 to 9 it belongs to and is saved to
  FixedText<8> defn;
  FixedText<40> description;
  int RTused = 0;                 // 0 to MAXRTPERDEFN
  int RTid[MAXRTPERDEFN] = {};    // slots in RT_ptr, in table and file order
  int RTnull = 0;                 // position in RTid of the "<>" record type, or -1
  // Owned by the chain: only the chain operations below link or free them.
  DEFN* next = nullptr;
  DEFN* prev = nullptr;

  DEFN() = default;
  // Copies carry the content only: a copy never joins the chain, and copying
  // content onto a definition in the chain (a paste) keeps its place.
  DEFN(const DEFN& o) { copyContent(o); }
  DEFN& operator=(const DEFN& o) {
    if (this != &o) copyContent(o);
    return *this;
  }

 private:
  void copyContent(const DEFN& o);
};

// One record type. `source` is -1 once no definition uses it any more.
struct RECTYPE {
  int source = 0;
  FixedText<4> rt;  // the label; "<>" marks the null record type
  FixedText<40> description;
  int Aused = 0;                  // 0 to MAXACROPERRT
  int Aid[MAXACROPERRT] = {};     // slots in Acronym_ptr, in field order
  RECTYPE* reference = nullptr;   // import: the active definition's record type it converts into
  int order = 0;                  // scratch: number in a library file, or record length + 1
};

// One field of a record type. `source` is -1 once no record type uses it.
struct ACRONYM {
  int source = 0;
  FixedText<8> acronym;
  FixedText<8> format;  // one FORTRAN edit descriptor, such as F12.3
  FixedText<40> name;
  FixedText<20> unit;
  double null = 0;      // the missing-data value; BLANKVALUE when there is none
  FixedText<100> comment;
  int fwidth = 0;       // field width, from format
  int fstart = 0;       // 0-based start column in the data record
  // The print/scan conversion built from format. Room for the longest one an
  // 8-character format can give ("%1234567.0lf"), so none is ever cut.
  FixedText<12> Cformat;
  ACRONYM* reference = nullptr;  // import: the source acronym whose value fills this one
  int order = 0;        // scratch: number in a library file, or display width
};

// The chain and its cursors.
extern DEFN* DefnRoot;
extern DEFN* DefnTail;
extern DEFN* DefnActive;
extern DEFN* Defn;      // cursor for walks over the chain
extern RECTYPE* RT;     // the record type being worked on
extern ACRONYM* Acro;   // the acronym being worked on
extern ACRONYM* AcroS;  // during an import, the source acronym paired with Acro

// The slot tables own their records. Each has one slot more than the limit,
// so that RT_ptr[maxRecType] and Acronym_ptr[maxAcronym] (the empty row after
// the last record) can always be read, even with the table full.
extern std::unique_ptr<RECTYPE> RT_ptr[MAXRECTYPES + 1];
extern std::unique_ptr<ACRONYM> Acronym_ptr[MAXACRONYMS + 1];
extern int maxRecType;  // slots 0 to maxRecType - 1 are in use
extern int maxAcronym;  // slots 0 to maxAcronym - 1 are in use

extern FixedText<119> sourceName[MAXLIBRARIES];  // library names, without extension
extern int maxLibraries;   // library indexes 0 to maxLibraries - 1 are in use
extern int activeLibrary;  // the index Save writes and new records receive
// Per library index, what its file holds as the store last loaded or wrote
// it (the text a save of that index would have written then); empty while
// no file is known to hold what the store keeps under that index. A save
// compares these with the store to tell whether anything is left unwritten.
extern std::string libraryFileText[MAXLIBRARIES];

extern int active[3];    // per table: the active definition row, record type slot, acronym slot
extern int selected[3];  // per table: 1 once its copy buffer has been filled
extern DEFN DefnKept;    // copy buffers, by value
extern RECTYPE RTKept;
extern ACRONYM AcroKept;

// Empties the store completely, without a question, and puts every global of
// this module (all ten library names and the copy buffers included) back to
// its start values.
void DefnStoreReset();
// True when the store holds nothing at all: no definition, no record, no
// library index.
bool StoreIsEmpty();
// Empties the store without a question: every definition, record type,
// acronym and library index goes, and the copy buffers with them.
void EmptyStore();
// Gives back library index `L`, the last one taken, when the read that took
// it is undone (a definition read for a moment, as the source of a
// conversion, and taken away again). Definitions made before any library was
// loaded have that index too; they keep it, but no longer find their library
// named after the file that was read.
void ReleaseLibraryIndex(int L);
// The number of definitions in the chain.
int DefnCount();
// Told the chain's new length whenever a definition joins it or the chain is
// emptied; the definitions table keeps its row count by it. (The caller of
// DisposeDefn counts the row it deletes itself.)
using ChainObserver = void (*)(int definitions);
void SetChainObserver(ChainObserver observer);

// Empties the bookkeeping without freeing anything.
void NullDRA();
// Makes the definition at chain position `row` (from 0) active, or none when
// the chain is shorter; active[DEFNLIST] = row in either case.
void LocateActiveDefn(int row);
// Appends `Defn` at the tail of the chain and makes it active.
void AddToTailDefn(DEFN* Defn);
// Creates a definition: appended for a negative `row` or a row past the end,
// else inserted before the definition at `row`, which stays active.
DEFN* AllocDefn(int row);
// Take the next free slot (maxRecType, maxAcronym) for a new record with
// library index `source`, count it, and return it; nullptr when the table is
// full (the callers check their limits and tell the user first). A new
// acronym has no null value (BLANKVALUE).
RECTYPE* AllocRecType(int source);
ACRONYM* AllocAcronym(int source);
// Unlinks and frees a definition; returns the one that followed it. The caller
// sets DefnActive.
DEFN* DisposeDefn(DEFN* DefnA);
// The record type or acronym in a slot; none for a slot past the last (the
// empty row after the last record) or out of range.
RECTYPE* RecTypeAt(int slot);
ACRONYM* AcronymAt(int slot);

// The fault that refuses one more record type, or one more acronym, in the
// store as a whole; none while there is room.
std::optional<Fault> RecTypeStoreFull();
std::optional<Fault> AcronymStoreFull();
// A new record type (library index activeLibrary) appended to the active
// definition's list, made the one worked on (RT, active[RTLIST]). Its slot,
// or -1: without an active definition (nothing to tell), or at a limit of
// the store or of the definition (`refused` says which).
int NewRecTypeOfActive(Fault& refused);
// A new acronym (library index activeLibrary) appended to the list of `rt`,
// made the one worked on (Acro, active[ACROLIST]). Its slot, or -1 at a limit
// of the store or of the record type (`refused` says which).
int NewAcronymOf(RECTYPE& rt, Fault& refused);
