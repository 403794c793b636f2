// Display and Verify from the Transfer menu, as a newcomer meets them on the
// demo: a data file chosen through the pick list and the chooser, its pages,
// and the tables drawn again afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_steps.h"

namespace {

// The demo started as `make run` starts it, on its library.
bool StartOnDemo(Tmux& t) {
  const std::string demo = t.dir() + "/demo";
  std::filesystem::create_directory(demo);
  t.startCommand("sh " + std::string(VURNZEM_SOURCE_DIR) + "/tools/run_demo.sh " VURNZEM_BINARY " " + demo,
                 t.dir());
  if (!t.waitFor("FILE LIST")) return false;
  t.keys("Enter");
  return t.waitFor("║SURVEY");
}

// Transfer / the entry of `hot`, then the "*.ZEM" row of the pick list and
// the file `down` rows below the first in the chooser.
bool ChooseDataFile(Tmux& t, const std::string& hot, int down) {
  t.keys("M-t");
  if (!t.waitFor("Verify  data")) return false;
  t.keys(hot);
  if (!t.waitFor("FILENAME or MASK of")) return false;
  t.keys("Down Enter");
  if (!t.waitFor("SURVEY.ZEM")) return false;
  for (int i = 0; i < down; ++i) t.keys("Down");
  t.keys("Enter");
  return t.waitGone("FILENAME or MASK of");
}

}  // namespace

TEST(Transfers, VerifyShowsTheFaultyRecordsThenTheTablesComeBack) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnDemo(t)) << t.screen();
  ASSERT_TRUE(ChooseDataFile(t, "v", 0)) << t.screen();
  // The first page fills with the headings and the three faulty records;
  // PgDn reads on to the end.
  ASSERT_TRUE(t.waitFor("format error in record 11 at item EAST")) << t.screen();
  const std::string page = t.screen();
  EXPECT_NE(page.find("Record type of null with length 61 starting at record 2"), std::string::npos) << page;
  EXPECT_NE(page.find("Record type of LINE with length 39 starting at record 3"), std::string::npos) << page;
  EXPECT_NE(page.find("LINENO EAST       NORTH       DEPTH"), std::string::npos) << page;
  EXPECT_NE(page.find("format error in record 9 at item DEPTH"), std::string::npos) << page;
  EXPECT_NE(page.find("LINE     3 512545.67 6123456.78  4x.3"), std::string::npos) << page;
  EXPECT_NE(page.find("inconsistant with defined record length at record 10"), std::string::npos) << page;
  EXPECT_EQ(page.find("at record 12"), std::string::npos) << "a missing value written as its null is good";
  EXPECT_EQ(page.find("in record 12"), std::string::npos) << "a missing value written as its null is good";
  EXPECT_NE(t.row(25).find("SURVEY.ZEM"), std::string::npos) << t.row(25);
  t.keys("PageDown");
  ASSERT_TRUE(t.waitFor("End-of-File at record")) << t.screen();
  EXPECT_TRUE(Begins(t.row(25), "End-of-File at record 13")) << t.row(25);
  t.keys("Enter");
  ASSERT_TRUE(t.waitGone("End-of-File")) << t.screen();
  ASSERT_TRUE(t.waitFor("║SURVEY")) << t.screen();
  EXPECT_TRUE(Has(t, "Library")) << "the menu bar is drawn again";
  QuitProgram(t);
}

TEST(Transfers, DisplaySplitsRecordsIntoTheFieldsOfTheActiveDefinition) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnDemo(t)) << t.screen();
  t.keys("Down");  // WX, the weather stations
  ASSERT_TRUE(t.waitFor("║STAT")) << t.screen();
  ASSERT_TRUE(ChooseDataFile(t, "d", 1)) << t.screen();
  ASSERT_TRUE(t.waitFor("Do you want to use the active Definition ?")) << t.screen();
  t.keys("y");
  // The first page ends where the window does; PgDn shows the last record.
  ASSERT_TRUE(t.waitFor("record 8")) << t.screen();
  const std::string page = t.screen();
  EXPECT_NE(page.find("Record type of STAT"), std::string::npos) << page;
  EXPECT_NE(page.find("STNID  LAT      LON       ELEV"), std::string::npos) << page;
  EXPECT_NE(page.find("NSEA01   56.123     3.456    12"), std::string::npos) << page;
  EXPECT_NE(page.find("TIME TEMP   PRES    WSPD"), std::string::npos) << page;
  EXPECT_NE(page.find("   0    7.2  1012.4   8.5"), std::string::npos) << page;
  t.keys("PageDown");
  ASSERT_TRUE(t.waitFor("End-of-File at record 9")) << t.screen();
  EXPECT_TRUE(Begins(t.row(3), " 100    7.4  1012.6   8.2")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.waitGone("End-of-File")) << t.screen();
  ASSERT_TRUE(t.waitFor("║SURVEY")) << t.screen();
  QuitProgram(t);
}

TEST(Transfers, DisplayWithoutTheDefinitionShowsRawLinesUnderARuler) {
  REQUIRE_TMUX();
  Tmux t;
  ASSERT_TRUE(StartOnDemo(t)) << t.screen();
  ASSERT_TRUE(ChooseDataFile(t, "d", 0)) << t.screen();
  ASSERT_TRUE(t.waitFor("Do you want to use the active Definition ?")) << t.screen();
  t.keys("n");
  ASSERT_TRUE(t.waitFor("End-of-File at record 13")) << t.screen();
  EXPECT_TRUE(Begins(t.row(3), "HEADNORTHSEA20261201RV POLARIS")) << t.screen();
  EXPECT_TRUE(Begins(t.row(5), "LINE     1 512345.67 6123456.78   45.3")) << t.screen();
  EXPECT_NE(t.row(2).find("10"), std::string::npos) << "the ruler marks every tenth column: " << t.row(2);
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("║SURVEY")) << t.screen();
  QuitProgram(t);
}
