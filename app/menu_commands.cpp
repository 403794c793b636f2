#include "app/menu_commands.h"

#include "app/help_screens.h"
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
#include "screen/alerts.h"
#include "screen/boxes.h"
#include "screen/print.h"
#include "screen/screenio.h"
#include "include/vurnzem.h"
#include "transfer/create_file.h"
#include "transfer/display_data.h"
#include "transfer/verify_data.h"

namespace {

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

// The commands. Each gets the table that has the focus and hands back what
// the loop does next: MENU_GO_ON, MENU_QUIT, or a key to queue. Every
// command that changes the store lists the tables afresh from it: nothing
// else tells reliably what they must show.
using Command = uint16_t (*)(int list);

// New and Load empty the store first. No to the discard question keeps the
// amendments and ends the command: the user asked not to lose them, not to
// add a library beside them.
uint16_t NewLibrary(int list) {
  if (!DiscardAll()) return MENU_GO_ON;
  GetLib('n');  // a new library by typed name
  ShowLibraryName();
  ShowStoreAfresh(list, true);
  return MENU_GO_ON;
}

uint16_t LoadLibrary(int list) {
  if (!DiscardAll()) return MENU_GO_ON;
  GetLib('g');  // a library from the file chooser
  ShowLibraryName();
  ShowStoreAfresh(list, true);
  return MENU_GO_ON;
}

// Adds a library from the file chooser, after those loaded.
uint16_t OpenLibrary(int list) {
  GetLib('g');
  ShowLibraryName();
  ShowStoreAfresh(list, false);
  return MENU_GO_ON;
}

// A save of all definitions into one library changes their "lib": the
// tables are listed afresh after either save.
uint16_t SaveLibrary(int list) {
  if (SaveLib(activeLibrary, "")) Saved(activeLibrary);
  ShowStoreAfresh(list, false);
  return MENU_GO_ON;
}

uint16_t SaveLibraryAs(int list) {
  if (SaveLib(activeLibrary, " Saving as a new LIBRARY")) Saved(activeLibrary);
  ShowStoreAfresh(list, false);
  return MENU_GO_ON;
}

// Unsaved changes are offered for saving before the loop asks whether to
// quit; a No there leaves the program running on what was saved.
uint16_t Quit(int list) {
  if (saved == 0 && alertYesNo("Changes not saved", "Do you wish to save ?")) {
    if (SaveLib(-1, " Saving as a new LIBRARY")) Saved(0);
    ShowStoreAfresh(list, false);
  }
  return MENU_QUIT;
}

// Reads a definition file, then lists the definitions afresh.
uint16_t GetDefinition(int list) {
  char name[FileNameText::capacity + 1] = "";
  GetDefn(name);
  ShowStoreAfresh(list, false);
  return MENU_GO_ON;
}

// Writes the definition file of the cursor row.
uint16_t MakeDefinition(int) {
  if (MakeDefn(active[DEFNLIST]) && DefnActive)
    StatusConfirm("Wrote " + BaseName(fio::resolvePath(std::string(DefnActive->defn.view()) + ".DFN",
                                                       workpath.view())));
  return MENU_GO_ON;
}

uint16_t DeleteDefinition(int) {
  const std::string deleted = DeleteDefn();
  if (!deleted.empty()) StatusConfirm("Deleted " + BaseName(deleted));
  return MENU_GO_ON;
}

// The Edit commands act on the focused table. Deleting and inserting go back
// to the loop as its own keys, so that they ask and move as those keys do.
uint16_t CutRow(int list) {
  CopyDRA(list);
  return MENU_DEL_KEY;
}

uint16_t CopyRow(int list) {
  CopyDRA(list);
  return MENU_GO_ON;
}

uint16_t PasteOntoRow(int list) {
  PasteDRA(list);
  return MENU_GO_ON;
}

uint16_t InsertRow(int) { return MENU_INS_KEY; }

uint16_t DeleteRow(int) { return MENU_DEL_KEY; }

uint16_t ScrollEditField(int) {
  wrap = 0;
  StatusConfirm("Cells are now edited on one line that scrolls");
  return MENU_GO_ON;
}

uint16_t WrapEditField(int) {
  wrap = 1;
  StatusConfirm("Cells are now edited over several lines");
  return MENU_GO_ON;
}

uint16_t WorkingDirectory(int) {
  const std::string before(workpath.view());
  SetWorkPath();
  if (before != workpath.view())
    StatusConfirm(workpath.empty() ? std::string("Working directory: the current directory")
                                   : "Working directory: " + std::string(workpath.view()));
  return MENU_GO_ON;
}

// The transfers take the whole screen; the tables are drawn afresh after.
uint16_t DisplayDataFile(int) {
  DisplayData();
  return MENU_GO_ON;
}

uint16_t VerifyDataFile(int) {
  VerifyData();
  return MENU_GO_ON;
}

// A conversion may read a source definition for a moment: the tables are
// listed afresh from the store before they are drawn again.
uint16_t ExportZem(int list) {
  CreateFile(0);
  ShowStoreAfresh(list, false);
  return MENU_GO_ON;
}

uint16_t ImportZem(int list) {
  CreateFile(1);
  ShowStoreAfresh(list, false);
  return MENU_GO_ON;
}

// The help pages draw into the frame ProcessMenu prepares; a key ends them.
uint16_t ShowHelpVURN(int) {
  HelpVURN();
  return MENU_GO_ON;
}
uint16_t ShowHelpLib(int) {
  HelpLib();
  return MENU_GO_ON;
}
uint16_t ShowHelpDefn(int) {
  HelpDefn();
  return MENU_GO_ON;
}
uint16_t ShowHelpRT(int) {
  HelpRT();
  return MENU_GO_ON;
}
uint16_t ShowHelpAcro(int) {
  HelpAcro();
  return MENU_GO_ON;
}
uint16_t ShowHelpTrans(int) {
  HelpTrans();
  return MENU_GO_ON;
}
uint16_t ShowHelpEdit(int) {
  HelpEdit();
  return MENU_GO_ON;
}

// Where a command works, which ProcessMenu prepares before it runs and puts
// right after it.
enum class Screen {
  none,       // a title or a separator: nothing runs
  table,      // in the focused table's window
  workArea,   // its texts in the work area below the bar, the library's name on its first line
  whole,      // the whole screen: the bar and the tables are drawn afresh after
  helpPage,   // a page in a double frame over the whole screen; a key ends it, then as whole
};

// Whether the entry's command exists yet. One not built keeps its place on
// the bar and does only what its Screen does around it.
enum class Built { yes, no };

struct MenuRow {
  int master, sub, form;
  const char* text;
  char key;
  Screen screen;
  Command action;  // nullptr for a title, a separator or an entry not built
  Built built;
};

constexpr Built BUILT = Built::yes, NOT_BUILT = Built::no;

// The bar: each menu's title first (its key is the Alt letter), then its
// entries with their hot letters. The choice code is menu x 10 + entry.
constexpr MenuRow menuTree[] = {
    {0, 0, 0, "Library", 'L', Screen::none, nullptr, BUILT},
    {0, 1, 0, "New", 'N', Screen::workArea, NewLibrary, BUILT},
    {0, 2, 0, "Load...", 'L', Screen::workArea, LoadLibrary, BUILT},
    {0, 3, 0, "Open...", 'O', Screen::workArea, OpenLibrary, BUILT},
    {0, 4, 0, "Save", 'S', Screen::workArea, SaveLibrary, BUILT},
    {0, 5, 0, "save As...", 'A', Screen::workArea, SaveLibraryAs, BUILT},
    {0, 6, 1, "", ' ', Screen::none, nullptr, BUILT},
    {0, 7, 0, "Quit", 'Q', Screen::workArea, Quit, BUILT},
    {1, 0, 0, "Defn", 'D', Screen::none, nullptr, BUILT},
    {1, 1, 0, "Get", 'G', Screen::workArea, GetDefinition, BUILT},
    {1, 2, 0, "Make", 'M', Screen::workArea, MakeDefinition, BUILT},
    {1, 3, 0, "Delete", 'D', Screen::workArea, DeleteDefinition, BUILT},
    {2, 0, 0, "Edit", 'E', Screen::none, nullptr, BUILT},
    {2, 1, 0, "Cut row", 'T', Screen::table, CutRow, BUILT},
    {2, 2, 0, "Copy row", 'C', Screen::table, CopyRow, BUILT},
    {2, 3, 0, "Paste onto row", 'P', Screen::table, PasteOntoRow, BUILT},
    {2, 4, 0, "Insert a row", 'I', Screen::table, InsertRow, BUILT},
    {2, 5, 0, "Delete row", 'D', Screen::table, DeleteRow, BUILT},
    {3, 0, 0, "Options", 'O', Screen::none, nullptr, BUILT},
    {3, 1, 0, "Scroll edit field", 'S', Screen::workArea, ScrollEditField, BUILT},
    {3, 2, 0, "Wrap edit field", 'W', Screen::workArea, WrapEditField, BUILT},
    {3, 3, 0, "working Directory", 'D', Screen::workArea, WorkingDirectory, BUILT},
    {4, 0, 0, "Transfer", 'T', Screen::none, nullptr, BUILT},
    {4, 1, 0, "Display data", 'D', Screen::whole, DisplayDataFile, BUILT},
    {4, 2, 0, "Verify  data", 'V', Screen::whole, VerifyDataFile, BUILT},
    {4, 3, 0, "Export  ZEM", 'E', Screen::whole, ExportZem, BUILT},
    {4, 4, 0, "Import  ZEM", 'I', Screen::whole, ImportZem, BUILT},
    {5, 0, 0, "Help", 'H', Screen::none, nullptr, BUILT},
    {5, 1, 0, "VURN-ZEM", 'Z', Screen::helpPage, ShowHelpVURN, BUILT},
    {5, 2, 0, "Libraries", 'L', Screen::helpPage, ShowHelpLib, BUILT},
    {5, 3, 0, "Definitions", 'D', Screen::helpPage, ShowHelpDefn, BUILT},
    {5, 4, 0, "Record Types", 'R', Screen::helpPage, ShowHelpRT, BUILT},
    {5, 5, 0, "Acronyms", 'A', Screen::helpPage, ShowHelpAcro, BUILT},
    {5, 6, 0, "Transfers", 'T', Screen::helpPage, ShowHelpTrans, BUILT},
    {5, 7, 0, "Editing", 'E', Screen::helpPage, ShowHelpEdit, BUILT},
};

// Every built entry runs something; titles, separators and entries not
// built run nothing.
constexpr bool RowsAgree() {
  for (const MenuRow& r : menuTree) {
    const bool runs = r.action != nullptr;
    const bool entry = r.sub > 0 && r.text[0] != '\0';
    if (runs != (entry && r.built == Built::yes)) return false;
    if ((r.screen == Screen::none) == (entry)) return false;
  }
  return true;
}
static_assert(RowsAgree());

// The row of a choice code; none after Esc.
const MenuRow* RowOfChoice(int choice) {
  for (const MenuRow& r : menuTree)
    if (r.sub > 0 && r.master * 10 + r.sub == choice) return &r;
  return nullptr;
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
  const MenuRow* row = RowOfChoice(MenuChoice(key));
  if (!row) return MENU_GO_ON;  // Esc runs nothing
  switch (row->screen) {
    case Screen::helpPage:
      // The page takes the whole screen inside a double frame.
      DrawWinBox(FILELIST, 1, 1, screenRight, screenBottom - 1, 'D', 'c', 0, 15);
      con::window(3, 2, screenRight - 2, screenBottom - 1);
      break;
    case Screen::workArea:
      // Not the window of the table that the menu came back to.
      con::window(1, 2, screenRight, screenBottom);
      break;
    default:
      break;
  }
  const uint16_t result = row->action ? row->action(list) : MENU_GO_ON;
  if (row->screen == Screen::whole) Restart(list, ' ');
  if (row->screen == Screen::helpPage) Restart(list, 'W');
  return result;
}

void Restart(int list, char form) {
  if (form == 'W') {
    con::setCursorVisible(false);
    if (kbd::getch() == kbd::EXTENDED_PREFIX) kbd::getch();  // an extended key's scan code too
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
