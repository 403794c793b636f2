// The yardstick of the terminal output benchmark: a plain ncurses program
// that draws the screens a table-loop run showed (recorded by
// bench_screen_record) and, at each key, writes into curses only the cells
// that changed since the screen before, moves the cursor and refreshes. What
// it sends the terminal per key is what ncurses needs for those cells; the
// program's own output for the same keys is set beside it.
//
//   bench_curses_reference SHOTS FIRST LAST
//
// Draws screen FIRST (from 0) whole, then the next screen at each key read
// up to screen LAST, and ends at the key after it. The colours are set up
// through the program's own palette (platform/palette.h), in the mode a run
// of the program takes by default, so that both programs send the same
// attributes for a cell.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#define NCURSES_NOMACROS
#include <curses.h>

#include "bench/screen_shots.h"
#include "platform/cp437.h"
#include "platform/palette.h"

namespace {

// The colours as the program draws them (platform/palette.h): the scheme
// its run mode gives on this terminal, one pair per colour the scheme uses.
pal::Scheme scheme = pal::Scheme::none;

void SetUpColours() {
  if (pal::RunMode() == pal::Mode::mono) {
    scheme = pal::Scheme::mono;
    return;
  }
  if (!has_colors() || start_color() == ERR) return;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  scheme = pal::SchemeFor(pal::RunMode(), true, COLORS, COLOR_PAIRS);
  for (const pal::PairColours& p : pal::PairsFor(scheme)) init_extended_pair(p.pair, p.fg, p.bg);
}

void PutCell(int x, int y, std::uint16_t cell) {
  const pal::Look look = pal::LookFor(scheme, static_cast<std::uint8_t>(cell >> 8));
  attr_t a = A_NORMAL;
  if (look.attrs & pal::BOLD) a |= A_BOLD;
  if (look.attrs & pal::UNDERLINE) a |= A_UNDERLINE;
  if (look.attrs & pal::REVERSE) a |= A_REVERSE;
  if (look.attrs & pal::BLINK) a |= A_BLINK;
  wchar_t text[2] = {static_cast<wchar_t>(con::cp437ToUnicode(static_cast<std::uint8_t>(cell & 0xFF))), 0};
  cchar_t cc;
  setcchar(&cc, text, a, static_cast<short>(look.pair), nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

void Show(const bench::Shots& s, std::size_t i, bool whole) {
  const bench::Shot& now = s.shots[i];
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * s.width + x;
      if (whole || now.cells[at] != s.shots[i - 1].cells[at]) PutCell(x, y, now.cells[at]);
    }
  if (whole || now.cursorVisible != s.shots[i - 1].cursorVisible) curs_set(now.cursorVisible ? 1 : 0);
  wmove(stdscr, now.cursorY - 1, now.cursorX - 1);
  wrefresh(stdscr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_curses_reference SHOTS FIRST LAST\n");
    return 2;
  }
  bench::Shots shots;
  if (!bench::ReadShots(argv[1], shots) || shots.shots.empty()) {
    std::fprintf(stderr, "bench_curses_reference: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::size_t first = static_cast<std::size_t>(std::atoi(argv[2]));
  const std::size_t last = static_cast<std::size_t>(std::atoi(argv[3]));
  if (first > last || last >= shots.shots.size()) {
    std::fprintf(stderr, "bench_curses_reference: no screens %zu to %zu\n", first, last);
    return 2;
  }
  std::setlocale(LC_CTYPE, "");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    std::fprintf(stderr, "bench_curses_reference: no terminal\n");
    return 1;
  }
  set_term(screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(40);
  typeahead(-1);
  SetUpColours();
  werase(stdscr);
  Show(shots, first, true);
  for (std::size_t i = first + 1; i <= last; ++i) {
    wgetch(stdscr);
    Show(shots, i, false);
  }
  wgetch(stdscr);
  endwin();
  delscreen(screen);
  return 0;
}
