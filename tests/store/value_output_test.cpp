// Writing destination fields: copied when the formats are alike, converted
// when they differ, the null value of a field without a source; always the
// destination's width, asterisks for a value that does not fit, blanks for
// none. The conversions are held against the C library's own scan and print.
#include <gtest/gtest.h>

#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "include/module_reset.h"
#include "store/record_layout.h"
#include "store/number_scan.h"
#include "store/value_output.h"
#include "support/case_names.h"
#include "support/store_builders.h"

namespace {

// One definition: record type SRCE with a 3-character field LEAD before the
// source field, so that the field's start counts; record type DEST with the
// destination fields. The layout is worked out as a transfer does it.
class ValueOutputTest : public ::testing::Test {
 protected:
  ValueOutputTest() {
    ResetAll();
    defn = AllocDefn(-1);
    defn->defn = "FIELDS";
    src = AddRT(defn, "SRCE");
    AddAcro(src, "LEAD", "A3");
    dst = AddRT(defn, "DEST");
  }
  ~ValueOutputTest() override { ResetAll(); }

  struct Written {
    std::string text;
    int result;
  };

  // `field` as the source field of a record "SRCE", "abc", `field`, "\n"
  // (cut short when shorter than the format's width), written into `to`.
  Written Write(const char* from, const std::string& field, const char* to) {
    ACRONYM* s = AddAcro(src, "S", from);
    ACRONYM* t = AddAcro(dst, "T", to);
    FormatWidths();
    const std::string record = "SRCEabc" + field + "\n";
    std::string out = "<";  // what is there already stays
    const int result = outValue(*s, *t, record, out);
    EXPECT_EQ(out.substr(0, 1), "<");
    return {out.substr(1), result};
  }

  DEFN* defn = nullptr;
  RECTYPE* src = nullptr;
  RECTYPE* dst = nullptr;
};

constexpr int G = VALUE_GOOD;
constexpr int M = VALUE_MISSING;

struct Case {
  const char* name;
  const char* from;
  const char* field;
  const char* to;
  const char* written;
  int result;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.from << " " << casenames::Quoted(c.field) << " into " << c.to;
}

const Case kCases[] = {
    // Letters alike, or into a text field: the text itself.
    {"I6 into I4 loses leading blanks", "I6", "    42", "I4", "42  ", G},
    {"F8.2 into F6.2 loses trailing", "F8.2", "12.5    ", "F6.2", "12.5  ", G},
    {"I6 into I8 copied whole", "I6", "    42", "I8", "    42  ", G},
    {"F12.3 into F12.1 keeps decimals", "F12.3", "    1234.567", "F12.1", "    1234.567", G},
    {"F10.4 too wide written afresh", "F10.4", "    3.1416", "F4.1", " 3.1", G},
    {"I6 too wide value asterisks", "I6", "123456", "I4", "****", M},
    {"I6 into A4", "I6", "    42", "A4", "42  ", G},
    {"F10.3 into too narrow A6", "F10.3", "  1234.567", "A6", "      ", M},
    {"A6 into A4 fits without leading", "A6", "  AB  ", "A4", "AB  ", G},
    {"A6 into A3 only blanks cut", "A6", "  AB  ", "A3", "AB ", G},
    {"A6 into A4 letters cut", "A6", "ABCDEF", "A4", "ABCD", M},
    {"A4 into A6", "A4", "AB  ", "A6", "AB    ", G},
    {"X3 into I4", "X3", "abc", "I4", "    ", G},
    {"I4 into X3", "I4", "  42", "X3", "   ", G},
    // Converted.
    {"F12.3 into E14.6", "F12.3", "    1234.567", "E14.6", "  1.234567e+03", G},
    {"E14.6 into I5", "E14.6", "1.5e+02       ", "I5", "  150", G},
    {"A6 text into I4", "A6", "XYZ   ", "I4", "    ", M},
    {"I6 into F8.2", "I6", "    42", "F8.2", "   42.00", G},
    {"I6 into L4", "I6", "    42", "L4", "  42", G},
    {"I6 text after ignored", "I6", "   4 2", "F6.1", "   4.0", G},
    {"F8.2 12.9 into I4 truncated", "F8.2", "   12.90", "I4", "  12", G},
    {"F8.2 minus 12.9 into I4 truncated", "F8.2", "  -12.90", "I4", " -12", G},
    {"F8.2 into G10.3", "F8.2", "   12.50", "G10.3", " 1.250e+01", G},
    {"I4 into D10.2", "I4", "  -7", "D10.2", " -7.00e+00", G},
    {"F8.2 blank into I4", "F8.2", "        ", "I4", "    ", M},
    {"F12.2 value too wide for E7.2", "F12.2", "  1234567.89", "E7.2", "*******", M},
    {"E14.6 3e9 into I10", "E14.6", "  3.000000e+09", "I10", "**********", M},
    {"E14.6 minus 3e9 into I11", "E14.6", " -3.000000e+09", "I11", "***********", M},
    {"E15.8 just below 2^31 into I10", "E15.8", "   2147483647.9", "I10", "2147483647", G},
    {"E15.8 minus 2^31 fraction into I11", "E15.8", "  -2147483648.9", "I11", "-2147483648", G},
    {"E15.8 2^31 into I10 asterisks", "E15.8", "   2147483648.0", "I10", "**********", M},
    {"E10.3 inf into I6", "E10.3", "       inf", "I6", "******", M},
    {"E10.3 minus inf into I6", "E10.3", "      -inf", "I6", "******", M},
    {"E10.3 nan into I6", "E10.3", "       nan", "I6", "******", M},
    {"E10.3 inf into F8.2", "E10.3", "       inf", "F8.2", "     inf", G},
    {"E10.3 1e999 into F8.2", "E10.3", "     1e999", "F8.2", "     inf", G},
    {"I11 2^31 read is no value", "I11", " 2147483648", "F13.1", "             ", M},
    {"I11 minus 2^31 read", "I11", "-2147483648", "F13.1", "-2147483648.0", G},
    {"I11 minus 2^31 less 1 no value", "I11", "-2147483649", "F13.1", "             ", M},
    {"I12 2^31-1 into L10", "I12", "  2147483647", "L10", "2147483647", G},
    // A text field read as the destination's kind, as the library scans.
    {"A8 exponent into F8.1", "A8", "1.5E+03 ", "F8.1", "  1500.0", G},
    {"A6 point first into F4.2", "A6", "  .5xy", "F4.2", "0.50", G},
    {"A8 hex float into F6.2", "A8", "0x1.8p3 ", "F6.2", " 12.00", G},
    {"A4 1e into F4.1", "A4", "1e  ", "F4.1", " 1.0", G},
    {"A6 12abc into I4", "A6", "12abc ", "I4", "  12", G},
    {"A6 12.9 read as integer", "A6", "12.9  ", "I4", "  12", G},
    {"A6 plus sign into I3", "A6", "  +7  ", "I3", "  7", G},
    {"A6 sign apart into I3", "A6", "- 5   ", "I3", "   ", M},
};

class ValueOutputCase : public ValueOutputTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ValueOutputCase, WritesTheField) {
  const Case& c = GetParam();
  const Written w = Write(c.from, c.field, c.to);
  EXPECT_EQ(w.text, c.written);
  EXPECT_EQ(w.result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Fields, ValueOutputCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return casenames::CaseName(info.index, info.param.name);
                         });

// The last field of a record cut short is what is left of it, whether the
// record has its line end or not; the line end never belongs to a field,
// and a field beyond the record's end is empty.
TEST_F(ValueOutputTest, AFieldCutShortIsWhatIsLeftOfIt) {
  ACRONYM* line = AddAcro(src, "LINE", "I6");
  ACRONYM* east = AddAcro(src, "EAST", "F10.2");
  ACRONYM* i6 = AddAcro(dst, "I6", "I6");
  ACRONYM* f10 = AddAcro(dst, "F10", "F10.2");
  ACRONYM* e10 = AddAcro(dst, "E10", "E10.3");
  FormatWidths();
  ASSERT_EQ(east->fstart, 13);
  struct Cut {
    const char* record;
    const ACRONYM* from;
    const ACRONYM* to;
    const char* written;
    int result;
  } cuts[] = {
      {"SRCEabc    42   12.5\n", east, f10, "   12.5   ", G},
      {"SRCEabc    42   12.5", east, f10, "   12.5   ", G},
      {"SRCEabc    42   12.5", east, e10, " 1.250e+01", G},
      {"SRCEabc    42    123.5\n", east, f10, "    123.5 ", G},  // nine left and the line end
      {"SRCEabc  42", line, i6, "  42  ", G},
      {"SRCEabc    42\n", east, f10, "          ", G},
      {"SRCEabc    42\n", east, i6, "      ", M},
      {"SRCEabc    42", east, i6, "      ", M},
      {"SRC", line, i6, "      ", G},
  };
  for (const Cut& c : cuts) {
    std::string out;
    EXPECT_EQ(outValue(*c.from, *c.to, c.record, out), c.result) << casenames::Quoted(c.record);
    EXPECT_EQ(out, c.written) << casenames::Quoted(c.record);
  }
}

// Number texts longer than any stack buffer are read whole, and a field
// wider than one is printed whole; what `out` held before stays.
TEST_F(ValueOutputTest, LongNumbersAreReadAndWrittenWhole) {
  ACRONYM* text = AddAcro(src, "TEXT", "A700");
  ACRONYM* e10 = AddAcro(dst, "E10", "E10.3");
  ACRONYM* wide = AddAcro(dst, "WIDE", "F999.900");
  FormatWidths();
  struct Long {
    std::string digits;
    const ACRONYM* to;
    std::string written;
  } longs[] = {
      {"1" + std::string(400, '0'), e10, "       inf"},
      {"0." + std::string(300, '0') + "15", e10, "1.500e-301"},
      {"-" + std::string(600, '0') + "25e-1", e10, "-2.500e+00"},
      {"1", wide, std::string(97, ' ') + "1." + std::string(900, '0')},
  };
  for (const Long& l : longs) {
    std::string out = "kept";
    EXPECT_EQ(outValue(*text, *l.to, "SRCEabc" + l.digits + "\n", out), VALUE_GOOD);
    EXPECT_EQ(out, "kept" + l.written) << l.digits.substr(0, 12);
  }
}

// Whatever the formats and the field hold, exactly the destination's width
// is written, with one of the two results.
TEST_F(ValueOutputTest, AlwaysTheDestinationWidth) {
  const char* const formats[] = {"I4", "L3", "I1", "F8.2", "E10.3", "D12.4", "G9.2", "F0", "A5", "A1", "X2"};
  const char* const texts[] = {"",      " ",     "42",          "-12.9",           "1e999",     "nan", "-inf",
                               "abc",   "0x1p4", "9.9e9",       " 2147483648",     "123456789012345",
                               "  12  34  "};
  std::vector<ACRONYM*> from, to;
  for (const char* f : formats) {
    from.push_back(AddAcro(src, "S", f));
    to.push_back(AddAcro(dst, "T", f));
  }
  FormatWidths();
  for (const ACRONYM* s : from) {
    for (const char* text : texts) {
      const std::string record = "SRCE" + std::string(s->fstart - 4, '.') + text + "\n";
      for (const ACRONYM* t : to) {
        std::string out = "<";
        const int result = outValue(*s, *t, record, out);
        const std::string where =
            std::string(s->format.c_str()) + " " + casenames::Quoted(text) + " into " + t->format.c_str();
        EXPECT_EQ(out.size(), 1 + static_cast<std::size_t>(t->fwidth)) << where;
        EXPECT_TRUE(result == VALUE_GOOD || result == VALUE_MISSING) << where;
        if (t->format[0] == 'X') {
          EXPECT_EQ(out, "<" + std::string(t->fwidth, ' ')) << where;
        }
      }
    }
  }
}

// --- the conversions against the C library itself ---

// What sscanf and snprintf make of `field` read as a 32-bit integer
// ("%ld", then the range) or a real ("%le"), written with `conversion` in
// `width` places; `truncate` puts a real into an integer field.
std::string AsTheLibrary(const std::string& field, bool integer, bool truncate, const char* conversion,
                         int width) {
  char buf[512];
  int n;
  if (integer) {
    long v;
    if (std::sscanf(field.c_str(), "%ld", &v) != 1 || v < -2147483648L || v > 2147483647L)
      return std::string(width, ' ');
    n = std::snprintf(buf, sizeof buf, conversion, v);
  } else {
    double x;
    if (std::sscanf(field.c_str(), "%le", &x) != 1) return std::string(width, ' ');
    if (truncate) {
      if (!(x > -2147483649.0 && x < 2147483648.0)) return std::string(width, '*');
      n = std::snprintf(buf, sizeof buf, conversion, static_cast<long>(x));
    } else {
      n = std::snprintf(buf, sizeof buf, conversion, x);
    }
  }
  if (n > width) return std::string(width, '*');
  return std::string(buf, n);
}

TEST_F(ValueOutputTest, ReadsAndWritesAsTheLibrary) {
  ACRONYM* text = AddAcro(src, "TEXT", "A12");
  ACRONYM* real = AddAcro(src, "REAL", "E12.4");
  ACRONYM* e14 = AddAcro(dst, "E14", "E14.6");
  ACRONYM* f10 = AddAcro(dst, "F10", "F10.3");
  ACRONYM* i8 = AddAcro(dst, "I8", "I8");
  ACRONYM* l12 = AddAcro(dst, "L12", "L12");
  FormatWidths();
  struct Pair {
    const ACRONYM* from;
    const ACRONYM* to;
    bool integer;
    bool truncate;
  } pairs[] = {{text, e14, false, false}, {text, f10, false, false}, {text, i8, true, false},
               {text, l12, true, false},  {real, i8, false, true},   {real, f10, false, false}};

  std::mt19937 rng(1975);
  const std::string chars = "0123456789+-.eExXpPabcdefnNiItfy() \t\v";
  const char* const pieces[] = {"+", "-", "0", "1", "9", "00", "42", ".", "e", "E", "e+", "e-",
                                "p", "P", "p-", "0x", "0X", "a", "f", "inf", "INF", "infinity",
                                "in", "nan", "NaN", "nan(", ")", " ", "  ", "\t", "x",
                                "2147483647", "2147483648", "99999999999"};
  std::string out;
  for (int n = 0; n < 100000; ++n) {
    std::string field;
    if (n % 2 == 0) {
      while (field.size() < 12) field += chars[rng() % chars.size()];
    } else {
      while (field.size() < 12) field += pieces[rng() % std::size(pieces)];
      field.resize(12);
    }
    const std::string record = "SRCEabc" + field + field + "\n";
    for (const Pair& p : pairs) {
      out.clear();
      const int result = outValue(*p.from, *p.to, record, out);
      const std::string library =
          AsTheLibrary(field, p.integer, p.truncate, p.to->Cformat.c_str(), p.to->fwidth);
      const bool missing = library.find_first_not_of(library[0]) == std::string::npos &&
                           (library[0] == ' ' || library[0] == '*');
      if (out != library || result != (missing ? VALUE_MISSING : VALUE_GOOD)) {
        ADD_FAILURE() << p.from->format.c_str() << " " << casenames::Quoted(field) << " into "
                      << p.to->format.c_str() << ": " << casenames::Quoted(out) << " " << result
                      << ", the library writes " << casenames::Quoted(library);
        return;
      }
    }
  }
}

// Numbers in their plain forms, with many digits and halves that fall on a
// decimal kept or dropped, into real fields of every precision from none to
// many: the digits the library prints, rounding included.
TEST_F(ValueOutputTest, RoundsPlainNumbersAsTheLibrary) {
  ACRONYM* text = AddAcro(src, "TEXT", "A24");
  ACRONYM* integral = AddAcro(src, "WHOLE", "I24");
  std::vector<ACRONYM*> dests;
  for (const char* format : {"F24.0", "F24.1", "F24.2", "F24.3", "F24.7", "F24.12", "F30.20", "E24.0",
                             "E24.1", "E24.3", "E24.9", "E24.16", "D24.5", "G24.4", "I24"})
    dests.push_back(AddAcro(dst, format, format));
  FormatWidths();
  std::mt19937_64 rng(4711);
  std::string out;
  for (int n = 0; n < 40000; ++n) {
    std::string field;
    if (rng() % 2) field += rng() % 2 ? '-' : '+';
    const int whole = static_cast<int>(rng() % 12);
    for (int i = 0; i < whole; ++i) field += static_cast<char>('0' + rng() % 10);
    if (rng() % 4) {
      field += '.';
      const int fraction = static_cast<int>(rng() % 10);
      for (int i = 0; i < fraction; ++i) field += static_cast<char>('0' + rng() % 10);
      if (rng() % 3 == 0) field += '5';  // a half, often exact in binary
    }
    if (rng() % 5 == 0) field += "e" + std::to_string(static_cast<int>(rng() % 60) - 30);
    if (field.size() > 24) field.resize(24);
    field.resize(24, ' ');
    const std::string record = std::string(static_cast<std::size_t>(text->fstart), 'x') + field + field + "\n";
    for (const ACRONYM* to : dests) {
      out.clear();
      outValue(*text, *to, record, out);
      const bool integer = to->format[0] == 'I';
      const std::string library = AsTheLibrary(field, integer, false, to->Cformat.c_str(), to->fwidth);
      if (out != library) {
        ADD_FAILURE() << casenames::Quoted(field) << " into " << to->format.c_str() << ": "
                      << casenames::Quoted(out) << ", the library writes " << casenames::Quoted(library);
        return;
      }
      // The same text as an integer field: a 32-bit integer, written as a real.
      out.clear();
      outValue(*integral, *to, record, out);
      long v;
      std::string want(static_cast<std::size_t>(to->fwidth), ' ');
      if (std::sscanf(field.c_str(), "%ld", &v) == 1 && v >= -2147483648L && v <= 2147483647L) {
        char buf[512];
        const int n = integer ? std::snprintf(buf, sizeof buf, to->Cformat.c_str(), v)
                              : std::snprintf(buf, sizeof buf, to->Cformat.c_str(), static_cast<double>(v));
        want = n > to->fwidth ? std::string(static_cast<std::size_t>(to->fwidth), '*')
                              : std::string(static_cast<std::size_t>(to->fwidth - n), ' ') + buf;
      }
      if (to->format[0] == 'I' && integral->format[0] == 'I') continue;  // letters alike: copied as text
      if (out != want) {
        ADD_FAILURE() << "integer " << casenames::Quoted(field) << " into " << to->format.c_str() << ": "
                      << casenames::Quoted(out) << ", the library writes " << casenames::Quoted(want);
        return;
      }
    }
  }
}

// --- a destination record type filled at once ---

// A random field text of `width` characters: plain numbers of every length
// (halves, zeros, signs, exponents, left- or right-aligned), the forms the
// library reads beside them, blanks, text.
std::string RandomField(std::mt19937_64& rng, std::size_t width) {
  static const char* const pieces[] = {"+",   "-",   "0",  "1",   "9",    "00",  ".",          "e",
                                       "E+",  "e-",  "5",  "0x",  "inf",  "nan", " ",          "\t",
                                       "x",   "12",  "-0", "1e",  "1.2.", "+-",  "2147483647", "2147483648",
                                       "999", "000", "25", "0.5", "d3",   "p1",  "9999999999", "e300"};
  std::string text;
  switch (rng() % 4) {
    case 0:  // pieces
      while (text.size() < width) text += pieces[rng() % std::size(pieces)];
      break;
    case 1:
      break;  // blank
    default: {  // a plain number
      if (rng() % 3 == 0) text += rng() % 2 ? '-' : '+';
      const int whole = static_cast<int>(rng() % 13);
      for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + (rng() % 3 ? rng() % 10 : 0));
      if (rng() % 3) {
        text += '.';
        const int fraction = static_cast<int>(rng() % 12);
        for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + (rng() % 3 ? rng() % 10 : 9));
        if (rng() % 3 == 0) text += '5';
      }
      if (rng() % 4 == 0) text += (rng() % 2 ? "e" : "E") + std::to_string(static_cast<int>(rng() % 80) - 40);
      if (text.size() < width && rng() % 2) text.insert(0, rng() % (width - text.size() + 1), ' ');
    }
  }
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

// Every pair of formats, each field filled from its source or given its
// null value: the filler writes what outValue and OutNull write, field by
// field, with the same result, for records whole, cut short, with and
// without their line end.
TEST_F(ValueOutputTest, AFillerWritesWhatEachFieldWrites) {
  const char* const formats[] = {"I4",    "I11",   "L6",    "F8.2",  "F12.0", "F14.5", "E12.4", "E20.12",
                                 "D10.2", "G13.5", "A12",   "A3",    "X2",    "I2",    "F5.3",  "E7.1"};
  std::vector<ACRONYM*> sources;
  for (const char* f : formats) sources.push_back(AddAcro(src, "S", f));
  std::vector<RECTYPE*> dests;
  const double nulls[] = {BLANKVALUE, -999, 0, 12.5, -1e30};
  for (std::size_t k = 0; k < sources.size(); ++k) {
    RECTYPE* d = AddRT(defn, "DEST");
    for (std::size_t f = 0; f < std::size(formats); ++f) {
      ACRONYM* a = AddAcro(d, "T", formats[f]);
      a->reference = sources[k];
      if (f % 5 == 0) {  // one without a source now and then
        ACRONYM* n = AddAcro(d, "N", formats[f]);
        n->null = nulls[f % std::size(nulls)];
      }
    }
    dests.push_back(d);
  }
  FormatWidths();
  std::vector<RecordFiller> fillers;
  for (const RECTYPE* d : dests) fillers.emplace_back(*d);

  std::mt19937_64 rng(2718);
  std::string filled, fieldByField;
  for (int n = 0; n < 20000; ++n) {
    std::string record = "SRCEabc";
    for (const ACRONYM* s : sources) record += RandomField(rng, static_cast<std::size_t>(s->fwidth));
    if (n % 7 == 0) record.resize(rng() % record.size());
    if (n % 3) record += '\n';
    for (std::size_t k = 0; k < dests.size(); ++k) {
      filled = "<";
      const int result = fillers[k].fill(record, filled);
      fieldByField = "<";
      int expected = VALUE_GOOD;
      for (int j = 0; j < dests[k]->Aused; ++j) {
        const ACRONYM* a = AcronymAt(dests[k]->Aid[j]);
        if (!a->reference) {
          OutNull(*a, fieldByField);
        } else if (outValue(*a->reference, *a, record, fieldByField) == VALUE_MISSING) {
          expected = VALUE_MISSING;
        }
      }
      ASSERT_EQ(filled.size(), 1 + fillers[k].width());
      if (filled != fieldByField || result != expected) {
        ADD_FAILURE() << "from " << sources[k]->format.c_str() << ", record " << casenames::Quoted(record)
                      << ":\n  filled " << casenames::Quoted(filled) << " " << result << "\n  fields "
                      << casenames::Quoted(fieldByField) << " " << expected;
        return;
      }
    }
  }
}

// --- the null value of a field without a source ---

struct NullCase {
  const char* format;
  double null;
  const char* written;
};

void PrintTo(const NullCase& c, std::ostream* os) { *os << c.format << " null " << c.null; }

const NullCase kNulls[] = {
    {"I6", -9999, " -9999"},      {"I6", BLANKVALUE, "      "},   {"F8.2", BLANKVALUE, "        "},
    {"A4", -9999, "    "},        {"X2", -9999, "  "},            {"I6", -12.7, "   -12"},
    {"L2", 1, " 1"},              {"F8.2", -999, " -999.00"},     {"E10.3", -999, "-9.990e+02"},
    {"D11.3", 0, "  0.000e+00"},  {"G9.2", 12.5, " 1.25e+01"},    {"I3", -9999, "***"},
    {"I12", 3e9, "************"}, {"F5.2", 12345, "*****"},       {"I6", std::nan(""), "******"},
};

class OutNullCase : public ValueOutputTest, public ::testing::WithParamInterface<NullCase> {};

TEST_P(OutNullCase, WritesTheNullValue) {
  ACRONYM* a = AddAcro(dst, "N", GetParam().format);
  a->null = GetParam().null;
  FormatWidths();
  std::string out = "<";
  OutNull(*a, out);
  EXPECT_EQ(out, std::string("<") + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Nulls, OutNullCase, ::testing::ValuesIn(kNulls),
                         [](const ::testing::TestParamInfo<NullCase>& info) {
                           char text[64];
                           if (info.param.null == BLANKVALUE)
                             std::snprintf(text, sizeof text, "%s none", info.param.format);
                           else
                             std::snprintf(text, sizeof text, "%s %s%g", info.param.format,
                                           info.param.null < 0 ? "minus " : "",
                                           info.param.null < 0 ? -info.param.null : info.param.null);
                           return casenames::CaseName(info.index, text);
                         });

}  // namespace

namespace {

// A plain decimal of few digits, written as to_chars writes the nearest
// double in its shortest form.
TEST(ShortestText, IsWhatToCharsWritesOfTheNearestDouble) {
  std::mt19937_64 rng(31);
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    if (rng() % 2) text += '-';
    const int whole = static_cast<int>(rng() % 9);
    for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + rng() % 10);
    if (rng() % 3) {
      text += '.';
      const int fraction = static_cast<int>(rng() % 17);
      for (int i = 0; i < fraction; ++i) text += static_cast<char>(rng() % 4 ? '0' + rng() % 10 : '0');
    }
    if (text.find_first_of("0123456789") == std::string::npos) text += '0';
    if (rng() % 4 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 240) - 120);
    numscan::Decimal d;
    if (!numscan::ReadDecimal(text, d)) continue;
    double x = 0;
    std::from_chars(text.data() + (text[0] == '+'), text.data() + text.size(), x);
    char want[64], got[64];
    const std::string w(want, std::to_chars(want, want + sizeof want, x).ptr);
    const int length = numscan::ShortestText(d, got);
    if (length < 0) continue;
    ASSERT_EQ(std::string(got, static_cast<std::size_t>(length)), w) << text;
  }
}

// The shortest text of a field of at most 16 characters (followed by
// `block`'s other bytes) is that of its digits, none when they are none.
void ExpectShortestField(const std::string& block, std::size_t width, const numscan::Decimal* digits) {
  char got[64], want[64];
  const int length = numscan::ShortestField16(block.data(), width, got);
  const int wanted = digits ? numscan::ShortestText(*digits, want) : -1;
  ASSERT_EQ(length, wanted) << casenames::Quoted(block.substr(0, width));
  if (length >= 0) {
    ASSERT_EQ(std::string(got, length), std::string(want, wanted)) << casenames::Quoted(block.substr(0, width));
  }
}

TEST(ShortestField, IsTheShortestTextOfItsDigits) {
  for (const char* field : {"  0.00001", "  0.0001", "0.001", "12000000.", "1200000.", " -0.0", "-.5", "+0.50",
                            "1.5E+00", "15.E-1", "1234567890100000", "123456789010000", " 100", "007.50", "1e0005",
                            "9.99e-5", "1e288", "1e289", "1e-290", "1e-291", "-12e-4", "1.2e+05", "12.5e-1", " .", "1 2", "-", "5.5.", "1e", "0x1", "1234567890.123456"}) {
    std::string block = field;
    block.append(32, '7');
    numscan::Decimal d;
    SCOPED_TRACE(field);
    ExpectShortestField(block, std::strlen(field), numscan::ReadPlainField(field, d) ? &d : nullptr);
  }
}

// A whole field read in one pass (or sixteen characters at a time) gives
// the digits of the two steps it stands for, and refuses exactly the fields
// they refuse (blanks being ' ');
// an integer field likewise reads as strtoll reads it.
TEST(ReadPlainField, IsPlainDecimalThenReadDecimal) {
  std::mt19937_64 rng(77);
  int read = 0;
  for (int n = 0; n < 200000; ++n) {
    const std::string field = RandomField(rng, 1 + rng() % 24);
    numscan::Decimal once, twice;
    const bool one = numscan::ReadPlainField(field, once);
    const std::string_view plain = numscan::PlainDecimal(field);
    const bool two = !plain.empty() && field.find('\t') == std::string::npos && numscan::ReadDecimal(plain, twice);
    ASSERT_EQ(one, two) << casenames::Quoted(field);
    if (field.size() <= 16) {  // sixteen at a time, whatever follows the field
      std::string block = field;
      while (block.size() < field.size() + 32) block += "9 .e-+0x"[rng() % 8];
      numscan::Decimal sixteen;
      ASSERT_EQ(numscan::ReadPlainField16(block.data(), field.size(), sixteen), one) << casenames::Quoted(field);
      if (one) {
        ASSERT_EQ(std::string(sixteen.digit, sixteen.count), std::string(once.digit, once.count)) << field;
        ASSERT_EQ(sixteen.point, once.point) << field;
        ASSERT_EQ(sixteen.negative, once.negative) << field;
      }
      ExpectShortestField(block, field.size(), one ? &once : nullptr);
    }
    if (one) {
      ++read;
      ASSERT_EQ(std::string(once.digit, once.count), std::string(twice.digit, twice.count)) << field;
      ASSERT_EQ(once.point, twice.point) << field;
      ASSERT_EQ(once.negative, twice.negative) << field;
    }
    long long v = 0;
    const std::size_t from = field.find_first_not_of(' ');
    const std::size_t to = field.find_last_not_of(' ');
    const std::string inner = from == std::string::npos ? "" : field.substr(from, to - from + 1);
    const bool integer = !inner.empty() && inner.find_first_not_of("+-0123456789", 0) == std::string::npos &&
                         inner.find_first_of("+-", 1) == std::string::npos &&
                         inner.find_first_of("0123456789") != std::string::npos;
    const std::size_t significant = inner.find_first_not_of("+-0");
    const bool few = significant == std::string::npos || inner.size() - significant <= 18;
    ASSERT_EQ(numscan::ReadPlainInteger(field, v), integer && few) << casenames::Quoted(field);
    if (integer && few) {
      ASSERT_EQ(v, std::strtoll(inner.c_str(), nullptr, 10)) << field;
    }
    if (field.size() <= 16) {  // an integer's digits, sixteen at a time
      std::string block = field + "0123456789 +-.eE0123456789 +-.eE";
      numscan::Decimal d;
      const bool digits = numscan::ReadPlainInteger16(block.data(), field.size(), d);
      if (integer && few && v > -1000000000000000LL && v < 1000000000000000LL) {
        ASSERT_TRUE(digits) << casenames::Quoted(field);
      }
      if (digits) {
        ASSERT_TRUE(integer && few) << casenames::Quoted(field);
        char text[32];
        const std::string want(text, std::to_chars(text, text + sizeof text, v).ptr);
        numscan::Decimal w;
        ASSERT_TRUE(numscan::ReadDecimal(want, w));
        ASSERT_EQ(std::string(d.digit, d.count), std::string(w.digit, w.count)) << field;
        ASSERT_EQ(d.point, w.point) << field;
        ASSERT_EQ(d.negative, w.negative) << field;
      }
    }
  }
  EXPECT_GT(read, 50000);
}

}  // namespace
