// The record loop of export and import without a screen: records copied as
// they come, with their label added or removed, tested for their type, length
// and fields at each check level, and rebuilt field by field in another
// definition's layout through the record type and acronym links.
#include <string>
#include <vector>

#include "store/record_layout.h"
#include "store/transfer_run.h"
#include "store_fixture.h"

namespace {

using Files = std::vector<std::vector<std::string>>;

// One letter per record: w written, B rebuilt and written with a field
// without value, "." neither written nor reported, L F U the reason it was
// left out (length, format, type unknown); ? anything else.
char Code(const RecordOutcome& o) {
  if (o.written) {
    if (o.writtenBad) return o.reason == TransferReason::format ? 'B' : '?';
    return o.reason == TransferReason::none ? 'w' : '?';
  }
  if (o.writtenBad) return '?';
  switch (o.reason) {
    case TransferReason::none: return '.';
    case TransferReason::length: return 'L';
    case TransferReason::format: return 'F';
    case TransferReason::conversion: return 'C';
    case TransferReason::unknown: return 'U';
  }
  return '?';
}

struct Result {
  std::string out;
  std::string outcomes;
};

// Handles the records of each file in turn, a new file begun between them.
Result Transfer(const TransferSetup& setup, const Files& files) {
  RecordTransfer transfer(setup);
  Result run;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (f > 0) transfer.startFile();
    for (const std::string& record : files[f]) run.outcomes += Code(transfer.handle(record, run.out));
  }
  return run;
}

TransferSetup OptionsFor(const DEFN* source, int outCheck, const char* addLabel = "    ") {
  TransferSetup s;
  s.source = source;
  s.outCheck = outCheck;
  std::snprintf(s.addLabel, sizeof s.addLabel, "%s", addLabel);
  return s;
}

class TransferFixture : public StoreTest {
 protected:
  static DEFN* NewDefn(const char* name) {
    DEFN* d = AllocDefn(-1);
    d->defn = name;
    DefnActive = d;
    return d;
  }
  static void Layout(DEFN* d) {
    DefnActive = d;
    FormatWidths();
  }
};

// --- copying, with the tests below conversion -----------------------------

// DATA: LINE I6, EAST F10.2 (null -999), NAME A8; 28 characters and the line end.
const std::string kGood1 = "DATA    42      1.50abc     \n";
const std::string kGood2 = "DATA    43      2.50def     \n";
const std::string kShort = "DATA    44      3.50ghi    \n";
const std::string kBadLine = "DATA   4.5      1.50abc     \n";
const std::string kUnknown = "XXXX    42      1.50abc     \n";
const std::string kLastNoEnd = "DATA    45      4.50jkl     ";
// Without their label (as ADD takes them).
const std::string kBody1 = kGood1.substr(4);
const std::string kBodyShort = kShort.substr(4);

struct CopyCase {
  const char* name;
  int outCheck;
  const char* addLabel;
  Files files;
  std::string out;
  const char* outcomes;
};

std::ostream& operator<<(std::ostream& os, const CopyCase& c) { return os << c.name; }

const std::string kTwenty = "abcdefghij0123456789";

const CopyCase kCopyCases[] = {
    {"NoOptionsTwoFilesEveryLineUnchanged", 0, "", {{kGood1, kUnknown}, {kShort, kLastNoEnd}},
     kGood1 + kUnknown + kShort + kLastNoEnd + "\n", "wwww"},
    {"RemoveLeavesTheTwentyCharacters", OPT_REMOVE, "", {{"DATA" + kTwenty + "\n", "DATA" + kTwenty}},
     kTwenty + "\n" + kTwenty + "\n", "ww"},
    {"RemoveOfAShortLine", OPT_REMOVE, "", {{"AB\n", "\n"}}, "\n\n", "ww"},
    {"AddPutsTheLabelBeforeEachLine", OPT_ADD, "DAT", {{"12345\n", "abc"}}, "DAT 12345\nDAT abc\n", "ww"},
    {"LengthTenRecordsTwoShort", OPT_LENGTH, "",
     {{kGood1, kGood2, kShort, kGood1, kGood2, kGood1, kShort, kGood1, kGood2, kGood1}},
     kGood1 + kGood2 + kGood1 + kGood2 + kGood1 + kGood1 + kGood2 + kGood1, "wwLwwwLwww"},
    {"LengthThreeUnknownNoneWritten", OPT_LENGTH, "", {{kGood1, kUnknown, kUnknown, kUnknown, kGood2}},
     kGood1 + kGood2, "wUUUw"},
    {"LengthLetsABadFieldThrough", OPT_LENGTH, "", {{kBadLine}}, kBadLine, "w"},
    {"LengthLastLineWithoutItsEnd", OPT_LENGTH, "", {{kGood1, kLastNoEnd}}, kGood1, "wL"},
    {"FormatsFindTheBadField", OPT_FORMATS, "", {{kGood1, kBadLine, kShort, kUnknown, kGood2}},
     kGood1 + kGood2, "wFLUw"},
    {"RemoveWithFormats", OPT_REMOVE | OPT_FORMATS, "", {{kGood1, kBadLine}}, kGood1.substr(4), "wF"},
    // The records carry no label: they are of the type whose label is added.
    {"AddWithLengthTypedByTheAddedLabel", OPT_ADD | OPT_LENGTH, "DATA",
     {{kBody1, kBodyShort, "XXXX" + kBody1.substr(4)}}, "DATA" + kBody1 + "DATA" + "XXXX" + kBody1.substr(4),
     "wLw"},
    {"AddWithFormatsReadsTheFieldsFromColumnZero", OPT_ADD | OPT_FORMATS, "DATA",
     {{kBody1, kBadLine.substr(4)}}, "DATA" + kBody1, "wF"},
    // A label the source lacks: typed by the first four characters.
    {"AddOfALabelTheSourceLacks", OPT_ADD | OPT_LENGTH, "DAT", {{kBody1, "DATA" + kBody1.substr(4)}},
     "DAT DATA" + kBody1.substr(4), "Uw"},
};

class CopyTest : public TransferFixture, public ::testing::WithParamInterface<CopyCase> {};

}  // namespace

TEST_P(CopyTest, WritesWhatPassesItsTests) {
  const CopyCase& c = GetParam();
  DEFN* d = NewDefn("SURVEY");
  RECTYPE* data = AddRecType("DATA");
  AddAcronym(*data, "LINE", "I6");
  AddAcronym(*data, "EAST", "F10.2", -999);
  AddAcronym(*data, "NAME", "A8");
  Layout(d);
  ASSERT_EQ(data->order, 29);

  const Result run = Transfer(OptionsFor(d, c.outCheck, c.addLabel), c.files);
  EXPECT_EQ(run.outcomes, c.outcomes);
  EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(Options, CopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(ReasonTextTest, TheWordsOfEachReason) {
  EXPECT_STREQ(ReasonText(TransferReason::none), "");
  EXPECT_STREQ(ReasonText(TransferReason::length), "wrong length");
  EXPECT_STREQ(ReasonText(TransferReason::format), "bad format");
  EXPECT_STREQ(ReasonText(TransferReason::conversion), "conversion");
  EXPECT_STREQ(ReasonText(TransferReason::unknown), "RT unknown");
}

// --- conversion -----------------------------------------------------------

namespace {

// SRCA: X I3, Y A2, Z F6.2 (15 characters); SRCB: P A4, without a
// destination. Onto DST: X I3 from X, Z E10.3 from Z, W I6 from nothing.
const std::string kSrcGood = "SRCA 12ab  1.50\n";
const std::string kSrcBlankZ = "SRCA 12ab      \n";
const std::string kSrcBadX = "SRCA4.5ab  1.50\n";
const std::string kSrcShort = "SRCA 12ab 1.50\n";
const std::string kSrcB = "SRCB 123\n";
const std::string kSrcUnknown = "QQQQ 12ab  1.50\n";
const std::string kDst = "DST  12 1.500e+00 -9999\n";

struct ConvertCase {
  const char* name;
  int outCheck;  // CONVERT is added
  bool wHasNull;
  const char* addLabel;
  Files files;
  std::string out;
  const char* outcomes;
};

std::ostream& operator<<(std::ostream& os, const ConvertCase& c) { return os << c.name; }

const ConvertCase kConvertCases[] = {
    {"WFromItsNull", 0, true, "", {{kSrcGood}}, kDst, "w"},
    {"WWithoutNullIsBlank", 0, false, "", {{kSrcGood}}, "DST  12 1.500e+00      \n", "w"},
    {"LengthAlwaysTested", 0, true, "", {{kSrcShort, kSrcGood}}, kDst, "Lw"},
    {"FieldsNotTestedWithoutFormats", OPT_LENGTH, true, "", {{kSrcShort, kSrcBadX}},
     "DST 4.5 1.500e+00 -9999\n", "Lw"},
    {"FormatsBeforeConverting", OPT_FORMATS, true, "", {{kSrcBadX, kSrcGood, kSrcShort}}, kDst, "FwL"},
    {"NoValueWrittenBadAsBlanks", 0, true, "", {{kSrcBlankZ, kSrcGood}},
     "DST  12           -9999\n" + kDst, "Bw"},
    {"NoValueAfterFormatsPassBlank", OPT_FORMATS, true, "", {{kSrcBlankZ}}, "DST  12           -9999\n", "B"},
    {"RemoveLeavesTheLabelOut", OPT_REMOVE, true, "", {{kSrcGood}}, kDst.substr(4), "w"},
    {"TypeWithoutDestinationSkippedUnreported", 0, true, "", {{kSrcB, kSrcGood, kSrcB, kSrcUnknown}}, kDst,
     ".w.U"},
    {"AddReadsTheFieldsWithoutTheirLabel", OPT_ADD, true, "SRCA", {{kSrcGood.substr(4), kSrcShort.substr(4)}},
     kDst, "wL"},
};

class ConvertTest : public TransferFixture, public ::testing::WithParamInterface<ConvertCase> {
 protected:
  void SetUp() override {
    src = NewDefn("SRC");
    srcA = AddRecType("SRCA");
    srcX = AddAcronym(*srcA, "X", "I3");
    AddAcronym(*srcA, "Y", "A2");
    srcZ = AddAcronym(*srcA, "Z", "F6.2");
    srcB = AddRecType("SRCB");
    srcP = AddAcronym(*srcB, "P", "A4");
    Layout(src);
    dst = NewDefn("DST");
    dstA = AddRecType("DST");
    dstX = AddAcronym(*dstA, "X", "I3");
    dstZ = AddAcronym(*dstA, "Z", "E10.3");
    dstW = AddAcronym(*dstA, "W", "I6", -9999);
    Layout(dst);
    // As the conversion set-up leaves them.
    srcA->reference = dstA;
    dstX->reference = srcX;
    dstZ->reference = srcZ;
  }
  TransferSetup ConvertSetup(int outCheck, const char* addLabel = "    ") const {
    TransferSetup s = OptionsFor(src, outCheck | OPT_CONVERT, addLabel);
    s.destination = dst;
    return s;
  }
  DEFN *src = nullptr, *dst = nullptr;
  RECTYPE *srcA = nullptr, *srcB = nullptr, *dstA = nullptr;
  ACRONYM *srcX = nullptr, *srcZ = nullptr, *srcP = nullptr, *dstX = nullptr, *dstZ = nullptr, *dstW = nullptr;
};

}  // namespace

TEST_P(ConvertTest, RebuildsEachRecordInTheDestinationLayout) {
  const ConvertCase& c = GetParam();
  if (!c.wHasNull) dstW->null = BLANKVALUE;
  const Result run = Transfer(ConvertSetup(c.outCheck, c.addLabel), c.files);
  EXPECT_EQ(run.outcomes, c.outcomes);
  EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(Options, ConvertTest, ::testing::ValuesIn(kConvertCases),
                         [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

// A destination record type holds one set of links: when a second source
// record type is mapped onto it, records of both are rebuilt by the second.
TEST_F(ConvertTest, TwoSourceTypesOntoOneDestinationFollowTheLastLinks) {
  DefnActive = src;
  RECTYPE* srcC = AddRecType("SRCC");
  AddAcronym(*srcC, "Q", "A2");
  ACRONYM* cX = AddAcronym(*srcC, "X", "I3");
  ACRONYM* cZ = AddAcronym(*srcC, "Z", "F6.2");
  Layout(src);
  srcC->reference = dstA;
  dstX->reference = cX;
  dstZ->reference = cZ;

  const Result run = Transfer(ConvertSetup(OPT_LENGTH), {{kSrcGood, "SRCCxy 12  1.50\n"}});
  EXPECT_EQ(run.outcomes, "ww");
  // SRCA's X (columns 4 to 6) is no longer read: SRCC's columns 6 to 8 are.
  EXPECT_EQ(run.out, "DST 2ab 1.500e+00 -9999\n" + kDst);
}

// The links may be set again between source files: a new file looks its
// record types' destinations up anew.
TEST_F(ConvertTest, ANewSourceFileLooksTheDestinationUpAgain) {
  RecordTransfer transfer(ConvertSetup(0));
  std::string out;
  EXPECT_EQ(Code(transfer.handle(kSrcB, out)), '.');
  srcB->reference = dstA;
  dstX->reference = srcP;
  dstZ->reference = nullptr;
  EXPECT_EQ(Code(transfer.handle(kSrcB, out)), '.');  // the same file: the type is not looked up again
  transfer.startFile();
  EXPECT_EQ(Code(transfer.handle(kSrcB, out)), 'w');
  EXPECT_EQ(out, "DST 123           -9999\n");
}

// Records of the null record type carry no label on either side.
TEST_F(TransferFixture, NullRecordTypeOnBothSides) {
  DEFN* src = NewDefn("SRC");
  RECTYPE* sAny = AddRecType("<>");
  ACRONYM* sX = AddAcronym(*sAny, "X", "I3");
  ACRONYM* sZ = AddAcronym(*sAny, "Z", "F6.2");
  RECTYPE* sHead = AddRecType("HEAD");
  AddAcronym(*sHead, "T", "A3");
  Layout(src);
  DEFN* dst = NewDefn("DST");
  RECTYPE* dAny = AddRecType("<>");
  AddAcronym(*dAny, "Z", "F6.2")->reference = sZ;
  AddAcronym(*dAny, "X", "I3")->reference = sX;
  RECTYPE* dHead = AddRecType("HDR");
  AddAcronym(*dHead, "T", "A3")->reference = AcronymAt(sHead->Aid[0]);
  Layout(dst);
  sAny->reference = dAny;
  sHead->reference = dHead;

  TransferSetup setup = OptionsFor(src, OPT_CONVERT | OPT_FORMATS);
  setup.destination = dst;
  const Result run = Transfer(setup, {{"HEADabc\n", " 12  1.50\n", "4.5  1.50\n", " 12 1.50\n", " 13  2.50"}});
  EXPECT_EQ(run.outcomes, "wwFLL");
  EXPECT_EQ(run.out, "HDR abc\n  1.50 12\n");
}
