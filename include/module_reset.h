// One way to put the whole program back to its start: every module that
// keeps state registers the function that resets it, and ResetAll runs them
// all, the lowest layer first. The program's start and every test fixture
// call ResetAll, so none has to know which modules there are; a module that
// is not linked into a program has no state there to reset.
#pragma once
#include <algorithm>
#include <vector>

// The layers, lowest first; a module resets after those below it.
enum class ResetLayer { files, utils, store, platform, screen, lists, defn, transfer, app };

namespace module_reset {

struct Entry {
  ResetLayer layer;
  void (*reset)();
};

inline std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace module_reset

// Registers a module's reset; one of these stands at namespace scope in the
// module's source file.
struct ResetRegistration {
  ResetRegistration(ResetLayer layer, void (*reset)()) { module_reset::Entries().push_back({layer, reset}); }
};

// Puts every registered module back to its start values.
inline void ResetAll() {
  std::vector<module_reset::Entry> entries = module_reset::Entries();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const module_reset::Entry& a, const module_reset::Entry& b) { return a.layer < b.layer; });
  for (const auto& e : entries) e.reset();
}
