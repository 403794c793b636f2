/*
 * Keeps the armed failure and the step counts in one record. failAt and startCounting replace it
 * and raise the flag that lets failsNow reach hit, which counts the step and decides whether it
 * fails. clear wipes the record too, so counts and the fired path must be read before it.
 */
#include "files/fault_injection.h"

namespace fio::faults {

namespace detail {
bool active = false;
}  // namespace detail

namespace {

struct Armed {
  bool failing = false;  // false: counting only
  Step step = Step::Open;
  int nth = 0;
  int err = 0;
  std::string onlyFile;  // empty: every file
  bool fired = false;
  std::string firedPath;
  int taken[STEP_COUNT] = {};
};
Armed armed;

}  // namespace

const char* stepName(Step step) {
  switch (step) {
    case Step::Open: return "open";
    case Step::Write: return "write";
    case Step::Flush: return "flush";
    case Step::Sync: return "sync";
    case Step::Close: return "close";
    case Step::Rename: return "rename";
  }
  return "?";
}

void failAt(Step step, int nth, int err, const std::string& onlyFile) {
  armed = Armed{};
  armed.failing = true;
  armed.step = step;
  armed.nth = nth;
  armed.err = err;
  armed.onlyFile = onlyFile;
  detail::active = true;
}

void startCounting(const std::string& onlyFile) {
  armed = Armed{};
  armed.onlyFile = onlyFile;
  detail::active = true;
}

int taken(Step step) { return armed.taken[static_cast<int>(step)]; }
bool fired() { return armed.fired; }
const std::string& firedPath() { return armed.firedPath; }

void clear() {
  armed = Armed{};
  detail::active = false;
}

bool detail::hit(Step step, const std::string& path, int& err) {
  // Steps of other files leave before the count, so they never use up nth; "out/a.txt" is compared
  // as "a.txt".
  if (!armed.onlyFile.empty()) {
    const std::size_t slash = path.rfind('/');
    if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, armed.onlyFile) != 0)
      return false;
  }
  const int n = ++armed.taken[static_cast<int>(step)];
  // With nth 2 the first such step passes, the second fails and the third passes again; err is
  // written only on failure.
  if (!armed.failing || armed.fired || step != armed.step || n != armed.nth) return false;
  armed.fired = true;
  armed.firedPath = path;
  err = armed.err;
  return true;
}

}  // namespace fio::faults
