/*
 * Turns fixed-width fields into CSV cells by two routes meant to give the same text. FieldValue is
 * the general one and settles one field: blank, null, number or text. CsvRowPlan works out the
 * cell positions, commas and null forms of a record type once; its write then goes over each
 * record, tries sixteen-byte block reads where SSE2 is there, and hands what they do not settle to
 * FieldValue and PutCell. The blank, null and trimming rules therefore stand in both routes, and a
 * change to one must be made in the other.
 */
#include "cli/extract_cells.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "store/record_check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

// Blanks before the letter are skipped, so a format of " f8.2" gives 'F'.
char FieldKind(const ACRONYM& a) {
  for (const char c : a.format.view())
    if (c != ' ') return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return 'A';
}

// An empty text counts as blank too, so a field cut to no width gives an empty cell and no fault.
bool Blank(std::string_view text) {
  for (const char c : text)
    if (!numscan::IsSpace(c)) return false;
  return true;
}

// The cell is cleared first, so every early return, true or false, leaves it empty. The order
// matters: blank is settled before the check, and the null only once the number is read.
bool FieldValue(const ACRONYM& a, char kind, std::string_view field, std::string& cell, bool& text, bool knownGood) {
  cell.clear();
  text = false;
  if (Blank(field)) return true;
  const bool hasNull = a.null != BLANKVALUE;
  if (kind != 'A' && !knownGood && !FieldIsGood(kind, field, hasNull)) return false;
  char out[64];
  if (kind == 'I' || kind == 'L') {
    // A good integer field: blanks, a sign, digits, blanks.
    const char* p = field.data();
    const char* e = p + field.size();
    while (p < e && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    // from_chars takes no plus sign, so it is stepped over here; a minus stays for it to read.
    if (p < e && *p == '+') ++p;
    const char* q = p < e && *p == '-' ? p + 1 : p;
    while (q < e && *q >= '0' && *q <= '9') ++q;
    long long v = 0;
    const char* digits = p == q ? q : p + (*p == '-');
    if (q - digits > 0 && q - digits <= 18) {
      // Up to 18 digits fit whatever they are.
      for (const char* d = digits; d < q; ++d) v = v * 10 + (*d - '0');
      if (*p == '-') v = -v;
    } else {
      const auto [ptr, ec] = std::from_chars(p, q, v);
      // Reached with more than 18 digits, where the value may not fit a long long; an overflow is
      // a bad field.
      if (ec != std::errc() || ptr == p) return false;
    }
    // The null is cut to a whole number before comparing: with a null of -9.5, a field of -9 gives
    // an empty cell.
    if (hasNull && static_cast<double>(v) == std::trunc(a.null)) return true;
    cell.assign(out, std::to_chars(out, out + sizeof out, v).ptr);
  } else if (kind == 'D' || kind == 'E' || kind == 'F' || kind == 'G') {
    double v = 0;
    const std::string_view plain = numscan::PlainDecimal(field);
    numscan::Decimal d;
    if (!plain.empty() && numscan::ReadDecimal(plain, d)) {
      // Few digits: the shortest form is the text's own digits.
      if (hasNull) {
        std::from_chars(plain.data(), plain.data() + plain.size(), v);
        if (v == a.null) return true;
      }
      const int n = numscan::ShortestText(d, out);
      if (n >= 0) {
        cell.assign(out, static_cast<std::size_t>(n));
        return true;
      }
    }
    // Also the way on for a decimal ShortestText turned down with a negative length.
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (plain.empty() || ec != std::errc() || ptr != plain.data() + plain.size()) {
      // Other forms (hexadecimal, infinities, what is out of range) as the
      // library reads them.
      char buf[128];
      const std::size_t n = field.size() < sizeof buf - 1 ? field.size() : sizeof buf - 1;
      // strtod needs a terminating zero, which a view into the record does not have, hence the
      // copy.
      std::memcpy(buf, field.data(), n);
      buf[n] = 0;
      char* end = nullptr;
      v = std::strtod(buf, &end);
      if (end == buf) return false;
    }
    // An infinity, a NaN or an overflow that strtod turned into infinity has no number to write,
    // so it counts as bad.
    if (!std::isfinite(v)) return false;
    if (hasNull && v == a.null) return true;
    cell.assign(out, std::to_chars(out, out + sizeof out, v).ptr);
  } else {
    // A text: as it stands, without its trailing blanks.
    std::size_t end = field.find_last_not_of(' ');
    cell.assign(field.substr(0, end + 1));
    text = true;
  }
  return true;
}

namespace {

// Whether a cell must be quoted.
bool NeedsQuotes(std::string_view cell) {
  for (const char c : cell)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

// The cell as CsvCell writes it, at `to`; the end of what was written.
char* PutCell(char* to, std::string_view cell, bool mayQuote) {
  if (!mayQuote || !NeedsQuotes(cell)) {
    // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
    if (!cell.empty()) std::memcpy(to, cell.data(), cell.size());
    return to + cell.size();
  }
  *to++ = '"';
  for (const char c : cell) {
    if (c == '"') *to++ = '"';
    *to++ = c;
  }
  *to++ = '"';
  return to;
}

// The longest cell of a field of `width` characters: a text quoted with
// every character a quote, or a number (the longest to_chars writes).
std::size_t LongestCell(std::size_t width) { return 2 * width + 2 > 40 ? 2 * width + 2 : 40; }

bool Same(const numscan::Decimal& a, const numscan::Decimal& b) {
  // The counts are compared first, so memcmp reads only digits both sides hold.
  return a.count == b.count && a.point == b.point && a.negative == b.negative &&
         std::memcmp(a.digit, b.digit, static_cast<std::size_t>(a.count)) == 0;
}

#if defined(__SSE2__)
// The characters of `mask` in a row from `at` on.
inline unsigned RunFrom(unsigned mask, unsigned at) { return static_cast<unsigned>(__builtin_ctz(~(mask >> at))); }

// Drops the bits of bytes past the field's end, which a block read takes in as well.
inline unsigned Bits(__m128i m, unsigned in) { return static_cast<unsigned>(_mm_movemask_epi8(m)) & in; }

inline __m128i Equal(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
#endif

}  // namespace

// Grows the row by the worst case, every character doubled and two quotes, then cuts it back: a"b
// reserves 8 characters and keeps the 6 of "a""b".
void CsvCell(std::string& row, std::string_view cell, bool mayQuote) {
  const std::size_t at = row.size();
  row.resize(at + 2 * cell.size() + 2);
  row.resize(static_cast<std::size_t>(PutCell(row.data() + at, cell, mayQuote) - row.data()));
}

CsvRowPlan::CsvRowPlan(const RECTYPE& rt, bool labelled, const std::vector<int>& columnOf, std::size_t columns) {
  CsvCell(label_, rt.rt.view());
  const long long text = rt.order - 1;  // the record's characters before its line end
  long long at = labelled ? 4 : 0;
  int last = -1;
  usable_ = text >= 0;
  bound_ = label_.size() + 16;
  for (int j = 0; j < rt.Aused && usable_; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    const char kind = FieldKind(*a);
    // A leading blank or a lower case letter in the format also makes the plan unusable, since the
    // first character must be the kind itself.
    if (a->fwidth < 0 || a->format[0] != kind || !std::strchr("ILDEFGAX", kind)) usable_ = false;
    const long long from = at;
    // Moves on before the column is looked at, so a field without a column still takes up its
    // place in the record.
    at += a->fwidth;
    const int column = static_cast<std::size_t>(j) < columnOf.size() ? columnOf[static_cast<std::size_t>(j)] : -1;
    if (column < 0) continue;
    // write only goes forward through the row, so columns must strictly rise; a repeated or
    // earlier one cannot be placed.
    if (column <= last || static_cast<std::size_t>(column) >= columns) {
      usable_ = false;
      break;
    }
    Cell c;
    // Start and end are held within the text: a field from 10 to 15 in a text of 12 keeps a width
    // of 2, and one wholly beyond it a width of 0.
    c.start = static_cast<std::uint32_t>(from < text ? from : text);
    const long long end = at < text ? at : text;
    c.width = static_cast<std::uint32_t>(end > from ? end - from : 0);
    // Counted from column -1, the label's place: columns 0 and 3 give 1 comma, then 3.
    c.commas = static_cast<std::uint32_t>(column - last);
    c.kind = kind;
    c.acronym = a;
    c.hasNull = a->null != BLANKVALUE;
    if (c.hasNull) {
      c.nullWhole = std::trunc(a->null);
      c.nullIsZero = a->null == 0;
      if (std::isfinite(a->null)) {
        char shortest[64];
        const std::string_view digits(shortest, std::to_chars(shortest, shortest + sizeof shortest, a->null).ptr);
        c.nullHasDigits = numscan::ReadDecimal(digits, c.nullDigits) && c.nullDigits.count > 0;
        if (c.nullHasDigits) c.nullText = digits;
      }
    }
    bound_ += c.commas + LongestCell(c.width);
    last = column;
    cells_.push_back(c);
  }
  trailing_ = static_cast<std::uint32_t>(static_cast<long long>(columns) - 1 - last);
  // Two for the line end, 64 for the widest block written past the last cell.
  bound_ += trailing_ + 2 + 64;
}

// The view returned points into `room` and holds until the next row is written there. Calls on one
// plan share scratch_, so they must not overlap.
__attribute__((flatten)) std::string_view CsvRowPlan::write(std::string_view record, std::string& room, std::vector<BadField>& bad) const {
  bad.clear();
  if (room.size() < bound_) room.resize(bound_);
  char* const row = room.data();
  char* w = row;
  std::memcpy(w, label_.data(), label_.size());
  w += label_.size();
  std::string& cell = scratch_;
  for (const Cell& c : cells_) {
    if (c.commas <= 16) {
      // Sixteen commas are copied whatever the count, a fixed size being quick; w moves by the
      // real count and the cell goes over the rest.
      std::memcpy(w, ",,,,,,,,,,,,,,,,", 16);
      w += c.commas;
    } else {
      w = static_cast<char*>(std::memset(w, ',', c.commas)) + c.commas;
    }
    const char* const f = record.data() + c.start;
    const std::string_view field(f, c.width);
    bool done = false;
#if defined(__SSE2__)
    // A field and the bytes after it, sixteen at a time: the record is
    // followed by SLACK readable bytes, and the row has room for the
    // characters written past a cell's end (the next cell's go over them).
    auto real = [&](bool plain, const numscan::Decimal& d) {
      if (!plain) return false;
      // Returning true with w unmoved leaves the null's cell empty. A count of 0 stands for zero,
      // which has no digits to compare.
      if (c.hasNull && (d.count == 0 ? c.nullIsZero : c.nullHasDigits && Same(d, c.nullDigits))) return true;
      const int n = numscan::ShortestText(d, w);
      if (n < 0) return false;
      w += n;
      return true;
    };
    if (c.kind == 'A') {
      // One bit a character has to fit the 64-bit masks.
      if (c.width <= 64) {
        std::uint64_t notWhite = 0, notBlank = 0, special = 0;
        for (unsigned k = 0; k < c.width; k += 16) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + k));
          const __m128i blank = Equal(v, ' ');
          const __m128i belowTab = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
          // An unsigned range test: less '\t', the bytes from tab to carriage return become 0 to 4
          // and equal their minimum with 4. A line feed gives 1 and passes; a backspace wraps to
          // 255 and fails.
          const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(belowTab, _mm_set1_epi8('\r' - '\t')), belowTab);
          const __m128i quote = _mm_or_si128(_mm_or_si128(Equal(v, ','), Equal(v, '"')),
                                             _mm_or_si128(Equal(v, '\r'), Equal(v, '\n')));
          notBlank |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(blank)) ^ 0xFFFFu) << k;
          notWhite |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, controls))) ^ 0xFFFFu) << k;
          special |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(quote))) << k;
          // Copied before it is known to be plain. If it is not, w has not moved and PutCell
          // writes over it.
          _mm_storeu_si128(reinterpret_cast<__m128i*>(w + k), v);
        }
        // Shifting by 64 is undefined, so a full-width field takes its mask apart.
        const std::uint64_t in = c.width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << c.width) - 1;
        if ((notWhite & in) == 0) {
          done = true;  // blank: an empty cell
        } else if ((special & in) == 0) {
          // Only spaces are trimmed, as in FieldValue: "AB  " has bits 0 and 1 set, 62 leading
          // zeros, so 2 characters stay. The mask cannot be zero here, as a character that is not
          // white is not a space either.
          w += 64 - __builtin_clzll(notBlank & in);  // without its trailing blanks
          done = true;
        }
      }
    } else if (c.width <= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
      const unsigned in = (1u << c.width) - 1;
      const unsigned nonblank = ~static_cast<unsigned>(_mm_movemask_epi8(Equal(v, ' '))) & in;
      if (c.kind == 'I' || c.kind == 'L') {
        // Blanks, a sign or none, digits, blanks: the digits without their
        // leading zeros, as to_chars writes the value.
        const __m128i belowZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        const unsigned digit = Bits(_mm_cmpeq_epi8(_mm_min_epu8(belowZero, _mm_set1_epi8(9)), belowZero), in);
        const unsigned sign = Bits(_mm_or_si128(Equal(v, '+'), Equal(v, '-')), in);
        const unsigned zero = Bits(Equal(v, '0'), in);
        if (nonblank == 0) {
          done = true;
        } else {
          unsigned at = static_cast<unsigned>(__builtin_ctz(nonblank));
          // One past the last nonblank. For "  -007 " at is 2 and end 6; the sign moves at to 3,
          // three digits reach 6, two zeros are dropped and "-7" is written.
          const unsigned end = 32 - static_cast<unsigned>(__builtin_clz(nonblank));
          const unsigned signed_ = (sign >> at) & 1;
          const bool negative = signed_ && f[at] == '-';
          at += signed_;
          const unsigned n = RunFrom(digit, at);
          // The digits must run right up to the last nonblank; "1 2" or "12x" fails this and is
          // left to FieldValue.
          if (n > 0 && at + n == end) {
            unsigned zeros = RunFrom(zero, at);
            if (zeros >= n) zeros = n - 1;  // zero: "0"
            const unsigned digits = n - zeros;
            const char* first = f + at + zeros;
            bool isNull = false;
            if (c.hasNull) {
              long long value = 0;
              for (unsigned k = 0; k < digits; ++k) value = value * 10 + (first[k] - '0');
              isNull = static_cast<double>(negative ? -value : value) == c.nullWhole;
            }
            if (!isNull) {
              *w = '-';
              // The minus is stored every time but kept only for a negative value other than zero,
              // so "-0" comes out as "0".
              w += negative && (digits > 1 || *first != '0');
              _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_loadu_si128(reinterpret_cast<const __m128i*>(first)));
              w += digits;
            }
            done = true;
          }
        }
      } else if (nonblank == 0) {
        done = true;  // blank: an empty cell
      } else {
        const int n = numscan::ShortestField16(f, c.width, w);
        if (n >= 0) {
          // The null, as the same text: the shortest form is one text per value.
          const bool zero = w[n - 1] == '0' && n == 1 + (w[0] == '-');
          const bool isNull = c.hasNull && (zero ? c.nullIsZero
                                                 : n == static_cast<int>(c.nullText.size()) &&
                                                       std::memcmp(w, c.nullText.data(), c.nullText.size()) == 0);
          if (!isNull) w += n;
          done = true;
        }
      }
    } else if (c.kind != 'I' && c.kind != 'L') {
      numscan::Decimal d;
      done = real(numscan::ReadPlainField(field, d), d);
    }
#endif
    if (done) continue;
    bool isText = false;
    // The record was not checked beforehand, so knownGood is false. A bad field still gets its
    // empty cell, keeping later columns in place, and its view lasts only as long as the record's
    // bytes.
    if (!FieldValue(*c.acronym, c.kind, field, cell, isText, false)) bad.push_back(BadField{c.acronym, field});
    w = PutCell(w, cell, isText);  // a number never needs quotes
  }
  for (std::uint32_t k = 0; k < trailing_; ++k) *w++ = ',';
  *w++ = '\r';
  *w++ = '\n';
  return std::string_view(row, static_cast<std::size_t>(w - row));
}

}  // namespace cli
