#include "transfer/conversion_setup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "defn/defn_reader.h"
#include "defn/tables.h"
#include "include/vurnzem.h"
#include "lists/file_chooser.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "lists/pick_list.h"
#include "screen/screenio.h"
#include "store/record_layout.h"

namespace {

// Where the lists stand.
constexpr int DEFNPICKLEFT = 47, DEFNPICKTOP = 2;
constexpr int RTPICKLEFT = 5, RTPICKTOP = 3;
constexpr int ACROLEFT = 24, ACROTOP = 3;
// The last row of the definition list.
constexpr char USEFILEROW[] = "use a DFN file";

// The definition file named after the source file: its name with the
// extension replaced (the file's own name, as the system has it).
std::string DefinitionNameFor(const std::string& source) {
  const std::size_t slash = source.rfind('/');
  const std::size_t dot = source.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return source.substr(0, dot);
  return source;
}

// Reads a definition file (`name` + ".DFN"); the definition it yields, or none.
DEFN* ReadSource(const std::string& name) {
  DEFN* before = DefnTail;
  char text[FileNameText::capacity + 1];
  std::snprintf(text, sizeof text, "%s", name.c_str());
  ReadDefnFile(text, 0);
  return DefnTail != before ? DefnTail : nullptr;
}

// The "LIBRARY DEFINITION of" list: a definition of the store, or one read
// from a definition file chosen in the chooser.
ConversionSource ChooseSource(const char* sourceName) {
  ConversionSource chosen;
  // The file's own name: a name chosen in the chooser carries the working
  // directory, which would leave no room for it.
  std::string title(sourceName);
  if (const std::size_t slash = title.rfind('/'); slash != std::string::npos) title.erase(0, slash + 1);
  if (title.size() > 9) title.resize(9);
  ListNew(PICKLIST, "LIBRARY DEFINITION of");
  // Room for a definition's name and for the row that leads to the chooser.
  ListFillInit(PICKLIST, 0, title.c_str(), 9, VERIFY_NOBLANKS, 0, sizeof USEFILEROW, 0);
  if (!listSet[PICKLIST] || !listSet[PICKLIST]->List[0]) return chosen;
  int rows = 0;
  for (const DEFN* d = DefnRoot; d && rows < MAXLISTROWS - 1; d = d->next) ListFill(PICKLIST, 0, rows++, d->defn.c_str(), 0);
  ListFill(PICKLIST, 0, rows, USEFILEROW, 0);
  const int r = ListEdit(PICKLIST, DEFNPICKLEFT, DEFNPICKTOP, 0, rows, PICKONLY);
  ListOff(PICKLIST);
  ListColumnsDispose(PICKLIST);
  if (r < 0 || r >= PICKALTKEY) return chosen;
  if (r == rows) {
    std::string name = FileList("DEFINITIONS", ".DFN", 0);
    if (name.empty() || name == "?") return chosen;
    chosen.defn = ReadSource(name);
    chosen.readForIt = chosen.defn != nullptr;
    return chosen;
  }
  int i = 0;
  for (DEFN* d = DefnRoot; d; d = d->next, ++i)
    if (i == r) chosen.defn = d;
  return chosen;
}

// The destination record types, then for each source record type the one
// its records become and the line-up of its acronyms.
void MapRecordTypes(DEFN& source, DEFN& destination) {
  ListNew(PICKLIST, "SOURCE RT -->");
  ListFillInit(PICKLIST, 0, "Destination RT", 9, VERIFY_NOBLANKS, 0, 6, 0);
  if (!listSet[PICKLIST] || !listSet[PICKLIST]->List[0]) return;
  for (int i = 0; i < destination.RTused; ++i)
    if (const RECTYPE* d = RecTypeAt(destination.RTid[i])) ListFill(PICKLIST, 0, i, d->rt.c_str(), 0);
  if (destination.RTused == 0) {
    ListColumnsDispose(PICKLIST);
    return;
  }

  for (int s = 0; s < source.RTused; ++s) {
    RECTYPE* S = RecTypeAt(source.RTid[s]);
    if (!S) continue;
    char title[32];
    std::snprintf(title, sizeof title, "Source = %s", S->rt.c_str());
    ListNew(CONVERTLIST, "ACRONYM CONVERSION");
    ListFillInit(CONVERTLIST, 0, "Destination", 9, VERIFY_NOBLANKS, 0, 16, 0);
    ListFillInit(CONVERTLIST, 1, title, 9, VERIFY_NOBLANKS, 0, 16, 0);
    if (!listSet[CONVERTLIST] || !listSet[CONVERTLIST]->List[1]) break;
    const int sourceRows = FillAcroFormat(CONVERTLIST, 1, *S);
    SetColumnMin(CONVERTLIST, 1);
    const int colt = Lcolt, colb = Lcolb;
    Lcolt = 15;
    Lcolb = 0;

    // The destination record type: the one last shown when the list is left.
    int r = 0;
    RECTYPE* D = nullptr;
    for (;;) {
      D = RecTypeAt(destination.RTid[r]);
      const int shown = D ? FillAcroFormat(CONVERTLIST, 0, *D) : 0;
      for (int i = shown; i < listSet[CONVERTLIST]->qtyInList; ++i) ListFill(CONVERTLIST, 0, i, "", 0);
      ListOn(CONVERTLIST, 0, ACROLEFT, ACROTOP, 'S', 15, 0);
      const int k = ListEdit(PICKLIST, RTPICKLEFT, RTPICKTOP, 0, r, PICKSCROLL);
      if (k < 0) break;
      if (k < PICKALTKEY) r = k;
    }
    ListOff(CONVERTLIST);
    for (int i = sourceRows; i < listSet[CONVERTLIST]->qtyInList; ++i) ListFill(CONVERTLIST, 1, i, "", 0);

    // The source acronyms lined up beside the destination ones.
    ListEdit(CONVERTLIST, ACROLEFT, ACROTOP, 1, sourceRows, PICKARRANGE);
    ListOff(CONVERTLIST);
    if (D) FillConvertTable(*S, *D);
    ListColumnsDispose(CONVERTLIST);
    Lcolt = colt;
    Lcolb = colb;
  }
  ListOff(PICKLIST);
  ListColumnsDispose(PICKLIST);
}

}  // namespace

int FillAcroFormat(int list, int column, const RECTYPE& rt) {
  int n = 0;
  for (int j = 0; j < rt.Aused; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%-10s %s", a->acronym.c_str(), a->format.c_str());
    ListFill(list, column, n++, text, 0);
  }
  return n;
}

void FillConvertTable(RECTYPE& source, RECTYPE& dest) {
  source.reference = &dest;
  for (int i = 0; i < dest.Aused; ++i) {
    ACRONYM* d = AcronymAt(dest.Aid[i]);
    if (!d) continue;
    const int from = ListGetOriginal(i);
    d->reference = from >= 0 && from < source.Aused ? AcronymAt(source.Aid[from]) : nullptr;
  }
}

ConversionSource SetUpConversion(const char* sourceName, DEFN* destination) {
  ConversionSource chosen;
  chosen.defn = ReadSource(DefinitionNameFor(sourceName ? sourceName : ""));
  chosen.readForIt = chosen.defn != nullptr;
  if (!chosen.defn) chosen = ChooseSource(sourceName ? sourceName : "");
  if (chosen.defn) {
    DefnActive = chosen.defn;
    FormatWidths();
  }
  DefnActive = destination;
  if (chosen.defn && destination) MapRecordTypes(*chosen.defn, *destination);
  DefnActive = destination;
  return chosen;
}

void DropConversionSource(const ConversionSource& source, int savedBefore) {
  if (!source.defn || !source.readForIt) return;
  const int index = source.defn->source;
  if (DefnActive == source.defn) DefnActive = nullptr;
  DisposeDefn(source.defn);
  // The definitions table counts its rows by the chain.
  Lt[DEFNLIST].used = static_cast<int16_t>(DefnCount());
  // The read took the next free index. Definitions made before any library
  // was loaded carry that index too: they must not find their library named
  // after the definition file, so the index goes back even when they hold it.
  ReleaseLibraryIndex(index);
  saved = savedBefore;
}
