// Real fixed-width data that nobody on this project wrote, checked against
// definition files written from its published layouts (tests/data/*.DFN):
// FAA NASR airway, navaid, fix, ILS and holding-pattern records (several
// labelled record types each), the older 286-character airway layout, and
// IERS Earth-orientation records (one unlabelled record type, blank fields
// for missing values, and a file with two records of the wrong length).
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"
#include "store/record_check.h"
#include "store/record_layout.h"
#include "store_fixture.h"
#include "support/temp_dir.h"

namespace {

const std::string kDataDir = VURNZEM_SOURCE_DIR "/../shared/data";
const std::string kDefnDir = VURNZEM_SOURCE_DIR "/tests/data/";

bool HaveData() { return std::filesystem::is_directory(kDataDir); }

const char* FaultName(RecordFault f) {
  switch (f) {
    case RecordFault::none: return "none";
    case RecordFault::unrecognised: return "unrecognised";
    case RecordFault::length: return "length";
    case RecordFault::fields: return "fields";
  }
  return "?";
}

struct Faulty {
  long record;
  RecordFault fault;
  bool operator==(const Faulty&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Faulty& f) {
  return os << "record " << f.record << " " << FaultName(f.fault);
}

struct DataCase {
  const char* name;    // the case's name
  const char* defn;    // definition file in tests/data, without ".DFN"
  const char* file;    // data file under the shared data folder
  int recordLength;    // the layout's record length, line end not counted
  long records;        // records in the file
  std::vector<Faulty> faulty;
};

std::ostream& operator<<(std::ostream& os, const DataCase& c) { return os << c.name; }

const DataCase kCases[] = {
    {"AwyNasr2020", "AWY", "faa-nasr/AWY.txt", 309, 10, {}},
    {"NavNasr", "NAV", "faa-nasr/NAV.txt", 802, 10, {}},
    {"FixNasr", "FIX", "faa-nasr/FIX.txt", 466, 10, {}},
    {"IlsNasr", "ILS", "faa-nasr/ILS.txt", 378, 10, {}},
    {"HpfNasr", "HPF", "faa-nasr/HPF.txt", 487, 10, {}},
    {"AwyV386Layout2014Lf", "AWY2014", "faa-nasr/awy-2015/AWY-V386.txt", 286, 28, {}},
    {"AwyV386Layout2014Crlf", "AWY2014", "faa-nasr/awy-2015/AWY-V386.crlf.txt", 286, 28, {}},
    {"IersExcerptLf", "FINALS", "iers-finals2000A/iers_a_excerpt.txt", 187, 60, {}},
    {"IersExcerptCrlf", "FINALS", "iers-finals2000A/iers_a_excerpt.crlf.txt", 187, 60, {}},
    // Its first record lacks the two trailing blanks, its last stops after
    // column 78.
    {"Finals2016TwoShortLf", "FINALS", "iers-finals2000A/finals2000A-2016-04-30-test.txt", 187, 181,
     {{1, RecordFault::length}, {181, RecordFault::length}}},
    {"Finals2016TwoShortCrlf", "FINALS", "iers-finals2000A/finals2000A-2016-04-30-test.crlf.txt", 187, 181,
     {{1, RecordFault::length}, {181, RecordFault::length}}},
};

// Reads a definition file of tests/data into the store and makes it the
// active definition; the read must be clean.
const DEFN* ReadDefn(const char* defn) {
  const DefnFileRead read = ReadDefinitionFile(defn, kDefnDir, 0);
  EXPECT_EQ(read.outcome, DefnRead::Read) << defn;
  for (const Fault& f : read.faults)
    ADD_FAILURE() << defn << ".DFN line " << f.line << ": " << f.text << " | " << f.second;
  if (read.outcome != DefnRead::Read) return nullptr;
  DefnActive = DefnTail;
  return DefnTail;
}

// What a verdict says about a record, for the failure message.
std::string Describe(const RecordVerdict& v, std::string_view record) {
  std::ostringstream os;
  os << FaultName(v.fault) << " (type " << v.rectyp << ", " << record.size() << " characters)";
  for (int i = 0; i < v.badCount; ++i)
    os << " " << (v.bad[i].acronym ? v.bad[i].acronym->acronym.c_str() : "?") << "=\""
       << record.substr(v.bad[i].start, v.bad[i].width) << "\"";
  return os.str();
}

class RealDataTest : public StoreTest, public ::testing::WithParamInterface<DataCase> {};

}  // namespace

TEST_P(RealDataTest, EveryRecordVerifiesAgainstItsPublishedLayout) {
  if (!HaveData()) GTEST_SKIP() << "no shared data folder at " << kDataDir;
  const DataCase& c = GetParam();
  const DEFN* defn = ReadDefn(c.defn);
  ASSERT_NE(defn, nullptr);
  FormatWidths();
  ASSERT_GT(defn->RTused, 0);
  for (int i = 0; i < defn->RTused; ++i) {
    const RECTYPE* rt = RecTypeAt(defn->RTid[i]);
    ASSERT_NE(rt, nullptr);
    // The label (when there is one) and the fields tile the record exactly.
    EXPECT_EQ(rt->order, c.recordLength + 1) << "record type \"" << rt->rt.c_str() << "\"";
  }

  RecordReader reader;
  Fault why;
  ASSERT_TRUE(reader.open(kDataDir + "/" + c.file, "", &why)) << why.text << why.second;
  static RecordVerdict verdict;  // large; reused from record to record
  std::vector<Faulty> faulty;
  std::string_view record;
  while (reader.next(record)) {
    const RecordFault fault = CheckRecord(*defn, record, verdict);
    if (fault == RecordFault::none) continue;
    faulty.push_back({reader.recordNumber(), fault});
    const bool expected = std::find(c.faulty.begin(), c.faulty.end(), faulty.back()) != c.faulty.end();
    if (!expected) ADD_FAILURE() << "record " << reader.recordNumber() << ": " << Describe(verdict, record);
  }
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(reader.recordNumber(), c.records);
  EXPECT_EQ(faulty, c.faulty);
}

INSTANTIATE_TEST_SUITE_P(Files, RealDataTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

namespace {

class DefnFileBytesTest : public StoreTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// The definition files are kept exactly as the program writes them: read and
// written back, each gives its own bytes.
TEST_P(DefnFileBytesTest, ReadAndWrittenBackGivesTheSameBytes) {
  const std::string name = GetParam();
  const std::string bytes = testkit::ReadBytes(kDefnDir + name + ".DFN");
  ASSERT_FALSE(bytes.empty()) << name << ".DFN";
  const DEFN* defn = ReadDefn(name.c_str());
  ASSERT_NE(defn, nullptr);

  std::string crlf;
  for (char ch : DefnFileText(*defn)) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  EXPECT_EQ(crlf, bytes);
  EXPECT_FALSE(DefnFileFault(*defn).has_value());
  ASSERT_EQ(WriteDefnFile(*defn, name + ".DFN", tmp.base()), std::nullopt);
  EXPECT_EQ(tmp.read(name + ".DFN"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Definitions, DefnFileBytesTest,
                         ::testing::Values("AWY", "AWY2014", "NAV", "FIX", "ILS", "HPF", "FINALS"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
