// How the console's 16 colours come out on a terminal: the colour mode a run
// chooses, the scheme that mode gives on what the terminal offers, and for
// each console attribute the colour pair and the attributes (bold,
// underline, reverse, blink) that draw it. Plain functions of their
// arguments, apart from the one mode chosen for the run.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pal {

// What the user asks for (--colours MODE).
enum class Mode {
  classic,   // the 16-colour text-mode palette the screens were drawn for, where 256 colours are to be had
  terminal,  // the terminal's own 16 (or 8) colours
  mono,      // no colour: attributes only
};

// "classic", "terminal", "mono"; nothing for any other word.
std::optional<Mode> ParseMode(std::string_view word);
const char* ModeName(Mode mode);

// The mode of a run: the option when given; otherwise mono when NO_COLOR is
// set and not empty (`noColour` is its value, null when unset); otherwise
// classic.
Mode ChooseMode(std::optional<Mode> option, const char* noColour);

// The mode the terminal device takes when it opens: set once from the
// command line, before the screen starts. Classic until then.
void SetRunMode(Mode mode);
Mode RunMode();

// How the colours are drawn: the mode on the terminal at hand. The values 0,
// 8 and 16 are the colour counts the terminal device has always used.
enum class Scheme : int {
  none = 0,       // the terminal has no colours: a background as reverse video, a bright colour as bold
  mono = 1,       // no colour asked for: attributes chosen for what each colour does on the screens
  eight = 8,      // 8 colours, a bright foreground as bold
  sixteen = 16,   // the terminal's 16 colours
  classic = 256,  // the classic palette in the 256-colour cube and grey ramp
  classicDirect = 0x1000000,  // the classic palette as red, green and blue
};

// The colour count of a direct-colour terminal, whose colour numbers from 8
// on are red, green and blue values rather than palette indices.
constexpr int DIRECT_COLOURS = 0x1000000;

// The scheme for `mode` on a terminal that has colours or not, with
// `colours` colours and `pairs` colour pairs. Classic needs 256 colours and
// 129 pairs; without them it is drawn as terminal is. On a direct-colour
// terminal classic is drawn in its exact colours and terminal in the eight
// base colours (the bright ones as bold), as only those keep their numbers.
Scheme SchemeFor(Mode mode, bool hasColours, int colours, int pairs);

// Whether the scheme starts the terminal's colours at all.
bool UsesColour(Scheme scheme);

// One colour pair to set up: its number, and its foreground and background
// as the terminal's colour numbers.
struct PairColours {
  int pair, fg, bg;
  bool operator==(const PairColours&) const = default;
};
// Every pair the scheme draws with, pair 0 (the terminal's default colours)
// left out.
std::vector<PairColours> PairsFor(Scheme scheme);

// Attributes beyond the colour pair.
enum : unsigned { BOLD = 1, UNDERLINE = 2, REVERSE = 4, BLINK = 8 };

// How one console attribute (foreground + 16 x background, +128 blinking)
// is drawn: its colour pair (0 for the terminal's default colours) and the
// attributes above.
struct Look {
  int pair = 0;
  unsigned attrs = 0;
  bool operator==(const Look&) const = default;
};
Look LookFor(Scheme scheme, uint8_t attribute);

// The classic palette: console colour 0 to 15 as 0xRRGGBB.
uint32_t ClassicRgb(int colour);
// The index of the 256-colour palette's cube (16 to 231) or grey ramp (232
// to 255) nearest to `rgb`; the first 16 indices are left out, as every
// terminal has its own idea of them.
int Nearest256(uint32_t rgb);
// Nearest256 of the classic colour.
int ClassicIndex(int colour);

}  // namespace pal
