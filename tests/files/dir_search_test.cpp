/*
 * Tests the wildcard matcher by itself with a table, then directory searches in a small folder
 * built afresh for each test. The folder tests mostly go through found(), which runs one search
 * from findFirst to its end and gathers the names in a set, so the order in which the folder is
 * read does not matter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "files/dir_search.h"
#include "support/temp_dir.h"

using namespace fio;

namespace {

// The pattern has to cover the whole name, so ALPHA.LIBX fails. A closing ".*" also fits a name
// without a dot: "*.*" takes README and "DATA.*" takes DATA, but not DATAX.
TEST(WildcardMatch, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.LIB", "ALPHA.LIB", true},
      {"*.LIB", "alpha.lib", true},
      {"*.lib", "GAMMA.LIB", true},
      {"*.LIB", "BETA.BAK", false},
      {"*.LIB", "ALPHA.LIBX", false},
      {"*.LIB", "LIB", false},
      {"*.LIB", ".LIB", true},
      {"**.ZEM", "LINES.ZEM", true},
      {"*.*", "README", true},
      {"*.*", "DATA1.DAT", true},
      {"*.*", "a.b.c", true},
      {"DATA.*", "DATA", true},
      {"DATA.*", "DATAX", false},
      {"*", "anything.at.all", true},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      {"?", "a", true},
      {"?", "", false},
      {"?", "ab", false},
      {"D?TA?.DAT", "DATA1.DAT", true},
      {"D?TA?.DAT", "DATA.DAT", false},
      {"*A*A*", "banana", true},
      {"*A*A*A*A", "banana", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

class DirSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"ALPHA.LIB", "BETA.BAK", "GAMMA.LIB", "README", ".HIDDEN.LIB"})
      std::ofstream(dir_ + n) << "x";
    // The next four entries all fit *.LIB by name and differ in what they are; only LINK.LIB,
    // which leads to a file, may be listed.
    std::filesystem::create_directory(dir_ + "SUB.LIB");
    std::filesystem::create_symlink(dir_ + "ALPHA.LIB", dir_ + "LINK.LIB");
    std::filesystem::create_directory_symlink(dir_ + "SUB.LIB", dir_ + "DLINK.LIB");
    std::filesystem::create_symlink(dir_ + "nowhere", dir_ + "BROKEN.LIB");
  }

  std::set<std::string> found(const std::string& pattern) {
    std::set<std::string> out;
    DirSearch s;
    for (bool ok = s.findFirst(pattern); ok; ok = s.findNext()) {
      // The set would hide a name reported twice, so the result of the insert is checked.
      EXPECT_TRUE(out.insert(s.name()).second) << "twice: " << s.name();
    }
    // A search that has ended, or never found anything, must go on saying so.
    EXPECT_FALSE(s.findNext());
    return out;
  }

  testkit::TempDir tmp{"dirsearch_"};
  // Built from tmp, so it must stay declared after it.
  const std::string dir_{tmp.base()};
};

TEST_F(DirSearchTest, ListsOnlyOrdinaryFilesThatFit) {
  EXPECT_EQ(found(dir_ + "*.LIB"), (std::set<std::string>{"ALPHA.LIB", "GAMMA.LIB", "LINK.LIB"}));
  EXPECT_EQ(found(dir_ + "*.lib"), found(dir_ + "*.LIB"));
  EXPECT_EQ(found(dir_ + "*.*"),
            (std::set<std::string>{"ALPHA.LIB", "BETA.BAK", "GAMMA.LIB", "LINK.LIB", "README"}));
  EXPECT_EQ(found(dir_ + ".*"), (std::set<std::string>{".HIDDEN.LIB"}));
}

TEST_F(DirSearchTest, NothingFoundAndMissingFolder) {
  EXPECT_TRUE(found(dir_ + "*.ZEM").empty());
  EXPECT_TRUE(found(dir_ + "nosuch/*.*").empty());
}

TEST_F(DirSearchTest, APatternWithoutAFolderSearchesTheCurrentOne) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  auto got = found("G*");
  // The working directory belongs to the whole process, so it is put back before the result is
  // checked.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(got, (std::set<std::string>{"GAMMA.LIB"}));
}

TEST_F(DirSearchTest, FindFirstStartsAfreshEachTime) {
  DirSearch s;
  ASSERT_TRUE(s.findFirst(dir_ + "ALPHA.*"));
  EXPECT_EQ(s.name(), "ALPHA.LIB");
  // The first search is left unfinished on purpose: nothing of it may show in the second.
  ASSERT_TRUE(s.findFirst(dir_ + "README"));
  EXPECT_EQ(s.name(), "README");
  EXPECT_FALSE(s.findNext());
}

}  // namespace
