// Files that are not what their name claims, given to the library and the
// definition readers: a program, NUL bytes, a line of megabytes, no line end
// at all, a folder, a FIFO. Each gives a clear fault, or loads as far as it
// is sound, at once: no hang, no crash, no alert for each of a program's
// lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

// D (Demo) with SURV (LINE, EAST).
const std::string kLibrary =
    "1 2\r\nD\r\nDemo\r\n1 0 \r\nEND DEFN\r\n"
    "SURV\r\nSurvey\r\n2 0 1 \r\nEND RT\r\n"
    "LINE\r\nI6\r\nLine number\r\n\r\n\r\n19753246.000000\r\n"
    "EAST\r\nF10.2\r\nEasting\r\nm\r\ngrid\r\n-999.000000\r\n";
const std::string kDefinition =
    "DEFN 1 ST=RECD,RT=SURV; RT: A4\r\n"
    "DEFN 2 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\r\n"
    "DEFN 3 ST=RECD,RT=SURV; EAST: F10.2:  UNIT=m, NULL=-999, NAME=Easting\r\n"
    "DEFN 4 ST=RECD,RT=SURV; END DEFN\r\n";

constexpr std::size_t MEGABYTES = 4 << 20;

// What a program looks like to a reader: a header with NUL bytes, then
// bytes of every value with a line end now and then.
std::string Program() {
  std::string bytes("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20);
  std::mt19937 rng(7);
  while (bytes.size() < 200000) bytes += static_cast<char>(rng() % 256);
  return bytes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

enum class Make { Bytes, Folder, Fifo };

const char* const DAMAGED_AT_1 = "Library damaged at line 1 (read as far as it is sound) :";
const char* const NOT_REGULAR = "Not a regular file, left alone : ";
const char* const NO_SEMICOLON = "invalid definition line header - MISSING a ;";

struct InputCase {
  const char* name;
  Make make;
  std::string library;     // the bytes of X.LIB
  std::string definition;  // the bytes of X.DFN
  // What a load of X.LIB does: whether it takes the index, its one note
  // ("" for none; its second text is the file), the definitions it made.
  bool taken;
  std::string note;
  int definitions;
  // What a read of X.DFN does: its outcome, its last fault ("" for none),
  // how many it tells, the record types it made.
  DefnRead outcome;
  std::string lastFault;
  std::size_t faults;
  int recordTypes;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

std::vector<InputCase> Inputs() {
  const std::string nul(1, '\0');
  return {
      // Ten faulty lines told, then the reading stops.
      {"AProgram", Make::Bytes, Program(), Program(), true, DAMAGED_AT_1, 0, DefnRead::Read,
       "Too many faulty lines: not read past line ", 11, 0},
      {"NulBytesOnly", Make::Bytes, std::string(4096, '\0'), std::string(4096, '\0'), true, DAMAGED_AT_1, 0,
       DefnRead::Read, NO_SEMICOLON, 1, 0},
      // A library's text is cut at the NUL, as a name is (library_file_test);
      // a definition line says so, since what it loses is part of a field.
      {"ANulInAGoodFile", Make::Bytes, Replaced(kLibrary, "Survey", "Sur" + nul + "vey"),
       Replaced(kDefinition, "Easting", "East" + nul + "ing"), true, "", 1, DefnRead::Read,
       "WARNING - line cut at a NUL byte in", 1, 1},
      // The line quoted in the fault is cut, with its length said.
      {"ALineOfMegabytesAlone", Make::Bytes, std::string(MEGABYTES, 'x') + "\r\n",
       std::string(MEGABYTES, 'x') + "\r\n", true, DAMAGED_AT_1, 0, DefnRead::Read, NO_SEMICOLON, 1, 0},
      // A text longer than its field is cut to it, as any is.
      {"ALineOfMegabytesInAGoodFile", Make::Bytes, Replaced(kLibrary, "Survey", std::string(MEGABYTES, 's')),
       Replaced(kDefinition, "NAME=Easting", "NAME=" + std::string(MEGABYTES, 'e')), true, "", 1, DefnRead::Read,
       "", 0, 1},
      {"NoLineEndAtTheClose", Make::Bytes, kLibrary.substr(0, kLibrary.size() - 2),
       kDefinition.substr(0, kDefinition.size() - 2), true, "", 1, DefnRead::Read, "", 0, 1},
      {"MegabytesWithoutALineEnd", Make::Bytes, std::string(MEGABYTES, '7'), std::string(MEGABYTES, '7'), true,
       DAMAGED_AT_1, 0, DefnRead::Read, NO_SEMICOLON, 1, 0},
      {"AFolder", Make::Folder, "", "", false, NOT_REGULAR, 0, DefnRead::NotRegular, NOT_REGULAR, 1, 0},
      {"AFifo", Make::Fifo, "", "", false, NOT_REGULAR, 0, DefnRead::NotRegular, NOT_REGULAR, 1, 0},
  };
}

class NotWhatItClaims : public StoreTest, public ::testing::WithParamInterface<InputCase> {
 protected:
  void Make(const std::string& name, const std::string& bytes) {
    switch (GetParam().make) {
      case Make::Bytes:
        tmp.put(name, bytes);
        break;
      case Make::Folder:
        ASSERT_EQ(mkdir(tmp.at(name).c_str(), 0755), 0);
        break;
      case Make::Fifo:
        ASSERT_EQ(mkfifo(tmp.at(name).c_str(), 0644), 0);
        break;
    }
    alarm(30);  // a read that waited on the FIFO would hang the run
  }
  void TearDown() override { alarm(0); }
};

int Definitions() {
  int n = 0;
  for (const DEFN* d = DefnRoot; d; d = d->next) ++n;
  return n;
}

TEST_P(NotWhatItClaims, AsALibrary) {
  const InputCase& c = GetParam();
  Make("X.LIB", c.library);
  sourceName[0] = "X";
  const LibraryLoad load = LoadLibraryFile(0, "X.LIB", tmp.base());
  EXPECT_EQ(load.taken, c.taken);
  EXPECT_EQ(Definitions(), c.definitions);
  if (c.note.empty()) {
    EXPECT_TRUE(load.notes.empty()) << load.notes.front().text;
  } else {
    ASSERT_EQ(load.notes.size(), 1u);
    EXPECT_EQ(load.notes[0].text, c.note);
    EXPECT_EQ(load.notes[0].second, tmp.at("X.LIB"));
  }
}

TEST_P(NotWhatItClaims, AsADefinitionFile) {
  const InputCase& c = GetParam();
  Make("X.DFN", c.definition);
  const DefnFileRead read = ReadDefinitionFile("X", tmp.base(), 0);
  EXPECT_EQ(read.outcome, c.outcome);
  EXPECT_EQ(maxRecType, c.recordTypes);
  ASSERT_EQ(read.faults.size(), c.faults) << (read.faults.empty() ? "" : read.faults.back().text);
  if (c.faults == 0) return;
  EXPECT_EQ(read.faults.back().text.rfind(c.lastFault, 0), 0u) << read.faults.back().text;
  for (const Fault& f : read.faults) {
    // A line quoted whole when it is a line of a definition file, cut when
    // it is megabytes long, with its length.
    EXPECT_LE(f.second.size(), 300u) << f.text;
    if (f.second.size() > 256) EXPECT_NE(f.second.find(" characters)", 256), std::string::npos) << f.second;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, NotWhatItClaims, ::testing::ValuesIn(Inputs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
