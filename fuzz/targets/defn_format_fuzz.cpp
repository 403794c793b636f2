// The definition file reader (store/defn_format) on any bytes as a ".DFN".
// Properties:
//   - an empty file makes no definition and takes no index; any other makes
//     one at the tail of the store under the next index, every fault on a
//     line of the file, every list naming a record that exists;
//   - a definition the writer can carry (no "," or ";" in its texts), written
//     (WriteDefnFile) and read back, is the same definition (record types,
//     acronyms, formats, units, names, comments, null values to the six
//     decimals the file keeps); a file read without a fault reads back
//     without one; and writing it again writes the same text;
//   - the same file read a second time into the same store gives the same
//     definition again (its records take other slots), the store's limits
//     aside.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/text_file.h"
#include "include/module_reset.h"
#include "store/defn_format.h"
#include "store/defn_store.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch.h"
#include "fuzz/support/store_text.h"

namespace {

using fuzzcheck::Shown;

int LinesOf(std::string_view bytes) {
  int n = 0;
  for (char c : bytes) n += c == '\n';
  return n + 1;
}

void CheckSound(const DEFN& d) {
  FUZZ_CHECK(d.RTused >= 0 && d.RTused <= MAXRTPERDEFN, "RTused %d", d.RTused);
  for (int i = 0; i < d.RTused; ++i) {
    const RECTYPE* r = RecTypeAt(d.RTid[i]);
    FUZZ_CHECK(r != nullptr, "the definition lists record type slot %d, which is empty", d.RTid[i]);
    FUZZ_CHECK(!r->rt.empty(), "a record type without a label (the null one is \"<>\")");
    FUZZ_CHECK(r->Aused >= 0 && r->Aused <= MAXACROPERRT, "Aused %d", r->Aused);
    for (int j = 0; j < r->Aused; ++j) {
      const ACRONYM* a = AcronymAt(r->Aid[j]);
      FUZZ_CHECK(a != nullptr, "record type %s lists acronym slot %d, which is empty", Shown(r->rt.view()).c_str(),
                 r->Aid[j]);
      FUZZ_CHECK(!a->acronym.empty(), "an acronym without a name in record type %s", Shown(r->rt.view()).c_str());
    }
  }
}

bool IsWarning(const Fault& f) {
  return f.text.rfind("WARNING", 0) == 0 || f.text.rfind("Warning", 0) == 0;
}
bool HasFault(const Faults& faults) {
  for (const Fault& f : faults)
    if (!IsWarning(f)) return true;
  return false;
}
bool AtALimit(const Faults& faults) {
  for (const Fault& f : faults)
    if (f.text.rfind("Maximum number", 0) == 0) return true;
  return false;
}
std::string Texts(const Faults& faults) {
  std::string out;
  for (const Fault& f : faults) out += "\n    " + std::to_string(f.line) + ": " + f.text + " | " + Shown(f.second);
  return out;
}

DefnFileRead Read(const std::string& name, int warnRT) {
  sourceName[maxLibraries] = name;
  return ReadDefinitionFile(name, fuzzscratch::Base(), warnRT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResetAll();
  fio::resetTextFiles();
  fuzzscratch::Put("IN.DFN", bytes);

  const DefnFileRead first = Read("IN", 1);
  const bool empty = bytes.empty() || bytes == "\x1a";
  if (empty) {
    FUZZ_CHECK(first.outcome == DefnRead::Empty, "an empty file read as %d", static_cast<int>(first.outcome));
    FUZZ_CHECK(DefnRoot == nullptr && maxLibraries == 0 && maxRecType == 0, "an empty file left something");
    return 0;
  }
  FUZZ_CHECK(first.outcome == DefnRead::Read, "a file of %zu bytes read as %d", size, static_cast<int>(first.outcome));
  FUZZ_CHECK(DefnCount() == 1 && DefnTail != nullptr && maxLibraries == 1, "%d definitions, %d indexes", DefnCount(),
             maxLibraries);
  for (const Fault& f : first.faults)
    FUZZ_CHECK(f.line >= 1 && f.line <= LinesOf(bytes), "a fault at line %d of %d:%s", f.line, LinesOf(bytes),
               Texts(first.faults).c_str());
  const DEFN& read = *DefnTail;
  CheckSound(read);
  FUZZ_CHECK(read.defn == "IN", "the definition is named %s", Shown(read.defn.view()).c_str());
  const std::string picture = storetext::DefnPicture(read, storetext::Same, false);

  // --- the same file again, into the same store ---
  const DefnFileRead second = Read("IN", 1);
  FUZZ_CHECK(second.outcome == DefnRead::Read && DefnCount() == 2, "the second read: %d, %d definitions",
             static_cast<int>(second.outcome), DefnCount());
  CheckSound(*DefnTail);
  if (!AtALimit(first.faults) && !AtALimit(second.faults)) {
    const std::string again = storetext::DefnPicture(*DefnTail, storetext::Same, false);
    FUZZ_CHECK(again == picture, "read a second time, the definition differs:%s",
               storetext::FirstDifference(picture, again).c_str());
  }

  // --- written and read back ---
  if (DefnFileFault(read)) return 0;  // the writer refuses it, and says why
  const std::string text = DefnFileText(read);
  const auto fault = WriteDefnFile(read, "OUT.DFN", fuzzscratch::Base());
  FUZZ_CHECK(!fault, "the write failed: %s %s", fault->text.c_str(), fault->second.c_str());
  ResetAll();
  fio::resetTextFiles();
  const DefnFileRead back = Read("OUT", 0);
  fuzzscratch::Remove("OUT.DFN");
  if (text.empty()) {  // a definition without record types writes an empty file
    FUZZ_CHECK(back.outcome == DefnRead::Empty, "an empty text read as %d", static_cast<int>(back.outcome));
    FUZZ_CHECK(picture == "DEFN\n", "a definition with record types wrote nothing");
    return 0;
  }
  FUZZ_CHECK(back.outcome == DefnRead::Read && DefnTail, "the written file read as %d",
             static_cast<int>(back.outcome));
  CheckSound(*DefnTail);
  const std::string reread = storetext::DefnPicture(*DefnTail, storetext::Same, false);
  FUZZ_CHECK(reread == picture, "written and read back, the definition differs:%s\n  written:\n%s",
             storetext::FirstDifference(picture, reread).c_str(), text.c_str());
  if (!HasFault(first.faults))
    FUZZ_CHECK(!HasFault(back.faults), "a definition read without a fault reads back with%s\n  written:\n%s",
               Texts(back.faults).c_str(), text.c_str());
  FUZZ_CHECK(DefnFileText(*DefnTail) == text, "written a second time, the text differs");
  return 0;
}
