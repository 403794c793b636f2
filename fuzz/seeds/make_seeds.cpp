// Makes the seed corpus of every fuzz target from the project's own files,
// afresh at each run, into a folder of the build:
//   make_seeds SOURCE_DIR OUT_DIR [SHARED_DATA_DIR]
// OUT_DIR/<target>/ receives:
//   defn_format     tests/data/*.DFN, the definition files the tests write
//                   (their string literals of "DEFN " lines), and each
//                   definition of examples/*.LIB written as a .DFN;
//   library_format  examples/*.LIB, and each definition file above written
//                   as a library, one alone and all of them together;
//   record_engine   the definitions of examples/*.LIB with the records of
//                   examples/*.ZEM, and (when the shared data folder is
//                   there, read in place) the definitions of tests/data with
//                   the first records of the files they describe, under the
//                   options of a transfer;
//   mapping         the mapping files of docs/mapping.md and of the tests;
//   configure       the configuration files the tests read.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "include/module_reset.h"
#include "store/defn_format.h"
#include "store/defn_store.h"
#include "store/library_format.h"
#include "store/transfer_run.h"
#include "fuzz/support/engine_input.h"

namespace fs = std::filesystem;

namespace {

fs::path out;
int made = 0;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path dir = out / target;
  fs::create_directories(dir);
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ++made;
}

std::vector<fs::path> Files(const fs::path& dir, const std::vector<std::string>& extensions, bool recursive = false) {
  std::vector<fs::path> found;
  if (!fs::is_directory(dir)) return found;
  auto take = [&](const fs::directory_entry& e) {
    if (!e.is_regular_file()) return;
    const std::string ext = e.path().extension().string();
    for (const std::string& x : extensions)
      if (ext == x) found.push_back(e.path());
  };
  if (recursive)
    for (const auto& e : fs::recursive_directory_iterator(dir)) take(e);
  else
    for (const auto& e : fs::directory_iterator(dir)) take(e);
  std::sort(found.begin(), found.end());
  return found;
}

// --- string literals of the tests ---

// The string literals of one line of C++, their escapes undone.
std::vector<std::string> Literals(const std::string& line) {
  std::vector<std::string> lits;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    if (line[i] == '\'') {  // a character literal, such as '"'
      const std::size_t close = line.find('\'', i + (line[i + 1] == '\\' ? 3 : 2));
      if (close == std::string::npos) break;
      i = close;
      continue;
    }
    if (line[i] != '"') continue;
    std::string s;
    std::size_t j = i + 1;
    for (; j < line.size() && line[j] != '"'; ++j) {
      if (line[j] != '\\' || j + 1 >= line.size()) {
        s += line[j];
        continue;
      }
      const char e = line[++j];
      switch (e) {
        case 'r': s += '\r'; break;
        case 'n': s += '\n'; break;
        case 't': s += '\t'; break;
        case '0': s += '\0'; break;
        case 'x': {
          int v = 0, k = 0;
          while (k < 2 && j + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[j + 1]))) {
            v = v * 16 + std::stoi(std::string(1, line[++j]), nullptr, 16);
            ++k;
          }
          s += static_cast<char>(v);
          break;
        }
        default: s += e;
      }
    }
    lits.push_back(s);
    i = j;
  }
  return lits;
}

// The texts the tests write as files of one kind: runs of consecutive lines
// whose literals `starts` accepts, joined.
std::set<std::string> Fixtures(const fs::path& testsDir, bool (*starts)(const std::string&)) {
  std::set<std::string> texts;
  for (const fs::path& p : Files(testsDir, {".cpp", ".h"}, true)) {
    std::ifstream in(p);
    std::string line, text;
    while (std::getline(in, line)) {
      bool any = false;
      for (const std::string& lit : Literals(line))
        if (starts(lit)) {
          text += lit;
          any = true;
        }
      if (!any && !text.empty()) {
        texts.insert(text);
        text.clear();
      }
    }
    if (!text.empty()) texts.insert(text);
  }
  return texts;
}

bool DefnLiteral(const std::string& s) { return s.rfind("DEFN ", 0) == 0; }
bool MapLiteral(const std::string& s) {
  return s.rfind("record ", 0) == 0 || s.rfind("field ", 0) == 0 || (s.rfind("# ", 0) == 0 && s.back() == '\n');
}

// --- definitions in the store ---

const fs::path& Scratch() {
  static const fs::path dir = fs::temp_directory_path() / ("vurnzem-seeds-" + std::to_string(::getpid()));
  static bool made = (fs::create_directories(dir), true);
  (void)made;
  return dir;
}

// Reads a definition file's text into the store; the new definition, or null.
DEFN* ReadDefn(const std::string& text) {
  std::ofstream(Scratch() / "SEED.DFN", std::ios::binary | std::ios::trunc) << text;
  sourceName[maxLibraries] = "SEED";
  const DefnFileRead r = ReadDefinitionFile((Scratch() / "SEED").string(), "", 0);
  return r.outcome == DefnRead::Read ? DefnTail : nullptr;
}

engineinput::Definition AsInput(const DEFN& d) {
  engineinput::Definition def;
  for (int i = 0; i < d.RTused; ++i) {
    const RECTYPE* r = RecTypeAt(d.RTid[i]);
    if (!r) continue;
    engineinput::RecType& t = def.types.emplace_back();
    t.label = std::string(r->rt.view());
    for (int j = 0; j < r->Aused; ++j) {
      const ACRONYM* a = AcronymAt(r->Aid[j]);
      if (!a) continue;
      t.acronyms.push_back({std::string(a->acronym.view()), std::string(a->format.view()), a->null});
    }
  }
  return def;
}

std::vector<std::string> Records(const std::string& data, std::size_t most) {
  std::vector<std::string> records;
  std::size_t at = 0;
  while (at < data.size() && records.size() < most) {
    std::size_t nl = data.find('\n', at);
    std::string r = data.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!r.empty() && r.back() == '\r') r.pop_back();
    records.push_back(r + "\n");
    at = nl == std::string::npos ? data.size() : nl + 1;
  }
  return records;
}

// The engine's seeds for one definition and its records: under the options
// a transfer is run with, and converted into itself.
void EngineSeeds(const std::string& name, const engineinput::Definition& def, const std::vector<std::string>& records) {
  if (def.types.empty() || records.empty()) return;
  const int options[] = {0, OPT_LENGTH, OPT_FORMATS, OPT_REMOVE | OPT_FORMATS, OPT_CONVERT | OPT_FORMATS};
  for (int o : options) {
    engineinput::Input in;
    in.options = o;
    in.source = def;
    if (o & OPT_CONVERT) in.destination = def;
    in.records = records;
    Seed("record_engine", name + "-" + std::to_string(o), engineinput::Write(in));
  }
  // ADD: the records of the first labelled record type, without their label.
  for (const engineinput::RecType& t : def.types) {
    if (t.label.size() != 4) continue;
    engineinput::Input in;
    in.options = OPT_ADD | OPT_FORMATS;
    in.addLabel = t.label;
    in.source = def;
    for (const std::string& r : records)
      if (r.compare(0, 4, t.label) == 0) in.records.push_back(r.substr(4));
    if (in.records.empty()) continue;
    Seed("record_engine", name + "-add-" + t.label, engineinput::Write(in));
    break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds SOURCE_DIR OUT_DIR [SHARED_DATA_DIR]\n");
    return 2;
  }
  const fs::path src = argv[1];
  out = argv[2];
  const fs::path shared = argc > 3 ? fs::path(argv[3]) : src / ".." / "shared" / "data";
  for (const char* t : {"defn_format", "library_format", "record_engine", "mapping", "configure"})
    fs::remove_all(out / t);

  // Definition files.
  std::map<std::string, std::string> dfns;  // seed name -> text
  for (const fs::path& p : Files(src / "tests" / "data", {".DFN"})) dfns[p.stem().string()] = ReadFile(p);
  int n = 0;
  for (const std::string& text : Fixtures(src / "tests", DefnLiteral)) dfns["fixture-" + std::to_string(++n)] = text;
  for (const fs::path& lib : Files(src / "examples", {".LIB"})) {
    ResetAll();
    sourceName[0] = lib.stem().string();
    LoadLibraryFile(0, lib.string(), "");
    for (DEFN* d = DefnRoot; d; d = d->next)
      dfns[lib.stem().string() + "-" + std::string(d->defn.view())] = DefnFileText(*d);
  }
  for (const auto& [name, text] : dfns) Seed("defn_format", name + ".DFN", text);
  Seed("defn_format", "empty.DFN", "");

  // Libraries: the examples, each definition file alone, and all together.
  for (const fs::path& lib : Files(src / "examples", {".LIB"})) Seed("library_format", lib.filename().string(), ReadFile(lib));
  Seed("library_format", "empty.LIB", "");
  Seed("library_format", "ctrl-z.LIB", "\x1a");
  ResetAll();
  std::string all;
  for (const auto& [name, text] : dfns) {
    ResetAll();
    if (DEFN* d = ReadDefn(text)) {
      d->defn = name.substr(0, 8);
      d->description = "from " + name;
      Seed("library_format", name + ".LIB", LibraryText(0));
    }
  }
  ResetAll();
  for (const auto& [name, text] : dfns) {
    maxLibraries = 0;  // every definition into library index 0
    if (DEFN* d = ReadDefn(text)) d->defn = name.substr(0, 8);
  }
  Seed("library_format", "ALL.LIB", LibraryText(0));

  // The record engine: the examples' definitions with their data files.
  for (const fs::path& lib : Files(src / "examples", {".LIB"})) {
    ResetAll();
    sourceName[0] = lib.stem().string();
    LoadLibraryFile(0, lib.string(), "");
    for (const fs::path& zem : Files(src / "examples", {".ZEM"})) {
      const std::string stem = zem.stem().string();
      for (DEFN* d = DefnRoot; d; d = d->next)
        if (std::string(d->defn.view()) == stem) EngineSeeds(stem, AsInput(*d), Records(ReadFile(zem), 60));
    }
  }
  // ... and the shared data, read where it is, with the definitions of tests/data.
  const std::pair<const char*, const char*> pairs[] = {
      {"AWY", "faa-nasr/AWY.txt"},
      {"AWY2014", "faa-nasr/awy-2015/AWY-V386.txt"},
      {"FIX", "faa-nasr/FIX.txt"},
      {"HPF", "faa-nasr/HPF.txt"},
      {"ILS", "faa-nasr/ILS.txt"},
      {"NAV", "faa-nasr/NAV.txt"},
      {"FINALS", "iers-finals2000A/finals2000A-2016-04-30-test.txt"},
  };
  for (const auto& [defn, data] : pairs) {
    if (!dfns.count(defn) || !fs::is_regular_file(shared / data)) continue;
    ResetAll();
    if (DEFN* d = ReadDefn(dfns[defn])) EngineSeeds(defn, AsInput(*d), Records(ReadFile(shared / data), 12));
  }
  // The airways of 2014 into the layout of 2020, linked by name.
  if (dfns.count("AWY") && dfns.count("AWY2014") && fs::is_regular_file(shared / "faa-nasr/awy-2015/AWY-V386.txt")) {
    ResetAll();
    DEFN* from = ReadDefn(dfns["AWY2014"]);
    DEFN* into = ReadDefn(dfns["AWY"]);
    if (from && into) {
      engineinput::Input in;
      in.options = OPT_CONVERT | OPT_FORMATS;
      in.source = AsInput(*from);
      in.destination = AsInput(*into);
      in.records = Records(ReadFile(shared / "faa-nasr/awy-2015/AWY-V386.txt"), 12);
      Seed("record_engine", "AWY2014-into-AWY", engineinput::Write(in));
    }
  }

  // Mapping files: the page's example, the tests', and one line of each form
  // between the definitions of the mapping target.
  {
    std::ifstream page(src / "docs" / "mapping.md");
    std::string line, example;
    while (std::getline(page, line))
      if (line.rfind("    ", 0) == 0) example += line.substr(4) + "\n";
    if (!example.empty()) Seed("mapping", "mapping-page", example);
    n = 0;
    for (const std::string& text : Fixtures(src / "tests", MapLiteral)) Seed("mapping", "fixture-" + std::to_string(++n), text);
    Seed("mapping", "every-form",
         "# each form once\n"
         "record SRV1 -> SURV\n"
         "record SKIP -> -\n"
         "record \"AB  \" -> \"AB  \"   # a label with blanks\n"
         "record <> -> <>\n"
         "field SRV1 X -> EAST\n"
         "field SRV1 \"X Y\" -> \"X Y\"\n"
         "field SRV1 - -> DEPTH\n"
         "field AWY1 MAGCRS -> TRKOUT\n"
         "field AWY1 GAPFLAG -> -\n"
         "\n"
         "field \"AB  \" V -> W\r\n");
    Seed("mapping", "empty", "");
  }

  // Configuration files.
  const char* const configs[] = {"0", "1", " 0x0\n", "\r\n\t 0\r\n", "010", "0x10", "-1", "7 0", "0abc",
                                 "99999999999", "abc", "", "x1", "1\x1a", "+0x"};
  n = 0;
  for (const char* c : configs) Seed("configure", "config-" + std::to_string(++n), c);

  ResetAll();
  fs::remove_all(Scratch());
  std::printf("%d seeds written to %s\n", made, out.c_str());
  return 0;
}
