// The "FILENAME or MASK of" pick list and the opening of the file chosen
// there, and how a record line is put on the screen.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "defn/library_file.h"
#include "transfer_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class PickFileTest : public TransferTest {
 protected:
  // Fills the temporary directory, which the fixture has made the working path, with small
  // one-line files. Tests about picking need only the names, so the content is the same in each.
  void Files(const Lines& names) const {
    for (const std::string& n : names) tmp.put(n, "line\r\n");
  }
  // Looks through the shots of the whole run, not just the last one. A false result means the text
  // stood on no screen at the moment a key was read.
  bool Shown(const std::string& text) const {
    for (const Shot& s : dev.shots)
      if (RowsWith(s, text)) return true;
    return false;
  }
};

// Types straight into the last row of the list, without the Enter that would open the name prompt
// there. The signature matches DirectCase::choose, so the function itself can serve as a case's
// value.
void TypeInEmptyRow(con::ScriptDevice& dev, const std::string& name) {
  dev.ext(kbd::END).type(name).key(kbd::ENTER);
}

// A name of exactly 100 characters, the longest a name may have.
const std::string LONGNAME = "long-" + std::string(91, 'x') + ".dat";

// The mask rows run the chooser, titled "AVAILABLE FILES", on their mask.
struct MaskRowCase {
  // Becomes the last part of the test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores.
  const char* name;
  int row;            // of the pick list
  // The order matters: the test accepts the entry the chooser starts on, so front() must be the
  // name expected in dataname.
  Lines listed;       // by the chooser, in its order
  Lines left;         // out of it
  // When empty, the test walks down to `row` instead; when set, `row` is not read.
  std::string typed;  // in the empty row instead
};
// GoogleTest prints a parameter through this operator. Without it a failure would show the raw
// bytes of the struct instead of the case's name.
std::ostream& operator<<(std::ostream& os, const MaskRowCase& c) { return os << c.name; }

// WithParamInterface is added beside the fixture because PickFileTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class MaskRowTest : public PickFileTest, public ::testing::WithParamInterface<MaskRowCase> {};

TEST_P(MaskRowTest, RunsTheChooser) {
  // b.dat is written before a.dat on purpose: the "all" case expects a.dat first, so the chooser
  // has to sort rather than keep the order of creation.
  Files({"b.dat", "a.dat", "C.ZEM", "D.ZEM"});
  if (GetParam().typed.empty()) {
    for (int i = 0; i < GetParam().row; ++i) dev.ext(kbd::DOWN);
    dev.key(kbd::ENTER);
  } else {
    TypeInEmptyRow(dev, GetParam().typed);
  }
  // This Enter is for the chooser, and takes the entry it starts on. It is the last key of the
  // script, so the last shot is the chooser's screen.
  dev.key(kbd::ENTER);
  EXPECT_EQ(PickFile("Display file", dataname, 'S'), 1);
  const Shot& chooser = dev.shots.back();
  EXPECT_EQ(RowsWith(chooser, "AVAILABLE FILES"), 1);
  EXPECT_EQ(RowsWith(chooser, "FILENAME or MASK of"), 0) << "the pick list went first";
  for (const std::string& n : GetParam().listed) EXPECT_EQ(RowsWith(chooser, n), 1) << n;
  for (const std::string& n : GetParam().left) EXPECT_EQ(RowsWith(chooser, n), 0) << n;
  // A file taken from the chooser is stored with its directory, unlike a name typed in the list,
  // which stays as typed.
  EXPECT_EQ(std::string(dataname.view()), tmp.base() + GetParam().listed.front());
  EXPECT_TRUE(dataReader.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Rows, MaskRowTest,
                         ::testing::Values(MaskRowCase{"all", 0, {"a.dat", "b.dat"}, {"C.ZEM", "D.ZEM"}, ""},
                                           MaskRowCase{"zem", 1, {"C.ZEM", "D.ZEM"}, {"a.dat", "b.dat"}, ""},
                                           MaskRowCase{"typed_question_mark", 5, {"b.dat"}, {"a.dat", "C.ZEM"}, "b?dat"}),
                         [](const ::testing::TestParamInfo<MaskRowCase>& info) { return std::string(info.param.name); });

// A name that holds no wildcard is opened as it stands, typed or offered
// again; the chooser is not run.
struct DirectCase {
  const char* name;
  std::string file;
  // Only queues keys, so it can run before PickFile. The name is passed for the cases that type
  // it; those that walk to a remembered row ignore it.
  std::function<void(con::ScriptDevice&, const std::string&)> choose;
};
std::ostream& operator<<(std::ostream& os, const DirectCase& c) { return os << c.name; }

// `row` counts from 0 at the top of the list: the third row takes two Downs, so 3 is the source's
// row and 4 the destination's.
void Remembered(con::ScriptDevice& dev, int row) {
  for (int i = 0; i < row; ++i) dev.ext(kbd::DOWN);
  dev.key(kbd::ENTER);
}

class DirectNameTest : public PickFileTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectNameTest, OpensAsTyped) {
  const std::string& file = GetParam().file;
  Files({file, "other.dat"});
  // Both remembered names are set for every case, while dataname stays empty, so the name found
  // there afterwards can only come from the choice.
  dataSource = std::string_view(file);
  dataDestination = std::string_view(file);
  GetParam().choose(dev, file);
  // Set just before the call, so that a change made by PickFile itself would show.
  saved = 1;
  ASSERT_EQ(PickFile("Display file", dataname, 'S'), 1);
  EXPECT_EQ(saved, 1) << "a name typed in the list is no change to the store";
  // The caller's name stays bare; only the reader's path has the working directory in front.
  EXPECT_EQ(std::string(dataname.view()), file);
  EXPECT_EQ(dataReader.path(), tmp.base() + file);
  EXPECT_FALSE(Shown("AVAILABLE FILES"));
  EXPECT_TRUE(dev.keys.empty());
  // However long the name, the box keeps its frame whole on the screen.
  for (const Shot& s : dev.shots) {
    EXPECT_EQ(s.text(47, 2, 1), "╔");
    EXPECT_EQ(s.text(47, 13, 1), "╚");
    const std::string top = Rows(s, 2, 2).front(), bottom = Rows(s, 13, 13).front();
    // The corner is one character on the screen but three bytes in UTF-8. Rows has cut the
    // trailing blanks, so the last three bytes must be the corner.
    EXPECT_EQ(top.substr(top.size() - 3), "╗");
    EXPECT_EQ(bottom.substr(bottom.size() - 3), "╝");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DirectNameTest,
    ::testing::Values(DirectCase{"typed_with_minus", "line-1.dat", TypeInEmptyRow},
                      DirectCase{"typed_lower_case", "lower.data", TypeInEmptyRow},
                      DirectCase{"typed_long", LONGNAME, TypeInEmptyRow},
                      DirectCase{"source_row", "from-source.dat",
                                 [](con::ScriptDevice& d, const std::string&) { Remembered(d, 3); }},
                      DirectCase{"destination_row_long", LONGNAME,
                                 [](con::ScriptDevice& d, const std::string&) { Remembered(d, 4); }}),
    [](const ::testing::TestParamInfo<DirectCase>& info) { return std::string(info.param.name); });

// The empty row asks for the name, by the kind of file wanted.
struct PromptCase {
  const char* name;
  char useFile;
  const char* note;
};
std::ostream& operator<<(std::ostream& os, const PromptCase& c) { return os << c.name; }

class EmptyRowTest : public PickFileTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(EmptyRowTest, PromptsForTheName) {
  // A destination that exists would first ask before replacing it.
  if (GetParam().useFile != 'D') Files({"typed.dat"});
  // The first Enter, on the row still empty, opens the prompt; the second ends the name typed
  // there.
  dev.ext(kbd::END).key(kbd::ENTER).type("typed.dat").key(kbd::ENTER);
  FileNameText name;
  EXPECT_EQ(PickFile("Some file", name, GetParam().useFile), 1);
  // ShotWith falls back to the last shot when the note is nowhere, so the count on the next line
  // is what proves the note was shown.
  const Shot& prompt = ShotWith(GetParam().note);
  EXPECT_EQ(RowsWith(prompt, GetParam().note), 1);
  EXPECT_EQ(RowsWith(prompt, "please enter a name :"), 1);
  EXPECT_EQ(std::string(name.view()), "typed.dat");
  // The kind decides which stream is opened: 'D' opens destStream for writing, the others open
  // dataReader.
  if (GetParam().useFile == 'D')
    EXPECT_TRUE(destStream.isOpen());
  else
    EXPECT_EQ(dataReader.path(), tmp.base() + "typed.dat");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EmptyRowTest,
                         ::testing::Values(PromptCase{"source", 'S', "need a SOURCE filename"},
                                           PromptCase{"plain", ' ', "need a filename"},
                                           PromptCase{"destination", 'D', "need a DESTINATION filename"}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

// The second Enter answers the prompt with an empty name, which gives 0 as Esc does, not the 2 of
// a failed open.
TEST_F(PickFileTest, NothingTypedAtThePromptIsNothingChosen) {
  dev.ext(kbd::END).key(kbd::ENTER).key(kbd::ENTER);
  EXPECT_EQ(PickFile("Display file", dataname, 'S'), 0);
  EXPECT_FALSE(dataReader.isOpen());
}

TEST_F(PickFileTest, EscChoosesNothing) {
  dataname = "kept.dat";
  dev.key(kbd::ESC);
  EXPECT_EQ(PickFile("Display file", dataname, 'S'), 0);
  EXPECT_EQ(std::string(dataname.view()), "kept.dat");
  EXPECT_FALSE(dataReader.isOpen());
}

TEST_F(PickFileTest, MaskMatchingNothingIsTold) {
  Files({"a.dat"});
  TypeInEmptyRow(dev, "*.xyz");
  // The alert waits for a key. A mask without matches still counts as nothing chosen, so the
  // result is 0 and dataname is left empty.
  dev.key('x');
  EXPECT_EQ(PickFile("Display file", dataname, 'S'), 0);
  EXPECT_EQ(RowsWith(dev.shots.back(), "There are no data files to open !"), 1);
  EXPECT_TRUE(dataname.empty());
  EXPECT_TRUE(dev.keys.empty());
}

// A file that cannot be read is told, and the result is 2.
struct FailCase {
  const char* name;
  std::string typed;
  const char* told;
};
std::ostream& operator<<(std::ostream& os, const FailCase& c) { return os << c.name; }

class OpenFailTest : public PickFileTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(OpenFailTest, IsTold) {
  // Made for both cases, though only "folder" names it: it exists but is no regular file, so it
  // gets a message of its own.
  std::filesystem::create_directory(tmp.at("folder"));
  TypeInEmptyRow(dev, GetParam().typed);
  dev.key('x');
  EXPECT_EQ(PickFile("Display file", dataname, 'S'), 2);
  const Shot& told = dev.shots.back();
  EXPECT_EQ(RowsWith(told, GetParam().told), 1);
  // The alert gives the full path, though only the bare name was typed.
  EXPECT_EQ(RowsWith(told, tmp.base() + GetParam().typed), 1);
  EXPECT_FALSE(dataReader.isOpen());
  EXPECT_TRUE(dev.keys.empty()) << "one alert";
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFailTest,
                         ::testing::Values(FailCase{"missing", "missing.dat", "Cannot open file"},
                                           FailCase{"folder", "folder", "Not a regular file, left alone :"}),
                         [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// A record of 100 characters at row 5 of the whole screen.
struct TextCase {
  const char* name;
  int wrap;
  // Empty stands for a last line without a line end; the rows used and the cursor must come out
  // the same as with one.
  std::string lineEnd;
  int rows;         // the result
  Lines shown;      // screen rows 5 to 7
  // The starting row 5 plus the rows used: 5 + 2 = 7 with wrap on, 5 + 1 = 6 with it off.
  int cursorRow;    // where the next record starts
};
std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

class CputTextTest : public TransferTest, public ::testing::WithParamInterface<TextCase> {};

// Digits repeat every ten columns. As 80 is a multiple of 10, the 20 characters wrapped from a
// record of 100 start at '0' again and equal Digits(20).
std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

TEST_P(CputTextTest, ShowsTheRecord) {
  wrap = GetParam().wrap;
  const std::string record = Digits(100) + GetParam().lineEnd;
  con::gotoxy(1, 5);
  EXPECT_EQ(cputText(record), GetParam().rows);
  EXPECT_EQ(con::wherex(), 1);
  EXPECT_EQ(con::wherey(), GetParam().cursorRow);
  Lines rows;
  for (int y = 5; y <= 7; ++y) {
    // Read from the live screen, since no key is read here and so no shot is taken.
    std::string r = con::screenRow(y);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    rows.push_back(r);
  }
  EXPECT_EQ(rows, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Wrap, CputTextTest,
    ::testing::Values(TextCase{"on", 1, "\n", 2, {Digits(80), Digits(20), ""}, 7},
                      TextCase{"on_last_line", 1, "", 2, {Digits(80), Digits(20), ""}, 7},
                      TextCase{"off", 0, "\n", 1, {Digits(80), "", ""}, 6},
                      TextCase{"off_last_line", 0, "", 1, {Digits(80), "", ""}, 6}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace

// A name too long to stand centred beside the count goes to the right, cut
// at its start, so the count and the file's own name both stay readable.
TEST_F(PickFileTest, ALongNameOnTheBottomRowKeepsItsEnd) {
  // 60 + 11 = 71 characters, too many to stand centred on a row of 80 beside the count.
  const std::string longName = std::string(60, 'd') + "/SURVEY.ZEM";
  FileNameText name;
  name = std::string_view(longName);
  ShowFileRow(name);
  // Drawn after the name on the same row, so the checks also prove that the count leaves the name
  // whole.
  ShowRecordCount(1234567, true);
  const std::string row = con::screenRow(25);
  EXPECT_EQ(row.substr(0, 33), "End-of-File at record 1234567    ");
  // The count's text takes 29 columns and four blanks follow, so the name starts at offset 33. Its
  // 46 columns are three dots and the last 43 characters, 32 of the 'd's and "/SURVEY.ZEM", ending
  // at column 79.
  EXPECT_EQ(row.substr(33, 46), "..." + longName.substr(longName.size() - 43));
  ShowFileRow(dataname = std::string_view("SURVEY.ZEM"));
  // Ten characters centred in 80 columns start at offset (80 - 10) / 2 = 35.
  EXPECT_EQ(con::screenRow(25).substr(35, 10), "SURVEY.ZEM") << "a short name stands centred";
}
