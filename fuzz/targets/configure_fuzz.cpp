// The configuration file VURNZEM.INI (app/configure) on any bytes.
// Properties:
//   - LoadConfigure sets `wrap` to 0 or 1 from the file's first number as
//     "%i" reads it (blanks and line ends skipped, a sign, 0x hexadecimal, a
//     leading 0 octal, a Ctrl+Z closing the file no data): 1 for any number
//     but 0; without a number `wrap` stays as it was; the file is closed
//     again, and nothing is shown;
//   - SaveConfigure then writes the setting as its one number, and the next
//     LoadConfigure reads the same setting back.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/configure.h"
#include "defn/library_file.h"
#include "files/text_file.h"
#include "include/module_reset.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch.h"

namespace {

using fuzzcheck::Shown;

// The setting the file gives; -1 when it holds no number.
int Expected(std::string_view bytes) {
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  const std::string text(bytes);
  const char* p = text.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  char* end = nullptr;
  const long long v = std::strtoll(p, &end, 0);
  if (end == p) return -1;
  return v != 0 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResetAll();
  fio::resetTextFiles();
  workpath = fuzzscratch::Base();
  fuzzscratch::Put(CONFIGFILE, bytes);
  const int expected = Expected(bytes);
  for (const int before : {0, 1}) {
    wrap = before;
    LoadConfigure();
    const int want = expected < 0 ? before : expected;
    FUZZ_CHECK(wrap == want, "the file %s gives wrap %d (it was %d), not %d", Shown(bytes).c_str(), wrap, before, want);
    FUZZ_CHECK(!stream.isOpen(), "the configuration file is left open");
  }

  const int setting = wrap;
  SaveConfigure();
  FUZZ_CHECK(!stream.isOpen(), "the configuration file is left open after a save");
  const std::string file = fuzzscratch::Get(CONFIGFILE);
  FUZZ_CHECK(file == std::to_string(setting), "the setting %d saved as %s", setting, Shown(file).c_str());
  wrap = 1 - setting;
  LoadConfigure();
  FUZZ_CHECK(wrap == setting, "the setting %d saved and read back as %d", setting, wrap);
  ResetAll();
  return 0;
}
