#include "app/zemuser.h"

#include "app/menu_commands.h"
#include "app/menus.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/boxes.h"
#include "screen/screenio.h"
#include "include/vurnzem.h"  // the shared header, not app/vurnzem.h beside this file

uint8_t TakeKey(uint16_t& exitkey) {
  if (exitkey == 0) return static_cast<uint8_t>(kbd::getch());
  const uint8_t key = static_cast<uint8_t>(exitkey % 256);
  exitkey = static_cast<uint16_t>(exitkey / 256);
  return key;
}

uint8_t TakeScan(uint16_t& exitkey) {
  if (exitkey == 0) return static_cast<uint8_t>(kbd::getch());
  const uint8_t scan = static_cast<uint8_t>(exitkey);
  exitkey = 0;
  return scan;
}

namespace {

void ShowBanner() {
  PrintCharWindow('R', 3, 15, 0, "BRASKLET");
  PrintCharWindow('R', 4, 15, 0, "ZEMLARK");
  PrintCharWindow('R', 5, 15, 0, "version 2.0");
}

}  // namespace

void UserZEM() {
  int list = DEFNLIST;
  int16_t repeat = 1;
  uint16_t exitkey = 0;
  uint8_t option = 0;
  bool startEdit = false;

  SetMenus();
  MenuWrite();
  // The list store and the definition store are emptied here.
  ShowBanner();
  // Here the library names are emptied and the user picks the first library;
  // the banner is blanked after that, and the three tables are built and
  // listed from the first definition.

  while (repeat != 0) {
    startEdit = false;
    option = TakeKey(exitkey);
    if (option == 0) {
      const uint8_t scan = TakeScan(exitkey);
      option = scan;
      if (kbd::isAltScan(scan)) {
        const uint16_t r = ProcessMenu(list, scan);
        repeat = static_cast<int16_t>(r);
        exitkey = r == MENU_GO_ON ? 0 : r;
        // The focused table becomes current again here.
      } else {
        switch (scan) {
          case kbd::SHIFT_TAB:   // column to the left
          case kbd::HOME:        // first row
          case kbd::UP:          // row up, from row 0 to the end
          case kbd::PGUP:        // a page up
          case kbd::END:         // last entry
          case kbd::DOWN:        // row down, up to the empty row
          case kbd::PGDN:        // a page down
          case kbd::INS:         // insert a row
          case kbd::DEL:         // delete the row, after asking
          case kbd::CTRL_LEFT:   // focus to the previous table
          case kbd::CTRL_RIGHT:  // focus to the next table
            break;
          case kbd::LEFT:
          case kbd::RIGHT:
            // The cell editor opens keeping the cell's text and applies the
            // arrow first.
            option = static_cast<uint8_t>(128 + scan);
            startEdit = true;
            break;
          default:
            con::beep();
        }
        // The after-move steps run here: the row limit, then the table is
        // listed at the cursor row.
      }
    } else {
      switch (option) {
        case 3:   // Ctrl+C: copy the cursor row
        case 9:   // Tab: column to the right
        case 16:  // Ctrl+P: paste onto the cursor row
        case 20:  // Ctrl+T: copy the row, then the Del key
        case 13:  // Enter: nothing
          break;
        case 27:
          repeat = -1;
          break;
        default:
          if (option >= 32)
            startEdit = true;
          else
            con::beep();
      }
    }
    if (startEdit) {
      // The cell editor works on the cursor cell here, starting with
      // `option`; its ending key is queued in exitkey and the cell is
      // written back into the store.
    }
    // Here the cursor follows a column change of the focused table.
    if (repeat == 0)
      repeat = static_cast<int16_t>(1 - alertYesNo("Do you really wish to quit from VURN-ZEM", "Yes/No"));
    else if (repeat < 0)
      repeat = 1;
  }
  // The three file streams are closed here.
}
