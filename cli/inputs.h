// What a command reads: the definition its records are laid out by, and its
// data files.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "store/data_file.h"
#include "store/defn_store.h"
#include "store/fault.h"

namespace cli {

// The definition, named on the command line in one of two forms: a
// definition file ("FINALS.DFN"; the ".DFN" may be left out), or a library
// and the name of a definition in it ("--lib DEMO.LIB --defn SURVEY").
struct DefinitionChoice {
  std::string file;
  std::string library;
  std::string name;
};

// Declares --lib and --defn (each needs the other) on `app`, into `choice`.
void DeclareLibraryOptions(CLI::App& app, DefinitionChoice& choice);
// Declares the names after a command's options: DEFINITION (left out with
// --lib) into `definition` and DATA... into `data`, with the help texts given.
void DeclareNames(CLI::App& app, std::string& definition, std::vector<std::string>& data,
                  const char* definitionHelp = "the definition file (.DFN; the extension may be left out); left out with --lib",
                  const char* dataHelp = "the data files, one after the other; - reads standard input");

// The definition read for a command, with what the report says of it.
struct LoadedDefinition {
  DEFN* defn = nullptr;  // null when none could be had
  std::string name;      // the definition's name
  std::string file;      // the definition file, as it was named (or empty)
  std::string library;   // the library, as it was named (or empty)
};

// Reads the chosen definition into the store (which is emptied first), makes
// it the active one and works out its layout (FormatWidths). Every fault
// found on the way is written on `err` in the words the screen uses; a
// definition file with no definition in it (missing, not a regular file,
// empty, no record type read), a library that cannot be read and a name the
// library does not hold give no definition.
LoadedDefinition LoadDefinition(const DefinitionChoice& choice, std::FILE* err);
// The same for a second definition read beside those in the store (the
// source of a conversion): the store is kept, the definition read takes the
// next library index and becomes the active one.
LoadedDefinition LoadAnotherDefinition(const DefinitionChoice& choice, std::FILE* err);

// Opens a data file named on the command line on `reader`: "-" reads the
// descriptor `in` (standard input), any other name a regular file, found as
// every file of the program is (its letter case aside). False, with the fault
// as the screen tells it, when the file cannot be read.
bool OpenData(RecordReader& reader, const std::string& name, int in, Fault& fault);

// The names after a command's options: DEFINITION then DATA..., or with
// --lib only DATA... (the first of them taken as `first`). What is missing,
// as the usage line says it; empty when nothing is.
std::string NamesFault(const DefinitionChoice& choice, const std::string& first, const std::vector<std::string>& data);
// Puts the names where the run takes them: `first` is the definition file,
// or with --lib the first data file.
void PlaceNames(DefinitionChoice& choice, const std::string& first, std::vector<std::string>& data);

// Whether `text` ends with `end`, letter case aside.
bool EndsWithNoCase(std::string_view text, std::string_view end);

}  // namespace cli
