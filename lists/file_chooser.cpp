#include "lists/file_chooser.h"
#include "include/module_reset.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "lists/pick_list.h"
#include "lists/sort_list.h"
#include "platform/console.h"
#include "files/dir_search.h"
#include "screen/alerts.h"
#include "screen/screenio.h"
#include "include/vurnzem.h"

FixedText<119> workpath;
FileNameText filename;

void FileChooserReset() {
  workpath.clear();
  filename.clear();
}
namespace {
const ResetRegistration registered{ResetLayer::lists, FileChooserReset};
}  // namespace

namespace {

constexpr int CHOOSERLEFT = 6;
constexpr int CHOOSERCOLOURTEXT = 0;
constexpr int CHOOSERCOLOURBACK = 15;
// From this many names on the box starts one row higher.
constexpr int TALLLIST = 20;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// File names and extensions match without regard to letter case, as the
// directory search does.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool containsText(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (sameText(text.substr(i, part.size()), part)) return true;
  return false;
}

// The program's own file types, which a mask leaves out unless it names them.
bool programType(std::string_view ext) {
  return sameText(ext, ".LIB") || sameText(ext, ".DFN") || sameText(ext, ".ZEM") || sameText(ext, ".EXE");
}

}  // namespace

FileNames MatchingFileNames(const char* fextn) {
  const std::string kind = fextn ? fextn : "";
  const bool mask = kind.find_first_of("*?") != std::string::npos;
  const std::size_t maskPoint = kind.rfind('.');
  const std::string maskExt = maskPoint == std::string::npos ? std::string() : kind.substr(maskPoint);

  FileNames found;
  fio::DirSearch search;
  const std::string pattern = std::string(workpath.view()) + "*" + kind;
  for (bool more = search.findFirst(pattern); more; more = search.findNext()) {
    const std::string& name = search.name();
    if (name.empty() || name[0] == '.') continue;
    if (name.size() > static_cast<std::size_t>(FILENAMEMAX)) continue;
    // The extension is what follows the last point, so "a.b.LIB" is offered
    // as "a.b" and opens that file, not "a.LIB".
    const std::size_t point = name.rfind('.');
    if (point != std::string::npos && mask) {
      const std::string_view ext = std::string_view(name).substr(point);
      if (!programType(ext) || sameText(ext, maskExt)) found.names.push_back(name);
    } else if (containsText(name, kind)) {
      found.names.push_back(point == std::string::npos ? name : name.substr(0, point));
    }
  }
  std::sort(found.names.begin(), found.names.end());
  if (found.names.size() > static_cast<std::size_t>(MAXLISTROWS)) {
    found.names.resize(MAXLISTROWS);
    found.cut = true;
  }
  return found;
}

int GetFileList(int list, const char* title, const char* fextn) {
  ListNew(list, title);
  ListFillInit(list, 0, "file name", 9, 7, 0, FILENAMEMAX + 1, 0);
  if (!listSet[list] || !listSet[list]->List[0]) return 0;
  const FileNames found = MatchingFileNames(fextn);
  ListColumn* column = listSet[list]->List[0].get();
  for (const std::string& name : found.names) ListFill(list, 0, column->qtyInColumn, name.c_str(), 0);
  Lcolm = column;
  SortList(0, listSet[list]->qtyInList - 1);
  if (found.cut) alert('A', "Too many files: only the first 249 are listed", "press a key");
  return listSet[list]->qtyInList;
}

void FileListChoice(int list, int start, FileNameText& title, const char* fileExn) {
  text_info before;
  con::gettextinfo(&before);

  // The title is read into the list before it is overwritten by the result.
  const int n = GetFileList(list, title.c_str(), fileExn);
  if (n == 0) {
    title = "?";
  } else {
    alert('L', "Press Esc for none", "Alt+U to type in a filename");
    Lcolt = CHOOSERCOLOURTEXT;
    Lcolb = CHOOSERCOLOURBACK;
    int first = start < n ? start : n - 1;
    if (first < 0) first = 0;
    const int r = ListEdit(list, CHOOSERLEFT, n >= TALLLIST ? 2 : 3, 0, first, PICKONLY);
    if (r == -1) {
      title.clear();
    } else if (r >= PICKALTKEY) {
      // The list goes before the hint: it was drawn over it, so taking the
      // hint away first would leave pieces of it under a wide list.
      ListOff(list);
      alertClear();
      title = alert('S', "Enter the required filename", "");
    } else {
      char chosen[LISTTEXT];
      ListGetString(listSet[list]->List[0].get(), r, chosen);
      std::string result(workpath.view());
      result += chosen;
      title = std::string_view(result);
    }
    ListOff(list);
    con::window(before.winleft, before.wintop, before.winright, before.winbottom);
    con::gotoxy(before.curx, before.cury);
    con::textattr(before.attribute);
  }
  alertClear();
}

const char* FileList(const char* title, const char* extn, int start) {
  filename = (title && *title) ? title : "FILE LIST";
  FileListChoice(FILELIST, start, filename, extn);
  return filename.c_str();
}
