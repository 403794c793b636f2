// The checker laid out for long runs judges every record exactly as the
// record-by-record check does: the same record type, fault and bad fields.
#include <random>
#include <string>

#include "store/record_check.h"
#include "store/record_layout.h"
#include "store_fixture.h"
#include "support/case_names.h"

namespace {

// Builds definitions in the store's shared tables, makes records that fit or miss their layouts,
// and gives each one to both CheckRecord and a RecordChecker. CheckRecord's answer is the expected
// one, so no verdict is spelled out here. The order matters: start from an empty store, add record
// types and fields, call FormatWidths, then construct the checker, which serves the whole run of
// records for that definition. The random tests have fixed seeds and stop at the first record that
// fails.
class RecordCheckerTest : public StoreTest {
 protected:
  void ExpectSameVerdict(const DEFN& d, const RecordChecker& checker, std::string record) {
    std::string copy = record;
    RecordVerdict want, got;
    const RecordFault wantFault = CheckRecord(d, record, want);
    const RecordFault gotFault = checker.check(copy, got);
    SCOPED_TRACE(casenames::Quoted(record));
    ASSERT_EQ(gotFault, wantFault);
    ASSERT_EQ(got.rtPosition, want.rtPosition);
    ASSERT_STREQ(got.rectyp, want.rectyp);
    // Must hold before the loop, which indexes both lists by the expected count. A failed ASSERT
    // leaves only this function, so the random tests ask HasFailure after each call.
    ASSERT_EQ(got.badCount, want.badCount);
    for (int i = 0; i < want.badCount; ++i) {
      EXPECT_EQ(got.bad[i].acronym, want.bad[i].acronym) << i;
      EXPECT_EQ(got.bad[i].start, want.bad[i].start) << i;
      EXPECT_EQ(got.bad[i].width, want.bad[i].width) << i;
    }
    char rectyp[5];
    // GetRT writes its label over want.rectyp, and the next line compares against that.
    EXPECT_EQ(checker.type(record, rectyp), GetRT(d, record, want.rectyp));
    EXPECT_STREQ(rectyp, want.rectyp);
  }
};

// Random definitions (labels short and long, a null record type or none,
// every format letter and some that are none) and records made of the
// pieces numbers are made of, cut or stretched around their lengths.
TEST_F(RecordCheckerTest, AgreesWithTheRecordByRecordCheckOnRandomDefinitions) {
  std::mt19937 rng(2026);
  const char* const labels[] = {"DATA", "HEAD", "DAT", "<>", "TAIL", "data", "X1  "};
  const char* const formats[] = {"I6", "I1", "L12", "F10.2", "F3.0", "E12.4", "D9.2", "G8.3", "A5",
                                 "X2", "A1", "Q4", "I0", "F20.10"};
  // The NUL is built with a length, since a plain literal would convert to an empty string and add
  // nothing.
  const std::string pieces[] = {"0", "7", "42", "-", "+", ".", "e", "E+", "1.5", "0x1p3", "inf",
                                "nan", " ", "  ", "\t", "a", std::string(1, '\0'), ",", "1e", "9999999999"};
  for (int round = 0; round < 300; ++round) {
    Clean();
    DEFN* d = AllocDefn(-1);
    d->defn = "RANDOM";
    const int types = 1 + static_cast<int>(rng() % 4);
    for (int t = 0; t < types; ++t) {
      RECTYPE* rt = AddRecType(labels[rng() % std::size(labels)]);
      const int fields = static_cast<int>(rng() % 8);
      for (int f = 0; f < fields; ++f) {
        AddAcronym(*rt, ("F" + std::to_string(f)).c_str(), formats[rng() % std::size(formats)],
                   rng() % 3 == 0 ? -999.0 : BLANKVALUE);
      }
    }
    FormatWidths();
    // The order is not worked out again after this widening, so it disagrees with the field
    // widths. It comes before the checker is built, so both checks start from the same table.
    if (round % 10 == 0 && maxAcronym > 0) AcronymAt(0)->fwidth += 3;  // a layout gone stale
    const RecordChecker checker(*d);
    for (int n = 0; n < 200; ++n) {
      const RECTYPE* rt = RecTypeAt(d->RTid[rng() % static_cast<unsigned>(d->RTused)]);
      std::string record = rt->rt == "<>" ? std::string() : std::string(rt->rt.view());
      // The order counts the line end: DATA with a single I6 has order 4 + 6 + 1 = 11, so 10
      // characters are wanted. The guard keeps an order of 0 from wrapping to a huge size.
      const std::size_t want = rt->order > 1 ? static_cast<std::size_t>(rt->order - 1) : 0;
      while (record.size() < want) record += pieces[rng() % std::size(pieces)];
      // The last piece may overshoot the wanted length; one record in four keeps that excess.
      if (rng() % 4 != 0) record.resize(want);
      if (rng() % 8 != 0) record += '\n';
      if (rng() % 16 == 0) record.insert(rng() % (record.size() + 1), 1, ' ');
      ExpectSameVerdict(*d, checker, record);
      if (HasFailure()) return;
    }
  }
}

TEST_F(RecordCheckerTest, AgreesOnTheFormsOfNumbers) {
  DEFN* d = AllocDefn(-1);
  RECTYPE* rt = AddRecType("NUMS");
  AddAcronym(*rt, "I", "I8");
  AddAcronym(*rt, "F", "F8.2", -1.0);
  AddAcronym(*rt, "E", "E8.2");
  FormatWidths();
  const RecordChecker checker(*d);
  const char* const texts[] = {"", "       ", "42", "  -42  ", "+", "1.5", "-.5", "5.", ".", "1e5",
                               "1.e5", "1e", "1e+", ".e5", "1e5.5", "0x1A", "inf", "-nan", "12abc",
                               "1 2", "\t7\t", "1,5", "00.5e-3"};
  for (const char* a : texts)
    for (const char* b : {"3", "x", ""}) {
      std::string record = "NUMS";
      for (const char* text : {a, b, a}) {
        std::string field = text;
        field.resize(8, ' ');
        record += field;
      }
      ExpectSameVerdict(*d, checker, record + "\n");
    }
}

// Fields of every width up to sixteen, read sixteen characters at a time
// when the record goes on long enough, and one by one when it ends sooner.
TEST_F(RecordCheckerTest, AgreesOnRandomFieldsOfEveryWidth) {
  std::mt19937 rng(1999);
  const std::string chars = "0123456789+-.eExXpPafnNiI \t\v";
  for (int width = 1; width <= 18; ++width) {
    // At width 8 without the tail, E has 9 characters left counting the line end; with it, 25.
    for (const bool tail : {true, false}) {
      Clean();
      DEFN* d = AllocDefn(-1);
      RECTYPE* rt = AddRecType("FLDS");
      const std::string w = std::to_string(width);
      AddAcronym(*rt, "I", ("I" + w).c_str());
      AddAcronym(*rt, "E", ("E" + w + ".3").c_str(), rng() % 2 ? -1.0 : BLANKVALUE);
      if (tail) AddAcronym(*rt, "TEXT", "A16");
      FormatWidths();
      const RecordChecker checker(*d);
      for (int n = 0; n < 4000; ++n) {
        std::string record = "FLDS";
        for (int f = 0; f < 2; ++f) {
          std::string field;
          const int kind = static_cast<int>(rng() % 3);
          if (kind == 0) {
            field = std::to_string(static_cast<int>(rng() % 200000) - 100000);
            if (rng() % 2) field += "." + std::to_string(rng() % 1000);
            if (rng() % 4 == 0) field += "E" + std::to_string(static_cast<int>(rng() % 40) - 20);
          } else if (kind == 1) {
            while (field.size() < static_cast<std::size_t>(width)) field += chars[rng() % chars.size()];
          }
          // At width 10, "-51234.77E-5" becomes "-51234.77E", an exponent without digits.
          if (field.size() > static_cast<std::size_t>(width)) field.resize(static_cast<std::size_t>(width));
          const std::size_t pad = static_cast<std::size_t>(width) - field.size();
          const std::size_t left = pad ? rng() % (pad + 1) : 0;
          record += std::string(left, ' ') + field + std::string(pad - left, ' ');
        }
        if (tail) record += "0123456789abcdef";
        // Without the line end the length would be wrong, and the fields would not be judged at
        // all.
        ExpectSameVerdict(*d, checker, record + "\n");
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
