/*
 * Tests reading, writing and finding text files by name, on real files in a temporary folder.
 * Writers turn a line feed into CR LF and readers take the pair off again, so the tests compare
 * the raw bytes on one side and the lines on the other. A safe save leaves the old file alone
 * until close() puts the new text in its place; the tests therefore look at the folder before and
 * after that call and compare its full list of names, which would show a temporary file left
 * behind. The last tests turn to links, FIFOs, sockets and devices, which a save or a read must
 * follow or refuse without harm.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "support/temp_dir.h"
#include "include/vurnzem.h"

using namespace fio;

namespace {

// A fresh folder per test, removed afterwards.
class FileTest : public ::testing::Test {
 protected:
  // The reset takes no object: what it clears is shared by the whole process, so it is done on
  // both sides of a test to keep one from disturbing the next.
  void SetUp() override { resetTextFiles(); }
  void TearDown() override { resetTextFiles(); }

  // Lists the whole folder, not just the expected names, so that comparing the set also catches
  // files that should not be there.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(tmp.path())) out.insert(e.path().filename());
    return out;
  }
  // Puts the content down byte for byte and reads it back until readLine() says no. Each call
  // writes in.txt anew, so a test can call it many times.
  std::vector<std::string> lines(const std::string& content) {
    tmp.put("in.txt", content);
    TextFile f;
    EXPECT_TRUE(f.open("in.txt", Mode::Read, tmp.base()));
    std::vector<std::string> out;
    std::string line;
    while (f.readLine(line)) out.push_back(line);
    return out;
  }

  testkit::TempDir tmp{"textfile_"};
};

using Lines = std::vector<std::string>;

TEST_F(FileTest, WritingPutsCarriageReturnBeforeEveryLineFeed) {
  for (Mode mode : {Mode::Write, Mode::SafeWrite}) {
    TextFile f;
    ASSERT_TRUE(f.open("out.txt", mode, tmp.base()));
    f.print("%i %i \n", 2, 3);
    f.write("END DEFN\n");
    f.print("%lf\n", BLANKVALUE);
    f.write("100% as typed");  // never taken as a format
    f.put('\n');
    // A last line without a line feed gets no ending of its own: the file stops at the x.
    f.put('x');
    EXPECT_TRUE(f.close());
    EXPECT_EQ(tmp.read("out.txt"), "2 3 \r\nEND DEFN\r\n19753246.000000\r\n100% as typed\r\nx");
  }
}

TEST_F(FileTest, ReadingAcceptsBothLineEndsAndATrailingCtrlZ) {
  EXPECT_EQ(lines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines("a\nb\n"), (Lines{"a", "b"}));
  // An empty line in the middle counts, and so does a last line without an end. A line end that
  // closes the file starts no further line, as the rows above show.
  EXPECT_EQ(lines("a\r\n\r\nlast"), (Lines{"a", "", "last"}));
  EXPECT_EQ(lines("a\r\nb\r\n\x1a"), (Lines{"a", "b"}));
  EXPECT_EQ(lines("a\x1a"), (Lines{"a"}));
  EXPECT_EQ(lines(""), (Lines{}));
  // Only a closing Ctrl+Z ends the file; elsewhere it and a lone CR are data.
  EXPECT_EQ(lines("x\x1ay\r\nz"), (Lines{"x\x1ay", "z"}));
  // Only the one CR right before the line feed is dropped: of the two at the end the first stays,
  // as does the one between a and b.
  EXPECT_EQ(lines("a\rb\r\r\n"), (Lines{"a\rb\r"}));
}

TEST_F(FileTest, GetLineNeverOverflowsASmallBuffer) {
  tmp.put("in.txt", "abcdefgh\r\nz");
  TextFile f;
  ASSERT_TRUE(f.open("in.txt", Mode::Read, tmp.base()));
  char buf[8];
  // The buffer is larger than the size passed on, and filled with a mark, so a write one past the
  // limit lands in buf[4] and is seen instead of spoiling other memory.
  std::memset(buf, '#', sizeof buf);
  std::vector<std::string> got;
  while (f.getLine(buf, 4)) {
    got.push_back(buf);
    ASSERT_EQ(buf[4], '#');
  }
  // A size of 4 holds three characters and the closing zero, so the eight letters come as abc, def
  // and gh. Unlike readLine(), getLine() keeps the line feed; the CR before it is gone here too.
  EXPECT_EQ(got, (Lines{"abc", "def", "gh\n", "z"}));
  EXPECT_TRUE(f.atEnd());
}

TEST_F(FileTest, ReadsALongLineWhole) {
  std::string longLine(10000, 'q');
  EXPECT_EQ(lines(longLine + "\r\nnext"), (Lines{longLine, "next"}));
}

// The prefix chooses the base: 010 is octal 8 and 0x1F is 31. Reading stops at the first character
// that does not fit, so 09 gives 0 and leaves the 9, and 0xg gives 0 and leaves xg. White space
// before the number, line ends included, is skipped. A number too large for an int becomes INT_MAX
// or INT_MIN and still counts as read.
TEST_F(FileTest, IntegersFollowThePercentIRules) {
  struct Case {
    const char* content;
    bool read;
    int value;
    const char* rest;  // the rest of the line after the number; null: the end
  } cases[] = {
      {" 0x0\n", true, 0, ""},
      {"abc", false, 0, "abc"},
      {"010", true, 8, nullptr},
      {"0x1F,", true, 31, ","},
      {"\r\n\t -12 7", true, -12, " 7"},
      {"+5", true, 5, nullptr},
      {"09", true, 0, "9"},
      {"0xg", true, 0, "xg"},
      {"- 1", false, 0, "- 1"},
      {"99999999999", true, INT_MAX, nullptr},
      {"-99999999999", true, INT_MIN, nullptr},
      {"", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    tmp.put("n.txt", c.content);
    TextFile f;
    ASSERT_TRUE(f.open("n.txt", Mode::Read, tmp.base()));
    // No row has this value, so finding it afterwards proves that a failed read left the variable
    // alone.
    int v = -777;
    EXPECT_EQ(f.readInt(v), c.read);
    EXPECT_EQ(v, c.read ? c.value : -777);
    // Reading the rest of the line shows exactly where the number ended. In the first row the line
    // feed is still unread, so the result is an empty line; with a null rest there is nothing left
    // and readLine() fails.
    std::string rest;
    EXPECT_EQ(f.readLine(rest), c.rest != nullptr);
    if (c.rest) {
      EXPECT_EQ(rest, c.rest);
    }
  }
}

// An exponent is taken only when digits follow: "2e+" gives 2.0 and leaves "e+" for the next read.
// Likewise "info" is read as inf with the o left over, while "-infinity" is taken whole. A lone
// point or a sign before letters is no number, and all of it stays in the file.
TEST_F(FileTest, FloatingPointNumbersFollowThePercentLfRules) {
  struct Case {
    const char* content;
    bool read;
    double value;
    const char* rest;
  } cases[] = {
      {"19753246.000000\r\n", true, BLANKVALUE, ""},
      {"  -1.5e3x", true, -1500.0, "x"},
      {".5", true, 0.5, nullptr},
      {"7.", true, 7.0, nullptr},
      {"2e", true, 2.0, "e"},
      {"2e+", true, 2.0, "e+"},
      {".", false, 0, "."},
      {"-abc", false, 0, "-abc"},
      {"inf ", true, HUGE_VAL, " "},
      {"-infinity", true, -HUGE_VAL, nullptr},
      {"info", true, HUGE_VAL, "o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    tmp.put("d.txt", c.content);
    TextFile f;
    ASSERT_TRUE(f.open("d.txt", Mode::Read, tmp.base()));
    double v = -777;
    EXPECT_EQ(f.readDouble(v), c.read);
    EXPECT_EQ(v, c.read ? c.value : -777);
    std::string rest;
    EXPECT_EQ(f.readLine(rest), c.rest != nullptr);
    if (c.rest) {
      EXPECT_EQ(rest, c.rest);
    }
  }
}

TEST_F(FileTest, NumbersAndLinesInterleaveAsInALibraryFile) {
  tmp.put("demo.lib", "2 3\r\nD\r\nDemo\r\n2 0 1 \r\n");
  TextFile f;
  ASSERT_TRUE(f.open("demo.lib", Mode::Read, tmp.base()));
  int r = 0, a = 0, n = 0;
  std::string line;
  ASSERT_TRUE(f.readInt(r) && f.readInt(a));
  // readInt() stops right behind the 3. Without this call the next readLine() would return the
  // empty rest of the counts line instead of D.
  EXPECT_TRUE(f.readLine(line));  // the rest of the counts line
  EXPECT_EQ(line, "");
  EXPECT_TRUE(f.readLine(line));
  EXPECT_EQ(line, "D");
  EXPECT_TRUE(f.readLine(line));
  EXPECT_EQ(line, "Demo");
  std::vector<int> ids;
  ASSERT_TRUE(f.readInt(n));
  // The count is tested before the read, so with n = 2 no third number is tried and the space
  // after the last one is left for the next readLine().
  for (int i = 0, id; i < n && f.readInt(id); ++i) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
  EXPECT_TRUE(f.readLine(line));
  EXPECT_EQ(line, " ");
  EXPECT_FALSE(f.readLine(line));
  EXPECT_EQ((std::vector<int>{r, a}), (std::vector<int>{2, 3}));
}

TEST_F(FileTest, NamesAreMatchedWithoutRegardToCase) {
  tmp.put("DEMO.LIB", "old\r\n");
  EXPECT_EQ(resolvePath("demo.lib", tmp.base()), tmp.at("DEMO.LIB"));
  EXPECT_TRUE(exists("Demo.Lib", tmp.base()));
  // With no match in any spelling, the name comes back as it was typed, which is what a new file
  // will be called.
  EXPECT_EQ(resolvePath("new.lib", tmp.base()), tmp.at("new.lib"));
  EXPECT_FALSE(exists("new.lib", tmp.base()));

  TextFile f;
  ASSERT_TRUE(f.open("demo.lib", Mode::Read, tmp.base()));
  std::string line;
  EXPECT_TRUE(f.readLine(line));
  EXPECT_EQ(line, "old");
  f.close();

  // Both writers replace the existing file rather than make a second one.
  for (Mode mode : {Mode::Write, Mode::SafeWrite}) {
    ASSERT_TRUE(f.open("demo.lib", mode, tmp.base()));
    // path() gives the spelling found on disk, not the one asked for.
    EXPECT_EQ(f.path(), tmp.at("DEMO.LIB"));
    f.write(mode == Mode::Write ? "w\n" : "s\n");
    EXPECT_TRUE(f.close());
    EXPECT_EQ(names(), (std::set<std::string>{"DEMO.LIB"}));
    EXPECT_EQ(tmp.read("DEMO.LIB"), mode == Mode::Write ? "w\r\n" : "s\r\n");
  }

  EXPECT_TRUE(removeFile("demo.LIB", tmp.base()));
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(removeFile("demo.lib", tmp.base()));
}

TEST_F(FileTest, AnExactNameWinsAndSeveralSpellingsResolveTheSameWay) {
  tmp.put("demo.lib", "");
  tmp.put("DEMO.LIB", "");
  tmp.put("Demo.lib", "");
  std::filesystem::create_directory(tmp.at("data.lib"));  // a folder is never a match
  EXPECT_EQ(resolvePath("demo.lib", tmp.base()), tmp.at("demo.lib"));
  // With no exact match, one of the three spellings must be picked by a fixed rule and not by the
  // order the folder lists them; DEMO.LIB is the one that sorts first by bytes.
  EXPECT_EQ(resolvePath("dEMO.lib", tmp.base()), tmp.at("DEMO.LIB"));
  // The folder differs only in case, yet the name stays as typed because folders are passed over.
  EXPECT_EQ(resolvePath("DATA.LIB", tmp.base()), tmp.at("DATA.LIB"));
}

TEST_F(FileTest, ANameWithASlashIgnoresTheBase) {
  tmp.put("x.txt", "here\n");
  EXPECT_EQ(joinPath("x.txt", "/elsewhere/"), "/elsewhere/x.txt");
  EXPECT_EQ(joinPath("x.txt", "rel"), "rel/x.txt");
  EXPECT_EQ(joinPath("x.txt", ""), "x.txt");
  EXPECT_EQ(joinPath(tmp.at("x.txt"), "/elsewhere/"), tmp.at("x.txt"));
  // The base is ignored, but the last part of the path is still matched without regard to case:
  // X.TXT finds x.txt.
  EXPECT_EQ(resolvePath(tmp.base() + "X.TXT", "/elsewhere/"), tmp.at("x.txt"));
  TextFile f;
  EXPECT_TRUE(f.open(tmp.at("x.txt"), Mode::Read, "/elsewhere/"));
}

TEST_F(FileTest, SafeSaveReplacesTheFileAndKeepsItsPermissions) {
  tmp.put("keep.lib", "old\r\n");
  // The save puts a new file in the old one's place, so the mode has to be carried over; group
  // read without world read shows that it was.
  ASSERT_EQ(chmod(tmp.at("keep.lib").c_str(), 0640), 0);
  TextFile f;
  ASSERT_TRUE(f.open("keep.lib", Mode::SafeWrite, tmp.base()));
  f.write("new\n");
  EXPECT_EQ(tmp.read("keep.lib"), "old\r\n");  // untouched until the close
  EXPECT_TRUE(f.close());
  EXPECT_EQ(tmp.read("keep.lib"), "new\r\n");
  struct stat st;
  ASSERT_EQ(stat(tmp.at("keep.lib").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names(), (std::set<std::string>{"keep.lib"}));
}

TEST_F(FileTest, AReadOnlyFileIsNotReplaced) {
  tmp.put("ro.ini", "0");
  ASSERT_EQ(chmod(tmp.at("ro.ini").c_str(), 0444), 0);
  TextFile f;
  // Renaming over a file needs write permission on the folder, not on the file itself, so open()
  // has to refuse here; the rename alone would not be stopped by the 0444.
  EXPECT_FALSE(f.open("ro.ini", Mode::SafeWrite, tmp.base()));
  EXPECT_FALSE(f.errorText().empty());
  EXPECT_EQ(tmp.read("ro.ini"), "0");
  EXPECT_EQ(names(), (std::set<std::string>{"ro.ini"}));
  chmod(tmp.at("ro.ini").c_str(), 0644);
}

TEST_F(FileTest, AFailedSafeSaveLeavesTheOldFileAsItWas) {
  // Ends with a Ctrl+Z, which a reader would swallow, so the comparison below has to be of raw
  // bytes.
  const std::string old = "2 3 \r\nD\r\n\x1a";
  for (InjectedFailure where :
       {InjectedFailure::Write, InjectedFailure::Flush, InjectedFailure::Rename}) {
    SCOPED_TRACE(static_cast<int>(where));
    tmp.put("keep.lib", old);
    injectFailure(where);
    TextFile f;
    // The injected failures come after the opening, so this succeeds in each round. The results of
    // the two writes are not looked at: an error in any of the steps must still be told by
    // close().
    ASSERT_TRUE(f.open("KEEP.LIB", Mode::SafeWrite, tmp.base()));
    f.print("%i %i \n", 9, 9);
    f.write("lost\n");
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.errorText().empty());
    EXPECT_EQ(tmp.read("keep.lib"), old);
    EXPECT_EQ(names(), (std::set<std::string>{"keep.lib"}));
  }
  // The failure was for one save only.
  TextFile f;
  ASSERT_TRUE(f.open("keep.lib", Mode::SafeWrite, tmp.base()));
  // Nothing was written, yet the close counts as a full save and leaves an empty file.
  EXPECT_TRUE(f.close());
  EXPECT_EQ(tmp.read("keep.lib"), "");
}

TEST_F(FileTest, ASafeSaveNeverClosedDoesNotReplaceTheFile) {
  tmp.put("keep.lib", "old");
  {
    // Goes out of scope without a close(). The destructor must drop the half-written text and not
    // put it in place, since leaving early usually means that something went wrong.
    TextFile f;
    ASSERT_TRUE(f.open("keep.lib", Mode::SafeWrite, tmp.base()));
    f.write("half");
  }
  EXPECT_EQ(tmp.read("keep.lib"), "old");
  TextFile f;
  ASSERT_TRUE(f.open("keep.lib", Mode::SafeWrite, tmp.base()));
  f.abandon();
  EXPECT_EQ(tmp.read("keep.lib"), "old");
  EXPECT_EQ(names(), (std::set<std::string>{"keep.lib"}));
}

TEST_F(FileTest, OpeningAgainCommitsThePreviousSave) {
  TextFile f;
  ASSERT_TRUE(f.open("a.txt", Mode::SafeWrite, tmp.base()));
  f.write("one\n");
  // open() on an object still in a save closes that save first. No a.txt existed before, so this
  // read could not succeed if the save had been dropped.
  ASSERT_TRUE(f.open("a.txt", Mode::Read, tmp.base()));
  std::string line;
  EXPECT_TRUE(f.readLine(line));
  EXPECT_EQ(line, "one");
}

TEST_F(FileTest, AFullDiskIsReportedByTheClose) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TextFile f;
  // /dev/full takes the open and fails writes for lack of space. Plain Mode::Write accepts a
  // device, which SafeWrite refuses. The error may come up only when buffered text goes out, so
  // the close is what must report it.
  ASSERT_TRUE(f.open("/dev/full", Mode::Write));
  f.write(std::string(100000, 'x'));
  EXPECT_FALSE(f.close());
  EXPECT_FALSE(f.errorText().empty());
}

TEST_F(FileTest, OpenFailuresAreReported) {
  TextFile f;
  EXPECT_FALSE(f.open("missing.txt", Mode::Read, tmp.base()));
  EXPECT_FALSE(f.errorText().empty());
  EXPECT_FALSE(f.isOpen());
  EXPECT_FALSE(f.open(tmp.base() + "no/such/dir/x.txt", Mode::SafeWrite));
  EXPECT_FALSE(f.open(tmp.base() + "no/such/dir/x.txt", Mode::Write));
  std::filesystem::create_directory(tmp.at("sub"));
  EXPECT_FALSE(f.open("sub", Mode::Read, tmp.base()));
  EXPECT_FALSE(f.open("sub", Mode::SafeWrite, tmp.base()));
  // None of the refused opens may leave a file behind, not even a temporary one.
  EXPECT_EQ(names(), (std::set<std::string>{"sub"}));
  // Nothing open: reads end at once, writes fail, a close has nothing to lose.
  std::string line;
  EXPECT_FALSE(f.readLine(line));
  EXPECT_FALSE(f.write("x"));
  EXPECT_TRUE(f.close());
}

// A read that waited on a FIFO would hang the whole run: it ends it instead.
struct HangGuard {
  // Nothing here catches SIGALRM, so after 20 seconds it ends the process. The destructor calls it
  // off, also when an ASSERT leaves the test early, so that no later test is hit.
  HangGuard() { alarm(20); }
  ~HangGuard() { alarm(0); }
};

// The file type and device of what a path (links followed) stands for.
std::string kindAt(const std::string& path) {
  // stat() follows links, so a link that leads nowhere is reported as missing.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "missing";
  if (S_ISREG(st.st_mode)) return "regular";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISDIR(st.st_mode)) return "folder";
  // st_rdev is the device the node stands for; st_dev would be the one its folder is on. The
  // numbers tell /dev/null from another character device.
  if (S_ISCHR(st.st_mode))
    return "char " + std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
  return "other";
}

// Gives an empty string for what is not a link, so callers can compare before and after without
// asking which it is.
std::string linkText(const std::string& path) {
  char buf[512];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  // readlink() writes no closing zero, so the length must come from its result.
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

bool makeSocketFile(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The structure starts zeroed and one byte is held back, so the name always ends in a zero.
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  // bind() is what makes the file, and closing the descriptor does not remove it. On failure the
  // caller just leaves the socket out of its cases.
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

TEST_F(FileTest, ASaveThroughALinkReplacesTheFileItPointsAtAndKeepsTheLink) {
  std::filesystem::create_directory(tmp.at("real"));
  tmp.put("real/DATA.LIB", "old\r\n");
  // The text of a link is relative to the folder the link is in, not to the working directory.
  ASSERT_EQ(symlink("real/DATA.LIB", tmp.at("link.lib").c_str()), 0);
  ASSERT_EQ(symlink("link.lib", tmp.at("chain.lib").c_str()), 0);
  // Its target does not exist yet: the save has to create it in real, not put a plain file where
  // the link is.
  ASSERT_EQ(symlink("real/NEW.LIB", tmp.at("dangling.lib").c_str()), 0);
  struct Case {
    const char* name;
    const char* target;  // the file written, relative to the folder
  } cases[] = {{"link.lib", "real/DATA.LIB"}, {"chain.lib", "real/DATA.LIB"}, {"dangling.lib", "real/NEW.LIB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = linkText(tmp.at(c.name));
    TextFile f;
    ASSERT_TRUE(f.open(c.name, Mode::SafeWrite, tmp.base()));
    // The text is the name of the link, so the second save to DATA.LIB cannot pass on what the
    // first one left there.
    f.write(std::string(c.name) + "\n");
    EXPECT_TRUE(f.close()) << f.errorText();
    EXPECT_EQ(tmp.read(c.target), std::string(c.name) + "\r\n");
    EXPECT_EQ(linkText(tmp.at(c.name)), before) << "the link itself stays";
  }
  EXPECT_EQ(names(), (std::set<std::string>{"real", "link.lib", "chain.lib", "dangling.lib"}));
  std::set<std::string> inReal;
  for (auto& e : std::filesystem::directory_iterator(tmp.at("real"))) inReal.insert(e.path().filename());
  EXPECT_EQ(inReal, (std::set<std::string>{"DATA.LIB", "NEW.LIB"}));  // no temporary left

  // A link to itself never leads to a file, so the opening must give up with an error instead of
  // following it forever.
  ASSERT_EQ(symlink("loop.lib", tmp.at("loop.lib").c_str()), 0);
  TextFile f;
  EXPECT_FALSE(f.open("loop.lib", Mode::SafeWrite, tmp.base()));
}

// A save to anything but a regular file is refused and leaves it as it was:
// a device (here a twin of /dev/null, or /dev/null itself where this user
// could not replace it anyway), a FIFO, a socket, directly or through a link.
TEST_F(FileTest, ASaveToWhatIsNotARegularFileIsRefusedAndLeavesItAlone) {
  HangGuard guard;
  std::vector<std::string> targets;
  ASSERT_EQ(mkfifo(tmp.at("fifo").c_str(), 0644), 0);
  targets.push_back("fifo");
  ASSERT_EQ(symlink("fifo", tmp.at("to_fifo.lib").c_str()), 0);
  targets.push_back("to_fifo.lib");
  if (makeSocketFile(tmp.at("sock"))) targets.push_back("sock");
  // Making a device node needs privileges. Where it is denied, the case is left out and the test
  // goes on with the others.
  if (mknod(tmp.at("null_twin").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    ASSERT_EQ(symlink("null_twin", tmp.at("to_device.lib").c_str()), 0);
    targets.push_back("to_device.lib");
  }
  // Replacing a file takes write permission on its folder, which is why /dev is asked about and
  // not /dev/null.
  if (access("/dev", W_OK) != 0) {
    ASSERT_EQ(symlink("/dev/null", tmp.at("to_dev_null.lib").c_str()), 0);
    targets.push_back("to_dev_null.lib");
  }
  // Taken once all targets are made, so it holds whichever of them this system allowed.
  const std::set<std::string> before = names();
  for (const std::string& name : targets) {
    SCOPED_TRACE(name);
    // The kind is read through the link and the text from the link itself. Both unchanged means
    // that neither the link nor what it leads to was replaced.
    const std::string kind = kindAt(tmp.at(name));
    const std::string link = linkText(tmp.at(name));
    EXPECT_EQ(kindOf(name, tmp.base()), Kind::Other);
    TextFile f;
    EXPECT_FALSE(f.open(name, Mode::SafeWrite, tmp.base()));
    EXPECT_TRUE(f.notRegular());
    EXPECT_FALSE(f.errorText().empty());
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(kindAt(tmp.at(name)), kind);
    EXPECT_EQ(linkText(tmp.at(name)), link);
  }
  EXPECT_EQ(kindAt("/dev/null"), "char 1,3");
  EXPECT_EQ(names(), before);

  // Something other than a regular file put in the file's place while the
  // save was being written is left alone too.
  tmp.put("swapped.lib", "old");
  TextFile f;
  ASSERT_TRUE(f.open("swapped.lib", Mode::SafeWrite, tmp.base()));
  f.write("new");
  ASSERT_EQ(unlink(tmp.at("swapped.lib").c_str()), 0);
  ASSERT_EQ(mkfifo(tmp.at("swapped.lib").c_str(), 0644), 0);
  // open() saw a regular file, so only a second look at the target during the close can notice the
  // FIFO; a plain rename would have replaced it.
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(f.notRegular());
  EXPECT_EQ(kindAt(tmp.at("swapped.lib")), "fifo");
  // The FIFO is the one new name: the temporary file of the refused save must be gone.
  std::set<std::string> after = before;
  after.insert("swapped.lib");
  EXPECT_EQ(names(), after);
}

TEST_F(FileTest, ReadingRefusesWhatIsNotARegularFileWithoutWaiting) {
  HangGuard guard;
  ASSERT_EQ(mkfifo(tmp.at("fifo.lib").c_str(), 0644), 0);  // no writer: an open would wait for one
  ASSERT_EQ(symlink("fifo.lib", tmp.at("to_fifo.lib").c_str()), 0);
  std::filesystem::create_directory(tmp.at("folder.lib"));
  tmp.put("plain.lib", "x\r\n");
  ASSERT_EQ(symlink("plain.lib", tmp.at("to_plain.lib").c_str()), 0);
  // Each of these would harm a reader in its own way: a FIFO makes it wait, a folder can be opened
  // but not read, and /dev/zero never comes to an end of line.
  for (const std::string& name :
       {tmp.at("fifo.lib"), tmp.at("to_fifo.lib"), tmp.at("folder.lib"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    TextFile f;
    EXPECT_FALSE(f.open(name, Mode::Read));
    EXPECT_TRUE(f.notRegular());
    EXPECT_FALSE(f.errorText().empty());
    EXPECT_EQ(kindOf(name), Kind::Other);
  }
  EXPECT_EQ(kindAt(tmp.at("fifo.lib")), "fifo");
  // A link to a regular file reads it; a missing file is no refusal of this kind.
  TextFile f;
  ASSERT_TRUE(f.open("to_plain.lib", Mode::Read, tmp.base()));
  std::string line;
  EXPECT_TRUE(f.readLine(line));
  EXPECT_EQ(line, "x");
  EXPECT_EQ(kindOf("to_plain.lib", tmp.base()), Kind::Regular);
  // The object still has the link's file open; the failed open must report a missing file, and
  // notRegular() is how a caller tells the two failures apart.
  EXPECT_FALSE(f.open("missing.lib", Mode::Read, tmp.base()));
  EXPECT_FALSE(f.notRegular());
  EXPECT_EQ(kindOf("missing.lib", tmp.base()), Kind::Missing);
}

}  // namespace
