// The mapping file of `vurnzem import --convert SOURCE --map FILE`
// (cli/export_command, docs/mapping.md) on any bytes, between two fixed
// definitions that hold what a mapping names: labels of four characters, one
// with blanks ("AB  ", written "\"AB  \""), the null record type "<>", an
// acronym with a blank ("X Y"). Properties, against the mapping's rules
// worked out afresh from docs/mapping.md:
//   - a file that breaks a rule ends the command with status 2 before
//     anything is written, and every line that breaks one is told as
//     "FILE:LINE:" (or, once the lines are sound, the one mapping that
//     cannot be followed);
//   - a file that keeps them links each source record type to the
//     destination record type the defaults and the lines give, and each
//     destination acronym to the source acronym that fills it;
//   - then each record of a source record type with a destination is
//     rebuilt with the length, and the label, of its destination record
//     type, and the records of the others are left out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/export_command.h"
#include "files/text_file.h"
#include "include/module_reset.h"
#include "store/defn_store.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch.h"

namespace {

using fuzzcheck::Shown;

struct Field {
  const char* acronym;
  const char* format;
  int width;
};
struct Type {
  const char* label;
  std::vector<Field> fields;
  int length() const {
    int n = std::string_view(label) == "<>" ? 0 : 4;
    for (const Field& f : fields) n += f.width;
    return n;
  }
};

const std::vector<Type> kSource = {
    {"SRV1", {{"LINE", "I6", 6}, {"X", "F10.2", 10}, {"X Y", "A3", 3}}},
    {"SKIP", {{"A", "A4", 4}}},
    {"AWY1", {{"MAGCRS", "F5.1", 5}, {"GAPFLAG", "A1", 1}, {"DIST", "I4", 4}}},
    {"RMK ", {{"TEXT", "A10", 10}}},
    {"AB  ", {{"V", "I3", 3}}},
    {"<>", {{"REM", "A12", 12}}},
};
const std::vector<Type> kDest = {
    {"SURV", {{"LINE", "I6", 6}, {"EAST", "F12.2", 12}, {"DEPTH", "F6.1", 6}, {"X Y", "A5", 5}}},
    {"AWY1", {{"TRKOUT", "F6.1", 6}, {"DMEMEA", "I5", 5}, {"GAPFLAG", "A1", 1}, {"MAGCRS", "F5.1", 5}}},
    {"HEAD", {{"NAME", "A8", 8}}},
    {"AB  ", {{"V", "I3", 3}, {"W", "I2", 2}}},
    {"SKIP", {{"A", "A4", 4}}},
    {"<>", {{"REM", "A12", 12}, {"X", "F8.1", 8}}},
};
// One record of each source record type, of its length, and one too short.
const char* const kRecords[] = {
    "SRV1000007     12.50abc", "SKIPabcd", "AWY1123.4Y0042", "RMK remark    ",
    "AB    5",                 "a remark    ", "SRV1short",  "SRV1-00001   -999.00xyz",
};

std::string DfnOf(const std::vector<Type>& types) {
  std::string out;
  for (const Type& t : types) {
    const std::string label = std::string_view(t.label) == "<>" ? "" : t.label;
    int n = 1;
    for (const Field& f : t.fields)
      out += "DEFN " + std::to_string(n++) + " ST=RECD,RT=" + label + "; " + f.acronym + ": " + f.format +
             (std::string_view(f.acronym) == "DEPTH" ? ": NULL=-9" : "") + "\r\n";
    out += "DEFN " + std::to_string(n) + " ST=RECD,RT=" + label + "; END DEFN\r\n";
  }
  return out;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzzscratch::Put("SOURCE.DFN", DfnOf(kSource));
  fuzzscratch::Put("DEST.DFN", DfnOf(kDest));
  std::string data;
  for (const char* r : kRecords) data += std::string(r) + "\r\n";
  fuzzscratch::Put("A.ZEM", data);
}

int TypeOf(const std::vector<Type>& types, std::string_view label) {
  for (std::size_t i = 0; i < types.size(); ++i)
    if (label == types[i].label) return static_cast<int>(i);
  return -1;
}
int FieldOf(const Type& t, std::string_view name) {
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    if (name == t.fields[i].acronym) return static_cast<int>(i);
  return -1;
}

// What docs/mapping.md makes of a file.
struct Mapping {
  std::vector<int> faultyLines;  // the lines told, in order
  bool refused = false;          // status 2
  std::vector<int> target;       // per source record type: a destination one, or -1
  // per destination record type and acronym: the source acronym filling it
  // (of the source record type becoming it), or -1
  std::vector<std::vector<int>> filledFrom;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line; false for a quote not closed.
bool Words(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      words.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t j = i;
      while (j < line.size() && !IsBlank(line[j])) ++j;
      words.emplace_back(line.substr(i, j - i));
      i = j;
    }
  }
  return true;
}

Mapping Expect(std::string_view file) {
  Mapping m;
  m.target.assign(kSource.size(), -1);
  for (std::size_t s = 0; s < kSource.size(); ++s) m.target[s] = TypeOf(kDest, kSource[s].label);
  struct FieldLine {
    int source, from, line;
    std::string to;
  };
  std::vector<FieldLine> fieldLines;
  // A text file's lines; a Ctrl+Z closing the file is not data.
  if (!file.empty() && file.back() == '\x1a') file.remove_suffix(1);
  int number = 0;
  std::vector<std::string> w;
  while (!file.empty()) {
    const std::size_t nl = file.find('\n');
    const std::string_view line = file.substr(0, nl);
    file.remove_prefix(nl == std::string_view::npos ? file.size() : nl + 1);
    ++number;
    if (!Words(line, w)) {
      m.faultyLines.push_back(number);
      continue;
    }
    if (w.empty()) continue;
    if (w.size() == 4 && w[0] == "record" && w[2] == "->") {
      const int s = TypeOf(kSource, w[1]);
      const int d = w[3] == "-" ? -1 : TypeOf(kDest, w[3]);
      if (s < 0 || (w[3] != "-" && d < 0)) {
        m.faultyLines.push_back(number);
        continue;
      }
      m.target[s] = d;
    } else if (w.size() == 5 && w[0] == "field" && w[3] == "->") {
      const int s = TypeOf(kSource, w[1]);
      const int from = s < 0 || w[2] == "-" ? -1 : FieldOf(kSource[s], w[2]);
      if (s < 0 || (w[2] != "-" && from < 0) || (w[2] == "-" && w[4] == "-")) {
        m.faultyLines.push_back(number);
        continue;
      }
      fieldLines.push_back({s, from, number, w[4]});
    } else {
      m.faultyLines.push_back(number);
    }
  }
  if (!m.faultyLines.empty()) {
    m.refused = true;
    return m;
  }
  for (std::size_t s = 0; s < kSource.size(); ++s)
    for (std::size_t t = s + 1; t < kSource.size(); ++t)
      if (m.target[s] >= 0 && m.target[s] == m.target[t]) {
        m.refused = true;
        return m;
      }
  m.filledFrom.resize(kDest.size());
  for (std::size_t d = 0; d < kDest.size(); ++d) m.filledFrom[d].assign(kDest[d].fields.size(), -1);
  for (std::size_t s = 0; s < kSource.size(); ++s) {
    const int d = m.target[s];
    if (d < 0) continue;
    std::vector<int>& filled = m.filledFrom[static_cast<std::size_t>(d)];
    for (std::size_t j = 0; j < filled.size(); ++j) filled[j] = FieldOf(kSource[s], kDest[d].fields[j].acronym);
    for (const FieldLine& f : fieldLines) {
      if (f.source != static_cast<int>(s)) continue;
      if (f.to == "-") {
        for (int& k : filled)
          if (k == f.from) k = -1;
        continue;
      }
      const int j = FieldOf(kDest[d], f.to);
      if (j < 0) {
        m.faultyLines.push_back(f.line);
        m.refused = true;
        return m;
      }
      filled[static_cast<std::size_t>(j)] = f.from;
    }
  }
  return m;
}

struct Run {
  int status = -1;
  std::string out, err;
};

Run Import() {
  const std::string base = fuzzscratch::Base();
  cli::TransferOptions options;
  options.exporting = false;
  options.definition.file = base + "DEST.DFN";
  options.convert.file = base + "SOURCE.DFN";
  options.map = base + "MAP.TXT";
  options.out = "-";
  options.data = {base + "A.ZEM"};
  options.quiet = true;
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0, errSize = 0;
  cli::Io io;
  io.out = open_memstream(&outText, &outSize);
  io.err = open_memstream(&errText, &errSize);
  io.in = -1;
  io.errIsTerminal = false;
  Run r;
  r.status = cli::RunTransfer(options, io);
  std::fclose(io.out);
  std::fclose(io.err);
  r.out.assign(outText, outSize);
  r.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return r;
}

// The lines of the mapping file that the report names, in order: each
// message is a line of its own (the texts of the file in it are quoted,
// their line ends escaped) starting with the file's name.
std::vector<int> ToldLines(const std::string& err) {
  const std::string prefix = fuzzscratch::Base() + "MAP.TXT:";
  std::vector<int> lines;
  for (std::size_t at = 0; at < err.size();) {
    if (err.compare(at, prefix.size(), prefix) == 0) lines.push_back(std::atoi(err.c_str() + at + prefix.size()));
    const std::size_t nl = err.find('\n', at);
    at = nl == std::string::npos ? err.size() : nl + 1;
  }
  return lines;
}

std::string List(const std::vector<int>& v) {
  std::string out;
  for (int n : v) out += " " + std::to_string(n);
  return out.empty() ? " none" : out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzscratch::Put("MAP.TXT", bytes);
  fio::resetTextFiles();
  const Mapping m = Expect(bytes);
  const Run r = Import();
  const std::string what = "\n  report: " + Shown(r.err, 600) + "\n  records: " + Shown(r.out, 300);

  if (m.refused) {
    FUZZ_CHECK(r.status == 2 && r.out.empty(), "a mapping that breaks a rule ran: status %d%s", r.status,
               what.c_str());
    if (!m.faultyLines.empty())
      FUZZ_CHECK(ToldLines(r.err) == m.faultyLines, "the lines told are%s, not%s%s", List(ToldLines(r.err)).c_str(),
                 List(m.faultyLines).c_str(), what.c_str());
    else
      FUZZ_CHECK(r.err.find("both become") != std::string::npos, "two record types into one not told%s",
                 what.c_str());
    ResetAll();
    return 0;
  }
  FUZZ_CHECK(r.status == 0 || r.status == 1, "a sound mapping ended with status %d%s", r.status, what.c_str());
  FUZZ_CHECK(ToldLines(r.err).empty(), "a sound mapping told of its lines%s", what.c_str());

  // The links the run left in the store: the destination was read first.
  const DEFN* dest = DefnRoot;
  const DEFN* source = dest ? dest->next : nullptr;
  FUZZ_CHECK(source && source->RTused == static_cast<int>(kSource.size()) &&
                 dest->RTused == static_cast<int>(kDest.size()),
             "the definitions were not read as written%s", what.c_str());
  for (std::size_t s = 0; s < kSource.size(); ++s) {
    const RECTYPE* S = RecTypeAt(source->RTid[s]);
    const int d = m.target[s];
    const RECTYPE* want = d < 0 ? nullptr : RecTypeAt(dest->RTid[d]);
    FUZZ_CHECK(S->reference == want, "source record type %s becomes %s, not %s%s", Shown(S->rt.view()).c_str(),
               S->reference ? Shown(S->reference->rt.view()).c_str() : "none", d < 0 ? "none" : kDest[d].label,
               what.c_str());
  }
  for (std::size_t d = 0; d < kDest.size(); ++d) {
    const RECTYPE* D = RecTypeAt(dest->RTid[d]);
    int s = -1;
    for (std::size_t k = 0; k < kSource.size(); ++k)
      if (m.target[k] == static_cast<int>(d)) s = static_cast<int>(k);
    for (int j = 0; j < D->Aused; ++j) {
      const ACRONYM* a = AcronymAt(D->Aid[j]);
      const int from = s < 0 ? -1 : m.filledFrom[d][static_cast<std::size_t>(j)];
      const ACRONYM* want = from < 0 ? nullptr : AcronymAt(RecTypeAt(source->RTid[s])->Aid[from]);
      FUZZ_CHECK(a->reference == want, "%s of %s is filled from %s, not %s%s", Shown(a->acronym.view()).c_str(),
                 kDest[d].label, a->reference ? Shown(a->reference->acronym.view()).c_str() : "none",
                 want ? Shown(want->acronym.view()).c_str() : "none", what.c_str());
    }
  }

  // The records rebuilt.
  std::string expected;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < r.out.size();) {
    const std::size_t e = r.out.find("\r\n", at);
    FUZZ_CHECK(e != std::string::npos, "a record line without its CR LF%s", what.c_str());
    lines.push_back(r.out.substr(at, e - at));
    at = e + 2;
  }
  std::size_t k = 0;
  for (const char* record : kRecords) {
    const std::string_view rec(record);
    int s = rec.size() >= 4 ? TypeOf(kSource, rec.substr(0, 4)) : -1;
    if (s < 0) s = TypeOf(kSource, "<>");
    const int d = m.target[static_cast<std::size_t>(s)];
    if (d < 0 || static_cast<int>(rec.size()) != kSource[static_cast<std::size_t>(s)].length()) continue;
    FUZZ_CHECK(k < lines.size(), "record %s of %s into %s not written%s", Shown(rec).c_str(),
               kSource[static_cast<std::size_t>(s)].label, kDest[d].label, what.c_str());
    const Type& D = kDest[static_cast<std::size_t>(d)];
    FUZZ_CHECK(static_cast<int>(lines[k].size()) == D.length(), "record %s rebuilt as %s: %zu characters, not %d%s",
               Shown(rec).c_str(), D.label, lines[k].size(), D.length(), what.c_str());
    if (std::string_view(D.label) != "<>")
      FUZZ_CHECK(lines[k].compare(0, 4, D.label) == 0, "record %s rebuilt without its label %s%s", Shown(rec).c_str(),
                 D.label, what.c_str());
    ++k;
  }
  FUZZ_CHECK(k == lines.size(), "%zu records written, not %zu%s", lines.size(), k, what.c_str());
  ResetAll();
  return 0;
}
