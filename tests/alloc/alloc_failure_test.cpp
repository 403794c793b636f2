// Running out of memory at every allocation of a real operation: this
// program replaces operator new (every form) with one that, once armed,
// counts the allocations and fails the Nth and every one after it, as a
// machine out of memory does, or the Nth alone, as a block too large for
// what is left does (the smaller ones after it, such as the alert's, still
// succeed). Each N runs in a child process of its own,
// for N = 1, 2, ... until the operation completes without reaching N (N is
// sampled when the count is large). Every run must end either as the
// operation ends normally or with the memory check's message and status 3:
// never on a signal, never with another status, and with the old files as
// they were and no temporary file beside them.
//
// malloc itself is not replaced: the program allocates through new only;
// what the C library allocates for itself (a FILE) fails as the C library
// fails it, as a fault the caller already tells.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/editor_session.h"
#include "app/program.h"
#include "platform/keyboard.h"
#include "platform/script_device.h"
#include "screen/alerts.h"
#include "store/defn_store.h"
#include "store/library_format.h"
#include "support/temp_dir.h"
#include "utils/zemutils.h"

namespace {

// Shared with the children: what the child counted and whether it failed an
// allocation.
struct Shared {
  long long allocations;
  long long failFrom;  // 0: fail none
  bool once;           // only that one
  bool failed;
};
Shared* shared = nullptr;
bool armed = false;  // in the child, while the operation runs

void* Take(std::size_t size, std::size_t align) {
  if (armed) {
    const long long n = ++shared->allocations;
    if (shared->failFrom > 0 && (shared->once ? n == shared->failFrom : n >= shared->failFrom)) {
      shared->failed = true;
      return nullptr;
    }
  }
  if (size == 0) size = 1;
  if (align <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// As the standard's operator new: on failure the new-handler, then again;
// without a handler, std::bad_alloc.
void* New(std::size_t size, std::size_t align) {
  for (;;) {
    if (void* p = Take(size, align)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* NewNoThrow(std::size_t size, std::size_t align) noexcept {
  try {
    return New(size, align);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return New(n, 0); }
void* operator new[](std::size_t n) { return New(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return NewNoThrow(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return NewNoThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return New(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return New(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return NewNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return NewNoThrow(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

const char* const kMessage = "vurnzem: Sorry - run out of RAM: VURN-ZEM will abort\n";

// A library of one definition D: a labelled record type SURV (a line number
// and an easting with a null value) and the unlabelled one (a remark).
const char* const kLibrary =
    "2 3\r\nD\r\nDemo\r\n2 0 1 \r\nEND DEFN\r\n"
    "SURV\r\nSurvey\r\n2 0 1 \r\n<>\r\n\r\n1 2 \r\nEND RT\r\n"
    "LINE\r\nI6\r\nLine number\r\n\r\n\r\n19753246.000000\r\n"
    "EAST\r\nF10.2\r\nEasting\r\nm\r\ngrid\r\n-999.000000\r\n"
    "REM\r\nA40\r\nRemark\r\n\r\nfree text\r\n19753246.000000\r\n";
// Good records of both types, one of the wrong length, one unreadable.
const char* const kData =
    "SURV000001   1234.50\r\n"
    "a remark that fills the forty columns ok\r\n"
    "SURV000002    12.50\r\n"
    "SURV000003   12x4.50\r\n"
    "SURV000004   -999.00\r\n";
const char* const kOld = "old file\r\n";

using Files = std::map<std::string, std::string>;

Files Folder(const std::string& dir) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files[e.path().filename().string()] = testkit::ReadBytes(e.path().string());
  return files;
}

struct Operation {
  const char* name;
  Files start;               // the folder before it runs
  std::function<int()> run;  // in the child, in the folder, armed: the exit status
};

// Runs `what` with the allocations counted (and failed).
int Armed(const std::function<int()>& what) {
  armed = true;
  const int status = what();
  armed = false;
  return status;
}

// The script device of the screen's run: before each key it looks, without
// counting, whether the screen shows the out-of-memory alert, and says so on
// standard error for the parent to see.
class WatchingDevice : public con::ScriptDevice {
 public:
  int readKey() override {
    const bool was = armed;
    armed = false;
    for (int y = 1; y <= con::height(); ++y)
      if (con::screenRow(y).find("Sorry - run out of RAM") != std::string::npos) {
        std::fputs("[alert shown] Sorry - run out of RAM\n", stderr);
        break;
      }
    armed = was;
    return ScriptDevice::readKey();
  }
};

// The program as main runs it, on a command line.
int Program(std::vector<std::string> args) {
  args.insert(args.begin(), "vurnzem");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return Armed([&] { return vurnzemMain(static_cast<int>(args.size()), argv.data()); });
}

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"VerifyFromALibrary",
       {{"DEMO.LIB", kLibrary}, {"A.ZEM", kData}},
       [] { return Program({"verify", "--lib", "DEMO.LIB", "--defn", "D", "A.ZEM"}); }},
      {"VerifyAsJson",
       {{"DEMO.LIB", kLibrary}, {"A.ZEM", kData}},
       [] { return Program({"verify", "--json", "--lib", "DEMO.LIB", "--defn", "D", "A.ZEM"}); }},
      {"ExportWithItsDefinitionFile",
       {{"DEMO.LIB", kLibrary}, {"A.ZEM", kData}, {"OUT.ZEM", kOld}, {"OUT.DFN", kOld}},
       [] { return Program({"export", "--lib", "DEMO.LIB", "--defn", "D", "-o", "OUT", "--verify-formats", "A.ZEM"}); }},
      {"ExtractJsonLines",
       {{"DEMO.LIB", kLibrary}, {"A.ZEM", kData}, {"OUT.JSONL", kOld}},
       [] { return Program({"extract", "--lib", "DEMO.LIB", "--defn", "D", "--format", "jsonl", "-o", "OUT.JSONL", "A.ZEM"}); }},
      // No command saves a library: the store's load and save, with the
      // program's way of running out of memory installed.
      {"LoadAndSaveALibrary",
       {{"DEMO.LIB", kLibrary}},
       [] {
         return Armed([] {
           CatchOutOfMemory();
           sourceName[0] = "DEMO";
           if (!LoadLibraryFile(0, "DEMO.LIB", "").taken) return 2;
           DefnRoot->defn = "CHANGED";
           return WriteLibraryFile(0, false, "DEMO", "") ? 2 : 0;
         });
       }},
      // The editor on the screen, as the terminal runs it with its alert for
      // running out of memory: DEMO.LIB from the start-up chooser, D
      // renamed, Save, Quit; the configuration written at the end.
      {"EditAndSaveOnTheScreen",
       {{"DEMO.LIB", kLibrary}},
       [] {
         con::ScriptSession session;
         WatchingDevice dev;
         con::setDevice(&dev);
         dev.key(kbd::ENTER).type("k").key(kbd::ENTER);
         dev.ext(38).key('s').key('y');  // Alt+L, Save, replace DEMO.LIB
         dev.ext(38).key('q').key('y');  // Alt+L, Quit, yes
         dev.key(kbd::ESC);               // for the alert of an end after the last key
         SetOutOfMemoryReport(AlertOutOfMemory);
         return Armed([] {
           CatchOutOfMemory();
           try {
             return EditorSession();
           } catch (const con::OutOfKeys&) {
             return 9;
           }
         });
       }},
  };
  return operations;
}

struct Outcome {
  int status = -1;  // the exit status, or -signal
  std::string out, err;
  bool failed = false;  // an allocation was failed
  long long allocations = 0;
  Files folder;
};

// Which allocations fail: from the Nth on, or the Nth alone.
enum class Mode { fromTheNthOn, theNthAlone };

class AllocFailureTest : public ::testing::TestWithParam<std::tuple<std::size_t, Mode>> {
 protected:
  static void SetUpTestSuite() {
    void* m = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    shared = static_cast<Shared*>(m);
  }

  // The operation in a child in a fresh copy of its folder, every
  // allocation from the `failFrom`th on failing (0: none).
  Outcome RunOnce(const Operation& op, long long failFrom, Mode mode = Mode::fromTheNthOn) {
    tmp.clear();
    for (const auto& [name, bytes] : op.start) tmp.put(name, bytes);
    *shared = Shared{0, failFrom, mode == Mode::theNthAlone, false};
    const std::string outPath = logs.at("out"), errPath = logs.at("err");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
#if defined(__SANITIZE_ADDRESS__)
      __lsan_disable();  // what an end in the middle leaves is no leak
#endif
      if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) ::_exit(120);
      if (::chdir(tmp.path().c_str()) != 0) ::_exit(121);
      const int status = op.run();
      std::fflush(nullptr);
      ::_exit(status);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    Outcome r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    r.out = testkit::ReadBytes(outPath);
    r.err = testkit::ReadBytes(errPath);
    r.failed = shared->failed;
    r.allocations = shared->allocations;
    r.folder = Folder(tmp.path());
    return r;
  }

  testkit::TempDir tmp{"vurnzem-alloc-"};
  testkit::TempDir logs{"vurnzem-alloc-logs-"};
};

// The N to try for an operation of `total` allocations: every one up to a
// few hundred, then a spread over the rest and the last few, so that a run
// takes seconds. A fork under AddressSanitizer costs some ten times more:
// there the first fifty, then a spread.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long ALL = 50, SPREAD = 50;
#else
constexpr long long ALL = 600, SPREAD = 600;
#endif

std::vector<long long> Sample(long long total) {
  std::vector<long long> ns;
  for (long long n = 1; n <= total + 1; ++n) {
    const bool take = n <= ALL || n > total - 20 || (n - ALL) % ((total - ALL) / SPREAD + 1) == 0;
    if (take) ns.push_back(n);
  }
  return ns;
}

TEST_P(AllocFailureTest, EachAllocationThatFailsEndsWithTheMessageAndStatus3) {
  const Operation& op = Operations()[std::get<0>(GetParam())];
  const Mode mode = std::get<1>(GetParam());
  const Outcome clean = RunOnce(op, 0);
  ASSERT_GE(clean.status, 0) << "the operation itself ends on a signal";
  ASSERT_NE(clean.status, 3) << clean.err;
  ASSERT_GT(clean.allocations, 0);
  ASSERT_FALSE(clean.failed);
  const Files& before = op.start;

  int outOfMemory = 0;
  for (const long long n : Sample(clean.allocations)) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(clean.allocations) + " fails");
    const Outcome r = RunOnce(op, n, mode);
    ASSERT_GE(r.status, 0) << "ended on signal " << -r.status << "\n" << r.err;
    if (!r.failed) {
      // N beyond what the operation allocates: it ran as without a failure.
      EXPECT_EQ(r.status, clean.status);
      EXPECT_EQ(r.out, clean.out);
      EXPECT_EQ(r.folder, clean.folder);
      continue;
    }
    ++outOfMemory;
    ASSERT_EQ(r.status, 3) << "an allocation failed and the run went on\n" << r.err;
    // Told on standard error, or by the alert on the screen.
    EXPECT_TRUE(r.err.find(kMessage) != std::string::npos || r.err.find("[alert shown]") != std::string::npos)
        << r.err;
    // Each file as it was, or as the whole operation writes it; nothing else.
    for (const auto& [name, bytes] : r.folder) {
      const bool old = before.count(name) && before.at(name) == bytes;
      const bool whole = clean.folder.count(name) && clean.folder.at(name) == bytes;
      EXPECT_TRUE(old || whole) << name << " is neither as it was nor whole";
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(r.folder.count(name), 1u) << name << " is gone";
    if (HasFatalFailure() || ::testing::Test::HasFailure()) break;  // one N told is enough
  }
  EXPECT_GT(outOfMemory, 0);
  RecordProperty("allocations", std::to_string(clean.allocations));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::size_t, Mode>>& info) {
  return std::string(Operations()[std::get<0>(info.param)].name) +
         (std::get<1>(info.param) == Mode::fromTheNthOn ? "_FromTheNthOn" : "_TheNthAlone");
}

INSTANTIATE_TEST_SUITE_P(Operations, AllocFailureTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 6),
                                            ::testing::Values(Mode::fromTheNthOn, Mode::theNthAlone)),
                         CaseName);

}  // namespace
