/*
 * Checks the routines that clean file names, judge edit descriptors, tidy typed text and read
 * numbers, by running tables of inputs against exact results. A table's case struct feeds a
 * parameterised suite, which calls the routine and compares both the returned code and the text
 * left behind. Several routines keep their result in shared module state or edit the caller's
 * buffer in place, so tests that depend on that state reset it first. The later tests cover
 * limits: integer and double overflow, and results longer than the buffer they go into.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "support/case_names.h"
#include "utils/validation.h"
#include "include/module_reset.h"

namespace {

// Fixture for the single tests that need module state put back; SetUp runs before each of them, so
// none depends on the order of tests.
class ValidationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
};

TEST(ErrMsgTest, MessagesRingExceptTheBlankOne) {
  EXPECT_STREQ(errMsg[0], "               ");
  const char* texts[] = {"text too short", "text too long", "invalid value", "value too small",
                         "value too large", "must be Y or N!", "invalid format"};
  // Row 0 is the blank message and carries no bell, so the loop starts at 1 and text i - 1 belongs
  // to message i. A message added to errMsg needs its text added here in the same position, or the
  // index runs past the seven entries.
  for (int i = 1; i < ERRMSGCOUNT; ++i) {
    EXPECT_EQ(std::string(errMsg[i]), std::string(texts[i - 1]) + "\a") << i;
    // The length counts the closing bell, which leaves at most 16 visible characters.
    EXPECT_LE(std::strlen(errMsg[i]), 17u) << i;
  }
}

struct NameCase {
  const char* in;
  char trim;
  const char* out;
};

// GoogleTest finds this by argument type when it reports a parameter; without it the struct would
// be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << casenames::Quoted(c.in) << (c.trim ? " without extension" : "");
}

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, CleansTheName) {
  ValidationReset();
  const NameCase& c = GetParam();
  EXPECT_STREQ(ValidateDOSfileName(c.in, c.trim), c.out) << "\"" << c.in << "\" trim " << int(c.trim);
  // The cleaned name is left in DOSfilename as well as returned, and both must agree.
  EXPECT_EQ(DOSfilename, c.out);
}

// Blanks become '_' and other refused characters '^', one for one, so the length is kept. Trimming
// cuts at the first point: "a.b.c" gives "a", while ".DFN" leaves nothing and is replaced by
// "BAD_NAME".
const NameCase kNames[] = {
    {"my data.dfn", 0, "my_data.dfn"},
    {"my data.dfn", '.', "my_data"},
    {"a-b:c", 0, "a^b^c"},
    {".DFN", '.', "BAD_NAME"},
    {".DFN", 0, ".DFN"},
    {"", 0, "BAD_NAME"},
    {"", '.', "BAD_NAME"},
    {"plain", '.', "plain"},
    {"a.b.c", 0, "a.b.c"},  // points stay, however many
    {"a.b.c", '.', "a"},
    {"@^_{}0189!#$%&()~", 0, "@^_{}0189!#$%&()~"},
    {"-',:;/\\*?+=[]<>|\"", 0, "^^^^^^^^^^^^^^^^^"},
    {"\tx\x82y", 0, "^x^y"},
    {"  ", '.', "__"},
};

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                           // Test names within a suite must be unique; the index and the suffix
                           // tell apart rows that share an input, such as "my data.dfn" with and
                           // without trimming.
                           return casenames::CaseName(info.index, info.param.in) + (info.param.trim ? "_noext" : "");
                         });

TEST_F(ValidationTest, LongNamesAreCutToTheResultBuffer) {
  std::string name(150, 'n');
  EXPECT_EQ(std::strlen(ValidateDOSfileName(name.c_str(), 0)), 100u);
}

struct FormatCase {
  const char* format;
  bool valid;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << casenames::Quoted(c.format); }

class FormatCheckTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCheckTest, AcceptsOnlyOneEditDescriptor) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FORTRANformatValid(c.format), c.valid) << "\"" << c.format << "\"";
  // Verify works on the caller's text, so the literal is copied first; a format added to the table
  // must fit in 15 characters.
  char text[16];
  std::strcpy(text, c.format);
  EXPECT_EQ(Verify(16, text), c.valid ? 0 : 7) << "\"" << c.format << "\"";
  EXPECT_STREQ(text, c.format) << "the check alone changes nothing";
}

// Only D, E, F and G take decimals; "I6.2" and even "X2.1" fail. A width is required, but the
// digits after the point may be missing ("F12.") or exceed the width ("F3.12"). Lower case and
// blanks are refused, since folding them is a separate step of Verify.
const FormatCase kFormats[] = {
    {"F12.3", true},  {"F12", true},     {"F12.", true},     {"E14.6", true},  {"D20.10", true},
    {"G12.4", true},  {"I6", true},      {"L1", true},       {"A40", true},    {"X2", true},
    {"F0", true},     {"F3.12", true},   {"F", false},       {"F.3", false},   {"I6.2", false},
    {"A4.0", false},  {"L1.", false},    {"X2.1", false},    {"F1.2.3", false}, {"Z5", false},
    {"F12.3E2", false}, {"f12.3", false}, {"F 12", false},   {"", false},      {"F12,3", false},
    {"-F1", false},   {"I-6", false},
};

INSTANTIATE_TEST_SUITE_P(Formats, FormatCheckTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                           return casenames::CaseName(info.index, info.param.format) +
                                  (info.param.valid ? "_valid" : "_invalid");
                         });

TEST(FormatTypeTest, CodesFollowTheLetterOrder) {
  // A letter's position in this string is its code, so 'I' must give 0 and 'G' 7.
  const char* letters = "IALXDEFG";
  for (int i = 0; i < 8; ++i) {
    char f[3] = {letters[i], '1', '\0'};
    EXPECT_EQ(FORTRANtypeCode(f), i) << f;
  }
  EXPECT_EQ(FORTRANtypeCode("Q5"), -1);
  EXPECT_EQ(FORTRANtypeCode(""), -1);
  EXPECT_EQ(FORTRANtypeCode("i6"), -1);
}

// Reading stops at the first character that is no digit, so "I6x7" gives 6. No digits, or a letter
// that is no format type, gives 0, as "Q5" does.
TEST(FORTRANwidthTest, ReadsTheDigitsAfterTheLetter) {
  struct {
    const char* format;
    int width;
  } cases[] = {{"F12.3", 12}, {"I6", 6},   {"A4", 4},  {"E14.6", 14}, {"X2", 2}, {"I10", 10},
               {"L1", 1},     {"D20.10", 20}, {"G9", 9}, {"F.3", 0},   {"G", 0}, {"A", 0},
               {"Q5", 0},     {"", 0},     {"f12", 0}, {"I6x7", 6},   {"F007", 7}};
  for (const auto& c : cases) EXPECT_EQ(FORTRANwidth(c.format), c.width) << c.format;
}

TEST(FORTRANwidthTest, AnOverlongRunOfDigitsNeverGoesNegative) {
  EXPECT_EQ(FORTRANwidth("A99999999999999999999"), INT_MAX);
  EXPECT_EQ(FORTRANwidth("A2147483647"), INT_MAX);
  // One below the limit must come back exact, which shows that only larger values are held at
  // INT_MAX.
  EXPECT_EQ(FORTRANwidth("A2147483646"), INT_MAX - 1);
}

// `out` is the text expected after the call, also when `code` reports a failure.
struct VerifyCase {
  int bits;
  const char* in;
  int code;
  const char* out;
};

void PrintTo(const VerifyCase& c, std::ostream* os) { *os << "bits " << c.bits << " on " << casenames::Quoted(c.in); }

class VerifyTest : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyTest, TidiesAndReports) {
  ValidationReset();
  const VerifyCase& c = GetParam();
  char text[120];
  std::strcpy(text, c.in);
  EXPECT_EQ(Verify(c.bits, text), c.code) << c.bits << " on \"" << c.in << "\"";
  EXPECT_STREQ(text, c.out) << c.bits << " on \"" << c.in << "\"";
}

// Bits add up: 1 drops blanks, 2 raises case, 4 cleans a file name, 16 checks a format, 32 tidies
// blanks, 64 refuses separators. So 19 is 16 + 2 + 1 and turns "f 12.3" into "F12.3" before
// checking it. Blanks go before the name step, or " my file.zem" under 7 would keep underscores. A
// bad name gives 3, a bad format 7.
const VerifyCase kVerify[] = {
    {19, "f 12.3", 0, "F12.3"},
    {19, "F12,3", 7, "F12,3"},
    {19, " i 6 , 2 ", 7, "I6,2"},  // refused, but kept as folded
    {6, "line 1.dfn", 0, "LINE_1"},
    {6, "", 3, "BAD_NAME"},
    {6, ".dfn", 3, "BAD_NAME"},
    {6, "a-b", 0, "A^B"},
    {7, " my file.zem", 0, "MYFILE"},
    {4, "x.y", 0, "x"},
    {32, "  Metres   per second  ", 0, "Metres per second"},
    {32, "   ", 0, ""},
    {0, "  As  Typed ", 0, "  As  Typed "},
    {3, " ab c", 0, "ABC"},
    {1, "a b", 0, "ab"},
    {2, "a b", 0, "A B"},
    {8, "a  b", 0, "a  b"},  // the unused bit does nothing
    // Name and format both fail: the format's code wins.
    {20, "", 7, "BAD_NAME"},
    // The name passes but is no format.
    {20, "data", 7, "data"},
    // The name fails but its replacement happens to be checked as a format.
    {22, ".", 7, "BAD_NAME"},
    // Name fine, format fine: the name step runs first.
    {22, "f12.dfn", 0, "F12"},
    // Tidy runs last, after a failing check.
    {48, "  bad  format ", 7, "bad format"},
    // No separator of a definition file: checked on the tidied text.
    {64, "a,b", 3, "a,b"},
    {64, "m;s", 3, "m;s"},
    {64, "m/s: x = 1", 0, "m/s: x = 1"},
    {64, "", 0, ""},
    {VERIFY_TIDY | VERIFY_NOSEPARATORS, "  one ,  two ", 3, "one , two"},
    {VERIFY_NOBLANKS | VERIFY_NOSEPARATORS, "DE PTH", 0, "DEPTH"},
    {VERIFY_NOBLANKS | VERIFY_UPPER | VERIFY_NOSEPARATORS, "h;d", 3, "H;D"},
    // A format that fails keeps the format's code.
    {VERIFY_NOBLANKS | VERIFY_UPPER | VERIFY_FORMAT | VERIFY_NOSEPARATORS, "f12,3", 7, "F12,3"},
    {VERIFY_NOBLANKS | VERIFY_UPPER | VERIFY_FORMAT | VERIFY_NOSEPARATORS, "f12.3", 0, "F12.3"},
};

INSTANTIATE_TEST_SUITE_P(Bits, VerifyTest, ::testing::ValuesIn(kVerify),
                         [](const ::testing::TestParamInfo<VerifyCase>& info) {
                           return casenames::CaseName(info.index, "bits" + std::to_string(info.param.bits),
                                                      info.param.in);
                         });

TEST(ReadNumberTest, TakesOnlyAWholeNumber) {
  struct Case {
    const char* text;
    std::optional<double> whole, decimal;  // nullopt: no number
  };
  // The whole form refuses a point or exponent even when the value is integral, as in "4.0" and
  // "1e3". Surrounding spaces pass but a tab does not, and neither do "0x10", "inf" and "nan",
  // which strtod would accept.
  const Case cases[] = {
      {"7", 7, 7},           {"-12", -12, -12},       {"+5", 5, 5},           {"007", 7, 7},
      {"  42 ", 42, 42},     {"-0", 0, 0},            {"4.5", {}, 4.5},       {"4.0", {}, 4},
      {"5.", {}, 5},         {".5", {}, 0.5},         {"-.5", {}, -0.5},      {"1e3", {}, 1000},
      {"2.5E-1", {}, 0.25},  {"1e+2", {}, 100},       {"abc", {}, {}},        {"x y", {}, {}},
      {"---9", {}, {}},      {"/", {}, {}},           {"-- --5", {}, {}},     {"99a", {}, {}},
      {"1.2.3-", {}, {}},    {"1,5", {}, {}},         {"0x10", {}, {}},       {"inf", {}, {}},
      {"-infinity", {}, {}}, {"nan", {}, {}},         {"1e", {}, {}},         {"1e+", {}, {}},
      {"e5", {}, {}},        {".", {}, {}},           {"-", {}, {}},          {"+", {}, {}},
      {"1 2", {}, {}},       {"+-1", {}, {}},         {"1.5.", {}, {}},       {"\t7", {}, {}},
      {"", {}, {}},          {"   ", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text, NumberForm::whole), c.whole) << '"' << c.text << '"';
    EXPECT_EQ(ReadNumber(c.text, NumberForm::decimal), c.decimal) << '"' << c.text << '"';
  }
  EXPECT_EQ(ReadNumber(nullptr, NumberForm::decimal), std::nullopt);
}

TEST(ReadNumberTest, NumbersBeyondTheRangeOfADouble) {
  // Read as far as a double goes, so a range check can refuse them.
  EXPECT_EQ(ReadNumber("1e999", NumberForm::decimal), HUGE_VAL);
  EXPECT_EQ(ReadNumber("-1e999", NumberForm::decimal), -HUGE_VAL);
  EXPECT_EQ(ReadNumber("1e-999", NumberForm::decimal), 0);
  // 400 nines lie far beyond the largest double, about 1.8e308, so plain digits overflow in the
  // whole form too.
  const std::string digits(400, '9');
  EXPECT_EQ(ReadNumber(digits.c_str(), NumberForm::whole), HUGE_VAL);
}

TEST_F(ValidationTest, AReplacementNameIsCutToTheBuffer) {
  // A buffer of 4 characters cannot take "BAD_NAME" whole.
  char buf[9];
  // The filler shows any write past the terminator at buf[4]. Nine bytes would hold "BAD_NAME"
  // uncut, so a failed cut still lands inside the array.
  std::memset(buf, 'Z', sizeof buf);
  buf[0] = '\0';
  EXPECT_EQ(Verify(4, buf, 4), 3);
  EXPECT_STREQ(buf, "BAD_");
  EXPECT_EQ(buf[5], 'Z');
}

TEST_F(ValidationTest, VerifyOnAFixedTextKeepsToItsCapacity) {
  // An empty label fails the name step, and the eight characters of the replacement fill it
  // exactly; the smaller text below keeps only the first four.
  FixedText<8> label;
  EXPECT_EQ(Verify(6, label), 3);
  EXPECT_EQ(label, "BAD_NAME");
  FixedText<4> small;
  EXPECT_EQ(Verify(6, small), 3);
  EXPECT_EQ(small, "BAD_");
  FixedText<20> format("e 14.6");
  EXPECT_EQ(Verify(19, format), 0);
  EXPECT_EQ(format, "E14.6");
}

}  // namespace
