// The demo library kept in examples/ must stay a library the program reads
// whole and writes back unchanged, or the demo run starts on a damaged store.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/defn_store.h"
#include "defn/library_file.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "lists/list_model.h"
#include "files/text_file.h"
#include "screen/screenio.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"
#include "support/test_support.h"
#include "include/module_reset.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) { return testkit::ReadBytes(p.string()); }

class DemoLibraryTest : public ::testing::Test {
 protected:
  DemoLibraryTest() {
    con::setDevice(&keys);
    ResetAll();
    GetScreen();
    NullLists();
    fio::resetTextFiles();
  }
  ~DemoLibraryTest() override {
    con::setDevice(nullptr);
    ResetAll();
  }

  const fs::path examples = fs::path(VURNZEM_SOURCE_DIR) / "examples";
  con::ScriptSession session;
  testkit::ScreenRecorder keys;
  testkit::TempDir outDir{"demolib_"};
  fs::path out = outDir.path();
};

std::vector<std::string> Labels(const DEFN* d) {
  std::vector<std::string> labels;
  for (int i = 0; i < d->RTused; ++i) labels.emplace_back(RT_ptr[d->RTid[i]]->rt.view());
  return labels;
}

TEST_F(DemoLibraryTest, LoadsWholeAndSavesBackByteForByte) {
  const std::string original = Bytes(examples / "DEMO.LIB");
  ASSERT_FALSE(original.empty()) << "examples/DEMO.LIB is missing";

  // Loaded as Library/New loads a typed name; any message (a damaged or an
  // empty library) would wait for a key and run out of them.
  workpath = (examples.string() + "/").c_str();
  keys.type("DEMO").key('\r');
  GetLib('n');
  for (const std::string& shot : keys.shots) {
    EXPECT_EQ(shot.find("damaged"), std::string::npos) << shot;
    EXPECT_EQ(shot.find("NEW library"), std::string::npos) << shot;
  }
  ASSERT_EQ(maxLibraries, 1);

  ASSERT_NE(DefnRoot, nullptr);
  ASSERT_NE(DefnRoot->next, nullptr);
  EXPECT_EQ(DefnRoot->next->next, nullptr);
  EXPECT_EQ(DefnRoot->defn, "SURVEY");
  EXPECT_EQ(Labels(DefnRoot), (std::vector<std::string>{"HEAD", "LINE", "<>"}));
  EXPECT_EQ(DefnRoot->next->defn, "WX");
  EXPECT_EQ(Labels(DefnRoot->next), (std::vector<std::string>{"STAT", "OBSV"}));
  for (int s = 0; s < maxRecType; ++s) {
    ASSERT_GT(RT_ptr[s]->Aused, 0) << RT_ptr[s]->rt.view();
    for (int i = 0; i < RT_ptr[s]->Aused; ++i) {
      ASSERT_LT(RT_ptr[s]->Aid[i], maxAcronym);
      EXPECT_FALSE(Acronym_ptr[RT_ptr[s]->Aid[i]]->format.empty());
    }
  }
  bool someNull = false, someBlank = false;
  for (int a = 0; a < maxAcronym; ++a) (Acronym_ptr[a]->null == BLANKVALUE ? someBlank : someNull) = true;
  EXPECT_TRUE(someNull && someBlank) << "the demo shows fields with and without a null value";

  // Saved under a new name elsewhere, so the file in the tree is not touched.
  keys.type((out / "COPY").string()).key('\r');
  SaveLib(0, " Saving as a new LIBRARY");
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Bytes(out / "COPY.LIB"), original);
  EXPECT_EQ(Bytes(examples / "DEMO.LIB"), original);
}

}  // namespace
