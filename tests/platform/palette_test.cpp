// The colours of the screens on a terminal: which mode a run takes, the
// scheme each mode gives on what the terminal offers, and how a console
// attribute comes out (its colour pair and attributes) in each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "support/case_names.h"

using pal::Look;
using pal::Mode;
using pal::Scheme;

namespace {

// A terminal by what it offers.
struct Terminal {
  const char* name;
  bool hasColours;
  int colours, pairs;
};
constexpr Terminal XTERM256{"256colours", true, 256, 65536};
constexpr Terminal XTERM16{"16colours", true, 16, 256};
constexpr Terminal XTERM8{"8colours", true, 8, 64};
constexpr Terminal FEWPAIRS{"256colours_64pairs", true, 256, 64};
constexpr Terminal VT100{"nocolour", false, 0, 0};
constexpr Terminal DIRECT{"direct", true, pal::DIRECT_COLOURS, 65536};

struct LookCase {
  Mode mode;
  Terminal terminal;
  int attribute;
  const char* what;  // what the attribute is on the screens
  Look look;
};

std::ostream& operator<<(std::ostream& os, const LookCase& c) {
  char attr[8];
  std::snprintf(attr, sizeof attr, "%02X", c.attribute);
  return os << pal::ModeName(c.mode) << " on " << c.terminal.name << ", " << attr << " " << c.what;
}

class LookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookTest, AttributeComesOutAs) {
  const LookCase& c = GetParam();
  const Scheme scheme = pal::SchemeFor(c.mode, c.terminal.hasColours, c.terminal.colours, c.terminal.pairs);
  EXPECT_EQ(pal::LookFor(scheme, static_cast<uint8_t>(c.attribute)), c.look);
}

constexpr unsigned B = pal::BOLD, U = pal::UNDERLINE, R = pal::REVERSE, K = pal::BLINK;

// Classic pairs are 1 + foreground + 16 x background; terminal's 16-colour
// pairs background x 16 + (foreground ^ 7) and 8-colour pairs background x 8
// + (foreground ^ 7), so that light grey on black is pair 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, LookTest,
    ::testing::Values(
        // Classic where 256 colours are to be had: every attribute its own
        // pair, light grey on black too; no attribute added.
        LookCase{Mode::classic, XTERM256, 0x60, "definitions table", {97, 0}},
        LookCase{Mode::classic, XTERM256, 0x07, "plain text", {8, 0}},
        LookCase{Mode::classic, XTERM256, 0x6E, "table cursor", {111, 0}},
        LookCase{Mode::classic, XTERM256, 0x8F, "blinking white", {16, K}},
        LookCase{Mode::classic, XTERM256, 0xFF, "white on grey 15", {128, K}},
        // Classic without 256 colours, or without the pairs, is terminal's.
        LookCase{Mode::classic, XTERM16, 0x60, "definitions table", {103, 0}},
        LookCase{Mode::classic, FEWPAIRS, 0x60, "definitions table", {55, 0}},
        LookCase{Mode::classic, XTERM8, 0x0F, "white on black", {0, B}},
        LookCase{Mode::classic, VT100, 0x70, "alert box", {0, R}},
        // Direct colour: classic in its exact colours, terminal in the base
        // eight whose numbers keep their meaning.
        LookCase{Mode::classic, DIRECT, 0x60, "definitions table", {97, 0}},
        LookCase{Mode::terminal, DIRECT, 0x1F, "key check title", {8, B}},
        // Terminal: today's colours, even where 256 are to be had.
        LookCase{Mode::terminal, XTERM256, 0x60, "definitions table", {103, 0}},
        LookCase{Mode::terminal, XTERM256, 0x07, "plain text", {0, 0}},
        LookCase{Mode::terminal, XTERM256, 0x1F, "key check title", {24, 0}},
        LookCase{Mode::terminal, XTERM16, 0x74, "menu highlight", {115, 0}},
        LookCase{Mode::terminal, XTERM8, 0x74, "menu highlight", {59, 0}},
        LookCase{Mode::terminal, XTERM8, 0x1F, "key check title", {8, B}},
        LookCase{Mode::terminal, VT100, 0x0F, "white on black", {0, B}},
        LookCase{Mode::terminal, VT100, 0x00, "blank", {0, 0}},
        // Mono: no pair ever; each colour keeps the part it plays.
        LookCase{Mode::mono, XTERM256, 0x60, "definitions table", {0, 0}},
        LookCase{Mode::mono, XTERM256, 0x6E, "table cursor", {0, R | B}},
        LookCase{Mode::mono, XTERM256, 0x61, "table cursor marker", {0, R | B}},
        LookCase{Mode::mono, XTERM256, 0x0E, "pick list cursor", {0, R | B}},
        LookCase{Mode::mono, XTERM256, 0x70, "menu entry", {0, 0}},
        LookCase{Mode::mono, XTERM256, 0x74, "menu highlight", {0, R}},
        LookCase{Mode::mono, VT100, 0x74, "alert message", {0, R}},
        LookCase{Mode::mono, XTERM8, 0x62, "text being edited", {0, U}},
        LookCase{Mode::mono, XTERM256, 0x17, "verify names", {0, U}},
        LookCase{Mode::mono, XTERM256, 0x71, "verify names beyond the field", {0, R | B}},
        LookCase{Mode::mono, XTERM256, 0x0F, "transfer page", {0, B}},
        LookCase{Mode::mono, XTERM256, 0x07, "plain text", {0, 0}},
        LookCase{Mode::mono, XTERM256, 0x00, "blank", {0, 0}},
        LookCase{Mode::mono, XTERM256, 0x11, "blank in blue", {0, 0}},
        LookCase{Mode::mono, XTERM256, 0x8F, "blinking white", {0, B | K}}),
    [](const ::testing::TestParamInfo<LookCase>& info) {
      const LookCase& c = info.param;
      return casenames::CaseName(info.index, std::string(pal::ModeName(c.mode)) + "_" + c.terminal.name, c.what);
    });

// Every pair an attribute draws with is set up, with the colours it stands
// for, and fits in the pairs the terminal has.
struct SchemeCase {
  Scheme scheme;
  const char* name;
  int pairsNeeded;  // the highest pair number plus one
};

class PairsTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(PairsTest, EveryAttributesPairIsSetUp) {
  const SchemeCase& c = GetParam();
  const std::vector<pal::PairColours> pairs = pal::PairsFor(c.scheme);
  int highest = 0;
  for (const pal::PairColours& p : pairs) highest = std::max<int>(highest, p.pair);
  EXPECT_EQ(highest + 1, c.pairsNeeded);
  for (int attr = 0; attr < 256; ++attr) {
    const int pair = pal::LookFor(c.scheme, static_cast<uint8_t>(attr)).pair;
    if (pair == 0) continue;
    const auto it = std::find_if(pairs.begin(), pairs.end(), [&](const pal::PairColours& p) { return p.pair == pair; });
    ASSERT_NE(it, pairs.end()) << "attribute " << attr << " pair " << pair;
    if (c.scheme == Scheme::classic) {
      EXPECT_EQ(it->fg, pal::ClassicIndex(attr & 15)) << attr;
      EXPECT_EQ(it->bg, pal::ClassicIndex(attr >> 4 & 7)) << attr;
    }
    if (c.scheme == Scheme::classicDirect) {
      EXPECT_EQ(it->fg, static_cast<int>(pal::ClassicRgb(attr & 15))) << attr;
      EXPECT_EQ(it->bg, static_cast<int>(pal::ClassicRgb(attr >> 4 & 7))) << attr;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, PairsTest,
                         ::testing::Values(SchemeCase{Scheme::classic, "classic", 129},
                                           SchemeCase{Scheme::classicDirect, "classic_direct", 129},
                                           SchemeCase{Scheme::sixteen, "sixteen", 128},
                                           SchemeCase{Scheme::eight, "eight", 64}, SchemeCase{Scheme::mono, "mono", 1},
                                           SchemeCase{Scheme::none, "none", 1}),
                         [](const ::testing::TestParamInfo<SchemeCase>& info) {
                           return std::string(info.param.name);
                         });

// The console's colour order on the terminal's: 1 is blue, 4 red, 6 brown
// (the terminal's yellow), bright colours 8 above.
TEST(Palette, TerminalColoursInTheConsoleOrder) {
  const std::vector<pal::PairColours> pairs = pal::PairsFor(Scheme::sixteen);
  auto colours = [&](int fg, int bg) {
    const int pair = pal::LookFor(Scheme::sixteen, static_cast<uint8_t>(fg | bg << 4)).pair;
    const auto it = std::find_if(pairs.begin(), pairs.end(), [&](const pal::PairColours& p) { return p.pair == pair; });
    return it == pairs.end() ? pal::PairColours{-1, -1, -1} : *it;
  };
  EXPECT_EQ(colours(15, 1), (pal::PairColours{24, 15, 4})) << "white on blue";
  EXPECT_EQ(colours(4, 7), (pal::PairColours{115, 1, 7})) << "red on light grey";
  EXPECT_EQ(colours(0, 6), (pal::PairColours{103, 0, 3})) << "black on brown";
}

// The classic palette in the 256-colour cube and grey ramp: brown is
// AF5F00, not the terminal's yellow; the greys come from the ramp.
TEST(Palette, ClassicColoursNearestInThe256) {
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(pal::ClassicIndex(c), expected[c]) << "colour " << c;
  EXPECT_EQ(pal::Nearest256(0x000001), 16) << "the first 16 indices are never taken";
  EXPECT_EQ(pal::Nearest256(0xEEEEEE), 255);
}

TEST(Palette, ModeOfARun) {
  EXPECT_EQ(pal::ChooseMode(std::nullopt, nullptr), Mode::classic);
  EXPECT_EQ(pal::ChooseMode(std::nullopt, ""), Mode::classic) << "NO_COLOR empty counts as unset";
  EXPECT_EQ(pal::ChooseMode(std::nullopt, "1"), Mode::mono);
  EXPECT_EQ(pal::ChooseMode(Mode::classic, "1"), Mode::classic) << "the option wins";
  EXPECT_EQ(pal::ChooseMode(Mode::terminal, nullptr), Mode::terminal);
  for (Mode m : {Mode::classic, Mode::terminal, Mode::mono}) EXPECT_EQ(pal::ParseMode(pal::ModeName(m)), m);
  for (const char* word : {"", "Classic", "mon", "colour", "monochrome"})
    EXPECT_EQ(pal::ParseMode(word), std::nullopt) << word;
}

// Which schemes start the terminal's colours: mono never does.
TEST(Palette, MonoStartsNoColour) {
  EXPECT_EQ(pal::SchemeFor(Mode::mono, true, 256, 65536), Scheme::mono);
  EXPECT_FALSE(pal::UsesColour(Scheme::mono));
  EXPECT_FALSE(pal::UsesColour(Scheme::none));
  EXPECT_TRUE(pal::UsesColour(Scheme::classic));
}

}  // namespace
