// The version the program writes is the one the build's project() declares,
// read here straight from the top CMakeLists.txt rather than through the
// header the build makes from it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program_steps.h"

namespace {

std::string ProjectVersion() {
  std::ifstream in(std::string(VURNZEM_SOURCE_DIR) + "/CMakeLists.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::smatch m;
  if (!std::regex_search(s, m, std::regex(R"(project\s*\(\s*vurnzem\s+VERSION\s+([0-9][0-9.]*))"))) return "";
  return m[1];
}

TEST(Version, IsTheProjectsOnTheCommandLineAndInTheBanner) {
  const std::string version = ProjectVersion();
  ASSERT_FALSE(version.empty()) << "no project(vurnzem VERSION ...) in CMakeLists.txt";

  const DirectRun r = runDirect({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "vurnzem " + version + "\n");
  EXPECT_EQ(r.err, "");

  REQUIRE_TMUX();
  Tmux t;
  std::ofstream(t.dir() + "/A.LIB", std::ios::binary) << "0 0\r\nEND DEFN\r\nEND RT\r\n";
  t.start("", t.dir());
  ASSERT_TRUE(t.waitFor("FILE LIST")) << t.screen();  // the banner stays while the first library is chosen
  const std::string banner = "version " + version;
  const std::string row = t.row(6);  // right-aligned on the work area's fifth row
  EXPECT_TRUE(row.size() >= banner.size() && row.compare(row.size() - banner.size(), banner.size(), banner) == 0)
      << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("DEFN")) << t.screen();
  QuitProgram(t);
}

}  // namespace
