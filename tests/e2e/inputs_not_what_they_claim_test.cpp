// Data files that are not what their name claims, on the screen: a program,
// NUL bytes, a line of megabytes, no line end at all, a folder, a FIFO, each
// named K.ZEM and shown by Display data, checked by Verify data and copied by
// Export. The screen stays whole (every byte drawn as a character, never
// sent to the terminal as a control), a folder or a FIFO is told in one
// alert, nothing waits, and the tables come back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "program_steps.h"

namespace fs = std::filesystem;

namespace {

enum class Make { Bytes, Folder, Fifo };

struct DataCase {
  const char* name;
  Make make;
  std::string bytes;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

// Bytes of every value, the terminal's controls among them (ESC, CSI, BEL,
// NUL), with a line end now and then.
std::string Program() {
  std::string bytes("\x7f" "ELF\x02\x01\x01\0\0\0\x1b[2J\x1b[?1049l\x9b" "31m\a", 27);
  std::mt19937 rng(11);
  while (bytes.size() < 60000) bytes += static_cast<char>(rng() % 256);
  return bytes;
}

// The screen as wide as the terminal on every row, counted in characters.
bool RowsFit(const std::string& screen, std::string& wide) {
  std::size_t chars = 0;
  std::string row;
  for (const char c : screen) {
    if (c == '\n') {
      if (chars > 80) {
        wide = row;
        return false;
      }
      chars = 0;
      row.clear();
      continue;
    }
    row += c;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  }
  return true;
}

class NotWhatItClaimsOnTheScreen : public ::testing::TestWithParam<DataCase> {};

// Transfer / `hot`, then K.ZEM typed in the empty row of the pick list.
void PickK(Tmux& t, const std::string& hot) {
  t.keys("M-t");
  ASSERT_TRUE(t.waitFor("Verify  data")) << t.screen();
  t.keys(hot);
  ASSERT_TRUE(t.waitFor("FILENAME or MASK of")) << t.screen();
  t.keys("End");
  t.text("K.ZEM");
  ASSERT_TRUE(t.waitFor("K.ZEM")) << t.screen();
  t.keys("Enter");  // ends the typing and picks the row
}

// What a pick of K.ZEM shows when K.ZEM is no file to read: one alert,
// then the pick list again, left with Esc.
void ExpectRefused(Tmux& t) {
  ASSERT_TRUE(t.waitFor("Not a regular file, left alone :")) << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.waitGone("Not a regular file")) << t.screen();
  t.keys("Escape");
}

TEST_P(NotWhatItClaimsOnTheScreen, IsShownCheckedAndCopiedWithoutHarm) {
  REQUIRE_TMUX();
  const DataCase& c = GetParam();
  Tmux t;
  fs::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  const std::string k = t.dir() + "/K.ZEM";
  if (c.make == Make::Bytes)
    std::ofstream(k, std::ios::binary) << c.bytes;
  else if (c.make == Make::Folder)
    ASSERT_EQ(mkdir(k.c_str(), 0755), 0);
  else
    ASSERT_EQ(mkfifo(k.c_str(), 0644), 0);
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  std::string wide;

  // Display data, the records as they stand under the ruler.
  PickK(t, "d");
  if (c.make != Make::Bytes) {
    ExpectRefused(t);
  } else {
    ASSERT_TRUE(t.waitFor("Do you want to use the active Definition ?")) << t.screen();
    t.keys("n");
    ASSERT_TRUE(t.waitFor("K.ZEM")) << t.screen();
    ASSERT_TRUE(t.waitGone("Do you want to use")) << t.screen();
    EXPECT_TRUE(RowsFit(t.screen(), wide)) << "a row wider than the screen: " << wide << "\n" << t.screen();
    EXPECT_EQ(t.display("#{alternate_on}"), "1") << "a byte of the file reached the terminal as a control";
    t.keys("Escape");
  }
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();

  // Verify data, against the active definition.
  PickK(t, "v");
  if (c.make != Make::Bytes) {
    ExpectRefused(t);
  } else {
    ASSERT_TRUE(t.waitFor("K.ZEM")) << t.screen();
    ASSERT_TRUE(t.waitGone("FILENAME or MASK of")) << t.screen();
    EXPECT_TRUE(RowsFit(t.screen(), wide)) << "a row wider than the screen: " << wide << "\n" << t.screen();
    t.keys("Escape");
    if (t.waitFor("End-of-File", 1000)) t.keys("Enter");
  }
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();

  // Export of it into OUT.ZEM: copied as it came, or nothing written.
  ASSERT_TRUE(TypeDestination(t, "e", "OUT")) << t.screen();
  ASSERT_TRUE(t.waitFor("first SOURCE")) << t.screen();
  t.keys("End");
  t.text("K.ZEM");
  ASSERT_TRUE(t.waitFor("K.ZEM")) << t.screen();
  t.keys("Enter");
  if (c.make != Make::Bytes) {
    ASSERT_TRUE(t.waitFor("Not a regular file, left alone :")) << t.screen();
    t.keys("Space");
    ASSERT_TRUE(t.waitGone("Not a regular file")) << t.screen();
  } else {
    ASSERT_TRUE(t.waitFor("SOURCE to DESTINATION")) << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.waitFor("next SOURCE")) << t.screen();
    EXPECT_TRUE(RowsFit(t.screen(), wide)) << "a row wider than the screen: " << wide << "\n" << t.screen();
    t.keys("Escape");
  }
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  if (c.make == Make::Bytes) {
    EXPECT_GT(fs::file_size(t.dir() + "/OUT.ZEM"), 0u);
  }
  QuitProgram(t);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NotWhatItClaimsOnTheScreen,
    ::testing::Values(DataCase{"AProgram", Make::Bytes, Program()},
                      DataCase{"NulBytesOnly", Make::Bytes, std::string(20000, '\0')},
                      DataCase{"ALineOfMegabytes", Make::Bytes, std::string(4 << 20, 'x') + "\r\n"},
                      DataCase{"NoLineEndAtAll", Make::Bytes, std::string(3 << 20, '7')},
                      DataCase{"AFolder", Make::Folder, ""}, DataCase{"AFifo", Make::Fifo, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The configuration file VURNZEM.INI as something else: the program starts
// without a message and without waiting, and its end writes the setting it
// has (the first number of the file, or the usual 1) into a file, or leaves
// alone what is no file.
struct ConfigCase {
  const char* name;
  Make make;
  std::string bytes;
  const char* after;  // VURNZEM.INI after the end ("" for a folder or a FIFO left alone)
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigurationNotWhatItClaims : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigurationNotWhatItClaims, StartsWithoutAWordAndEnds) {
  REQUIRE_TMUX();
  const ConfigCase& c = GetParam();
  Tmux t;
  fs::copy_file(std::string(VURNZEM_SOURCE_DIR) + "/examples/DEMO.LIB", t.dir() + "/DEMO.LIB");
  const std::string ini = t.dir() + "/VURNZEM.INI";
  if (c.make == Make::Bytes)
    std::ofstream(ini, std::ios::binary) << c.bytes;
  else if (c.make == Make::Folder)
    ASSERT_EQ(mkdir(ini.c_str(), 0755), 0);
  else
    ASSERT_EQ(mkfifo(ini.c_str(), 0644), 0);
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║WX     │0")) << t.screen();
  QuitProgram(t);
  if (c.make == Make::Bytes)
    EXPECT_EQ(ReadFile(ini), c.after);
  else
    EXPECT_EQ(fs::symlink_status(ini).type(), c.make == Make::Folder ? fs::file_type::directory : fs::file_type::fifo);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConfigurationNotWhatItClaims,
    ::testing::Values(ConfigCase{"AProgram", Make::Bytes, Program(), "1"},
                      ConfigCase{"NulBytesOnly", Make::Bytes, std::string(4096, '\0'), "1"},
                      ConfigCase{"ALineOfMegabytesOfDigits", Make::Bytes, std::string(4 << 20, '7') + "\r\n", "1"},
                      ConfigCase{"ALineOfMegabytesOfBlanks", Make::Bytes, std::string(4 << 20, ' ') + "\r\n", "1"},
                      ConfigCase{"NoLineEndAtAll", Make::Bytes, "0", "0"}, ConfigCase{"AFolder", Make::Folder, "", ""},
                      ConfigCase{"AFifo", Make::Fifo, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
