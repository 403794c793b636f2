// `vurnzem extract`: CSV with a column for the record type and JSON Lines,
// numbers as numbers, blanks and null values empty or null, quoting, faulty
// records left out, and the output replaced only when whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace {

// Good records of both types (a null easting, a blank one, a remark with a
// comma and a quote), one of the wrong length.
const char* const kData =
    "SURV000001   1234.50\r\n"
    "SURV000002   -999.00\r\n"
    "SURV000003          \r\n"
    "say \"a,b\"   \r\n"
    "SURV000004    12.5\r\n"
    "SURV000005   12x4.50\r\n";

}  // namespace

TEST_F(CliTest, ExtractCsvHasAColumnForTheRecordType) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", kData);
  const Result r = Run({"extract", "S.DFN", "A.ZEM"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "record_type,LINE,EAST,REM\r\n"
            "SURV,1,1234.5,\r\n"
            "SURV,2,,\r\n"
            "SURV,3,,\r\n"
            "<>,,,\"say \"\"a,b\"\"\"\r\n"
            "SURV,5,,\r\n");
  EXPECT_EQ(r.err,
            "A.ZEM:5: wrong length: left out\n"
            "A.ZEM:6: bad field EAST: \"   12x4.50\" written as none\n");
}

TEST_F(CliTest, ExtractJsonLinesWritesNumbersAsNumbersAndNullsAsNull) {
  tmp.put("S.DFN", kSurveyDfn);
  const Result r = RunWithInput({"extract", "S", "--format", "jsonl", "-"}, kData);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "{\"record_type\":\"SURV\",\"LINE\":1,\"EAST\":1234.5}\n"
            "{\"record_type\":\"SURV\",\"LINE\":2,\"EAST\":null}\n"
            "{\"record_type\":\"SURV\",\"LINE\":3,\"EAST\":null}\n"
            "{\"record_type\":\"<>\",\"REM\":\"say \\\"a,b\\\"\"}\n"
            "{\"record_type\":\"SURV\",\"LINE\":5,\"EAST\":null}\n");
}

TEST_F(CliTest, ExtractToAFileReplacesItOnlyWhenWhole) {
  tmp.put("S.DFN", kSurveyDfn);
  tmp.put("A.ZEM", "SURV000001   1234.50\n");
  tmp.put("OUT.CSV", "old");
  EXPECT_EQ(Run({"extract", "S.DFN", "-o", "OUT.CSV", "A.ZEM", "NONE.ZEM"}).status, 2);
  EXPECT_EQ(tmp.read("OUT.CSV"), "old");
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 3) << "no temporary file left";
  const Result r = Run({"extract", "S.DFN", "-o", "OUT.CSV", "A.ZEM"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(tmp.read("OUT.CSV"), "record_type,LINE,EAST,REM\r\nSURV,1,1234.5,\r\n");
}

TEST_F(CliTest, ExtractBadUsage) {
  tmp.put("S.DFN", kSurveyDfn);
  const Result r = Run({"extract", "S.DFN", "--format", "xml", "A.ZEM"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Usage: vurnzem extract"), std::string::npos) << r.err;
}
