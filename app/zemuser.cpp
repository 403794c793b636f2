#include "app/zemuser.h"

#include <cstdio>
#include <string>

#include "app/menu_commands.h"
#include "app/menus.h"
#include "app/status_line.h"
#include "app/version.h"
#include "store/defn_store.h"
#include "defn/library_file.h"
#include "defn/row_ops.h"
#include "defn/tables.h"
#include "lists/cell_editor.h"
#include "lists/list_display.h"
#include "lists/list_model.h"
#include "lists/list_values.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/alerts.h"
#include "screen/print.h"
#include "include/vurnzem.h"

uint8_t TakeKey(kbd::QueuedKey& exitkey) {
  if (exitkey == 0) {
    const int key = kbd::getch();
    StatusKeyRead();
    return static_cast<uint8_t>(key);
  }
  const kbd::QueuedSplit s = kbd::splitQueued(exitkey);
  exitkey = s.rest;
  return s.next;
}

uint8_t TakeScan(kbd::QueuedKey& exitkey) {
  if (exitkey == 0) return static_cast<uint8_t>(kbd::getch());
  const kbd::QueuedSplit s = kbd::splitQueued(exitkey);
  exitkey = s.rest;
  return s.next;
}

namespace {

// The after-move steps: the row limit, then the table listed at the cursor
// row, which hands back the row actually taken.
void AfterMove(int list) {
  ListViewState& v = Lt[list];
  if (Urow[list] >= v.limit) {
    Urow[list] = v.limit - 1;
    alert('A', "Maximum number of entries", "has already been used");
  }
  if (Urow[list] != v.start + v.row) Urow[list] = MoveDRAlistRow(list, Urow[list]);
}

// Leaving the definitions or record types table on an empty first cell
// names it, so that the tables to the right always have an owner: the row
// number for a definition, "<>" (the null record type) for a record type.
void FixUpLeftRow(int list) {
  if (list != DEFNLIST && list != RTLIST) return;
  const int row = Lt[list].row;
  if (!listSet[list] || row < 0 || row >= Lt[list].page) return;
  ListColumn* first = listSet[list]->List[0].get();
  if (!first) return;
  char text[LISTTEXT];
  ListGetString(first, row, text);
  if (text[0] != '\0') return;
  // The definition is named after its table row, which differs from the page
  // row once the page has scrolled.
  char fix[16];
  if (list == DEFNLIST)
    std::snprintf(fix, sizeof fix, "%d", Urow[list]);
  else
    std::snprintf(fix, sizeof fix, "%s", "<>");
  ListFill(list, 0, row, fix, 0);
  ListRedisplay(list, row, 0);
  UpdateDRA(list, Urow[list], 0);
}

// Gives the focus to table `next`; the after-move steps follow.
int ChangeTable(int list, int next) {
  Ucolumn[list] = MoveDRAlistColumn(list, 0);
  if (list == DEFNLIST) {
    Urow[RTLIST] = 0;
    FixUpLeftRow(list);
  } else if (list == RTLIST) {
    FixUpLeftRow(list);
  } else {
    Urow[ACROLIST] = 0;
  }
  ListRedisplay(next, Lt[next].row, Ucolumn[next]);
  return next;
}

// The cell editor on the cursor cell; its ending key is queued in exitkey
// and an accepted text is written into the store.
void EditCell(int list, uint8_t option, kbd::QueuedKey& exitkey) {
  exitkey = DoEdit(Lt[list].row, Ucolumn[list], option, list);
  if (exitkey == kbd::queuedPlain(kbd::ESC)) return;
  ListViewState& v = Lt[list];
  const bool onEmptyRow = list != DEFNLIST && Urow[list] == v.used;
  const int written = UpdateDRA(list, Urow[list], Ucolumn[list]);
  // Only an entry the store took counts: after a refusal the cursor must not
  // move on past a row that holds nothing.
  if (written && onEmptyRow && v.used < v.page) ++v.used;
}

void ShowBanner() {
  PrintCharWindow('R', 3, 15, 0, "BRASKLET");
  PrintCharWindow('R', 4, 15, 0, "ZEMLARK");
  PrintCharWindow('R', 5, 15, 0, (std::string("version ") + VURNZEM_VERSION).c_str());
}

void BlankBanner() {
  for (int row = 3; row <= 5; ++row) PrintCharWindow('l', row, 15, 0, "");
}

// Ctrl+Left and Ctrl+Right step round the three tables.
int PreviousTable(int list) { return (list + 2) % 3; }
int NextTable(int list) { return (list + 1) % 3; }

// An acronym typed or pasted while the record types table stands on its
// empty row creates the record type it belongs to, behind that table's back.
// Counting it lets the cursor of that table move past it; otherwise the
// next label typed on what looks like the empty row would rename it.
void CountCreatedRecordTypes() {
  if (DefnActive && Lt[RTLIST].used < DefnActive->RTused)
    Lt[RTLIST].used = static_cast<int16_t>(DefnActive->RTused);
}

}  // namespace

void UserZEM() {
  int list = DEFNLIST;
  int16_t repeat = 1;
  kbd::QueuedKey exitkey = 0;
  uint8_t option = 0;
  bool startEdit = false;

  SetMenus();
  MenuWrite();
  StatusLineReset();
  NullLists();
  NullDRA();
  ShowBanner();
  for (auto& name : sourceName) name.clear();
  GetLib('i');
  BlankBanner();
  AcroListInit(17);
  RTListInit(13);
  DefnListInit(9);
  Urow[DEFNLIST] = DefnRelist(-2, Ucolumn[DEFNLIST]);

  while (repeat != 0) {
    startEdit = false;
    option = TakeKey(exitkey);
    if (option == kbd::EXTENDED_PREFIX) {
      const uint8_t scan = TakeScan(exitkey);
      option = scan;
      ListViewState& v = Lt[list];
      if (kbd::isAltScan(scan)) {
        const uint16_t r = ProcessMenu(list, scan);
        repeat = static_cast<int16_t>(r);
        exitkey = r == MENU_GO_ON ? 0 : r;
        ListRestart(list, Ucolumn[list]);
      } else {
        switch (scan) {
          case kbd::SHIFT_TAB:
            --Ucolumn[list];
            break;
          case kbd::HOME:
            Urow[list] = 0;
            break;
          case kbd::UP:  // from row 0 the listing goes to the end of the table
            --Urow[list];
            break;
          case kbd::PGUP:
            Urow[list] -= v.page;
            if (Urow[list] < 0) Urow[list] = 0;
            break;
          case kbd::LEFT:
          case kbd::RIGHT:
            // The cell editor opens keeping the cell's text and applies the
            // arrow first.
            option = EditStartingWith(scan);
            startEdit = true;
            break;
          case kbd::END:
            Urow[list] = v.used - 1;
            break;
          case kbd::DOWN:  // the listing stops at the empty row
            ++Urow[list];
            break;
          case kbd::PGDN:
            Urow[list] += v.page;
            if (Urow[list] >= v.used) Urow[list] = v.used - 1;
            break;
          case kbd::INS:
            DRAins(list, Urow[list]);
            ListRestart(list, Ucolumn[list]);
            break;
          case kbd::DEL:
            if (alertYesNo("Do you actually want to", "DELETE the WHOLE LINE ?")) {
              DRAdel(list, Urow[list]);
              ListRestart(list, Ucolumn[list]);
            }
            break;
          case kbd::CTRL_LEFT:
            list = ChangeTable(list, PreviousTable(list));
            break;
          case kbd::CTRL_RIGHT:
            list = ChangeTable(list, NextTable(list));
            break;
          default:
            con::beep();
        }
      }
      AfterMove(list);
    } else {
      switch (option) {
        case kbd::CTRL_C:
          CopyDRA(list);
          break;
        case kbd::TAB:
          ++Ucolumn[list];
          break;
        case kbd::ENTER:
          break;
        case kbd::CTRL_P:  // the cursor comes back to the row pasted onto
          PasteDRA(list);
          AfterMove(list);
          break;
        case kbd::CTRL_T:  // the Del key asks next; No keeps the row copied
          CopyDRA(list);
          exitkey = kbd::queuedScan(kbd::DEL);
          break;
        case kbd::ESC:
          repeat = -1;
          break;
        default:
          if (option >= kbd::SPACE)
            startEdit = true;
          else
            con::beep();
      }
    }
    if (startEdit) EditCell(list, option, exitkey);
    CountCreatedRecordTypes();
    if (Lt[list].column != Ucolumn[list]) Ucolumn[list] = MoveDRAlistColumn(list, Ucolumn[list]);
    if (repeat == 0)
      repeat = static_cast<int16_t>(1 - alertYesNo("Do you really wish to quit from VURN-ZEM", "Yes/No"));
    else if (repeat < 0)
      repeat = 1;
  }
  CloseFileStreams();
}
