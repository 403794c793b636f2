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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The same for a field of at most 16 characters with 32 bytes readable
// from its start (what follows the field is not read as part of it).
bool ReadPlainField16(const char* field, std::size_t width, Decimal& d);
// An integer field (blanks, a sign or none, digits, blanks) of at most 16
// characters, 32 bytes readable, as its digits, zero without a sign; false
// for any other field and for some integers of many digits, which are left
// to the long way.
bool ReadPlainInteger16(const char* field, std::size_t width, Decimal& d);

// The text ShortestText writes of what ReadPlainField16 reads (the same
// room), or -1 for a field it does not read or a number ShortestText does
// not write.
int ShortestField16(const char* field, std::size_t width, char* out);

// What "%.*f" (FixedField16) and "%.*e" (ScientificField16) write of the
// number ReadPlainField16 reads, with `decimals` places, when that needs no
// rounding and shows no digit beyond EXACT_DIGITS: written at the right of
// the `room` characters at `to` (which are left as they are before it, and
// up to 32 characters past them may be overwritten), its length returned;
// only the length when it is more than `room`; -1 for a field they leave
// to the long way (zero among them).
int FixedField16(const char* field, std::size_t width, int decimals, char* to, std::size_t room);
int ScientificField16(const char* field, std::size_t width, int decimals, char* to, std::size_t room);

// An integer of fewer than 16 digits as its digits, trailing zeros left out.
void IntegerDigits(long long value, Decimal& d);

// The same for a whole field holding an integer: blanks, a sign or none, at
// most 18 digits (leading zeros not counted), blanks. False otherwise.
bool ReadPlainInteger(std::string_view field, long long& value);

// Writes "e+05", "e-123": the exponent as the library prints it, two
// digits at least; the end of what it wrote.
char* ExponentText(char* out, int exponent);

// The digits as sixteen characters held in a register, so that they are
// written a block at a time without being read back from memory just
// written (a read that spans earlier writes waits for them to finish).
// Digit k is byte k; bytes beyond the digits are '0'.
struct DigitBlock {
#if defined(__SIZEOF_INT128__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  __extension__ typedef unsigned __int128 Bits;
  Bits bits;
  static constexpr Bits ZEROS = (Bits{0x3030303030303030u} << 64) | 0x3030303030303030u;
  // The mask of the first n bytes, n from 0 to 16.
  static Bits Low(int n) { return n >= 16 ? ~Bits{0} : (Bits{1} << (8 * n)) - 1; }
  // The same from 16 bytes at KEEP + 16 - n.
  alignas(16) static constexpr unsigned char KEEP[32] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
  explicit DigitBlock(const Decimal& d) {
    // Held as the digits' values (0 to 9, and 0 beyond them), so that a
    // shift brings in zeros and one addition makes them characters again.
#if defined(__SSE2__)
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(KEEP + 16 - d.count));
    const __m128i values = _mm_and_si128(
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d.digit)), _mm_set1_epi8('0')), keep);
    std::memcpy(&bits, &values, 16);
#else
    std::memcpy(&bits, d.digit, 16);
    const Bits keep = Low(d.count);
    bits = (bits & keep) - (ZEROS & keep);
#endif
  }
  // Writes the digits from digit k on (k from -16 to 16; '0' for those
  // before the first and after the last): 16 characters at `to`.
  void put(int k, char* to) const {
    Bits b = 0;
    if (k >= 0 && k < 16)
      b = bits >> (8 * k);
    else if (k < 0 && k > -16)
      b = bits << (8 * -k);
    b += ZEROS;
    std::memcpy(to, &b, 16);
  }
#else
  char padded[48];
  explicit DigitBlock(const Decimal& d) {
    std::memset(padded, '0', sizeof padded);
    std::memcpy(padded + 16, d.digit, static_cast<std::size_t>(d.count));
  }
  void put(int k, char* to) const {
    if (k >= 16 || k <= -16) k = 16;
    std::memcpy(to, padded + 16 + k, 16);
  }
#endif
  char first() const {
    char c[16];
    put(0, c);
    return c[0];
  }
};

// The text std::to_chars gives for the nearest double in its shortest form
// (fixed or scientific, whichever is shorter, fixed on a tie): written into
// `out` (room for 40: it writes blocks beyond the text), its length
// returned; -1 for a whole number written in full from 10^15 on, which only
// the double's own digits give.
int ShortestText(const Decimal& d, char* out);

}  // namespace numscan
