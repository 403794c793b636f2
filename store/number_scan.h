// How the C library's formatted input collects the characters of a number:
// "%d" (and "%ld") for an integer, "%le" (and "%lf") for a real number, in
// the "C" locale. The field check and the field writer both follow it, so
// a field is read as the library would read it, without running a scan.
// Also the plain decimals of few digits, which the field writer and the
// command line's extract print straight from their text.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace numscan {

constexpr std::size_t NONE = std::string_view::npos;

// The white space the library skips before a number.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first position from `i` on that holds no white space (f.size() when
// there is none).
inline std::size_t SkipSpace(std::string_view f, std::size_t i) {
  while (i < f.size() && IsSpace(f[i])) ++i;
  return i;
}

// Where "%d" stops reading an integer that starts at `i` (past the white
// space), or NONE when it reads none: a sign, then at least one digit.
inline std::size_t ScanInteger(std::string_view f, std::size_t i) {
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < f.size() && IsDigit(f[i])) ++i;
  return i == digits ? NONE : i;
}

// Where "%le" stops reading a real number that starts at `i` (past the
// white space), or NONE when the conversion fails. The library collects the
// characters that may belong to a number, one at a time and without going
// back, then converts them; what it collected is consumed even when the
// conversion uses less of it ("1e" reads as 1, and the "e" is gone). The
// characters from `i` to the result are what the library hands to its
// string-to-number conversion.
std::size_t ScanReal(std::string_view f, std::size_t i);

// A number of at most EXACT_DIGITS significant digits, written in plain
// decimal: any such text is the nearest double's shortest form, so the
// double's digits rounded to fewer places are the text's digits rounded
// there, except on a decimal half, where the double may lie either side.
// Printed straight from the text, these are what the library prints of the
// double.
struct Decimal {
  bool negative = false;
  char digit[32] = {};  // the significant digits, no leading or trailing zeros (room
                        // beyond them for the one-pass reader's whole-block copies)
  int count = 0;        // 0 for zero
  int point = 0;        // the value is 0.digit... times ten to the point
};

constexpr int EXACT_DIGITS = 15;

// The number of a field in its plain decimal form ("-12.5", "3.", ".5E+07",
// one sign at most, an exponent with its digits), blanks around it: its
// text without the blanks and without a leading "+", which is what
// from_chars reads as strtod does. Empty for a field of any other form.
std::string_view PlainDecimal(std::string_view field);

// Reads a plain decimal text (a sign, digits with or without a point, an
// exponent or none); false when it has more than EXACT_DIGITS significant
// digits or an exponent too far out.
bool ReadDecimal(std::string_view text, Decimal& d);

// A whole field holding a plain decimal of at most EXACT_DIGITS significant
// digits and nothing but blanks (' ') around it, read in one pass: the
// digits PlainDecimal and ReadDecimal together find. False for a field of
// any other form, which is left to them and to the library.
bool ReadPlainField(std::string_view field, Decimal& d);
// The same for a field of at most 16 characters with 16 bytes readable
// from its start (what follows the field is not read as part of it).
bool ReadPlainField16(const char* field, std::size_t width, Decimal& d);
// An integer field (blanks, a sign or none, digits, blanks) of at most 16
// characters, 16 bytes readable, as its digits, zero without a sign; false
// for any other field and for some integers of many digits, which are left
// to the long way.
bool ReadPlainInteger16(const char* field, std::size_t width, Decimal& d);

// The same for a whole field holding an integer: blanks, a sign or none, at
// most 18 digits (leading zeros not counted), blanks. False otherwise.
bool ReadPlainInteger(std::string_view field, long long& value);

// Writes "e+05", "e-123": the exponent as the library prints it, two
// digits at least; the end of what it wrote.
char* ExponentText(char* out, int exponent);

// The digits with zeros around them: padded[16 + k] is digit k for k from
// 0 to count - 1, and '0' for every other k from -16 to 47; so that digits
// are written sixteen at a time.
inline void PadDigits(const Decimal& d, char (&padded)[64]) {
  std::memset(padded, '0', sizeof padded);
  std::memcpy(padded + 16, d.digit, 16);
  std::memset(padded + 16 + d.count, '0', 16);
}

// The text std::to_chars gives for the nearest double in its shortest form
// (fixed or scientific, whichever is shorter, fixed on a tie): written into
// `out` (room for 48: it writes blocks beyond the text), its length
// returned; -1 for a whole number written in full from 10^15 on, which only
// the double's own digits give.
int ShortestText(const Decimal& d, char* out);

}  // namespace numscan
