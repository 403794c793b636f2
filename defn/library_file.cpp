// Library files: opening files relative to the working directory, loading a
// library into the store under the next library index, saving one index (or
// every definition) to its file, and setting the working directory.
#include "defn/library_file.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "defn/defn_store.h"
#include "lists/file_chooser.h"
#include "screen/boxes.h"
#include "screen/screenio.h"
#include "utils/zemutils.h"

fio::TextFile stream;
fio::TextFile sourceStream;
fio::TextFile destStream;

namespace {

// Lines of `stream` read so far by the loader; faults are reported by line.
int lineNumber = 0;

fio::TextFile& StreamFor(char useFile) {
  if (useFile == 'D') return destStream;
  if (useFile == 'S') return sourceStream;
  return stream;
}

bool NextLine(std::string& line) {
  if (!stream.readLine(line)) return false;
  ++lineNumber;
  return true;
}

// The line of the first fault of a load; 0 while the file reads sound.
struct Fault {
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
              Fault& fault) {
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

bool IsBlankLine(const std::string& line) {
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Reads the body of a library file from `stream` into the store under
// library index `index`, as far as the file is sound. Returns false, having
// read nothing, when the store cannot take what the counts line announces.
bool ReadLibraryBody(int index, const std::string& fullPath, Fault& fault,
                     std::vector<DEFN*>& loaded) {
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
    alert('A', ("Library too large to load : " + fullPath).c_str(), limit.c_str());
    return false;
  }
  const int rtBase = maxRecType;
  const int acBase = maxAcronym;

  for (;;) {
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    if (line == "END DEFN") break;
    if (line == "END RT") {  // END DEFN is missing: nothing after this can be placed
      fault.at(lineNumber);
      return true;
    }
    DEFN* d = AllocDefn(-1);
    d->source = index;
    d->defn = line;
    loaded.push_back(d);
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    d->description = line;
    if (!NextLine(line)) {
      fault.at(lineNumber + 1);
      return true;
    }
    ReadList(line, d->RTid, d->RTused, rtBase, static_cast<int>(R), fault);
  }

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
    if (stream.atEnd()) {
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
    if (!ParseDouble(line, a->null)) fault.at(lineNumber);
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

void LoadLibrary(int index, const std::string& fileName) {
  const std::string fullPath = fio::joinPath(fileName, workpath.view());
  if (!OpenFile(fileName.c_str(), "r", 0, ' ')) {
    alert('A', "You have just created a NEW library called ", fileName.c_str());
  } else if (stream.atEnd()) {
    alert('A', "You tried to load an EMPTY library called ", fileName.c_str());
  } else {
    lineNumber = 0;
    Fault fault;
    std::vector<DEFN*> loaded;
    const int rtBase = maxRecType;
    const bool taken = ReadLibraryBody(index, fullPath, fault, loaded);
    stream.close();
    if (!taken) {
      sourceName[index].clear();
      return;
    }
    DropDanglingIds(loaded, rtBase);
    if (fault.line) {
      const std::string note = "Library damaged at line " + std::to_string(fault.line) +
                               " (read as far as it is sound) :";
      alert('A', note.c_str(), fullPath.c_str());
    }
  }
  stream.close();
  ++maxLibraries;
  RT_ptr[maxRecType].reset();
  Acronym_ptr[maxAcronym].reset();
}

// Marks as belonging to no library the records that nothing lists any more.
void DropUnlisted() {
  std::vector<char> listed(static_cast<std::size_t>(maxRecType), 0);
  for (DEFN* d = DefnRoot; d; d = d->next)
    for (int i = 0; i < d->RTused && i < MAXRTPERDEFN; ++i)
      if (d->RTid[i] >= 0 && d->RTid[i] < maxRecType) listed[static_cast<std::size_t>(d->RTid[i])] = 1;
  for (int s = 0; s < maxRecType; ++s)
    if (RT_ptr[s] && !listed[static_cast<std::size_t>(s)]) RT_ptr[s]->source = -1;

  std::vector<char> used(static_cast<std::size_t>(maxAcronym), 0);
  for (int s = 0; s < maxRecType; ++s) {
    const RECTYPE* r = RT_ptr[s].get();
    if (!r || r->source < 0) continue;
    for (int i = 0; i < r->Aused && i < MAXACROPERRT; ++i)
      if (r->Aid[i] >= 0 && r->Aid[i] < maxAcronym) used[static_cast<std::size_t>(r->Aid[i])] = 1;
  }
  for (int a = 0; a < maxAcronym; ++a)
    if (Acronym_ptr[a] && !used[static_cast<std::size_t>(a)]) Acronym_ptr[a]->source = -1;
}

void TakeAllInto(int L) {
  for (DEFN* d = DefnRoot; d; d = d->next) d->source = L;
  for (int s = 0; s < maxRecType; ++s)
    if (RT_ptr[s] && RT_ptr[s]->source != -1) RT_ptr[s]->source = L;
  for (int a = 0; a < maxAcronym; ++a)
    if (Acronym_ptr[a] && Acronym_ptr[a]->source != -1) Acronym_ptr[a]->source = L;
}

bool ValidRT(int s) { return s >= 0 && s < maxRecType && RT_ptr[s]; }
bool ValidAcronym(int a) { return a >= 0 && a < maxAcronym && Acronym_ptr[a]; }

std::string NullText(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000000");
}

}  // namespace

void LibraryFileReset() {
  stream.abandon();
  sourceStream.abandon();
  destStream.abandon();
  lineNumber = 0;
}

void CloseFileStreams() {
  stream.close();
  sourceStream.close();
  destStream.close();
}

int OpenFile(const char* path, const char* RWaccess, int action, char useFile) {
  if (path == nullptr) path = "";
  const bool writing = RWaccess != nullptr && std::strchr(RWaccess, 'w') != nullptr;
  const std::string full = fio::joinPath(path, workpath.view());
  if (action < 2 && writing && fio::exists(path, workpath.view()) &&
      !alertYesNo("File already exists do you want to overwrite", full.c_str()))
    return 0;
  fio::TextFile& f = StreamFor(useFile);
  f.close();
  if (f.open(path, writing ? fio::Mode::SafeWrite : fio::Mode::Read, workpath.view())) return 1;
  if (action != 0) alert('A', "Cannot open file ", full.c_str());
  return 0;
}

void GetLib(char form) {
  if (maxLibraries >= MAXLIBRARIES) {
    alert('A', "Maximum number of Libraries", "have already been opened");
    return;
  }
  std::string name;
  if (form == 'g' || form == 'i') {
    name = FileList("", ".LIB", 0);
    if (name == "?") {
      if (form == 'g') alert('A', "There are no Libraries to open !", "");
      name.clear();
    }
  } else {
    name = alert('S', "Library needed", "please enter a name : ");
  }
  if (name.empty()) return;
  // A cut name would load, and later save, another file.
  if (name.size() > std::remove_reference_t<decltype(sourceName[0])>::capacity) {
    alert('A', "File name too long for a library :", name.c_str());
    return;
  }
  const int index = maxLibraries;
  sourceName[index] = name;
  PrintCharWindow('R', 1, 6, 0, sourceName[index].c_str());
  LoadLibrary(index, name + ".LIB");
}

std::string LibraryText(int L) {
  // The records the file holds: those of library L, and any record that a
  // written definition or record type lists, whatever library it is in, so
  // that the file refers only to blocks it holds.
  std::vector<char> writeRT(static_cast<std::size_t>(maxRecType), 0);
  std::vector<char> writeAc(static_cast<std::size_t>(maxAcronym), 0);
  for (int s = 0; s < maxRecType; ++s)
    if (RT_ptr[s] && RT_ptr[s]->source == L) writeRT[static_cast<std::size_t>(s)] = 1;
  for (DEFN* d = DefnRoot; d; d = d->next) {
    if (d->source != L) continue;
    for (int i = 0; i < d->RTused && i < MAXRTPERDEFN; ++i)
      if (ValidRT(d->RTid[i])) writeRT[static_cast<std::size_t>(d->RTid[i])] = 1;
  }
  for (int a = 0; a < maxAcronym; ++a)
    if (Acronym_ptr[a] && Acronym_ptr[a]->source == L) writeAc[static_cast<std::size_t>(a)] = 1;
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

  std::string out = std::to_string(R) + " " + std::to_string(A) + "\n";
  for (DEFN* d = DefnRoot; d; d = d->next) {
    if (d->source != L) continue;
    out.append(d->defn.view()).append("\n");
    out.append(d->description.view()).append("\n");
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
    out.append(r.rt.view()).append("\n");
    out.append(r.description.view()).append("\n");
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
    out.append(c.acronym.view()).append("\n");
    out.append(c.format.view()).append("\n");
    out.append(c.name.view()).append("\n");
    out.append(c.unit.view()).append("\n");
    out.append(c.comment.view()).append("\n");
    out += NullText(c.null) + "\n";
  }
  return out;
}

int SaveLib(int source, const char* comment) {
  if (comment == nullptr) comment = "";
  const bool negative = source < 0;
  const int L = negative ? 0 : source;
  bool all = negative;
  if (L >= MAXLIBRARIES) return 0;

  if (all || sourceName[L].empty() || comment[0] == ' ') {
    sourceName[L] = alert('S', comment[0] ? comment : "No LIBRARY name given", "Please enter a name : ");
    if (!all && maxLibraries > 1 && !sourceName[L].empty() &&
        alertYesNo("Should all definitions be saved in this Library",
                   "irrespective of original source library ?"))
      all = true;
  }
  if (sourceName[L].empty()) return 0;
  if (L >= maxLibraries) maxLibraries = L + 1;

  const std::string fileName = std::string(sourceName[L].view()) + ".LIB";
  if (!OpenFile(fileName.c_str(), "w", 1, ' ')) return 0;
  DropUnlisted();
  if (all) TakeAllInto(L);
  stream.write(LibraryText(L));
  const std::string path = stream.path();
  // The new file replaces the old one only once it is written whole; a
  // failed write leaves the old file and the store's changes unsaved.
  if (!stream.close()) {
    alert('A', "Cannot write file ", path.c_str());
    return 0;
  }
  saved = 1;
  return 1;
}

void ReadAcro(char* acro, int len) {
  if (acro == nullptr) return;
  ReadAcroLine(acro, len);
}

void SetWorkPath() {
  const std::string title =
      workpath.empty() ? std::string() : "Working directory is currently " + std::string(workpath.view());
  char answer[sizeof alertAns];
  std::strncpy(answer, alert('S', title.c_str(), "Please enter your working directory : "),
               sizeof answer - 1);
  answer[sizeof answer - 1] = '\0';
  strRemoveDspace(answer);
  if (answer[0] == '\0') return;
  if (std::strcmp(answer, " ") == 0) {
    workpath.clear();
    return;
  }
  std::string path = answer;
  if (path.back() != '/') path += '/';
  workpath = path;
}
