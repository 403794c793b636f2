// A real conversion: the FAA NASR airway records of V386 in the 2014 layout
// (286 characters) rebuilt in the 2020 layout (309 characters), each record
// type onto the one of the same label and each field from the field of the
// same name. Every rebuilt record must verify clean against the 2020
// definition, carry the 2014 values, and leave the fields the 2014 layout
// lacks blank.
#include <filesystem>
#include <string>
#include <string_view>

#include "store/data_file.h"
#include "store/record_check.h"
#include "store/record_layout.h"
#include "store/transfer_run.h"
#include "store_fixture.h"

namespace {

const std::string kDataDir = VURNZEM_SOURCE_DIR "/../shared/data";
const std::string kDefnDir = VURNZEM_SOURCE_DIR "/tests/data/";

// Reads a definition file of tests/data and works out its layout.
DEFN* ReadLaidOut(const char* name) {
  const DefnFileRead read = ReadDefinitionFile(name, kDefnDir, 0);
  EXPECT_EQ(read.outcome, DefnRead::Read) << name;
  for (const Fault& f : read.faults) ADD_FAILURE() << name << ".DFN line " << f.line << ": " << f.text << f.second;
  if (read.outcome != DefnRead::Read) return nullptr;
  DefnActive = DefnTail;
  FormatWidths();
  return DefnTail;
}

RECTYPE* RecTypeLabelled(const DEFN& d, std::string_view label) {
  for (int i = 0; i < d.RTused; ++i)
    if (RECTYPE* rt = RecTypeAt(d.RTid[i]); rt && rt->rt.view() == label) return rt;
  return nullptr;
}

ACRONYM* AcronymNamed(const RECTYPE& rt, std::string_view name) {
  for (int j = 0; j < rt.Aused; ++j)
    if (ACRONYM* a = AcronymAt(rt.Aid[j]); a && a->acronym.view() == name) return a;
  return nullptr;
}

std::string_view Trimmed(std::string_view s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == s.npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

class AwyConversionTest : public StoreTest {};

}  // namespace

TEST_F(AwyConversionTest, V386From2014LayoutVerifiesAgainstThe2020Layout) {
  if (!std::filesystem::is_directory(kDataDir)) GTEST_SKIP() << "no shared data folder at " << kDataDir;
  DEFN* old = ReadLaidOut("AWY2014");
  DEFN* now = ReadLaidOut("AWY");
  ASSERT_NE(old, nullptr);
  ASSERT_NE(now, nullptr);
  ASSERT_GT(old->RTused, 0);

  // The links as the conversion set-up leaves them.
  int lacking = 0;
  for (int i = 0; i < old->RTused; ++i) {
    RECTYPE* from = RecTypeAt(old->RTid[i]);
    RECTYPE* onto = RecTypeLabelled(*now, from->rt.view());
    ASSERT_NE(onto, nullptr) << from->rt.c_str();
    from->reference = onto;
    for (int j = 0; j < onto->Aused; ++j) {
      ACRONYM* a = AcronymAt(onto->Aid[j]);
      a->reference = AcronymNamed(*from, a->acronym.view());
      if (!a->reference) {
        ++lacking;
        ASSERT_EQ(a->null, BLANKVALUE) << a->acronym.c_str();  // so its null value is blanks
      }
    }
  }
  EXPECT_EQ(lacking, 5);  // DMEMEA, DMEDIR, DMEOP, DMEOPDIR, DOGLEG

  TransferSetup setup;
  setup.source = old;
  setup.destination = now;
  setup.outCheck = OPT_CONVERT;
  RecordTransfer transfer(setup);

  RecordReader reader;
  Fault why;
  ASSERT_TRUE(reader.open(kDataDir + "/faa-nasr/awy-2015/AWY-V386.txt", "", &why)) << why.text << why.second;
  static RecordVerdict verdict;
  std::string out;
  std::string_view record;
  while (reader.next(record)) {
    SCOPED_TRACE("record " + std::to_string(reader.recordNumber()));
    out.clear();
    const RecordOutcome outcome = transfer.handle(record, out);
    ASSERT_EQ(outcome.reason, TransferReason::none);
    ASSERT_TRUE(outcome.written);
    EXPECT_FALSE(outcome.writtenBad);

    char rectyp[5];
    const RECTYPE* from = RecTypeAt(old->RTid[GetRT(*old, record, rectyp)]);
    const RECTYPE* onto = from->reference;
    EXPECT_EQ(static_cast<int>(out.size()), onto->order);
    EXPECT_EQ(CheckRecord(*now, out, verdict), RecordFault::none) << out;
    EXPECT_EQ(RecTypeAt(now->RTid[verdict.rtPosition]), onto);
    for (int j = 0; j < onto->Aused; ++j) {
      const ACRONYM* a = AcronymAt(onto->Aid[j]);
      const std::string_view field = std::string_view(out).substr(a->fstart, a->fwidth);
      if (a->reference) {
        const ACRONYM* s = a->reference;
        EXPECT_EQ(Trimmed(field), Trimmed(record.substr(s->fstart, s->fwidth))) << a->acronym.c_str();
      } else {
        EXPECT_EQ(field, std::string(a->fwidth, ' ')) << a->acronym.c_str();
      }
    }
  }
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(reader.recordNumber(), 28);
}
