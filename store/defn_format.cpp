#include "store/defn_format.h"
#include "include/module_reset.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "files/text_file.h"
#include "utils/validation.h"
#include "utils/zemutils.h"

namespace {

// The header every line of a block starts with, up to and including the
// blank after its ";".
std::string Header(int n, const char* label) {
  return "DEFN " + std::to_string(n) + " ST=RECD,RT=" + label + "; ";
}

std::string AcronymLine(int n, const char* label, const ACRONYM& a) {
  std::string line = Header(n, label);
  line += a.acronym.c_str();
  line += ": ";
  line += a.format.c_str();
  line += ": ";
  // The separator is a blank until the first attribute is out, then a comma.
  char sep = ' ';
  if (!a.unit.empty()) {
    line += " UNIT=";
    line += a.unit.c_str();
    sep = ',';
  }
  if (a.null != BLANKVALUE) {
    line += sep;
    line += " NULL=" + DefnNullText(a.null);
    sep = ',';
  }
  if (!a.name.empty()) {
    line += sep;
    line += " NAME=";
    line += a.name.c_str();
    sep = ',';
  }
  if (!a.comment.empty()) {
    line += sep;
    line += ' ';
    line += a.comment.c_str();
  }
  line += '\n';
  return line;
}

}  // namespace

std::string DefnNullText(double null) {
  // Fixed point writes every digit of the integer part: size the buffer for
  // the value rather than guessing.
  int n = std::snprintf(nullptr, 0, "%.*f", 6, null);
  if (n < 0) return "0";
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::snprintf(text.data(), text.size(), "%.*f", 6, null);
  TrimZero(text.data());
  std::string out(text.data());
  // A tiny negative value rounds to "-0"; it means 0.
  if (out == "-0") out = "0";
  return out;
}

std::string DefnBlockText(const RECTYPE& rectype) {
  std::string out;
  int n = 1;
  const char* label = rectype.rt.c_str();
  if (rectype.rt == "<>") {
    label = "";
  } else {
    out += Header(n++, label) + "RT: A4\n";
  }
  for (int i = 0; i < rectype.Aused && i < MAXACROPERRT; ++i) {
    const int slot = rectype.Aid[i];
    if (slot < 0 || slot >= maxAcronym || !Acronym_ptr[slot]) continue;
    out += AcronymLine(n++, label, *Acronym_ptr[slot]);
  }
  out += Header(n, label) + "END DEFN\n";
  return out;
}

std::string DefnFileText(const DEFN& defn) {
  std::string out;
  for (int i = 0; i < defn.RTused && i < MAXRTPERDEFN; ++i) {
    const int slot = defn.RTid[i];
    if (slot < 0 || slot >= maxRecType || !RT_ptr[slot]) continue;
    out += DefnBlockText(*RT_ptr[slot]);
  }
  return out;
}

namespace {

bool HoldsSeparator(std::string_view text) { return text.find_first_of(",;") != std::string_view::npos; }

}  // namespace

std::optional<DefnFault> DefnFileFault(const DEFN& defn) {
  for (int i = 0; i < defn.RTused && i < MAXRTPERDEFN; ++i) {
    const int slot = defn.RTid[i];
    if (slot < 0 || slot >= maxRecType || !RT_ptr[slot]) continue;
    const RECTYPE& r = *RT_ptr[slot];
    const std::string label(r.rt.view());
    if (HoldsSeparator(label)) return DefnFault{label, "", "label"};
    for (int j = 0; j < r.Aused && j < MAXACROPERRT; ++j) {
      const int a = r.Aid[j];
      if (a < 0 || a >= maxAcronym || !Acronym_ptr[a]) continue;
      const ACRONYM& c = *Acronym_ptr[a];
      const std::pair<const char*, std::string_view> fields[] = {
          {"acronym", c.acronym.view()}, {"format", c.format.view()},   {"unit", c.unit.view()},
          {"name", c.name.view()},       {"comment", c.comment.view()},
      };
      for (const auto& [field, text] : fields)
        if (HoldsSeparator(text)) return DefnFault{label, std::string(c.acronym.view()), field};
    }
  }
  return std::nullopt;
}

Fault DefnFaultNotice(const DefnFault& fault) {
  const std::string where = fault.field == "label"
                                ? "label of record type " + fault.recordType
                                : fault.field + " of acronym " + fault.acronym + " (record type " +
                                      fault.recordType + ")";
  return Fault{0, 0, "Definition file not written : \",\" or \";\" in the", where};
}

std::optional<Fault> WriteDefnFile(const DEFN& defn, const std::string& fileName, std::string_view base) {
  fio::TextFile out;
  if (!out.open(fileName, fio::Mode::SafeWrite, base)) {
    const std::string full = fio::joinPath(fileName, base);
    if (out.notRegular()) return Fault{0, 0, "Not a regular file, left alone : ", full};
    return Fault{0, 0, "Cannot open file ", full};
  }
  out.write(DefnFileText(defn));
  // Written beside the old file and put in its place only when whole, so a
  // full disk leaves the old file as it was, and says so.
  const std::string path = out.path();
  if (!out.close()) return Fault{0, 0, "Definition file not written : ", path};
  return std::nullopt;
}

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

// New records, with the store's limits; -1 when a limit refuses, and said.
int NewRecType(Faults& faults) {
  Fault refused;
  const int slot = NewRecTypeOfActive(refused);
  if (slot < 0 && !refused.text.empty()) faults.push_back(refused);
  return slot;
}
int NewAcronym(int rtSlot, Faults& faults) {
  if (rtSlot < 0 || rtSlot >= maxRecType || !RT_ptr[rtSlot]) return -1;
  Fault refused;
  const int slot = NewAcronymOf(*RT_ptr[rtSlot], refused);
  if (slot < 0 && !refused.text.empty()) faults.push_back(refused);
  return slot;
}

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
      if (std::sscanf(info.c_str(), "%lf", &v) == 1 && std::isfinite(v)) {
        // One the file writes as the blank value is none, and one it writes
        // as 0 ("-0", a tiny value) is 0, as it reads back.
        const std::string text = DefnNullText(v);
        a.null = text == DefnNullText(BLANKVALUE) ? BLANKVALUE : text == "0" ? 0.0 : v;
      }
      break;
    }
    default:
      if (info.empty()) break;
      // Two comments of one section must not run into one word.
      if (!a.comment.empty()) a.comment.append(", ");
      a.comment.append(info);
      // Cut to the field, it must not end in a blank either.
      while (!a.comment.empty() && a.comment[a.comment.size() - 1] == ' ') a.comment[a.comment.size() - 1] = '\0';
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
    // Blanks ending a value (before its "," or where it was cut) are not
    // kept: written at the end of a line they could not be read back.
    RemoveTrailingBlanks(info);
    StoreAttribute(a, kind, info);
  }
}

}  // namespace

void DefnReaderReset() {
  defnLineNumber = 0;
  firstSlotOfFile = 0;
  blockRefused = false;
}
namespace {
const ResetRegistration registered{ResetLayer::store, DefnReaderReset};
}  // namespace

static int Report(Faults& faults, int error, const std::string& message, const std::string& second) {
  faults.push_back({0, error, message, second});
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

int acroCracker(std::string_view Asection, int RTnumb, Faults& faults) {
  const std::string sect = Trimmed(Asection);
  const size_t colon = sect.find(':');
  const std::string nameText = colon == std::string::npos ? sect : sect.substr(0, colon);
  std::string name = nameText.substr(0, 8);
  RemoveTrailingBlanks(name);
  if (name.empty()) return Report(faults, DEFN_NONAME, "error - MISSING acronym name in", sect.c_str());
  if (name == "END DEFN" || name == "ENDDEFN") return DEFN_END;
  if (colon == std::string::npos) return Report(faults, DEFN_BADSECTION, "error - MISSING : in", sect.c_str());
  if (name.size() < nameText.size() && nameText[name.size()] != ' ')
    faults.push_back({0, 0, "WARNING - acronym name truncated in", sect});

  if (RTnumb < 0 || RTnumb >= maxRecType || !RT_ptr[RTnumb]) return 0;
  RECTYPE& r = *RT_ptr[RTnumb];
  if (r.Aused == 0 && name == "RT") return 0;  // the label line
  for (int i = 0; i < r.Aused; ++i) {
    const ACRONYM* other = Acronym_ptr[r.Aid[i]].get();
    if (other && other->acronym == name)
      return Report(faults, DEFN_DUPLICATE, "Error - duplicated acronym in", sect.c_str());
  }
  const int slot = NewAcronym(RTnumb, faults);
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
    return Report(faults, DEFN_BADSECTION, "error in acronym - BAD format in", sect.c_str());
  if (second == std::string::npos) return 0;
  ReadAttributes(sect, static_cast<int>(second), a);
  return 0;
}

// A label shorter than four characters that was written with blanks after it
// ("RT=HP1 ;", as the writer writes the label "HP1 ") keeps them, up to four
// characters: the blanks of the header are dropped everywhere else, but these
// belong to the label, and records carry the label with them.
static void KeepLabelBlanks(std::string_view header, std::string& label) {
  if (label.empty() || label.size() >= 4) return;
  // The label as written runs from "RT=" to the end or the next ",".
  size_t rtAt = std::string_view::npos;
  for (size_t i = 0; i + 2 < header.size(); ++i) {
    // "RT=" with blanks allowed between its characters.
    size_t j = i;
    if (header[j] != 'R') continue;
    auto nextSolid = [&](size_t k) {
      while (k < header.size() && header[k] == ' ') ++k;
      return k;
    };
    j = nextSolid(j + 1);
    if (j >= header.size() || header[j] != 'T') continue;
    j = nextSolid(j + 1);
    if (j >= header.size() || header[j] != '=') continue;
    rtAt = j + 1;
    break;
  }
  if (rtAt == std::string_view::npos) return;
  std::string_view after = header.substr(rtAt);
  after = after.substr(0, after.find(','));
  const size_t first = after.find_first_not_of(' ');
  const size_t last = after.find_last_not_of(' ');
  if (last == std::string_view::npos) return;
  // A header spaced out everywhere ("R T = S U ;") says nothing of the
  // label's own blanks: only a label written whole keeps them.
  if (after.substr(first, last - first + 1).find(' ') != std::string_view::npos) return;
  size_t blanks = after.size() - last - 1;
  while (blanks-- > 0 && label.size() < 4) label += ' ';
}

int defnBeheader(std::string_view Aline, int semi, int& RTnumb, int warnRT, Faults& faults,
                 std::string_view lineAsWritten) {
  RTnumb = -1;
  const std::string line(Aline);
  std::string header(Aline.substr(0, static_cast<size_t>(semi)));
  strRemoveAllspace(header.data());
  header.resize(std::strlen(header.c_str()));

  if (header.compare(0, 4, "DEFN") != 0)
    return Report(faults, DEFN_NOTDEFN, "definition does not start with 'DEFN' in", line.c_str());
  size_t P = 4;
  while (P < header.size() && header[P] >= '0' && header[P] <= '9') ++P;
  if (P > 8) return Report(faults, DEFN_SEQUENCE, "definition sequence count error - TOO BIG in", line.c_str());
  const int number = P > 4 ? std::stoi(header.substr(4, P - 4)) : 0;
  ++defnLineNumber;
  if (defnLineNumber != number)
    return Report(faults, DEFN_SEQUENCE, "definition sequence count error - OUT OF SEQUENCE in", line.c_str());
  if (defnLineNumber == 1) blockRefused = false;

  const std::string rest = header.substr(P);
  if (rest.find("ST=") == std::string::npos)
    return Report(faults, DEFN_STORAGE, "missing Storage_Type in", line.c_str());
  if (rest.find("ST=RECD") == std::string::npos)
    return Report(faults, DEFN_STORAGE, "un-recognised Storage_Type in", line.c_str());
  const size_t rtAt = rest.find("RT=");
  if (rtAt == std::string::npos) return Report(faults, DEFN_RECTYPE, "missing Record_Type in", line.c_str());
  std::string label = rest.substr(rtAt + 3);
  label = label.substr(0, label.find(','));
  if (label.size() > 4) label.resize(4);
  if (lineAsWritten.empty()) lineAsWritten = Aline.substr(0, static_cast<size_t>(semi));
  KeepLabelBlanks(lineAsWritten.substr(0, lineAsWritten.find(';')), label);
  const std::string written = label;
  if (label.empty()) label = "<>";

  if (defnLineNumber > 1) {
    if (blockRefused) return 0;
    if (maxRecType <= firstSlotOfFile || !RT_ptr[maxRecType - 1] || RT_ptr[maxRecType - 1]->rt != label)
      return Report(faults, DEFN_RECTYPE, "Record_Type mis-match in", line.c_str());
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
      faults.push_back({0, 0, first, second});
      break;
    }
  }
  const int slot = NewRecType(faults);
  if (slot < 0) {
    blockRefused = true;
    return 0;
  }
  RT_ptr[slot]->rt = label;
  RTnumb = slot;
  return 0;
}

int DefnReadLine(std::string line, int warnRT, Faults& faults) {
  const std::string written = line;
  strRemoveDspace(line.data());
  line.resize(std::strlen(line.c_str()));
  const size_t semi = line.find(';');
  if (semi == std::string::npos) {
    faults.push_back({0, -1, "invalid definition line header - MISSING a ;", line});
    return -1;
  }
  int RTnumb = -1;
  int code = defnBeheader(line, static_cast<int>(semi), RTnumb, warnRT, faults, written);
  if (code != 0) return code;
  size_t from = semi + 1;
  for (;;) {
    const size_t to = line.find(';', from);
    const std::string_view section =
        std::string_view(line).substr(from, to == std::string::npos ? std::string::npos : to - from);
    code = acroCracker(section, RTnumb, faults);
    if (code != 0) break;
    if (to == std::string::npos) break;
    from = to + 1;
  }
  if (code == DEFN_END) defnLineNumber = 0;
  return code;
}

namespace {

// The faulty lines a read tells before it stops.
constexpr int MAXREFUSEDLINES = 10;
// The characters of a line a fault quotes: every line a definition file
// holds fits; a line of megabytes is cut, with its length said.
constexpr std::size_t MAXQUOTED = 256;

void ShortenQuoted(std::string& text) {
  if (text.size() <= MAXQUOTED) return;
  const std::size_t all = text.size();
  text.resize(MAXQUOTED);
  text += "... (" + std::to_string(all) + " characters)";
}

}  // namespace

DefnFileRead ReadDefinitionFile(const std::string& name, std::string_view base, int warnRT) {
  DefnFileRead result;
  const std::string fileName = name + ".DFN";
  fio::TextFile in;
  if (fio::kindOf(fileName, base) == fio::Kind::Other) {
    result.outcome = DefnRead::NotRegular;
    result.faults.push_back({0, 0, "Not a regular file, left alone : ", fio::joinPath(fileName, base)});
    return result;
  }
  if (!in.open(fileName, fio::Mode::Read, base)) {
    if (in.notRegular()) {  // replaced by one since the look above
      result.outcome = DefnRead::NotRegular;
      result.faults.push_back({0, 0, "Not a regular file, left alone : ", fio::joinPath(fileName, base)});
      return result;
    }
    result.outcome = DefnRead::NotOpened;
    result.faults.push_back({0, 0, "Definition file failed to open", fileName});
    return result;
  }
  std::string line;
  // An empty file makes no definition and takes no library index.
  if (!in.readLine(line)) {
    result.outcome = DefnRead::Empty;
    return result;
  }

  AllocDefn(-1);
  DefnActive->defn = DefnNameOf(name);
  ++maxLibraries;
  defnLineNumber = 0;
  firstSlotOfFile = maxRecType;
  blockRefused = false;
  int lineNo = 0;
  int refusedLines = 0;
  do {
    ++lineNo;
    const std::size_t before = result.faults.size();
    const int code = DefnReadLine(line, warnRT, result.faults);
    // A file that is no definition file at all (a program, a data file, a
    // text) would give a fault for nearly every line, each an alert to
    // answer: past a few the reading stops, with one fault that says so.
    if (code != 0 && code != DEFN_END && ++refusedLines > MAXREFUSEDLINES) {
      result.faults.resize(before);
      result.faults.push_back({lineNo, 0, "Too many faulty lines: not read past line " + std::to_string(lineNo) + " of",
                               fio::joinPath(fileName, base)});
      break;
    }
    // No text holds a NUL byte: the line was read up to it, and the rest of
    // it is lost (a line refused anyway says enough).
    const std::size_t nul = line.find('\0');
    if (nul != std::string::npos && (code == 0 || code == DEFN_END))
      result.faults.push_back({0, 0, "WARNING - line cut at a NUL byte in", line.substr(0, nul)});
    for (std::size_t i = before; i < result.faults.size(); ++i) {
      result.faults[i].line = lineNo;
      ShortenQuoted(result.faults[i].second);
    }
  } while (in.readLine(line));
  result.outcome = DefnRead::Read;
  return result;
}
