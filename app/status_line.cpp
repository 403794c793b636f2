/*
 * One flag records whether the bottom row holds a confirmation. StatusConfirm sets it; the next
 * StatusKeyRead clears it and prints the hint. The text helpers only build strings and draw
 * nothing.
 */
#include "app/status_line.h"
#include "include/module_reset.h"

#include "store/defn_store.h"
#include "lists/file_chooser.h"
#include "files/text_file.h"
#include "screen/print.h"
#include "screen/screenio.h"

const char* const KEYHINT = "Alt+L/D/E/O/T/H menus  Ctrl+Left/Right tables  Ins/Del rows  Alt+L Q quits";

namespace {

constexpr int STATUSFORE = 15;
constexpr int STATUSBACK = 0;

bool confirmationShown = false;

void ShowBottom(const char* text) { PrintCharScreen('c', screenBottom, STATUSFORE, STATUSBACK, text); }

}  // namespace

void StatusLineReset() { confirmationShown = false; }
namespace {
const ResetRegistration registered{ResetLayer::app, StatusLineReset};
}  // namespace

void StatusConfirm(const std::string& text) {
  ShowBottom(text.c_str());
  confirmationShown = true;
}

void StatusKeyRead() {
  // Without this test every key would print the hint over prompts that pick lists put on the same
  // row.
  if (!confirmationShown) return;
  confirmationShown = false;
  ShowBottom(KEYHINT);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // Without a slash the path is already the name; "a/B.LIB" gives "B.LIB".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SavedText(int L) {
  int count = 0;
  for (DEFN* d = DefnRoot; d; d = d->next)
    if (d->source == L) ++count;
  // The name the file has on disk, which may differ in letter case from the
  // name typed.
  const std::string file =
      BaseName(fio::resolvePath(std::string(sourceName[L].view()) + ".LIB", workpath.view()));
  // Only a count of exactly 1 is singular, so no matches gives "0 definitions".
  return "Saved " + file + ": " + std::to_string(count) + (count == 1 ? " definition" : " definitions");
}
