#include "defn/defn_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/tables.h"
#include "lists/file_chooser.h"
#include "files/text_file.h"
#include "screen/boxes.h"
#include "utils/validation.h"
#include "utils/zemutils.h"

int defnLineNumber = 0;

namespace {

// The first record type slot made by the file being read: a continuation
// line is only ever compared with (and filled into) a record type of this
// file, never one left over from another definition.
int firstSlotOfFile = 0;
// The store refused the current block's record type: the rest of the block
// is read for its END DEFN only.
bool blockRefused = false;

// A NULL text is taken whole; only UNIT and NAME values are cut.
constexpr int kNoCut = 1 << 30;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperWord(std::string_view s, size_t at) {
  std::string w(s.substr(at, 4));
  for (char& c : w) c = Upper(c);
  return w;
}

bool IsKeyword(std::string_view s, size_t at) {
  if (at + 4 > s.size()) return false;
  const std::string w = UpperWord(s, at);
  return w == "UNIT" || w == "NULL" || w == "NAME";
}

std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

void RemoveTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// The records are made by the tables' own operations, so that their limits
// and messages apply; -1 when they refuse.
int NewRecType() { return RTnew(maxRecType, -1) ? active[RTLIST] : -1; }
int NewAcronym(int rtSlot) { return AcroNew(rtSlot, maxAcronym, -1) ? active[ACROLIST] : -1; }

void StoreAttribute(ACRONYM& a, int kind, const std::string& info) {
  switch (kind) {
    case ATTRIB_UNIT:
      a.unit = info;
      break;
    case ATTRIB_NAME:
      a.name = info;
      break;
    case ATTRIB_NULL: {
      double v;
      // Not a number (or not a finite one): the null value stays as it was.
      if (std::sscanf(info.c_str(), "%lf", &v) == 1 && std::isfinite(v)) a.null = v;
      break;
    }
    default:
      if (info.empty()) break;
      // Two comments of one section must not run into one word.
      if (!a.comment.empty()) a.comment.append(", ");
      a.comment.append(info);
      break;
  }
}

// The attributes from the format's closing ":" at `at` to the end.
void ReadAttributes(std::string_view sect, int at, ACRONYM& a) {
  int I = at;
  const int last = static_cast<int>(sect.size()) - 1;
  while (I < last) {
    const int kind = whichAttrib(sect, I);
    const int cut = kind == ATTRIB_UNIT ? 20 : kind == ATTRIB_NAME ? 40 : kind == ATTRIB_NULL ? kNoCut : 0;
    std::string info;
    I = testEqual(info, sect, I, cut);
    StoreAttribute(a, kind, info);
  }
}

}  // namespace

void DefnReaderReset() {
  defnLineNumber = 0;
  firstSlotOfFile = 0;
  blockRefused = false;
}

int alertError(int error, const char* message, const char* second) {
  alert('A', message, second);
  return error;
}

std::string DefnNameOf(std::string_view fileName) {
  const size_t slash = fileName.rfind('/');
  std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  std::string defn(base.substr(0, 8));
  // Blanks become "_" as in a typed definition name: a library file ends its
  // definitions at a name line "END DEFN", so a name like that would cut off
  // every definition after it when the library is loaded again.
  for (char& c : defn)
    if (c == ' ') c = '_';
  return defn;
}

int whichAttrib(std::string_view sect, int& In) {
  size_t i = static_cast<size_t>(In) + 1;  // past the ":" or ","
  while (i < sect.size() && sect[i] == ' ') ++i;
  if (i + 4 <= sect.size()) {
    const std::string w = UpperWord(sect, i);
    int kind = 0;
    if (w == "UNIT") kind = ATTRIB_UNIT;
    else if (w == "NULL") kind = ATTRIB_NULL;
    else if (w == "NAME") kind = ATTRIB_NAME;
    if (kind) {
      i += 4;
      if (kind == ATTRIB_UNIT && i < sect.size() && Upper(sect[i]) == 'S') ++i;
      In = static_cast<int>(i);
      return kind;
    }
  }
  In = static_cast<int>(i);
  return ATTRIB_COMMENT;
}

int testEqual(std::string& info, std::string_view source, int I, int cut) {
  size_t i = static_cast<size_t>(I);
  while (i < source.size() && source[i] == ' ') ++i;
  size_t start = i, end;
  if (cut > 0 && i < source.size() && source[i] == '=') {
    start = i + 1;
    end = source.find(',', start);
    if (end == std::string_view::npos) end = source.size();
  } else {
    // Only a comma that opens another attribute ends the value; other commas
    // are part of it.
    end = source.size();
    for (size_t j = start; j < source.size(); ++j) {
      if (source[j] != ',') continue;
      size_t k = j + 1;
      while (k < source.size() && source[k] == ' ') ++k;
      if (IsKeyword(source, k)) {
        end = j;
        break;
      }
    }
  }
  info.assign(source.substr(start, end - start));
  if (cut > 0 && info.size() > static_cast<size_t>(cut)) info.resize(static_cast<size_t>(cut));
  return static_cast<int>(end);
}

int acroCracker(std::string_view Asection, int RTnumb) {
  const std::string sect = Trimmed(Asection);
  const size_t colon = sect.find(':');
  const std::string nameText = colon == std::string::npos ? sect : sect.substr(0, colon);
  std::string name = nameText.substr(0, 8);
  RemoveTrailingBlanks(name);
  if (name.empty()) return alertError(DEFN_NONAME, "error - MISSING acronym name in", sect.c_str());
  if (name == "END DEFN" || name == "ENDDEFN") return DEFN_END;
  if (colon == std::string::npos) return alertError(DEFN_BADSECTION, "error - MISSING : in", sect.c_str());
  if (name.size() < nameText.size() && nameText[name.size()] != ' ')
    alert('A', "WARNING - acronym name truncated in", sect.c_str());

  if (RTnumb < 0 || RTnumb >= maxRecType || !RT_ptr[RTnumb]) return 0;
  RECTYPE& r = *RT_ptr[RTnumb];
  if (r.Aused == 0 && name == "RT") return 0;  // the label line
  for (int i = 0; i < r.Aused; ++i) {
    const ACRONYM* other = Acronym_ptr[r.Aid[i]].get();
    if (other && other->acronym == name)
      return alertError(DEFN_DUPLICATE, "Error - duplicated acronym in", sect.c_str());
  }
  const int slot = NewAcronym(RTnumb);
  if (slot < 0) return 0;  // refused, and said so: this section is dropped
  ACRONYM& a = *Acronym_ptr[slot];
  a.acronym = name;

  size_t p = colon + 1;
  while (p < sect.size() && sect[p] == ' ') ++p;
  const size_t second = sect.find(':', p);
  std::string format = sect.substr(p, (second == std::string::npos ? sect.size() : second) - p);
  if (format.size() > 8) format.resize(8);
  RemoveTrailingBlanks(format);
  a.format = format;
  if (format.size() < 2 || Verify(16, a.format) != 0)
    return alertError(DEFN_BADSECTION, "error in acronym - BAD format in", sect.c_str());
  if (second == std::string::npos) return 0;
  ReadAttributes(sect, static_cast<int>(second), a);
  return 0;
}

int defnBeheader(std::string_view Aline, int semi, int& RTnumb, int warnRT) {
  RTnumb = -1;
  const std::string line(Aline);
  std::string header(Aline.substr(0, static_cast<size_t>(semi)));
  strRemoveAllspace(header.data());
  header.resize(std::strlen(header.c_str()));

  if (header.compare(0, 4, "DEFN") != 0)
    return alertError(DEFN_NOTDEFN, "definition does not start with 'DEFN' in", line.c_str());
  size_t P = 4;
  while (P < header.size() && header[P] >= '0' && header[P] <= '9') ++P;
  if (P > 8) return alertError(DEFN_SEQUENCE, "definition sequence count error - TOO BIG in", line.c_str());
  const int number = P > 4 ? std::stoi(header.substr(4, P - 4)) : 0;
  ++defnLineNumber;
  if (defnLineNumber != number)
    return alertError(DEFN_SEQUENCE, "definition sequence count error - OUT OF SEQUENCE in", line.c_str());
  if (defnLineNumber == 1) blockRefused = false;

  const std::string rest = header.substr(P);
  if (rest.find("ST=") == std::string::npos)
    return alertError(DEFN_STORAGE, "missing Storage_Type in", line.c_str());
  if (rest.find("ST=RECD") == std::string::npos)
    return alertError(DEFN_STORAGE, "un-recognised Storage_Type in", line.c_str());
  const size_t rtAt = rest.find("RT=");
  if (rtAt == std::string::npos) return alertError(DEFN_RECTYPE, "missing Record_Type in", line.c_str());
  std::string label = rest.substr(rtAt + 3);
  label = label.substr(0, label.find(','));
  if (label.size() > 4) label.resize(4);
  const std::string written = label;
  if (label.empty()) label = "<>";

  if (defnLineNumber > 1) {
    if (blockRefused) return 0;
    if (maxRecType <= firstSlotOfFile || !RT_ptr[maxRecType - 1] || RT_ptr[maxRecType - 1]->rt != label)
      return alertError(DEFN_RECTYPE, "Record_Type mis-match in", line.c_str());
    RTnumb = maxRecType - 1;
    return 0;
  }

  if (warnRT == 1) {
    for (int s = 0; s < maxRecType; ++s) {
      const RECTYPE* other = RT_ptr[s].get();
      if (!other || other->rt != label) continue;
      char first[64], second[160];
      std::snprintf(first, sizeof first, "Warning : duplicated Record_Type name %s", written.c_str());
      if (other->source >= 0 && other->source < MAXLIBRARIES)
        std::snprintf(second, sizeof second, "in Library %s", sourceName[other->source].c_str());
      else
        std::snprintf(second, sizeof second, "in no Library");
      alert('A', first, second);
      break;
    }
  }
  const int slot = NewRecType();
  if (slot < 0) {
    blockRefused = true;
    return 0;
  }
  RT_ptr[slot]->rt = label;
  RTnumb = slot;
  return 0;
}

int DefnReadLine(std::string line, int warnRT) {
  strRemoveDspace(line.data());
  line.resize(std::strlen(line.c_str()));
  const size_t semi = line.find(';');
  if (semi == std::string::npos) {
    alert('A', "invalid definition line header - MISSING a ;", line.c_str());
    return -1;
  }
  int RTnumb = -1;
  int code = defnBeheader(line, static_cast<int>(semi), RTnumb, warnRT);
  if (code != 0) return code;
  size_t from = semi + 1;
  for (;;) {
    const size_t to = line.find(';', from);
    const std::string_view section =
        std::string_view(line).substr(from, to == std::string::npos ? std::string::npos : to - from);
    code = acroCracker(section, RTnumb);
    if (code != 0) break;
    if (to == std::string::npos) break;
    from = to + 1;
  }
  if (code == DEFN_END) defnLineNumber = 0;
  return code;
}

int ReadDefnFile(char* name, int warnRT) {
  if (maxLibraries >= MAXLIBRARIES) {
    alert('A', "Maximum number of Libraries", "have already been opened");
    return 1;
  }
  sourceName[maxLibraries] = name;
  const std::string fileName = std::string(name) + ".DFN";
  if (!OpenFile(fileName.c_str(), "r", 0, ' ')) {
    // OpenFile has said why a FIFO or a device is not read.
    if (fio::kindOf(fileName, workpath.view()) != fio::Kind::Other)
      alert('A', "Definition file failed to open", fileName.c_str());
    name[0] = '\0';
    return 0;
  }
  std::string line;
  // An empty file makes no definition and takes no library index.
  if (!stream.readLine(line)) {
    stream.close();
    return 1;
  }

  AllocDefn(-1);
  DefnActive->defn = DefnNameOf(name);
  ++maxLibraries;
  defnLineNumber = 0;
  firstSlotOfFile = maxRecType;
  blockRefused = false;
  do {
    DefnReadLine(line, warnRT);
  } while (stream.readLine(line));
  stream.close();
  return 1;
}

void GetDefnPicked(char* name, const std::function<std::string()>& pick) {
  if (maxLibraries >= MAXLIBRARIES) {
    alert('A', "Maximum number of Libraries", "have already been opened");
    return;
  }
  if (name[0] != '\0') {
    ReadDefnFile(name, 0);
    return;
  }
  const std::string chosen = pick();
  if (chosen == "?") {
    alert('A', "There are no Definition files to open !", "");
    return;
  }
  if (chosen.empty()) return;
  std::vector<char> chosenName(chosen.begin(), chosen.end());
  chosenName.push_back('\0');
  ReadDefnFile(chosenName.data(), 1);
}

std::string DeleteDefnPicked(const std::function<std::string()>& pick) {
  const std::string chosen = pick();
  if (chosen == "?") {
    alert('A', "There are no Definition files to delete !", "");
    return {};
  }
  if (chosen.empty()) return {};
  const std::string fileName = chosen + ".DFN";
  if (!alertYesNo("Do you actually want to delete the definition file", fileName.c_str())) return {};
  // The chooser's answer carries the working directory already; a typed name
  // is taken as it stands.
  if (!fio::removeFile(fileName, "")) {
    alert('A', "Unable to remove file : locked or protected ?", fileName.c_str());
    return {};
  }
  return fileName;
}

void GetDefn(char* name) {
  GetDefnPicked(name, [] { return std::string(FileList("", ".DFN", 0)); });
}

std::string DeleteDefn() {
  return DeleteDefnPicked([] { return std::string(FileList("", ".DFN", 0)); });
}
