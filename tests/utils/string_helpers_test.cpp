/*
 * Checks the text and 16-bit integer helpers on small literal inputs. The blank-removing helpers
 * edit their argument in place, so each table row goes through run, which hands the helper a
 * writable copy and returns the result for comparison. The other helpers are called directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "support/case_names.h"
#include "utils/zemutils.h"

namespace {

using Tidy = void (*)(char*);

struct TidyCase {
  const char* name;
  Tidy op;
  const char* in;
  const char* out;
};

// Runs an in-place helper on a buffer with a guard byte after the text, so a
// helper that writes past the end or forgets the zero shows up.
std::string run(Tidy op, const char* in) {
  // Text, its zero and the guard must all fit, so an input may have at most 62 characters.
  char buf[64];
  std::string s(in);
  std::memset(buf, 'Z', sizeof buf);
  std::memcpy(buf, s.c_str(), s.size() + 1);
  op(buf);
  // For "  a b " the six characters fill 0 to 5, the zero is at 6 and the guard at 7.
  EXPECT_EQ(buf[s.size() + 1], 'Z') << "wrote past the text";
  return buf;
}

void PrintTo(const TidyCase& c, std::ostream* os) { *os << c.name << " on " << casenames::Quoted(c.in); }

class TidyTest : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyTest, GivesTheExpectedText) {
  const TidyCase& c = GetParam();
  EXPECT_EQ(run(c.op, c.in), c.out) << c.name << " on \"" << c.in << "\"";
}

const TidyCase kTidyCases[] = {
    {"Lspace", strRemoveLspace, "   ", ""},
    {"Lspace", strRemoveLspace, "  a b ", "a b "},
    {"Lspace", strRemoveLspace, "\ta", "\ta"},  // a tab is no blank
    {"Rspace", strRemoveRspace, "   ", ""},
    {"Rspace", strRemoveRspace, "", ""},
    {"Rspace", strRemoveRspace, " a b  ", " a b"},
    {"Rspace", strRemoveRspace, "a\t", "a\t"},
    {"Dspace", strRemoveDspace, "  a   b  ", " a b "},
    {"Dspace", strRemoveDspace, "", ""},
    {"Dspace", strRemoveDspace, " ", " "},
    {"Dspace", strRemoveDspace, "a", "a"},
    {"Dspace", strRemoveDspace, "a b  c", "a b c"},
    {"Dspace", strRemoveDspace, "a \t b", "a \t b"},
    {"Allspace", strRemoveAllspace, "F 12 .3", "F12.3"},
    {"Allspace", strRemoveAllspace, "  a   b   ", "ab"},
    {"Allspace", strRemoveAllspace, "F12.3", "F12.3"},
    {"Allspace", strRemoveAllspace, "   ", ""},
};

INSTANTIATE_TEST_SUITE_P(Helpers, TidyTest, ::testing::ValuesIn(kTidyCases),
                         [](const ::testing::TestParamInfo<TidyCase>& info) {
                           // Several rows share a helper's name, and test names must be unique
                           // within a suite, so the index goes in too.
                           return casenames::CaseName(info.index, info.param.name, info.param.in);
                         });

TEST(StrposTest, FindsTheFirstOccurrenceOnly) {
  EXPECT_EQ(strpos("IALXDEFG", 'I'), 0);
  EXPECT_EQ(strpos("IALXDEFG", 'G'), 7);
  EXPECT_EQ(strpos("abcabc", 'c'), 2);
  EXPECT_EQ(strpos("IALXDEFG", 'Q'), -1);
  EXPECT_EQ(strpos("", 'a'), -1);
  // Every text ends with a zero, yet the zero is never "in" it.
  EXPECT_EQ(strpos("abc", '\0'), -1);
  EXPECT_EQ(strpos("", '\0'), -1);
}

TEST(StrupperTest, FoldsOnlyAsciiLetters) {
  // An array, since strupper writes into its argument. The brace '{' directly follows 'z' in
  // ASCII, so a range one too wide would change it.
  char text[] = "f12.3 az-AZ{}\x82\xe9";
  EXPECT_EQ(strupper(text), text);
  EXPECT_STREQ(text, "F12.3 AZ-AZ{}\x82\xe9");
}

TEST(MinMaxIntegerTest, CompareAsSigned16Bit) {
  // Compared as unsigned, -1 would be 65535 and win over 0.
  EXPECT_EQ(maxInteger(-1, 0), 0);
  EXPECT_EQ(minInteger(-1, 0), -1);
  EXPECT_EQ(maxInteger(INT16_MIN, INT16_MAX), INT16_MAX);
  EXPECT_EQ(minInteger(INT16_MIN, INT16_MAX), INT16_MIN);
  EXPECT_EQ(maxInteger(5, 5), 5);
}

}  // namespace
