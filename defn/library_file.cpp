// Library files: opening files relative to the working directory, loading a
// library into the store under the next library index, saving one index (or
// every definition) to its file, and setting the working directory.
#include "defn/library_file.h"
#include "include/module_reset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <vector>

#include "store/defn_store.h"
#include "lists/file_chooser.h"
#include "platform/console.h"
#include "screen/alerts.h"
#include "screen/print.h"
#include "utils/zemutils.h"

fio::TextFile stream;
fio::TextFile sourceStream;
fio::TextFile destStream;

namespace {

fio::TextFile& StreamFor(char useFile) {
  if (useFile == 'D') return destStream;
  if (useFile == 'S') return sourceStream;
  return stream;
}

// Each note of a load or a save as an alert, in order.
void Tell(const Faults& notes) {
  for (const Fault& f : notes) alert('A', f.text.c_str(), f.second.c_str());
}

}  // namespace

void LibraryFileReset() {
  stream.abandon();
  sourceStream.abandon();
  destStream.abandon();
}
namespace {
const ResetRegistration registered{ResetLayer::defn, LibraryFileReset};
}  // namespace

void CloseFileStreams() {
  stream.close();
  sourceStream.close();
  destStream.close();
}

bool MayOpen(const std::string& path, bool askBeforeReplacing) {
  const std::string full = fio::joinPath(path, workpath.view());
  // Only a regular file is read or replaced (a FIFO would hang the read, a
  // save would put a file in a device's place); said whatever the action,
  // since a missing file is what a quiet open keeps quiet about, not this.
  if (fio::kindOf(path, workpath.view()) == fio::Kind::Other) {
    alert('A', "Not a regular file, left alone : ", full.c_str());
    return false;
  }
  return !askBeforeReplacing || !fio::exists(path, workpath.view()) ||
         alertYesNo("File already exists do you want to overwrite", full.c_str());
}

int OpenFile(const char* path, const char* RWaccess, int action, char useFile) {
  if (path == nullptr) path = "";
  const bool writing = RWaccess != nullptr && std::strchr(RWaccess, 'w') != nullptr;
  const std::string full = fio::joinPath(path, workpath.view());
  if (!MayOpen(path, writing && action < 2)) return 0;
  fio::TextFile& f = StreamFor(useFile);
  f.close();
  if (f.open(path, writing ? fio::Mode::SafeWrite : fio::Mode::Read, workpath.view())) return 1;
  if (f.notRegular())  // replaced by one since the look above
    alert('A', "Not a regular file, left alone : ", full.c_str());
  else if (action != 0)
    alert('A', "Cannot open file ", full.c_str());
  return 0;
}

bool DiscardAll() {
  // A store with no definitions may still hold library indexes and records;
  // those go too, so that the library loaded next takes index 0 and Save
  // writes it.
  if (StoreIsEmpty()) return true;
  if (saved == 0 && !alertYesNo("Do you really wish to discard your amendments ?", "Yes/No")) return false;
  EmptyStore();
  return true;
}

void GetLib(char form) {
  if (maxLibraries >= MAXLIBRARIES) {
    alert('A', "Maximum number of Libraries", "have already been opened");
    return;
  }
  std::string name;
  if (form == 'g' || form == 'i') {
    name = FileList("", ".LIB", 0);
    if (name == "?") {
      if (form == 'g') alert('A', "There are no Libraries to open !", "");
      name.clear();
    }
  } else {
    name = alert('S', "Library needed", "please enter a name : ");
  }
  if (name.empty()) return;
  // A cut name would load, and later save, another file.
  if (name.size() > std::remove_reference_t<decltype(sourceName[0])>::capacity) {
    alert('A', "File name too long for a library :", name.c_str());
    return;
  }
  const int index = maxLibraries;
  // The line the name is shown on, kept: a library refused whole (nothing
  // loaded, no index taken) leaves it as it was.
  text_info win;
  con::gettextinfo(&win);
  std::vector<con::Cell> nameLine(static_cast<std::size_t>(win.winright - win.winleft + 1));
  const bool kept = con::gettext(win.winleft, win.wintop, win.winright, win.wintop, nameLine.data());
  sourceName[index] = name;
  PrintCharWindow('R', 1, 6, 0, sourceName[index].c_str());
  const LibraryLoad load = LoadLibraryFile(index, name + ".LIB", workpath.view());
  if (!load.taken) sourceName[index].clear();
  Tell(load.notes);
  if (maxLibraries == index && kept) con::puttext(win.winleft, win.wintop, win.winright, win.wintop, nameLine.data());
}

int SaveLib(int source, const char* comment) {
  if (comment == nullptr) comment = "";
  const bool negative = source < 0;
  const int L = negative ? 0 : source;
  bool all = negative;
  if (L >= MAXLIBRARIES) return 0;

  // The index keeps its name until a file of the new name is written: after
  // a failed save As the next Save must not write to the name that failed.
  std::string name(sourceName[L].view());
  if (all || name.empty() || comment[0] == ' ') {
    name = alert('S', comment[0] ? comment : "No LIBRARY name given", "Please enter a name : ");
    if (name.empty()) {
      // Nothing is saved, and the next Save asks for a name again.
      sourceName[L].clear();
      return 0;
    }
    bool otherIndex = maxLibraries > 1;
    for (const DEFN* d = DefnRoot; d && !otherIndex; d = d->next) otherIndex = d->source != L;
    if (!all && otherIndex &&
        alertYesNo("Should all definitions be saved in this Library",
                   "irrespective of original source library ?"))
      all = true;
  }

  if (!MayOpen(name + ".LIB", true)) return 0;
  if (const auto fault = WriteLibraryFile(L, all, name, workpath.view())) {
    Tell({*fault});
    return 0;
  }
  return 1;
}

void ReadAcro(char* acro, int len) {
  std::string line;
  if (acro == nullptr || !stream.readLine(line) || len <= 0) return;
  const std::size_t n = std::min(line.size(), static_cast<std::size_t>(len - 1));
  std::memcpy(acro, line.data(), n);
  acro[n] = '\0';
}

void SetWorkPath() {
  const std::string title =
      workpath.empty() ? std::string() : "Working directory is currently " + std::string(workpath.view());
  char answer[sizeof alertAns];
  std::strncpy(answer, alert('S', title.c_str(), "Please enter your working directory : "),
               sizeof answer - 1);
  answer[sizeof answer - 1] = '\0';
  strRemoveDspace(answer);
  if (answer[0] == '\0') return;
  if (std::strcmp(answer, " ") == 0) {
    workpath.clear();
    return;
  }
  std::string path = answer;
  if (path.back() != '/') path += '/';
  workpath = path;
}
