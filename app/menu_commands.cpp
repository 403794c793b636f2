#include "app/menu_commands.h"

#include "app/menus.h"
#include "app/status_line.h"
#include "defn/defn_reader.h"
#include "store/defn_store.h"
#include "defn/defn_writer.h"
#include "defn/library_file.h"
#include "defn/row_ops.h"
#include "defn/tables.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "lists/list_display.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/boxes.h"
#include "screen/screenio.h"
#include "include/vurnzem.h"  // the shared header, not app/vurnzem.h beside this file

namespace {

struct MenuRow {
  int master, sub, form;
  const char* text;
  char key;
};

// The bar: each menu's title first (its key is the Alt letter), then its
// entries with their hot letters. The choice code is menu x 10 + entry.
constexpr MenuRow menuTree[] = {
    {0, 0, 0, "Library", 'L'},
    {0, 1, 0, "New", 'N'},
    {0, 2, 0, "Load...", 'L'},
    {0, 3, 0, "Open...", 'O'},
    {0, 4, 0, "Save", 'S'},
    {0, 5, 0, "save As...", 'A'},
    {0, 6, 1, "", ' '},
    {0, 7, 0, "Quit", 'Q'},
    {1, 0, 0, "Defn", 'D'},
    {1, 1, 0, "Get", 'G'},
    {1, 2, 0, "Make", 'M'},
    {1, 3, 0, "Delete", 'D'},
    {2, 0, 0, "Edit", 'E'},
    {2, 1, 0, "Cut row", 'T'},
    {2, 2, 0, "Copy row", 'C'},
    {2, 3, 0, "Paste onto row", 'P'},
    {2, 4, 0, "Insert a row", 'I'},
    {2, 5, 0, "Delete row", 'D'},
    {3, 0, 0, "Options", 'O'},
    {3, 1, 0, "Scroll edit field", 'S'},
    {3, 2, 0, "Wrap edit field", 'W'},
    {3, 3, 0, "working Directory", 'D'},
    {4, 0, 0, "Transfer", 'T'},
    {4, 1, 0, "Display data", 'D'},
    {4, 2, 0, "Verify  data", 'V'},
    {4, 3, 0, "Export  ZEM", 'E'},
    {4, 4, 0, "Import  ZEM", 'I'},
    {5, 0, 0, "Help", 'H'},
    {5, 1, 0, "VURN-ZEM", 'Z'},
    {5, 2, 0, "Libraries", 'L'},
    {5, 3, 0, "Definitions", 'D'},
    {5, 4, 0, "Record Types", 'R'},
    {5, 5, 0, "Acronyms", 'A'},
    {5, 6, 0, "Transfers", 'T'},
    {5, 7, 0, "Editing", 'E'},
};

// Lists the three tables afresh from the store. `fromTop` puts every cursor
// on the first row (the store was replaced); otherwise the cursors go back
// to the rows they held, so that the record types and acronyms shown still
// belong to the definition and record type at those cursors. The loop's
// after-move steps then put the focused table's own cursor back.
void ShowStoreAfresh(int list, bool fromTop) {
  if (!listSet[DEFNLIST] || !listSet[RTLIST] || !listSet[ACROLIST]) return;  // tables not built yet
  if (fromTop) Urow[DEFNLIST] = Urow[RTLIST] = Urow[ACROLIST] = 0;
  const int keepDefn = Urow[DEFNLIST];
  const int keepRT = Urow[RTLIST];
  // The listing's first row counts from the page shown: from the top it is
  // the table's first row.
  Lt[DEFNLIST].start = 0;
  Urow[DEFNLIST] = DefnRelist(-2, Lt[DEFNLIST].column);
  if (keepDefn != Urow[DEFNLIST]) Urow[DEFNLIST] = MoveDRAlistRow(DEFNLIST, keepDefn);
  if (list == ACROLIST && keepRT != 0) Urow[RTLIST] = MoveDRAlistRow(RTLIST, keepRT);
  // The definitions table was drawn last: the focused table goes back on top.
  if (list != DEFNLIST) ListRedisplay(list, Lt[list].row, Lt[list].column);
}

// The name of the library loaded last, alone on the work area's first line
// (a shorter name written over a longer one would read as another name);
// blank when none is loaded.
void ShowLibraryName() {
  con::window(1, 2, screenRight, screenBottom);
  PrintCharWindow('l', 1, 6, 0, "");
  if (maxLibraries > 0) PrintCharWindow('R', 1, 6, 0, sourceName[maxLibraries - 1].c_str());
}

// After a save: the confirmation, and the name line, which a save under a
// new name changes.
void Saved(int L) {
  ShowLibraryName();
  std::string text = SavedText(L);
  // What the save did not write is said at once, not only at Quit.
  if (const auto other = UnwrittenLibrary(L)) text += "; lib " + std::to_string(*other) + " is not saved";
  StatusConfirm(text);
}

}  // namespace

void SetMenus() {
  static constexpr char letters[] = "                QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
  static_assert(sizeof letters <= sizeof Altset);
  for (unsigned i = 0; i < sizeof letters; ++i) Altset[i] = letters[i];
  maintop = -1;
  for (const MenuRow& r : menuTree) SetMenu(r.master, r.sub, r.form, r.text, r.key);
}

uint16_t ProcessMenu(int list, int key) {
  uint16_t result = MENU_GO_ON;
  char form = ' ';
  const int choice = MenuChoice(key);
  if (choice > 50) {
    // A help page takes the whole screen inside a double frame.
    DrawWinBox(FILELIST, 1, 1, screenRight, screenBottom - 1, 'D', 'c', 0, 15);
    con::window(3, 2, screenRight - 2, screenBottom - 1);
  }
  // The file and option commands place their texts in the work area (the
  // library's name on its first line), not in the window of the table
  // that the menu came back to.
  if ((choice >= 1 && choice <= 13) || (choice >= 31 && choice <= 33))
    con::window(1, 2, screenRight, screenBottom);
  // Every command that changes the store lists the tables afresh from it:
  // nothing else tells reliably what they must show.
  switch (choice) {
    // Library
    case 1:  // New: empty the store, then a new library by typed name
    case 2:  // Load...: the same with a library from the file chooser
      // No to the discard question keeps the amendments and ends the command:
      // the user asked not to lose them, not to add a library beside them.
      if (!DiscardAll()) break;
      GetLib(choice == 1 ? 'n' : 'g');
      ShowLibraryName();
      ShowStoreAfresh(list, true);
      break;
    case 3:  // Open...: add a library from the file chooser, after those loaded
      GetLib('g');
      ShowLibraryName();
      ShowStoreAfresh(list, false);
      break;
    case 4:  // Save
    case 5:  // save As...
      if (SaveLib(activeLibrary, choice == 4 ? "" : " Saving as a new LIBRARY")) Saved(activeLibrary);
      // A save of all definitions into one library changes their "lib".
      ShowStoreAfresh(list, false);
      break;
    case 7:
      // Unsaved changes are offered for saving before the loop asks whether
      // to quit; a No there leaves the program running on what was saved.
      if (saved == 0 && alertYesNo("Changes not saved", "Do you wish to save ?")) {
        if (SaveLib(-1, " Saving as a new LIBRARY")) Saved(0);
        ShowStoreAfresh(list, false);
      }
      result = MENU_QUIT;
      break;
    // Defn
    case 11: {  // Get: read a definition file, then list the definitions afresh
      char name[FileNameText::capacity + 1] = "";
      GetDefn(name);
      ShowStoreAfresh(list, false);
      break;
    }
    case 12:  // Make: write the definition file of the cursor row
      if (MakeDefn(active[DEFNLIST]) && DefnActive)
        StatusConfirm("Wrote " + BaseName(fio::resolvePath(std::string(DefnActive->defn.view()) + ".DFN",
                                                           workpath.view())));
      break;
    case 13: {  // Delete: delete a definition file
      const std::string deleted = DeleteDefn();
      if (!deleted.empty()) StatusConfirm("Deleted " + BaseName(deleted));
      break;
    }
    // Edit: act on the focused table. Deleting and inserting go back to
    // the loop as its own keys, so that they ask and move as those keys do.
    case 21:  // Cut row
      CopyDRA(list);
      result = MENU_DEL_KEY;
      break;
    case 22:  // Copy row
      CopyDRA(list);
      break;
    case 23:  // Paste onto row
      PasteDRA(list);
      break;
    case 24:  // Insert a row
      result = MENU_INS_KEY;
      break;
    case 25:  // Delete row
      result = MENU_DEL_KEY;
      break;
    // Options
    case 31:  // Scroll edit field
      wrap = 0;
      StatusConfirm("Cells are now edited on one line that scrolls");
      break;
    case 32:  // Wrap edit field
      wrap = 1;
      StatusConfirm("Cells are now edited over several lines");
      break;
    case 33: {  // working Directory
      const std::string before(workpath.view());
      SetWorkPath();
      if (before != workpath.view())
        StatusConfirm(workpath.empty() ? std::string("Working directory: the current directory")
                                       : "Working directory: " + std::string(workpath.view()));
      break;
    }
    // Transfer
    case 41:  // Display data
    case 42:  // Verify  data
    case 43:  // Export  ZEM
    case 44:  // Import  ZEM
      break;
    // Help: the pages are written into the frame drawn above
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
      break;
    default:  // Esc and the separator run nothing
      break;
  }
  if (choice > 50) form = 'W';
  if (choice > 40) Restart(list, form);
  return result;
}

void Restart(int list, char form) {
  if (form == 'W') {
    con::setCursorVisible(false);
    if (kbd::getch() == 0) kbd::getch();  // an extended key's scan code too
    con::setCursorVisible(true);
  }
  MenuWrite();
  ShowLibraryName();
  // The focused table last, so that it lies on top. The screen was cleared,
  // so what each box kept of the screen under it is stale: each keeps what
  // it is drawn over now instead.
  for (int t : {(list + 1) % 3, (list + 2) % 3, list}) {
    if (!listSet[t] || listSet[t]->topColumn < 0) continue;  // not built yet
    listIsOn[t] = 0;
    ListRedisplay(t, Lt[t].row, Lt[t].column);
  }
}
