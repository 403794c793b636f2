#include "platform/palette.h"

namespace pal {
namespace {

// The terminal's colour numbers of the eight base colours in the console's
// order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7
// light grey): curses' and ANSI's order starts 1 red, 2 green, 3 yellow,
// 4 blue.
constexpr int TERMINALCOLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint32_t CLASSIC[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The six levels of each primary in the 256-colour cube.
constexpr int CUBELEVEL[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

Mode runMode = Mode::classic;

uint32_t Rgb256(int index) {
  if (index >= 232) {
    const uint32_t v = static_cast<uint32_t>(8 + 10 * (index - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = index - 16;
  return static_cast<uint32_t>(CUBELEVEL[i / 36]) << 16 | static_cast<uint32_t>(CUBELEVEL[i / 6 % 6]) << 8 |
         static_cast<uint32_t>(CUBELEVEL[i % 6]);
}

long Distance(uint32_t a, uint32_t b) {
  long sum = 0;
  for (int shift : {16, 8, 0}) {
    const long d = static_cast<long>(a >> shift & 0xFF) - static_cast<long>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

// Pair numbers, so that the console's usual attribute 7 (light grey on
// black) is pair 0 in the terminal's own colours.
int SixteenPair(int fg, int bg) { return bg * 16 + (fg ^ 7); }
int EightPair(int fg, int bg) { return bg * 8 + ((fg & 7) ^ 7); }
// The classic palette draws light grey on black in its own colours too.
int ClassicPair(int fg, int bg) { return bg * 16 + fg + 1; }

// Without colour each colour keeps the part it plays on the screens: the
// current cell of a table or list (yellow, its first cell blue), the
// highlight of the menus, hot letters and keys and the alerts' messages
// (red), the text being edited (green), verify's names on blue. The cursor
// cell is reversed, so it never stands out by colour alone.
unsigned MonoAttrs(int fg, int bg) {
  if (fg == bg) return 0;  // a blanked stretch stays blank
  if (fg == 14 || fg == 1) return REVERSE | BOLD;
  if (fg == 4 || fg == 12) return REVERSE;
  if (fg == 2 || bg == 1) return UNDERLINE;
  return (fg & 8) ? static_cast<unsigned>(BOLD) : 0u;
}

}  // namespace

std::optional<Mode> ParseMode(std::string_view word) {
  for (Mode m : {Mode::classic, Mode::terminal, Mode::mono})
    if (word == ModeName(m)) return m;
  return std::nullopt;
}

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::classic: return "classic";
    case Mode::terminal: return "terminal";
    case Mode::mono: return "mono";
  }
  return "classic";
}

Mode ChooseMode(std::optional<Mode> option, const char* noColour) {
  if (option) return *option;
  if (noColour && *noColour) return Mode::mono;
  return Mode::classic;
}

void SetRunMode(Mode mode) { runMode = mode; }
Mode RunMode() { return runMode; }

Scheme SchemeFor(Mode mode, bool hasColours, int colours, int pairs) {
  if (mode == Mode::mono) return Scheme::mono;
  if (!hasColours) return Scheme::none;
  const bool direct = colours >= DIRECT_COLOURS;
  if (mode == Mode::classic && colours >= 256 && pairs >= 129) return direct ? Scheme::classicDirect : Scheme::classic;
  if (!direct && colours >= 16 && pairs >= 128) return Scheme::sixteen;
  if (colours >= 8 && pairs >= 64) return Scheme::eight;
  return Scheme::none;
}

bool UsesColour(Scheme scheme) {
  return scheme == Scheme::eight || scheme == Scheme::sixteen || scheme == Scheme::classic ||
         scheme == Scheme::classicDirect;
}

std::vector<PairColours> PairsFor(Scheme scheme) {
  std::vector<PairColours> pairs;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      switch (scheme) {
        case Scheme::classic: pairs.push_back({ClassicPair(fg, bg), ClassicIndex(fg), ClassicIndex(bg)}); break;
        case Scheme::classicDirect:
          pairs.push_back({ClassicPair(fg, bg), static_cast<int>(ClassicRgb(fg)), static_cast<int>(ClassicRgb(bg))});
          break;
        case Scheme::sixteen:
          if (const int p = SixteenPair(fg, bg); p > 0) pairs.push_back({p, TERMINALCOLOUR[fg & 7] + (fg & 8), TERMINALCOLOUR[bg]});
          break;
        case Scheme::eight:
          if (const int p = EightPair(fg, bg); fg < 8 && p > 0) pairs.push_back({p, TERMINALCOLOUR[fg], TERMINALCOLOUR[bg]});
          break;
        case Scheme::none:
        case Scheme::mono: return pairs;
      }
    }
  return pairs;
}

Look LookFor(Scheme scheme, uint8_t attribute) {
  const int fg = attribute & 15, bg = (attribute >> 4) & 7;
  Look look;
  if (attribute & 0x80) look.attrs |= BLINK;
  switch (scheme) {
    case Scheme::classic:
    case Scheme::classicDirect: look.pair = ClassicPair(fg, bg); break;
    case Scheme::sixteen: look.pair = SixteenPair(fg, bg); break;
    case Scheme::eight:
      look.pair = EightPair(fg, bg);
      if (fg & 8) look.attrs |= BOLD;
      break;
    case Scheme::none:
      if (bg != 0) look.attrs |= REVERSE;
      if (fg & 8) look.attrs |= BOLD;
      break;
    case Scheme::mono: look.attrs |= MonoAttrs(fg, bg); break;
  }
  return look;
}

uint32_t ClassicRgb(int colour) { return CLASSIC[colour & 15]; }

int Nearest256(uint32_t rgb) {
  int best = 16;
  long bestDistance = Distance(rgb, Rgb256(16));
  for (int i = 17; i < 256; ++i) {
    const long d = Distance(rgb, Rgb256(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int ClassicIndex(int colour) { return Nearest256(ClassicRgb(colour)); }

}  // namespace pal
