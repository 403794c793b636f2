/*
 * Puts the store's definition reader behind alerts: the line checks and the file read gather their
 * faults in a list, which is shown once the call has returned. Loading and deleting take the
 * choosing step as a callable, so GetDefn and DeleteDefn differ from their "Picked" forms only in
 * supplying the file chooser. Loads from either route end in ReadDefnFile, which works at index
 * maxLibraries.
 */
#include "defn/defn_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/tables.h"
#include "lists/file_chooser.h"
#include "files/text_file.h"
#include "screen/alerts.h"
#include "utils/validation.h"
#include "utils/zemutils.h"

namespace {

// Each fault as an alert, in order.
void Tell(const Faults& faults) {
  for (const Fault& f : faults) alert('A', f.text.c_str(), f.second.c_str());
}

}  // namespace

int alertError(int error, const char* message, const char* second) {
  alert('A', message, second);
  return error;
}

int DefnReadLine(std::string line, int warnRT) {
  Faults faults;
  // The extra argument selects the overload that collects faults, so this is not recursion.
  const int code = DefnReadLine(std::move(line), warnRT, faults);
  Tell(faults);
  return code;
}

int defnBeheader(std::string_view Aline, int semi, int& RTnumb, int warnRT) {
  Faults faults;
  const int code = defnBeheader(Aline, semi, RTnumb, warnRT, faults);
  Tell(faults);
  return code;
}

int acroCracker(std::string_view Asection, int RTnumb) {
  Faults faults;
  const int code = acroCracker(Asection, RTnumb, faults);
  Tell(faults);
  return code;
}

int ReadDefnFile(char* name, int warnRT) {
  if (maxLibraries >= MAXLIBRARIES) {
    alert('A', "Maximum number of Libraries", "have already been opened");
    return 1;
  }
  // Needs the limit check above, since maxLibraries serves as an index here.
  sourceName[maxLibraries] = name;
  const DefnFileRead read = ReadDefinitionFile(name, workpath.view(), warnRT);
  Tell(read.faults);
  // Other outcomes return 1 even when faults were shown, as does the library limit, so 1 does not
  // prove that a definition was loaded.
  if (read.outcome == DefnRead::NotOpened || read.outcome == DefnRead::NotRegular) {
    name[0] = '\0';
    return 0;
  }
  return 1;
}

void GetDefnPicked(char* name, const std::function<std::string()>& pick) {
  if (maxLibraries >= MAXLIBRARIES) {
    alert('A', "Maximum number of Libraries", "have already been opened");
    return;
  }
  if (name[0] != '\0') {
    ReadDefnFile(name, 0);
    return;
  }
  const std::string chosen = pick();
  if (chosen == "?") {
    alert('A', "There are no Definition files to open !", "");
    return;
  }
  if (chosen.empty()) return;
  // ReadDefnFile may write a terminator into its argument, so it gets a writable copy; the
  // caller's empty name stays empty.
  std::vector<char> chosenName(chosen.begin(), chosen.end());
  chosenName.push_back('\0');
  ReadDefnFile(chosenName.data(), 1);
}

std::string DeleteDefnPicked(const std::function<std::string()>& pick) {
  const std::string chosen = pick();
  if (chosen == "?") {
    alert('A', "There are no Definition files to delete !", "");
    return {};
  }
  if (chosen.empty()) return {};
  // Added after the "?" and empty answers are ruled out; "ABC" becomes "ABC.DFN" for the question,
  // the removal and the result.
  const std::string fileName = chosen + ".DFN";
  if (!alertYesNo("Do you actually want to delete the definition file", fileName.c_str())) return {};
  // The chooser's answer carries the working directory already; a typed name
  // is taken as it stands.
  if (!fio::removeFile(fileName, "")) {
    alert('A', "Unable to remove file : locked or protected ?", fileName.c_str());
    return {};
  }
  return fileName;
}

void GetDefn(char* name) {
  GetDefnPicked(name, [] { return std::string(FileList("", ".DFN", 0)); });
}

std::string DeleteDefn() {
  return DeleteDefnPicked([] { return std::string(FileList("", ".DFN", 0)); });
}
