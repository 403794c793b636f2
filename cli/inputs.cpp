/*
 * Turns the names given on a command line into a loaded definition and opened data. A caller
 * checks the names with NamesFault, settles them with PlaceNames and then loads, since only after
 * PlaceNames does choice.file hold the definition file. Both loaders go to FromLibrary when a
 * library was named and to FromFile otherwise; those add to the store's global list of
 * definitions, and Ready completes a successful load. Messages go to `err`, and a failed load is
 * known by a null defn.
 */
#include "cli/inputs.h"

#include <cctype>
#include <vector>

#include "cli/messages.h"
#include "files/text_file.h"
#include "include/module_reset.h"
#include "include/vurnzem.h"
#include "store/defn_format.h"
#include "store/library_format.h"
#include "store/record_layout.h"

namespace cli {

// The last end.size() characters are compared: for "finals.dfn" and ".DFN" those at 6 to 9. A
// longer `end` is refused first, or the unsigned subtraction would wrap round. The casts are there
// because toupper takes no negative char value.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
        std::toupper(static_cast<unsigned char>(end[i])))
      return false;
  return true;
}

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && EndsWithNoCase(a, b); }

// The last definition read: made active and laid out.
LoadedDefinition Ready(DEFN* defn, LoadedDefinition loaded) {
  // FormatWidths takes no argument, so the definition is made the active one before the call. Only
  // here is loaded.defn set; every failed return leaves it null.
  DefnActive = defn;
  FormatWidths();
  loaded.defn = defn;
  loaded.name = std::string(defn->defn.view());
  return loaded;
}

LoadedDefinition FromFile(const std::string& file, std::FILE* err) {
  LoadedDefinition loaded;
  loaded.file = file;
  // The reader adds the extension itself.
  const bool hasExtension = EndsWithNoCase(file, ".DFN");
  const std::string stem = hasExtension ? file.substr(0, file.size() - 4) : file;
  const std::string shown = hasExtension ? file : file + ".DFN";
  if (maxLibraries >= MAXLIBRARIES) {
    std::fprintf(err, "vurnzem: no room for the definition %s\n", shown.c_str());
    return loaded;
  }
  sourceName[maxLibraries] = DefnNameOf(stem);
  // The tail is remembered so that a read that added nothing is noticed even when the store
  // already held definitions, as it may for LoadAnotherDefinition.
  DEFN* const before = DefnTail;
  const DefnFileRead read = ReadDefinitionFile(stem, "", 0);
  for (const Fault& f : read.faults) WriteFault(err, shown, f);
  switch (read.outcome) {
    case DefnRead::Read:
      break;
    case DefnRead::Empty:
      std::fprintf(err, "vurnzem: %s is empty: it holds no definition\n", shown.c_str());
      return loaded;
    case DefnRead::NotOpened:
    case DefnRead::NotRegular:
      return loaded;
  }
  if (!DefnTail || DefnTail == before || DefnTail->RTused == 0) {
    std::fprintf(err, "vurnzem: %s holds no record type\n", shown.c_str());
    return loaded;
  }
  return Ready(DefnTail, loaded);
}

LoadedDefinition FromLibrary(const std::string& library, const std::string& name, std::FILE* err) {
  LoadedDefinition loaded;
  loaded.library = library;
  // The extension may be left out when no file is named without it.
  std::string file = library;
  if (!fio::exists(file) && !EndsWithNoCase(file, ".LIB") && fio::exists(file + ".LIB")) file += ".LIB";
  std::string stem = file;
  if (EndsWithNoCase(stem, ".LIB")) stem.resize(stem.size() - 4);
  // Kept from before the load, to name the slot now and to pick out this library's definitions by
  // their source afterwards.
  const int index = maxLibraries;
  if (index >= MAXLIBRARIES) {
    std::fprintf(err, "vurnzem: no room for the library %s\n", file.c_str());
    return loaded;
  }
  sourceName[index] = stem;
  const LibraryLoad load = LoadLibraryFile(index, file, "");
  bool readable = load.taken;
  for (const Fault& f : load.notes) {
    if (f.kind == LIBRARY_NEW) {
      // No such file: on the screen the start of a new library.
      WriteFault(err, file, Fault{0, f.kind, "Cannot open file ", fio::joinPath(file, "")});
      readable = false;
    } else {
      WriteFault(err, file, f);
    }
  }
  if (!readable) return loaded;

  // The name as it stands; otherwise the one definition that has it in
  // another letter case.
  std::vector<DEFN*> inLibrary;
  for (DEFN* d = DefnRoot; d; d = d->next)
    if (d->source == index) inLibrary.push_back(d);
  DEFN* found = nullptr;
  for (DEFN* d : inLibrary)
    if (!found && d->defn.view() == name) found = d;
  if (!found) {
    // With SURVEY and Survey in the library, "survey" matches two and is refused rather than
    // guessed at, while "Survey" was already found by the exact pass.
    int matches = 0;
    for (DEFN* d : inLibrary)
      if (EqualNoCase(d->defn.view(), name)) {
        found = d;
        ++matches;
      }
    if (matches > 1) found = nullptr;
  }
  if (!found) {
    std::string names;
    for (DEFN* d : inLibrary) names += (names.empty() ? "" : ", ") + std::string(d->defn.view());
    std::fprintf(err, "vurnzem: %s holds no definition %s (%s%s)\n", file.c_str(), Quoted(name).c_str(),
                 inLibrary.empty() ? "it holds none" : "it holds: ", names.c_str());
    return loaded;
  }
  if (found->RTused == 0) {
    std::fprintf(err, "vurnzem: definition %s of %s has no record type\n", Quoted(name).c_str(), file.c_str());
    return loaded;
  }
  return Ready(found, loaded);
}

}  // namespace

void DeclareLibraryOptions(CLI::App& app, DefinitionChoice& choice) {
  CLI::Option* lib =
      app.add_option("--lib", choice.library, "the library (.LIB) that holds the definition named by --defn")
          ->option_text("LIBRARY");
  CLI::Option* defn =
      app.add_option("--defn", choice.name, "the definition's name in the library of --lib")->option_text("NAME");
  lib->needs(defn);
  defn->needs(lib);
}

void DeclareNames(CLI::App& app, std::string& definition, std::vector<std::string>& data, const char* definitionHelp,
                  const char* dataHelp) {
  app.add_option("DEFINITION", definition, definitionHelp)->type_name("");
  app.add_option("DATA", data, dataHelp)->type_name("");
}

LoadedDefinition LoadAnotherDefinition(const DefinitionChoice& choice, std::FILE* err) {
  if (!choice.library.empty()) return FromLibrary(choice.library, choice.name, err);
  return FromFile(choice.file, err);
}

LoadedDefinition LoadDefinition(const DefinitionChoice& choice, std::FILE* err) {
  // The one difference from LoadAnotherDefinition, which must keep the definitions already loaded.
  ResetAll();
  if (!choice.library.empty()) return FromLibrary(choice.library, choice.name, err);
  return FromFile(choice.file, err);
}

bool OpenData(RecordReader& reader, const std::string& name, int in, Fault& fault) {
  if (name == "-") {
    reader.openStream(in, "-");
    return true;
  }
  return reader.open(name, "", &fault);
}

}  // namespace cli

namespace cli {

std::string NamesFault(const DefinitionChoice& choice, const std::string& first, const std::vector<std::string>& data) {
  const bool fromLibrary = !choice.library.empty();
  // With --lib the first name is already a data file, so `data` may be empty; without it `first`
  // is the definition and at least one more name is needed.
  if (first.empty()) return fromLibrary ? "DATA is required" : "DEFINITION and DATA are required";
  if (!fromLibrary && data.empty()) return "DATA is required";
  return {};
}

void PlaceNames(DefinitionChoice& choice, const std::string& first, std::vector<std::string>& data) {
  // With --lib, the names a b c arrive as first = a and data = b, c; putting a at the front
  // restores the order a, b, c. A second call on the same vector would add it again.
  if (!choice.library.empty())
    data.insert(data.begin(), first);
  else
    choice.file = first;
}

}  // namespace cli
