#include "app/configure.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "defn/library_file.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "files/text_file.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"
#include "support/test_support.h"
#include "include/module_reset.h"

namespace fs = std::filesystem;

namespace {

// The program is started in a fresh folder (the current directory), with no
// working directory set, as at a real start.
class ConfigureTest : public ::testing::Test {
 protected:
  ConfigureTest() {
    con::setDevice(&keys);
    ResetAll();
    GetScreen();
    fio::resetTextFiles();
    folder.enter();
  }
  ~ConfigureTest() override {
    con::setDevice(nullptr);
    ResetAll();
    fio::resetTextFiles();
  }

  static std::string Bytes(const fs::path& p) { return testkit::ReadBytes(p.string()); }
  static void Put(const fs::path& p, const std::string& bytes) { testkit::PutBytes(p.string(), bytes); }
  static int Entries(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }

  con::ScriptSession session;
  testkit::ScreenRecorder keys;
  testkit::TempDir folder{"configure_"};  // the current directory until the test ends
  fs::path start = folder.path();
};

TEST_F(ConfigureTest, NoFileStartsInWrapModeAndTheRunWritesOne) {
  LoadConfigure();
  EXPECT_EQ(wrap, 1);
  EXPECT_FALSE(fs::exists(start / "VURNZEM.INI"));
  EXPECT_TRUE(keys.shots.empty());  // silent: no message waited for a key

  SaveConfigure();
  EXPECT_EQ(Bytes(start / "VURNZEM.INI"), "1");  // no line end, nothing else
  EXPECT_FALSE(stream.isOpen());
}

TEST_F(ConfigureTest, EachSettingComesBackAfterAnotherRun) {
  for (int value : {0, 1}) {
    SCOPED_TRACE(value);
    wrap = value;
    SaveConfigure();  // the second round replaces the file without a question
    EXPECT_EQ(Bytes(start / "VURNZEM.INI"), std::to_string(value));
    wrap = 1 - value;
    LoadConfigure();
    EXPECT_EQ(wrap, value);
    EXPECT_FALSE(stream.isOpen());
  }
  EXPECT_EQ(Entries(start), 1);
}

TEST_F(ConfigureTest, ReadsTheFirstIntegerTheWayPercentIDoes) {
  struct Case {
    const char* file;
    int before;
    int after;
  } cases[] = {
      {"0", 1, 0},
      {" 0x0\n", 1, 0},
      {"\r\n\t 0\r\n", 1, 0},
      {"00", 1, 0},        // octal zero
      {"010", 0, 1},       // octal eight
      {"0x10", 0, 1},
      {"-1", 0, 1},
      {"7 0", 0, 1},       // only the first number counts
      {"0abc", 1, 0},
      {"99999999999", 0, 1},
      {"abc", 1, 1},       // no number: the setting stays
      {"abc", 0, 0},
      {"", 0, 0},
      {"\r\n", 0, 0},
      {"x1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "file \"" << c.file << "\", wrap " << c.before);
    Put(start / "VURNZEM.INI", c.file);
    wrap = c.before;
    LoadConfigure();
    EXPECT_EQ(wrap, c.after);
    EXPECT_FALSE(stream.isOpen());
  }
  EXPECT_TRUE(keys.shots.empty());
}

TEST_F(ConfigureTest, FileNamedInOtherCaseIsReadAndReplaced) {
  Put(start / "vurnzem.ini", "0");
  LoadConfigure();
  EXPECT_EQ(wrap, 0);
  wrap = 1;
  SaveConfigure();
  EXPECT_EQ(Bytes(start / "vurnzem.ini"), "1");
  EXPECT_EQ(Entries(start), 1);
}

TEST_F(ConfigureTest, WrittenIntoTheWorkingDirectoryOfTheEnd) {
  Put(start / "VURNZEM.INI", "0");
  LoadConfigure();
  ASSERT_EQ(wrap, 0);

  const fs::path other = start / "other";
  fs::create_directory(other);
  workpath = (other.string() + "/").c_str();  // set from the Options menu during the run
  wrap = 1;
  SaveConfigure();
  EXPECT_EQ(Bytes(other / "VURNZEM.INI"), "1");
  EXPECT_EQ(Bytes(start / "VURNZEM.INI"), "0");

  // The next start, in the folder the program was started from.
  workpath.clear();
  CellEditorReset();
  LoadConfigure();
  EXPECT_EQ(wrap, 0);
}

TEST_F(ConfigureTest, FileThatCannotBeCreatedIsReported) {
  const fs::path missing = start / "gone";
  workpath = (missing.string() + "/").c_str();
  keys.key(' ');
  SaveConfigure();
  EXPECT_TRUE(keys.shown("Cannot open file"));
  EXPECT_TRUE(keys.shown((missing / "VURNZEM.INI").string()));
  EXPECT_FALSE(stream.isOpen());
  EXPECT_EQ(Entries(start), 0);
}

TEST_F(ConfigureTest, ReadOnlyFileIsReportedAndKeepsItsContent) {
  Put(start / "VURNZEM.INI", "0");
  fs::permissions(start / "VURNZEM.INI", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  wrap = 1;
  keys.key(' ');
  SaveConfigure();
  EXPECT_TRUE(keys.shown("Cannot open file"));
  EXPECT_TRUE(keys.shown("VURNZEM.INI"));
  EXPECT_EQ(Bytes(start / "VURNZEM.INI"), "0");
  EXPECT_EQ(Entries(start), 1);
}

TEST_F(ConfigureTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  for (auto failure : {fio::InjectedFailure::Write, fio::InjectedFailure::Flush, fio::InjectedFailure::Rename}) {
    SCOPED_TRACE(static_cast<int>(failure));
    keys.shots.clear();
    Put(start / "VURNZEM.INI", "0");
    wrap = 1;
    fio::injectFailure(failure);
    keys.key(' ');
    SaveConfigure();
    EXPECT_TRUE(keys.shown("Cannot write file"));
    EXPECT_TRUE(keys.shown("VURNZEM.INI"));
    EXPECT_FALSE(keys.shown("Cannot open file"));
    EXPECT_EQ(Bytes(start / "VURNZEM.INI"), "0");
    EXPECT_EQ(Entries(start), 1);  // no half-written file left beside it
    EXPECT_FALSE(stream.isOpen());
  }
}

// A configuration file that is no regular file is passed over both ways:
// nothing read (a FIFO must not hang the start), nothing written, no message.
// The device is a twin of /dev/null where this user may make one.
TEST_F(ConfigureTest, ConfigurationThatIsNoRegularFileIsIgnored) {
  testkit::TempDir devices{"configure_dev_"};
  const std::string twin = devices.at("null");
  const bool haveDevice = mknod(twin.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  alarm(20);  // a read waiting on the FIFO would hang the run: end it instead
  for (const bool fifo : {true, false}) {
    if (!fifo && !haveDevice) continue;
    SCOPED_TRACE(fifo ? "fifo" : "link to a device");
    fs::remove(start / "VURNZEM.INI");
    if (fifo)
      ASSERT_EQ(mkfifo((start / "VURNZEM.INI").c_str(), 0644), 0);
    else
      fs::create_symlink(twin, start / "VURNZEM.INI");
    wrap = 0;
    LoadConfigure();
    EXPECT_EQ(wrap, 0);
    EXPECT_FALSE(stream.isOpen());
    wrap = 1;
    SaveConfigure();
    EXPECT_EQ(fs::symlink_status(start / "VURNZEM.INI").type(), fifo ? fs::file_type::fifo : fs::file_type::symlink);
    if (haveDevice) {
      EXPECT_TRUE(fs::is_character_file(twin));
    }
    EXPECT_EQ(Entries(start), 1);
  }
  alarm(0);
  EXPECT_TRUE(keys.shots.empty());
}

}  // namespace
