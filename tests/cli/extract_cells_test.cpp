// A record type's CSV row written at once by its plan is the row the cells
// make one by one (FieldValue, then CsvCell), with the same bad fields in
// the same order, whatever the fields hold.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/extract_cells.h"
#include "include/module_reset.h"
#include "store/data_file.h"
#include "store/record_layout.h"
#include "support/case_names.h"
#include "support/store_builders.h"

namespace {

// A field of `width` characters: plain numbers of every kind and length,
// blanks, the forms the library reads beside them, texts with what CSV
// must quote.
std::string RandomField(std::mt19937_64& rng, std::size_t width) {
  static const char* const pieces[] = {"+",  "-",   "0",  "1",   "9",   "00", ".",  "e",    "E+", "e-", "5",
                                       "0x", "inf", " ",  "\t",  "x",   ",",  "\"", "\r",   "ab", "-0", "1e",
                                       "1.", "+-",  "12", "0.5", "d3",  "\n", "é",  "9999999999999999999"};
  std::string text;
  switch (rng() % 5) {
    case 0:
      while (text.size() < width) text += pieces[rng() % std::size(pieces)];
      break;
    case 1:
      if (rng() % 2) text = "\t";
      break;  // blank
    default: {
      if (rng() % 3 == 0) text += rng() % 2 ? '-' : '+';
      const int whole = static_cast<int>(rng() % 12);
      for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + (rng() % 3 ? rng() % 10 : 0));
      if (rng() % 2) {
        text += '.';
        const int fraction = static_cast<int>(rng() % 10);
        for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + (rng() % 3 ? rng() % 10 : 0));
      }
      if (rng() % 5 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 700) - 350);
      if (text.size() < width && rng() % 2) text.insert(0, rng() % (width - text.size() + 1), ' ');
    }
  }
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

TEST(CsvRowPlan, WritesTheRowTheCellsMake) {
  ResetAll();
  DEFN* defn = AllocDefn(-1);
  defn->defn = "CELLS";
  RECTYPE* rt = AddRT(defn, "ROWS");
  struct Field {
    const char* format;
    double null;
  } const fields[] = {{"I4", BLANKVALUE}, {"I11", -1},       {"L6", 0},          {"I16", BLANKVALUE},
                      {"I20", 7},         {"F8.2", -999},    {"E12.4", BLANKVALUE}, {"D10.2", 0},
                      {"G13.5", 1e-5},    {"F16.3", 12.5},   {"F20.5", BLANKVALUE}, {"E16.8", 0.1},
                      {"A12", BLANKVALUE}, {"A3", BLANKVALUE}, {"X2", BLANKVALUE}, {"A64", BLANKVALUE},
                      {"A70", BLANKVALUE}, {"F9.4", -99.5}};
  std::vector<int> columnOf;
  for (const Field& f : fields) {
    ACRONYM* a = AddAcro(rt, "F", f.format);
    a->null = f.null;
    columnOf.push_back(f.format[0] == 'X' ? -1 : static_cast<int>(columnOf.size()) + 1);
  }
  DefnActive = defn;
  FormatWidths();
  const std::size_t columns = columnOf.size() + 3;  // columns of other record types around them
  const cli::CsvRowPlan plan(*rt, true, columnOf, columns);
  ASSERT_TRUE(plan.usable());

  std::mt19937_64 rng(99);
  std::string room, cell, want, buffer;
  std::vector<cli::CsvRowPlan::BadField> bad;
  for (int n = 0; n < 30000; ++n) {
    std::string record = "ROWS";
    for (int j = 0; j < rt->Aused; ++j) record += RandomField(rng, static_cast<std::size_t>(AcronymAt(rt->Aid[j])->fwidth));
    record += '\n';
    ASSERT_EQ(static_cast<long long>(record.size()), rt->order);
    // As the reader hands records out: other bytes after it.
    buffer = record + std::string(RecordReader::SLACK, "9.e-, "[rng() % 6]);
    const std::string_view row = plan.write(std::string_view(buffer.data(), record.size()), room, bad);

    want.clear();
    cli::CsvCell(want, "ROWS");
    int column = -1;
    std::size_t at = 4, b = 0;
    for (int j = 0; j < rt->Aused; ++j) {
      const ACRONYM* a = AcronymAt(rt->Aid[j]);
      const std::string_view field = std::string_view(record).substr(at, static_cast<std::size_t>(a->fwidth));
      at += static_cast<std::size_t>(a->fwidth);
      if (columnOf[static_cast<std::size_t>(j)] < 0) continue;
      for (; column < columnOf[static_cast<std::size_t>(j)]; ++column) want += ',';
      bool text = false;
      if (!cli::FieldValue(*a, cli::FieldKind(*a), field, cell, text, false)) {
        ASSERT_LT(b, bad.size()) << casenames::Quoted(record);
        EXPECT_EQ(bad[b].acronym, a);
        EXPECT_EQ(bad[b].field, field);
        ++b;
      }
      cli::CsvCell(want, cell, text);
    }
    for (; column < static_cast<int>(columns) - 1; ++column) want += ',';
    want += "\r\n";
    EXPECT_EQ(b, bad.size());
    if (row != want) {
      ADD_FAILURE() << "record " << casenames::Quoted(record) << "\n  plan  " << casenames::Quoted(std::string(row))
                    << "\n  cells " << casenames::Quoted(want);
      return;
    }
  }
  ResetAll();
}

// Columns out of the fields' order, a column twice, or a format letter not
// as it stands: the plan says it cannot write the rows.
TEST(CsvRowPlan, RefusesWhatItCannotWrite) {
  ResetAll();
  DEFN* defn = AllocDefn(-1);
  RECTYPE* rt = AddRT(defn, "ROWS");
  AddAcro(rt, "A", "I4");
  ACRONYM* b = AddAcro(rt, "B", "F8.2");
  DefnActive = defn;
  FormatWidths();
  EXPECT_TRUE(cli::CsvRowPlan(*rt, true, {0, 1}, 2).usable());
  EXPECT_TRUE(cli::CsvRowPlan(*rt, true, {1, 3}, 4).usable());
  EXPECT_FALSE(cli::CsvRowPlan(*rt, true, {1, 0}, 2).usable());
  EXPECT_FALSE(cli::CsvRowPlan(*rt, true, {0, 0}, 2).usable());
  b->format = "f8.2";
  EXPECT_FALSE(cli::CsvRowPlan(*rt, true, {0, 1}, 2).usable());
  ResetAll();
}

}  // namespace
