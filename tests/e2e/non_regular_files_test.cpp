// Names that stand for something other than a regular file: a FIFO typed as
// a library is reported instead of hanging the program, and a save to a link
// to a device or a FIFO is refused with a message, leaving it as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_steps.h"

namespace fs = std::filesystem;

namespace {

// Library / Quit, whether or not the program offers to save first.
void Quit(Tmux& t) {
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("q");
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM") || Has(t, "Changes not saved")) << t.screen();
  if (Has(t, "Changes not saved")) {
    t.keys("n");
    ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM")) << t.screen();
  }
  t.keys("y");
  ASSERT_TRUE(t.waitExit());
  EXPECT_EQ(t.exitStatus(), 0);
}

// Answers the prompt for a library name in an 'S' alert.
void Name(Tmux& t, const std::string& prompt, const std::string& name) {
  ASSERT_TRUE(t.waitFor(prompt)) << t.screen();
  t.text(name);
  t.keys("Enter");
}

}  // namespace

TEST(NonRegularFiles, AFifoTypedAsALibraryIsReportedWithoutHanging) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_EQ(mkfifo((t.dir() + "/PIPE.LIB").c_str(), 0644), 0);
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("║DEFN │")) << t.screen();
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("New"));
  t.keys("n");
  Name(t, "please enter a name :", "PIPE");
  ASSERT_TRUE(t.waitFor("Not a regular file, left alone :")) << t.screen();
  EXPECT_TRUE(Has(t, "PIPE.LIB")) << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.waitGone("Not a regular file")) << t.screen();
  // No library is taken: no "NEW library" message, and no name on line 2.
  EXPECT_FALSE(t.waitFor("NEW library", 300)) << t.screen();
  EXPECT_EQ(t.row(2), "");
  EXPECT_EQ(fs::status(t.dir() + "/PIPE.LIB").type(), fs::file_type::fifo);
  Quit(t);
}

TEST(NonRegularFiles, ASaveToALinkToADeviceOrAFifoIsRefused) {
  REQUIRE_TMUX();
  Tmux t;
  // A twin of /dev/null where this user may make one, and a FIFO.
  std::vector<std::string> names;
  if (mknod((t.dir() + "/null_twin").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    fs::create_symlink("null_twin", t.dir() + "/dev.LIB");
    names.push_back("dev");
  }
  ASSERT_EQ(mkfifo((t.dir() + "/fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", t.dir() + "/pipe.LIB");
  names.push_back("pipe");

  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("║DEFN │")) << t.screen();
  t.text("zz");
  ASSERT_TRUE(t.waitFor("zz█"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("║ZZ   │0")) << t.screen();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    t.keys("M-l");
    ASSERT_TRUE(t.waitFor("Save       S"));
    t.keys("s");
    Name(t, "Please enter a name :", name);
    ASSERT_TRUE(t.waitFor("Not a regular file, left alone :")) << t.screen();
    EXPECT_TRUE(Has(t, name + ".LIB")) << t.screen();
    t.keys("Space");
    ASSERT_TRUE(t.waitGone("Not a regular file")) << t.screen();
    EXPECT_EQ(fs::symlink_status(t.dir() + "/" + name + ".LIB").type(), fs::file_type::symlink);
  }
  if (names.front() == "dev") {
    EXPECT_EQ(fs::status(t.dir() + "/null_twin").type(), fs::file_type::character);
  }
  EXPECT_EQ(fs::status(t.dir() + "/fifo").type(), fs::file_type::fifo);
  // Nothing was saved: Quit still offers to save.
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("q");
  ASSERT_TRUE(t.waitFor("Changes not saved")) << t.screen();
  t.keys("n");
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM")) << t.screen();
  t.keys("y");
  ASSERT_TRUE(t.waitExit());
  EXPECT_EQ(t.exitStatus(), 0);
}
