// Micro benchmarks of the hot paths, on Google Benchmark: the field test of
// each format letter, the record check of the benchmark's record type (as
// CheckRecord and as the checker verify runs), the typing of a record by its
// label, a field written into another format, and one key of the table loop
// handled and drawn on the virtual console.
//
// The data are the benchmark's own (bench/bench_data.h): its definitions are
// written into a folder of their own and read as `vurnzem verify` reads
// them, and the table loop runs in that folder on the benchmark's library.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor_session.h"
#include "bench/bench_data.h"
#include "cli/inputs.h"
#include "include/module_reset.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/script_device.h"
#include "store/defn_store.h"
#include "store/record_check.h"
#include "store/record_layout.h"
#include "store/value_output.h"

namespace {

constexpr std::size_t kTexts = 1024;  // a power of two: the inputs cycle through them

void WriteFile(const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::perror(name.c_str());
    std::exit(1);
  }
}

// The benchmark's definition of its data, read from its file as verify reads
// it (the store emptied first); with `conversion`, the conversion's
// destination read beside it and made the active one.
const DEFN* LoadBench(bool conversion = false) {
  cli::DefinitionChoice source;
  source.file = "BENCH.DFN";
  const cli::LoadedDefinition s = cli::LoadDefinition(source, stderr);
  if (!s.defn) std::exit(1);
  if (!conversion) return s.defn;
  cli::DefinitionChoice dest;
  dest.file = "CONV.DFN";
  const cli::LoadedDefinition d = cli::LoadAnotherDefinition(dest, stderr);
  if (!d.defn) std::exit(1);
  return s.defn;
}

const ACRONYM* FindAcronym(const DEFN* d, const char* name) {
  for (int i = 0; i < d->RTused; ++i) {
    const RECTYPE* rt = RecTypeAt(d->RTid[i]);
    for (int j = 0; rt && j < rt->Aused; ++j)
      if (const ACRONYM* a = AcronymAt(rt->Aid[j]); a && a->acronym == name) return a;
  }
  std::fprintf(stderr, "micro_bench: no acronym %s\n", name);
  std::exit(1);
}

std::vector<std::string> GoodRecords() {
  bench::Random rnd(7);
  std::vector<std::string> records;
  for (std::size_t i = 0; i < kTexts; ++i) records.push_back(bench::GoodRecord(rnd) + "\n");
  return records;
}

// --- the field test ---

// Texts of 12 characters as the letter's fields hold them: numbers right-
// aligned (now and then left-aligned or blank) in the forms the generator
// writes; texts for A and X.
std::vector<std::string> FieldTexts(char letter) {
  bench::Random rnd(static_cast<std::uint64_t>(letter));
  std::vector<std::string> texts;
  const char* format = letter == 'I' || letter == 'L' ? "I12"
                       : letter == 'F'                ? "F12.3"
                       : letter == 'A' || letter == 'X' ? "A12"
                                                        : "E12.4";
  const bench::Field f{"X", format, -99999, 99999, nullptr, "", "", "X", format, true};
  while (texts.size() < kTexts) texts.push_back(bench::GoodText(f, rnd));
  return texts;
}

void BM_FieldIsGood(benchmark::State& state, char letter) {
  const std::vector<std::string> texts = FieldTexts(letter);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& t = texts[i++ & (kTexts - 1)];
    benchmark::DoNotOptimize(FieldIsGood(letter, t, false));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FieldIsGood, I, 'I');
BENCHMARK_CAPTURE(BM_FieldIsGood, L, 'L');
BENCHMARK_CAPTURE(BM_FieldIsGood, F, 'F');
BENCHMARK_CAPTURE(BM_FieldIsGood, D, 'D');
BENCHMARK_CAPTURE(BM_FieldIsGood, E, 'E');
BENCHMARK_CAPTURE(BM_FieldIsGood, G, 'G');
BENCHMARK_CAPTURE(BM_FieldIsGood, A, 'A');
BENCHMARK_CAPTURE(BM_FieldIsGood, X, 'X');

// --- a whole record ---

// One 300-character record of the benchmark's layout typed and checked, as
// verify does for every record: the single-thread core of its throughput.
void BM_CheckRecord(benchmark::State& state) {
  const DEFN* d = LoadBench();
  const std::vector<std::string> records = GoodRecords();
  RecordVerdict verdict;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckRecord(*d, records[i++ & (kTexts - 1)], verdict));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records[0].size()));
}
BENCHMARK(BM_CheckRecord);

// The same through the checker verify runs, its layout laid out once.
void BM_RecordChecker(benchmark::State& state) {
  const DEFN* d = LoadBench();
  const RecordChecker checker(*d);
  const std::vector<std::string> records = GoodRecords();
  RecordVerdict verdict;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.check(records[i++ & (kTexts - 1)], verdict));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records[0].size()));
}
BENCHMARK(BM_RecordChecker);

// --- typing a record ---

// A definition of `types` record types; the record carries the last one's
// label (range(1) 1), the worst case of the search, or a label of none (0);
// typed by GetRT (range(2) 0) or by the checker verify uses (1).
void BM_GetRT(benchmark::State& state) {
  ResetAll();
  const int types = static_cast<int>(state.range(0));
  DEFN* d = AllocDefn(-1);
  d->defn = "GETRT";
  for (int t = 0; t < types; ++t) {
    const int slot = maxRecType;
    RECTYPE* r = AllocRecType(0);
    char label[16];
    std::snprintf(label, sizeof label, "R%03d", t % 1000);
    r->rt = label;
    d->RTid[d->RTused++] = slot;
  }
  FormatWidths();
  const std::string label = state.range(1) ? std::string(RecTypeAt(d->RTid[types - 1])->rt.c_str()) : "NONE";
  const std::string record = label + "  rest of the record\n";
  char rectyp[5];
  if (state.range(2)) {
    const RecordChecker checker(*d);
    for (auto _ : state) benchmark::DoNotOptimize(checker.type(record, rectyp));
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(GetRT(*d, record, rectyp));
  }
  state.SetItemsProcessed(state.iterations());
  ResetAll();
}
// checker 0: GetRT on the store; 1: the checker's type(), as verify types.
BENCHMARK(BM_GetRT)
    ->ArgNames({"types", "found", "checker"})
    ->ArgsProduct({{1, 10, 100}, {1}, {0, 1}})
    ->Args({100, 0, 0})
    ->Args({100, 0, 1});

// --- a field written in another format ---

// outValue for one acronym of the benchmark's layout into its counterpart of
// the conversion (or, for the copies, the same format).
void BM_outValue(benchmark::State& state, const char* from, const char* to) {
  const DEFN* source = LoadBench(true);
  const ACRONYM* a = FindAcronym(source, from);
  const ACRONYM* b = FindAcronym(DefnActive, to);
  const std::vector<std::string> records = GoodRecords();
  std::string out;
  out.reserve(64);
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(outValue(*a, *b, records[i++ & (kTexts - 1)], out));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(a->format.c_str()) + " -> " + b->format.c_str());
}
BENCHMARK_CAPTURE(BM_outValue, I_to_F, "SEQNO", "SEQNO");
BENCHMARK_CAPTURE(BM_outValue, I_to_E, "CEILING", "CEILING");
BENCHMARK_CAPTURE(BM_outValue, F_to_E, "LAT", "LAT");
BENCHMARK_CAPTURE(BM_outValue, E_to_F, "PRESS", "PRES");
BENCHMARK_CAPTURE(BM_outValue, F_to_I, "CO2", "CO2");
BENCHMARK_CAPTURE(BM_outValue, copy_F, "WINDSPD", "WINDSPD");
BENCHMARK_CAPTURE(BM_outValue, copy_A, "SITENAME", "SITENAME");

// --- a key of the table loop ---

// The keys of the table loop: Enter loads the library the chooser offers;
// then, while the benchmark runs, one cursor move a key, down the
// definitions table to its last row and up again (each move draws the
// record types and acronyms of another definition, and the table scrolls);
// at the end Library / Quit / Yes. The time between two reads is one key
// handled and drawn.
class LoopDevice : public con::ScriptDevice {
 public:
  LoopDevice(benchmark::State& state, int rows) : state_(state), rows_(rows) { key(kbd::ENTER); }
  int readKey() override {
    if (keys.empty() && !ended_) {
      if (state_.KeepRunning()) {
        if (row_ == rows_ - 1) down_ = false;
        if (row_ == 0) down_ = true;
        row_ += down_ ? 1 : -1;
        return con::EXTENDED + (down_ ? kbd::DOWN : kbd::UP);
      }
      ended_ = true;
      ext(kbd::ALT_L).key('q').key('y');
    }
    return ScriptDevice::readKey();
  }

 private:
  benchmark::State& state_;
  const int rows_;
  int row_ = 0;
  bool down_ = true;
  bool ended_ = false;
};

void BM_TableLoopKey(benchmark::State& state) {
  con::reset(80, 25);
  kbd::reset();
  LoopDevice dev(state, 40);
  con::setDevice(&dev);
  EditorSession();
  con::setDevice(nullptr);
  ResetAll();
}
BENCHMARK(BM_TableLoopKey)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The definitions and the library in a folder of their own, the working
  // directory while the benchmarks run.
  char pattern[] = "/tmp/vurnzem-micro-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path before = std::filesystem::current_path();
  if (::chdir(dir) != 0) {
    std::perror(dir);
    return 1;
  }
  WriteFile("BENCH.DFN", bench::DefinitionText(false));
  WriteFile("CONV.DFN", bench::DefinitionText(true));
  WriteFile("BENCH.LIB", bench::LibraryText());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
  return 0;
}
