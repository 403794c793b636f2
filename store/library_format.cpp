// The library file (".LIB"): its text as a save writes it, and loading one
// into the store, with every fault as a value.
#include "store/library_format.h"
#include "include/module_reset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "store/defn_store.h"

namespace {

// The library file being loaded, and its lines read so far; faults are
// reported by line.
fio::TextFile in;
int lineNumber = 0;

bool NextLine(std::string& line) {
  if (!in.readLine(line)) return false;
  ++lineNumber;
  return true;
}

// The line of the first fault of a load; 0 while the file reads sound.
struct DamageLine {
  int line = 0;
  void at(int l) {
    if (line == 0) line = l > 0 ? l : 1;
  }
};

// The next "%i" number of a line; false when none follows.
bool ParseInt(const char*& p, long& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 0);
  if (end == p) return false;
  p = end;
  value = v;
  return true;
}

// A number list "count n1 n2 ...": every number k with 0 <= k < `limit`
// becomes `base` + k. A bad count, a number out of range, a missing number or
// more numbers than a list holds is a fault; what is sound is kept.
void ReadList(const std::string& line, int (&ids)[MAXRTPERDEFN], int& used, int base, int limit,
              DamageLine& fault) {
  static_assert(MAXRTPERDEFN == MAXACROPERRT, "one list reader serves both lists");
  used = 0;
  const char* p = line.c_str();
  long count = 0;
  if (!ParseInt(p, count)) {
    fault.at(lineNumber);
    return;
  }
  if (count < 0 || count > MAXRTPERDEFN) {
    fault.at(lineNumber);
    count = count < 0 ? 0 : MAXRTPERDEFN;
  }
  for (long i = 0; i < count; ++i) {
    long k = 0;
    if (!ParseInt(p, k)) {
      fault.at(lineNumber);
      return;
    }
    if (k < 0 || k >= limit) {
      fault.at(lineNumber);
      continue;
    }
    ids[used++] = base + static_cast<int>(k);
  }
}

// A floating-point number with the "%lf" rules, in the "C" locale whatever
// the program's locale is. Only a finite number is a null value: "nan" or
// "inf" would be written into definition files as they stand.
bool ParseDouble(const std::string& line, double& value) {
  const char* p = line.c_str();
  const char* end = p + line.size();
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (p < end && *p == '+') ++p;
  double v = 0;
  const auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc() || r.ptr == p || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// A null value as the file writes it, six decimals.
std::string NullText(double v);

// Reads one acronym text; false at the end of the file.
bool ReadAcroLine(char* acro, int len) {
  std::string line;
  if (!NextLine(line)) return false;
  if (len <= 0) return true;
  const std::size_t n = line.size() < static_cast<std::size_t>(len - 1) ? line.size()
                                                                        : static_cast<std::size_t>(len - 1);
  std::memcpy(acro, line.data(), n);
  acro[n] = '\0';
  return true;
}

// A definition as the loader reads it, before it is made.
struct PendingDefn {
  std::string name;
  std::string description;
  int RTused = 0;
  int RTid[MAXRTPERDEFN] = {};
};

int DefinitionCount() {
  int n = 0;
  for (const DEFN* d = DefnRoot; d; d = d->next) ++n;
  return n;
}

bool IsBlankLine(const std::string& line) {
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Reads the body of a library file from `in` into the store under
// library index `index`, as far as the file is sound. Returns false, having
// read nothing, when the store cannot take what the counts line announces.
bool ReadLibraryBody(int index, const std::string& fullPath, DamageLine& fault,
                     std::vector<DEFN*>& loaded, Faults& notes) {
  std::string line;
  if (!NextLine(line)) return true;
  const char* p = line.c_str();
  long R = 0, A = 0;
  if (!ParseInt(p, R) || !ParseInt(p, A) || R < 0 || A < 0) {
    fault.at(lineNumber);
    return true;
  }
  // Taking an empty index instead would let the next save overwrite this
  // file with nothing.
  if (R > MAXRECTYPES - maxRecType || A > MAXACRONYMS - maxAcronym) {
    const std::string limit = R > MAXRECTYPES - maxRecType
                                  ? "the store holds at most 1000 record types"
                                  : "the store holds at most 2000 acronyms";
    notes.push_back({0, LIBRARY_TOO_LARGE, "Library too large to load : " + fullPath, limit});
    return false;
  }
  const int rtBase = maxRecType;
  const int acBase = maxAcronym;

  // The definitions are read before any is made: a library with more than
  // the definitions table can hold (with those the store has) is refused
  // whole, as one over the record type and acronym limits is.
  std::vector<PendingDefn> pending;
  const int room = MAXDEFNS - DefinitionCount();
  bool endedEarly = false;
  for (;;) {
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      endedEarly = true;
      break;
    }
    if (line == "END DEFN") break;
    if (line == "END RT") {  // END DEFN is missing: nothing after this can be placed
      fault.at(lineNumber);
      endedEarly = true;
      break;
    }
    if (static_cast<int>(pending.size()) >= room) {
      const std::string limit = "the store holds at most " + std::to_string(MAXDEFNS) + " definitions";
      notes.push_back({0, LIBRARY_TOO_LARGE, "Library too large to load : " + fullPath, limit});
      return false;
    }
    PendingDefn& p = pending.emplace_back();
    p.name = line;
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      endedEarly = true;
      break;
    }
    p.description = line;
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      endedEarly = true;
      break;
    }
    ReadList(line, p.RTid, p.RTused, rtBase, static_cast<int>(R), fault);
  }
  for (const PendingDefn& p : pending) {
    DEFN* d = AllocDefn(-1);
    d->source = index;
    d->defn = p.name;
    // A name line cut to "END DEFN" (or to a NUL byte after it) must not
    // come back as the end of the definitions when this library is saved.
    d->defn = LibraryLine(d->defn.view());
    d->description = p.description;
    d->RTused = p.RTused;
    std::copy(p.RTid, p.RTid + p.RTused, d->RTid);
    loaded.push_back(d);
  }
  if (endedEarly) return true;

  bool endRT = false;
  for (long k = 0; k < R; ++k) {
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    if (line == "END RT") {  // fewer blocks than counted; the acronyms still follow
      fault.at(lineNumber);
      endRT = true;
      break;
    }
    RECTYPE* r = AllocRecType(index);
    if (r == nullptr) return true;  // the limit was checked above
    r->rt = line;
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    r->description = line;
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    ReadList(line, r->Aid, r->Aused, acBase, static_cast<int>(A), fault);
  }
  if (!endRT) {
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    if (line != "END RT") {  // more blocks than counted: skip to the acronyms
      fault.at(lineNumber);
      do {
        if (!NextLine(line)) return true;
      } while (line != "END RT");
    }
  }

  for (long k = 0; k < A; ++k) {
    if (in.atEnd()) {
      fault.at(lineNumber + 1);
      return true;
    }
    ACRONYM* a = AllocAcronym(index);
    if (a == nullptr) return true;
    if (!ReadAcroLine(a->acronym.data(), 9) || !ReadAcroLine(a->format.data(), 9) ||
        !ReadAcroLine(a->name.data(), 41) || !ReadAcroLine(a->unit.data(), 21) ||
        !ReadAcroLine(a->comment.data(), 101) || !NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    if (!ParseDouble(line, a->null))
      fault.at(lineNumber);
    else if (NullText(a->null) == NullText(BLANKVALUE))
      a->null = BLANKVALUE;  // written with six decimals it is the blank value: none
  }
  while (NextLine(line)) {
    if (!IsBlankLine(line)) {
      fault.at(lineNumber);
      break;
    }
  }
  return true;
}

// A list left pointing at a block the file did not hold would name a slot
// that is empty or belongs to a later load.
void DropDanglingIds(const std::vector<DEFN*>& loaded, int rtBase) {
  for (DEFN* d : loaded) {
    int w = 0;
    for (int i = 0; i < d->RTused; ++i)
      if (d->RTid[i] < maxRecType && RT_ptr[d->RTid[i]]) d->RTid[w++] = d->RTid[i];
    d->RTused = w;
  }
  for (int s = rtBase; s < maxRecType; ++s) {
    RECTYPE* r = RT_ptr[s].get();
    if (!r) continue;
    int w = 0;
    for (int i = 0; i < r->Aused; ++i)
      if (r->Aid[i] < maxAcronym && Acronym_ptr[r->Aid[i]]) r->Aid[w++] = r->Aid[i];
    r->Aused = w;
  }
}

// The library index of every record type and acronym slot (-1 for an empty
// slot).
struct RecordSources {
  std::vector<int> rt;
  std::vector<int> ac;
};

RecordSources CurrentSources() {
  RecordSources s;
  for (int r = 0; r < maxRecType; ++r) s.rt.push_back(RT_ptr[r] ? RT_ptr[r]->source : -1);
  for (int a = 0; a < maxAcronym; ++a) s.ac.push_back(Acronym_ptr[a] ? Acronym_ptr[a]->source : -1);
  return s;
}

// The indexes a save leaves: a record type that no definition of the chain
// lists, then an acronym that no record type still in a library lists,
// belongs to no library.
RecordSources ListedSources() {
  RecordSources s = CurrentSources();
  std::vector<char> listed(static_cast<std::size_t>(maxRecType), 0);
  for (DEFN* d = DefnRoot; d; d = d->next)
    for (int i = 0; i < d->RTused && i < MAXRTPERDEFN; ++i)
      if (d->RTid[i] >= 0 && d->RTid[i] < maxRecType) listed[static_cast<std::size_t>(d->RTid[i])] = 1;
  for (int r = 0; r < maxRecType; ++r)
    if (!listed[static_cast<std::size_t>(r)]) s.rt[static_cast<std::size_t>(r)] = -1;

  std::vector<char> used(static_cast<std::size_t>(maxAcronym), 0);
  for (int r = 0; r < maxRecType; ++r) {
    const RECTYPE* t = RT_ptr[r].get();
    if (!t || s.rt[static_cast<std::size_t>(r)] < 0) continue;
    for (int i = 0; i < t->Aused && i < MAXACROPERRT; ++i)
      if (t->Aid[i] >= 0 && t->Aid[i] < maxAcronym) used[static_cast<std::size_t>(t->Aid[i])] = 1;
  }
  for (int a = 0; a < maxAcronym; ++a)
    if (!used[static_cast<std::size_t>(a)]) s.ac[static_cast<std::size_t>(a)] = -1;
  return s;
}

void PutRecordSources(const RecordSources& s) {
  for (int r = 0; r < maxRecType; ++r)
    if (RT_ptr[r]) RT_ptr[r]->source = s.rt[static_cast<std::size_t>(r)];
  for (int a = 0; a < maxAcronym; ++a)
    if (Acronym_ptr[a]) Acronym_ptr[a]->source = s.ac[static_cast<std::size_t>(a)];
}

// Marks as belonging to no library the records that nothing lists any more.
void DropUnlisted() { PutRecordSources(ListedSources()); }

void TakeAllInto(int L) {
  for (DEFN* d = DefnRoot; d; d = d->next) d->source = L;
  for (int s = 0; s < maxRecType; ++s)
    if (RT_ptr[s] && RT_ptr[s]->source != -1) RT_ptr[s]->source = L;
  for (int a = 0; a < maxAcronym; ++a)
    if (Acronym_ptr[a] && Acronym_ptr[a]->source != -1) Acronym_ptr[a]->source = L;
}

// Every library index of the store, kept so that a failed save can put the
// store back as it was.
struct StoreSources {
  std::vector<int> defn;  // in chain order
  RecordSources records;
};

StoreSources TakeStoreSources() {
  StoreSources s;
  for (const DEFN* d = DefnRoot; d; d = d->next) s.defn.push_back(d->source);
  s.records = CurrentSources();
  return s;
}

void PutStoreSources(const StoreSources& s) {
  std::size_t i = 0;
  for (DEFN* d = DefnRoot; d && i < s.defn.size(); d = d->next) d->source = s.defn[i++];
  PutRecordSources(s.records);
}

bool ValidRT(int s) { return s >= 0 && s < maxRecType && RT_ptr[s]; }
bool ValidAcronym(int a) { return a >= 0 && a < maxAcronym && Acronym_ptr[a]; }

std::string NullText(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000000");
}

void AppendLine(std::string& out, std::string_view text) { out.append(LibraryLine(text)).append("\n"); }

// The file text of library `L` with the records' indexes taken from `src`
// (what LibraryText describes).
std::string BuildLibraryText(int L, const RecordSources& src) {
  // The records the file holds: those of library L, and any record that a
  // written definition or record type lists, whatever library it is in, so
  // that the file refers only to blocks it holds.
  std::vector<char> writeRT(static_cast<std::size_t>(maxRecType), 0);
  std::vector<char> writeAc(static_cast<std::size_t>(maxAcronym), 0);
  for (int s = 0; s < maxRecType; ++s)
    if (RT_ptr[s] && src.rt[static_cast<std::size_t>(s)] == L) writeRT[static_cast<std::size_t>(s)] = 1;
  for (DEFN* d = DefnRoot; d; d = d->next) {
    if (d->source != L) continue;
    for (int i = 0; i < d->RTused && i < MAXRTPERDEFN; ++i)
      if (ValidRT(d->RTid[i])) writeRT[static_cast<std::size_t>(d->RTid[i])] = 1;
  }
  for (int a = 0; a < maxAcronym; ++a)
    if (Acronym_ptr[a] && src.ac[static_cast<std::size_t>(a)] == L) writeAc[static_cast<std::size_t>(a)] = 1;
  for (int s = 0; s < maxRecType; ++s) {
    if (!writeRT[static_cast<std::size_t>(s)]) continue;
    const RECTYPE& r = *RT_ptr[s];
    for (int i = 0; i < r.Aused && i < MAXACROPERRT; ++i)
      if (ValidAcronym(r.Aid[i])) writeAc[static_cast<std::size_t>(r.Aid[i])] = 1;
  }

  int R = 0, A = 0;
  for (int s = 0; s < maxRecType; ++s)
    if (writeRT[static_cast<std::size_t>(s)]) RT_ptr[s]->order = R++;
  for (int a = 0; a < maxAcronym; ++a)
    if (writeAc[static_cast<std::size_t>(a)]) Acronym_ptr[a]->order = A++;

  // Every text goes through LibraryLine: none may be read back as a
  // section's end or split into two lines.
  std::string out = std::to_string(R) + " " + std::to_string(A) + "\n";
  for (DEFN* d = DefnRoot; d; d = d->next) {
    if (d->source != L) continue;
    AppendLine(out, d->defn.view());
    AppendLine(out, d->description.view());
    std::string list;
    int n = 0;
    for (int i = 0; i < d->RTused && i < MAXRTPERDEFN; ++i) {
      if (!ValidRT(d->RTid[i])) continue;
      list += std::to_string(RT_ptr[d->RTid[i]]->order) + " ";
      ++n;
    }
    out += std::to_string(n) + " " + list + "\n";
  }
  out += "END DEFN\n";
  for (int s = 0; s < maxRecType; ++s) {
    if (!writeRT[static_cast<std::size_t>(s)]) continue;
    const RECTYPE& r = *RT_ptr[s];
    AppendLine(out, r.rt.view());
    AppendLine(out, r.description.view());
    std::string list;
    int n = 0;
    for (int i = 0; i < r.Aused && i < MAXACROPERRT; ++i) {
      if (!ValidAcronym(r.Aid[i])) continue;
      list += std::to_string(Acronym_ptr[r.Aid[i]]->order) + " ";
      ++n;
    }
    out += std::to_string(n) + " " + list + "\n";
  }
  out += "END RT\n";
  for (int a = 0; a < maxAcronym; ++a) {
    if (!writeAc[static_cast<std::size_t>(a)]) continue;
    const ACRONYM& c = *Acronym_ptr[a];
    AppendLine(out, c.acronym.view());
    AppendLine(out, c.format.view());
    AppendLine(out, c.name.view());
    AppendLine(out, c.unit.view());
    AppendLine(out, c.comment.view());
    out += NullText(c.null) + "\n";
  }
  return out;
}

// The library indexes that hold something a save would write: every
// definition's, and those of the records a save keeps.
std::set<int> HeldIndexes(const RecordSources& listed) {
  std::set<int> held;
  for (const DEFN* d = DefnRoot; d; d = d->next) held.insert(d->source);
  for (int r : listed.rt)
    if (r >= 0) held.insert(r);
  for (int a : listed.ac)
    if (a >= 0) held.insert(a);
  return held;
}

}  // namespace

void LibraryFormatReset() {
  in.abandon();
  lineNumber = 0;
}
namespace {
const ResetRegistration registered{ResetLayer::store, LibraryFormatReset};
}  // namespace

std::string LibraryText(int L) { return BuildLibraryText(L, CurrentSources()); }

std::string LibraryLine(std::string_view text) {
  std::string line(text.substr(0, text.find('\0')));
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  // The loader's section ends; blanks become "_" as in a definition name
  // taken from a file name.
  if (line == "END DEFN" || line == "END RT")
    for (char& c : line)
      if (c == ' ') c = '_';
  return line;
}

std::optional<int> UnwrittenLibrary(int written) {
  const RecordSources listed = ListedSources();
  for (int k : HeldIndexes(listed)) {
    if (k == written) continue;
    if (k < 0 || k >= MAXLIBRARIES || libraryFileText[k].empty() ||
        BuildLibraryText(k, listed) != libraryFileText[k])
      return k;
  }
  return std::nullopt;
}

LibraryLoad LoadLibraryFile(int index, const std::string& fileName, std::string_view base) {
  LibraryLoad result;
  // What the store already keeps under this index (typed before any library
  // was loaded, or moved there in the "lib" column) is in no file, so the
  // file does not then hold what the store has for the index.
  const bool heldBefore = HeldIndexes(ListedSources()).count(index) != 0;
  const std::string fullPath = fio::joinPath(fileName, base);
  // A name standing for a FIFO or a device is no library, old or new: no
  // index is taken.
  if (fio::kindOf(fileName, base) == fio::Kind::Other) {
    result.notes.push_back({0, LIBRARY_NOT_REGULAR, "Not a regular file, left alone : ", fullPath});
    return result;
  }
  if (!in.open(fileName, fio::Mode::Read, base)) {
    if (in.notRegular()) {  // replaced by one since the look above
      result.notes.push_back({0, LIBRARY_NOT_REGULAR, "Not a regular file, left alone : ", fullPath});
      return result;
    }
    result.notes.push_back({0, LIBRARY_NEW, "You have just created a NEW library called ", fileName});
  } else if (in.atEnd()) {
    result.notes.push_back({0, LIBRARY_EMPTY, "You tried to load an EMPTY library called ", fileName});
  } else {
    lineNumber = 0;
    DamageLine fault;
    std::vector<DEFN*> loaded;
    const int rtBase = maxRecType;
    const bool taken = ReadLibraryBody(index, fullPath, fault, loaded, result.notes);
    in.close();
    if (!taken) return result;
    DropDanglingIds(loaded, rtBase);
    if (fault.line) {
      result.notes.push_back({fault.line, LIBRARY_DAMAGED,
                              "Library damaged at line " + std::to_string(fault.line) +
                                  " (read as far as it is sound) :",
                              fullPath});
    }
  }
  in.close();
  ++maxLibraries;
  RT_ptr[maxRecType].reset();
  Acronym_ptr[maxAcronym].reset();
  libraryFileText[index] = heldBefore ? std::string() : BuildLibraryText(index, ListedSources());
  result.taken = true;
  return result;
}

std::optional<Fault> WriteLibraryFile(int L, bool all, const std::string& name, std::string_view base) {
  const std::string fileName = name + ".LIB";
  fio::TextFile out;
  if (!out.open(fileName, fio::Mode::SafeWrite, base)) {
    const std::string full = fio::joinPath(fileName, base);
    if (out.notRegular()) return Fault{0, LIBRARY_NOT_REGULAR, "Not a regular file, left alone : ", full};
    return Fault{0, LIBRARY_NOT_WRITTEN, "Cannot open file ", full};
  }
  const StoreSources before = TakeStoreSources();
  DropUnlisted();
  if (all) TakeAllInto(L);
  const std::string text = LibraryText(L);
  out.write(text);
  const std::string path = out.path();
  // The new file replaces the old one only once it is written whole; a
  // failed write leaves the old file, and the store as it was, unsaved.
  if (!out.close()) {
    PutStoreSources(before);
    return Fault{0, LIBRARY_NOT_WRITTEN, "Cannot write file ", path};
  }
  sourceName[L] = name;
  if (L >= maxLibraries) maxLibraries = L + 1;
  libraryFileText[L] = text;
  // Another index may hold what its file lacks (a definition moved in the
  // "lib" column, an index with no library at all): the store then stays
  // unsaved, and Quit asks.
  if (!UnwrittenLibrary(L)) saved = 1;
  return std::nullopt;
}
