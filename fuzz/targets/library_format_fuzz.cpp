// The library file reader (store/library_format) on any bytes as a ".LIB".
// Properties:
//   - a load never takes an index it must refuse, and tells at most one
//     damage, at a line of the file;
//   - what it leaves is sound: every list names a record that exists, and a
//     load into an empty store leaves nothing unwritten;
//   - a library that loads saves back (WriteLibraryFile) to CR LF text that
//     loads without damage to the same definitions (their texts as the
//     writer puts them on a line: cut at a NUL, line breaks made blanks, a
//     section's end made "_"), and saving that again writes the same text;
//   - the same file loaded a second time beside the first (the record and
//     acronym numbers then offset) gives the same definitions again.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/text_file.h"
#include "include/module_reset.h"
#include "store/defn_store.h"
#include "store/library_format.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch.h"
#include "fuzz/support/store_text.h"

namespace {

using fuzzcheck::Shown;

// The text as the writer puts it on a line of its own, worked out from what
// library_format.h promises.
std::string AsWritten(std::string_view text) {
  std::string line(text.substr(0, text.find('\0')));
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  if (line == "END DEFN" || line == "END RT")
    for (char& c : line)
      if (c == ' ') c = '_';
  return line;
}

int LinesOf(std::string_view bytes) {
  int n = 0;
  for (char c : bytes) n += c == '\n';
  return n + 1;
}

// Every list of the store names a record that exists.
void CheckSound() {
  for (const DEFN* d = DefnRoot; d; d = d->next) {
    FUZZ_CHECK(d->RTused >= 0 && d->RTused <= MAXRTPERDEFN, "RTused %d", d->RTused);
    for (int i = 0; i < d->RTused; ++i) {
      const RECTYPE* r = RecTypeAt(d->RTid[i]);
      FUZZ_CHECK(r != nullptr, "definition %s lists record type slot %d, which is empty", Shown(d->defn.view()).c_str(),
                 d->RTid[i]);
      FUZZ_CHECK(r->Aused >= 0 && r->Aused <= MAXACROPERRT, "Aused %d", r->Aused);
      for (int j = 0; j < r->Aused; ++j)
        FUZZ_CHECK(AcronymAt(r->Aid[j]) != nullptr, "record type %s lists acronym slot %d, which is empty",
                   Shown(r->rt.view()).c_str(), r->Aid[j]);
    }
  }
  FUZZ_CHECK(maxRecType >= 0 && maxRecType <= MAXRECTYPES, "maxRecType %d", maxRecType);
  FUZZ_CHECK(maxAcronym >= 0 && maxAcronym <= MAXACRONYMS, "maxAcronym %d", maxAcronym);
  FUZZ_CHECK(!RT_ptr[maxRecType] && !Acronym_ptr[maxAcronym], "the empty row after the last record holds one");
  FUZZ_CHECK(DefnCount() <= MAXDEFNS, "%d definitions", DefnCount());
}

bool Has(const LibraryLoad& load, int kind) {
  for (const Fault& f : load.notes)
    if (f.kind == kind) return true;
  return false;
}

std::string Notes(const LibraryLoad& load) {
  std::string out;
  for (const Fault& f : load.notes) out += "\n    " + f.text + " | " + f.second;
  return out;
}

LibraryLoad Load(int index, const std::string& file) {
  sourceName[index] = file.substr(0, file.size() - 4);
  return LoadLibraryFile(index, file, fuzzscratch::Base());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResetAll();
  fio::resetTextFiles();
  fuzzscratch::Put("IN.LIB", bytes);

  // --- the load ---
  const LibraryLoad first = Load(0, "IN.LIB");
  const bool empty = bytes.empty() || bytes == "\x1a";
  FUZZ_CHECK(!Has(first, LIBRARY_NEW) && !Has(first, LIBRARY_NOT_REGULAR), "a regular file read as%s",
             Notes(first).c_str());
  FUZZ_CHECK(Has(first, LIBRARY_EMPTY) == empty, "empty %d, told%s", empty, Notes(first).c_str());
  FUZZ_CHECK(first.taken == !Has(first, LIBRARY_TOO_LARGE), "taken %d, told%s", first.taken, Notes(first).c_str());
  FUZZ_CHECK(first.notes.size() <= 1, "more than one note:%s", Notes(first).c_str());
  for (const Fault& f : first.notes)
    if (f.kind == LIBRARY_DAMAGED)
      FUZZ_CHECK(f.line >= 1 && f.line <= LinesOf(bytes) + 1, "damage at line %d of %d", f.line, LinesOf(bytes));
  FUZZ_CHECK(maxLibraries == (first.taken ? 1 : 0), "maxLibraries %d", maxLibraries);
  CheckSound();
  if (!first.taken) {
    FUZZ_CHECK(DefnRoot == nullptr && maxRecType == 0 && maxAcronym == 0, "a refused library left records behind");
    return 0;
  }
  FUZZ_CHECK(!UnwrittenLibrary(-1).has_value(), "a library just loaded into an empty store counts as unwritten");
  const std::string loaded = storetext::StorePicture(0, AsWritten);

  // --- the same file again, beside it ---
  const LibraryLoad again = Load(1, "IN.LIB");
  CheckSound();
  if (again.taken) {
    const std::string second = storetext::StorePicture(1, AsWritten);
    FUZZ_CHECK(second == loaded, "the same library loaded second differs:%s",
               storetext::FirstDifference(loaded, second).c_str());
  } else {
    FUZZ_CHECK(Has(again, LIBRARY_TOO_LARGE), "a second load refused with%s", Notes(again).c_str());
  }

  // --- saved and loaded back ---
  ResetAll();
  fio::resetTextFiles();
  Load(0, "IN.LIB");
  const auto fault = WriteLibraryFile(0, false, "OUT", fuzzscratch::Base());
  FUZZ_CHECK(!fault, "the save failed: %s %s", fault->text.c_str(), fault->second.c_str());
  const std::string text = LibraryText(0);
  const std::string file = fuzzscratch::Get("OUT.LIB");
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  FUZZ_CHECK(file == crlf, "the file is not the library's text with CR LF line ends");
  FUZZ_CHECK(!UnwrittenLibrary(-1).has_value(), "a library just written counts as unwritten");

  ResetAll();
  fio::resetTextFiles();
  const LibraryLoad back = Load(0, "OUT.LIB");
  FUZZ_CHECK(back.taken && back.notes.empty(), "the saved library does not load cleanly:%s", Notes(back).c_str());
  CheckSound();
  const std::string reloaded = storetext::StorePicture(0, storetext::Same);
  FUZZ_CHECK(reloaded == loaded, "saved and loaded back, the library differs:%s",
             storetext::FirstDifference(loaded, reloaded).c_str());
  FUZZ_CHECK(LibraryText(0) == text, "saving the library loaded back writes another text");
  fuzzscratch::Remove("OUT.LIB");
  return 0;
}
