/*
 * Copies and paints the screen through the console's inclusive coordinates, which start at 1.
 */
#include "support/screen_cells.h"

#include <cstddef>
#include <cstdint>

namespace testkit {

std::vector<con::Cell> Snapshot() {
  std::vector<con::Cell> cells(static_cast<size_t>(con::width()) * con::height());
  con::gettext(1, 1, con::width(), con::height(), cells.data());
  return cells;
}

void FillPattern() {
  for (int y = 1; y <= con::height(); ++y)
    for (int x = 1; x <= con::width(); ++x) {
      // Cell (1, 1) gets 'C' with colour 8; the mask keeps colours below 128.
      const con::Cell c =
          con::makeCell(static_cast<uint8_t>('A' + (x + y) % 26), static_cast<uint8_t>((x * 7 + y) & 0x7F));
      con::puttext(x, y, x, y, &c);
    }
}

}  // namespace testkit
