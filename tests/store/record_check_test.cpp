// Typing records by their labels and checking them against the layout:
// their length, and every field read as its format says, numbers judged
// exactly as the C library's sscanf judges them.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "store/record_check.h"
#include "store/record_layout.h"
#include "store_fixture.h"
#include "support/case_names.h"

namespace {

class RecordCheckTest : public StoreTest {
 protected:
  DEFN* NewDefn() {
    DEFN* d = AllocDefn(-1);
    d->defn = "SURVEY";
    return d;
  }
  // DATA: LINE I6, EAST F10.2 (null -999), NAME A8, record length 29; and
  // the null record type: COUNT I3, REM A7, record length 11.
  DEFN* Survey(bool withNull = true) {
    DEFN* d = NewDefn();
    RECTYPE* data = AddRecType("DATA");
    line = AddAcronym(*data, "LINE", "I6");
    east = AddAcronym(*data, "EAST", "F10.2", -999);
    AddAcronym(*data, "NAME", "A8");
    if (withNull) {
      RECTYPE* rem = AddRecType("<>");
      count = AddAcronym(*rem, "COUNT", "I3");
      AddAcronym(*rem, "REM", "A7");
    }
    FormatWidths();
    return d;
  }
  ACRONYM* line = nullptr;
  ACRONYM* east = nullptr;
  ACRONYM* count = nullptr;
};

TEST_F(RecordCheckTest, ARecordIsTypedByItsFullLabelOrFallsToTheNullRecordType) {
  const DEFN& d = *Survey();
  ASSERT_EQ(d.RTnull, 1);
  struct Case {
    const char* record;
    int rt;
    const char* rectyp;
  } cases[] = {
      {"DATA    42    1.50 abc   \n", 0, "DATA"},
      {"data    42\n", 1, "null"},  // with case
      {"DAT\n", 1, "null"},
      {"<>  x\n", 1, "null"},        // "<>" is no label a record carries
      {"", 1, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(casenames::Quoted(c.record));
    char rectyp[5] = "????";
    EXPECT_EQ(GetRT(d, c.record, rectyp), c.rt);
    EXPECT_STREQ(rectyp, c.rectyp);
  }
}

TEST_F(RecordCheckTest, WithoutANullRecordTypeOtherRecordsAreNotRecognised) {
  const DEFN& d = *Survey(false);
  ASSERT_EQ(d.RTnull, -1);
  char rectyp[5];
  EXPECT_EQ(GetRT(d, "XYZW  12\n", rectyp), d.RTused);
  EXPECT_STREQ(rectyp, "XYZW");
  EXPECT_EQ(GetRT(d, "DA", rectyp), d.RTused);
  EXPECT_STREQ(rectyp, "DA");
  RecordVerdict v;
  EXPECT_EQ(CheckRecord(d, "XYZW  12\n", v), RecordFault::unrecognised);
  EXPECT_EQ(v.rtPosition, d.RTused);
  EXPECT_EQ(v.badCount, 0);
}

TEST_F(RecordCheckTest, AShortLabelMatchesNothingAndTheFirstOfTwoLabelsWins) {
  NewDefn();
  AddRecType("AB");
  AddRecType("HP1 ");
  AddRecType("HP1 ");
  FormatWidths();
  const DEFN& d = *DefnActive;
  char rectyp[5];
  EXPECT_EQ(GetRT(d, "AB  1234\n", rectyp), d.RTused);
  EXPECT_EQ(GetRT(d, "AB\n", rectyp), d.RTused);
  EXPECT_EQ(GetRT(d, "AB", rectyp), d.RTused);
  EXPECT_EQ(GetRT(d, "HP1 9\n", rectyp), 1);
  EXPECT_STREQ(rectyp, "HP1 ");
  EXPECT_EQ(GetRT(d, "HP1", rectyp), d.RTused);
}

// One field of each case in a record type of its own, as CheckFormat sees it
// after the label.
TEST_F(RecordCheckTest, FieldsAreJudgedByTheirFormat) {
  struct Case {
    const char* format;
    bool hasNull;
    const char* field;
    bool good;
  } cases[] = {
      {"I6", true, "    42", true},
      {"I6", true, "4     ", true},
      {"I6", true, "-00042", true},
      {"I6", true, "      ", false},  // blank, and a null value is given
      {"I6", false, "      ", true},  // blank is how a missing value is written
      {"I6", false, " \t    ", true},
      {"I6", true, "4.5   ", false},
      {"I6", true, "3 7   ", false},
      {"I6", true, "+ 4   ", false},
      {"I6", true, "999999", true},  // read as 16 bits: too large is no error
      {"F10.2", true, "1.5E+03   ", true},
      {"F10.2", true, "1.5D+03   ", false},
      {"F10.2", true, "     -.5  ", true},
      {"E14.6", true, " 1.234568e+02 ", true},
      {"G8.2", true, "  12 x  ", false},
      {"L8", true, "-1234567", true},
      {"A8", true, "anything", true},
      {"A8", true, "        ", true},
      {"X3", true, "?.?", true},
      {"Q3", false, "123", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + casenames::Quoted(c.field));
    EmptyStore();
    NewDefn();
    RECTYPE* rt = AddRecType("TEST");
    AddAcronym(*rt, "V", c.format, c.hasNull ? 0.0 : BLANKVALUE);
    FormatWidths();
    RecordVerdict v;
    EXPECT_EQ(CheckFormat(*rt, c.field, 4, v), c.good ? 0 : 1);
    EXPECT_EQ(v.badCount, c.good ? 0 : 1);
  }
}

TEST_F(RecordCheckTest, EveryBadFieldIsNamedWithItsColumn) {
  const DEFN& d = *Survey();
  RecordVerdict v;
  //                        LINE  EAST      NAME
  EXPECT_EQ(CheckRecord(d, "DATA  4.5   12.5 x  anything\n", v), RecordFault::fields);
  EXPECT_EQ(v.rtPosition, 0);
  EXPECT_STREQ(v.rectyp, "DATA");
  ASSERT_EQ(v.badCount, 2);
  EXPECT_EQ(v.bad[0].acronym, line);
  EXPECT_EQ(v.bad[0].start, 4);
  EXPECT_EQ(v.bad[0].width, 6);
  EXPECT_EQ(v.bad[1].acronym, east);
  EXPECT_EQ(v.bad[1].start, 10);
  EXPECT_EQ(v.bad[1].width, 10);

  // The verdict is reused: a good record leaves no bad field behind.
  EXPECT_EQ(CheckRecord(d, "DATA    42    1.50e3anything\n", v), RecordFault::none);
  EXPECT_EQ(v.badCount, 0);

  // The null record type's fields start at the record's first column.
  EXPECT_EQ(CheckRecord(d, "x12remarks\n", v), RecordFault::fields);
  EXPECT_EQ(v.rtPosition, 1);
  EXPECT_STREQ(v.rectyp, "null");
  ASSERT_EQ(v.badCount, 1);
  EXPECT_EQ(v.bad[0].acronym, count);
  EXPECT_EQ(v.bad[0].start, 0);
  EXPECT_EQ(CheckRecord(d, " 12remarks\n", v), RecordFault::none);
}

// A record of the wrong length is told as such, whatever its fields hold:
// one character short, the last line without its line end, one too long.
TEST_F(RecordCheckTest, TheLengthIsCheckedBeforeTheFields) {
  const DEFN& d = *Survey();
  ASSERT_EQ(RT_ptr[0]->order, 29);
  for (const char* record : {"DATA  4.5   12.5 x  anythin\n", "DATA  4.5   12.5 x  anything",
                             "DATA  4.5   12.5 x  anything!\n"}) {
    SCOPED_TRACE(record);
    RecordVerdict v;
    EXPECT_EQ(CheckRecord(d, record, v), RecordFault::length);
    EXPECT_EQ(v.rtPosition, 0);
    EXPECT_EQ(v.badCount, 0);
  }
}

// A text that ends inside the fields (export and import check records of any
// length): a field cut short is what is left of it, without the line end,
// and a field beyond the end is blank.
TEST_F(RecordCheckTest, AFieldCutShortIsWhatIsLeftOfIt) {
  Survey();
  const RECTYPE& data = *RT_ptr[0];
  RecordVerdict v;
  EXPECT_EQ(CheckFormat(data, "    42   1\n", 4, v), 0);
  EXPECT_EQ(CheckFormat(data, "    4x\n", 4, v), 2);  // LINE bad, EAST blank with a null value
  ASSERT_EQ(v.badCount, 2);
  EXPECT_EQ(v.bad[1].acronym, east);
  EXPECT_EQ(v.bad[1].start, 10);
  EXPECT_EQ(v.bad[1].width, 0);
  EXPECT_EQ(CheckFormat(data, "  42 \n", 4, v), 1);
  EXPECT_EQ(v.bad[0].acronym, east);
  EXPECT_EQ(v.bad[0].width, 0);
}

// --- the numeric check against the C library itself ---

int Scan(char letter, const std::string& field) {
  char rest[128];
  int i;
  long l;
  double x;
  switch (letter) {
    case 'I': return std::sscanf(field.c_str(), "%d%s", &i, rest);
    case 'L': return std::sscanf(field.c_str(), "%ld%s", &l, rest);
    case 'F': return std::sscanf(field.c_str(), "%lf%s", &x, rest);
    default: return std::sscanf(field.c_str(), "%le%s", &x, rest);
  }
}

const char kNumericLetters[] = {'I', 'L', 'F', 'D', 'E', 'G'};

// The field judged as sscanf judges it; with a null value given, so a blank
// field is bad as the library has it.
void ExpectAsTheLibrary(const std::string& field) {
  for (char letter : kNumericLetters) {
    const bool library = Scan(letter, field) == 1;
    if (FieldIsGood(letter, field, true) != library) {
      ADD_FAILURE() << letter << " " << casenames::Quoted(field) << ": the library says "
                    << (library ? "good" : "bad");
      return;
    }
  }
}

const char* const kEdgeTexts[] = {
    "", " ", "      ", "\t", "\n", " \v\f\r ", "+", "-", "+5", "-5", "+-5", "- 5", "42", "  42  ",
    "\t42\t", "4.5", "1.5E+03", "1.5D+03", "1.5e", "1e", "1E", "1e+", "1e-", "1e+ ", "1e+-5", "1ee",
    "1e5.5", "1e5e", ".", "+.", ". 5", ".5", "-.5", "5.", ".e5", "1.e5", "1..", "1.2.3", "0e5",
    "00.5e-3", "inf", "-INF", "Infinity ", "+infinity", "infin", "infinit", "infx", "in", "i", "nan",
    "NaN", "-nan", "nan(1)", "nan()", "nanx", "n", "na", "0x", "-0x", "0X", "0x.", "0x.p", "0xg",
    "0x1A", "0X1a", "0x1.8p3", "0x.8", "0x.8p1", "0x1p", "0x1p+", "0xp3", "0x1p1a", "0x1e5", "0xe",
    "0x-1", "00x1", "0x0x", "1p3", "3 7", "99999999999999999999", "-99999999999999999999", "1e99999",
    "0x1p99999", "1,5", "12abc",
};

TEST(FieldIsGood, AgreesWithTheLibraryOnEdgeTexts) {
  for (const char* text : kEdgeTexts) ExpectAsTheLibrary(text);
  // The library's own quirks, so a change of them is seen here and not only
  // as agreement: what it collects is consumed even when the number is
  // shorter ("1e" is 1, "0x." is 0), and "nan(...)" is read no further than
  // "nan".
  struct Quirk {
    const char* text;
    bool good;
  } quirks[] = {{"1e", true}, {"1e+", true}, {"0x.", true}, {"0x", false}, {"nan(1)", false},
                {"infin", false}, {".", false}, {"1.5D+03", false}, {"0x1.8p3", true}};
  for (const Quirk& q : quirks) EXPECT_EQ(FieldIsGood('F', q.text, true), q.good) << q.text;
}

// Random fields of the characters numbers are made of, and of the pieces
// numbers are made of, so that words and exponents come up often.
TEST(FieldIsGood, AgreesWithTheLibraryOnRandomFields) {
  std::mt19937 rng(1975);
  const std::string chars = "0123456789+-.eExXpPabcdefnNiItfy() \t\n\v";
  const char* const pieces[] = {"+", "-", "0", "1", "9", "00", "42", ".", "e", "E", "e+", "e-",
                                "p", "P", "p-", "0x", "0X", "a", "f", "inf", "INF", "infinity",
                                "in", "nan", "NaN", "nan(", ")", " ", "  ", "\t", "x"};
  for (int n = 0; n < 200000; ++n) {
    const std::size_t width = 1 + rng() % 12;
    std::string field;
    if (n % 2 == 0) {
      while (field.size() < width) field += chars[rng() % chars.size()];
    } else {
      while (field.size() < width) field += pieces[rng() % std::size(pieces)];
      field.resize(width);
    }
    ExpectAsTheLibrary(field);
  }
}

// Where the field's rules are not the library's: a blank field without a
// null value, a NUL byte (the library would stop at it), the text letters
// and unknown ones.
TEST(FieldIsGood, TheRulesBeyondTheLibrary) {
  for (char letter : kNumericLetters) {
    SCOPED_TRACE(letter);
    EXPECT_TRUE(FieldIsGood(letter, "      ", false));
    EXPECT_TRUE(FieldIsGood(letter, "", false));
    EXPECT_FALSE(FieldIsGood(letter, "      ", true));
    EXPECT_FALSE(FieldIsGood(letter, std::string_view("42\0   ", 6), false));
    EXPECT_FALSE(FieldIsGood(letter, std::string_view("\0     ", 6), false));
    EXPECT_TRUE(FieldIsGood(letter, "  42  ", false));
  }
  for (char letter : {'A', 'X'}) {
    EXPECT_TRUE(FieldIsGood(letter, "", true));
    EXPECT_TRUE(FieldIsGood(letter, std::string_view("a\0b", 3), true));
  }
  for (char letter : {'i', 'Q', '\0', ' '}) EXPECT_FALSE(FieldIsGood(letter, "42", false)) << letter;
}

}  // namespace
