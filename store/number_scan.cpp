#include "store/number_scan.h"

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace numscan {

namespace {

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t ScanReal(std::string_view f, std::size_t i) {
  const std::size_t n = f.size();
  if (i < n && (f[i] == '+' || f[i] == '-')) ++i;
  // "nan", "inf" and "infinity" must be whole once begun; "nan(...)" is not
  // read beyond "nan".
  auto word = [&](const char* w) {
    for (; *w; ++w, ++i)
      if (i >= n || Lower(f[i]) != *w) return false;
    return true;
  };
  if (i < n && Lower(f[i]) == 'n') return word("nan") ? i : NONE;
  if (i < n && Lower(f[i]) == 'i') {
    if (!word("inf")) return NONE;
    if (i < n && Lower(f[i]) == 'i') return word("inity") ? i : NONE;
    return i;
  }

  const std::size_t start = i;
  bool hex = false, digit = false, dot = false, exponent = false;
  char expChar = 'e';
  if (i < n && f[i] == '0') {
    ++i;
    if (i < n && Lower(f[i]) == 'x') {
      ++i;
      hex = true;
      expChar = 'p';
    } else {
      digit = true;
    }
  }
  for (; i < n; ++i) {
    const char c = f[i];
    if (IsDigit(c) || (hex && !exponent && IsHexDigit(c))) {
      digit = true;
    } else if (exponent && Lower(f[i - 1]) == expChar && (c == '+' || c == '-')) {
      // the exponent's sign
    } else if (digit && !exponent && Lower(c) == expChar) {
      exponent = dot = true;
    } else if (!dot && c == '.') {
      dot = true;
    } else {
      break;
    }
  }
  if (i == start) return NONE;                // nothing after the sign
  if (hex) return i == start + 2 ? NONE : i;  // "0x" alone fails; "0x." reads as 0
  return digit ? i : NONE;                    // "." or "+." converts nothing
}

std::string_view PlainDecimal(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  const bool plus = i < field.size() && field[i] == '+';
  if (plus) ++i;
  const std::size_t from = i;
  if (!plus && i < field.size() && field[i] == '-') ++i;
  std::size_t digits = 0;
  auto run = [&] {
    while (i < field.size() && IsDigit(field[i])) ++i, ++digits;
  };
  run();
  if (i < field.size() && field[i] == '.') ++i, run();
  if (digits == 0) return {};
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    const std::size_t before = digits;
    run();
    if (digits == before) return {};
  }
  const std::size_t end = i;
  while (i < field.size() && field[i] == ' ') ++i;
  return i == field.size() ? field.substr(from, end - from) : std::string_view();
}

bool ReadDecimal(std::string_view t, Decimal& d) {
  std::size_t i = 0;
  d = Decimal();
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
  bool seenPoint = false, seenDigit = false;
  int zeros = 0;  // zeros held back: they count only when a digit follows
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (!numscan::IsDigit(c)) break;
    if (c == '0' && !seenDigit) {
      if (seenPoint) --d.point;
      continue;
    }
    if (!seenPoint) ++d.point;
    if (c == '0') {
      ++zeros;
      continue;
    }
    if (d.count + zeros + 1 > EXACT_DIGITS) return false;
    while (zeros) d.digit[d.count++] = '0', --zeros;
    d.digit[d.count++] = c;
    seenDigit = true;
  }
  if (i < t.size()) {  // the exponent
    ++i;
    bool minus = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
    int e = 0;
    for (; i < t.size(); ++i) {
      e = e * 10 + (t[i] - '0');
      if (e > 290) return false;
    }
    d.point += minus ? -e : e;
  }
  if (d.count == 0) d.point = 0;
  return d.point > -290 && d.point < 290;
}

#if defined(__SSE2__)
namespace {

// The characters of `mask` in a row from `at` on.
inline unsigned RunFrom(unsigned mask, unsigned at) { return static_cast<unsigned>(__builtin_ctz(~(mask >> at))); }

inline void Copy16(char* to, const char* from) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// Where the parts of a plain decimal lie in a field of at most 16
// characters, found on one bit per character. `significant` is 0 for zero;
// then `first` and `last` are not set.
struct Parts {
  bool negative;
  unsigned whole, wholeEnd;        // the digits before the point
  unsigned hasDot;                 // 1 when a point follows them
  unsigned fraction, fractionEnd;  // the digits after it (none without a point)
  int exponent;
  unsigned significant;            // the mantissa's digits other than zeros
  unsigned first, last;            // the first and the last of them
};

// Sixteen characters at a time: one bit per character says what it is, and
// the form is checked on the bits all at once, with as few branches on what
// the characters are as may be. `Integer`: digits alone, no point and no
// exponent. False for a field of any other form.
template <bool Integer>
inline __attribute__((always_inline)) bool Parse16(const char* field, std::size_t width, Parts& p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
  const unsigned in = (1u << width) - 1;
  auto bits = [&](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)) & in; };
  auto equal = [&](char c) { return bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))); };
  const __m128i belowZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const unsigned digit = bits(_mm_cmpeq_epi8(_mm_min_epu8(belowZero, _mm_set1_epi8(9)), belowZero));
  const unsigned nonblank = ~equal(' ') & in;
  const unsigned minus = equal('-');
  const unsigned sign = minus | equal('+');
  if (nonblank == 0) return false;
  const unsigned low = nonblank & (0u - nonblank);  // the first non-blank
  const unsigned end = 32 - static_cast<unsigned>(__builtin_clz(nonblank));  // past the last one
  // One run of non-blanks: a sign only as the first of them.
  bool ok = ((nonblank + low) & nonblank) == 0;
  const unsigned leading = sign & low;
  p.negative = minus & low;
  unsigned mantissa = nonblank & ~leading;  // then without its exponent
  p.exponent = 0;
  if (!Integer) {
    const unsigned exp = bits(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('e'))) & mantissa;
    if (exp) {
      const unsigned letter = exp & (0u - exp);
      const unsigned after = nonblank & ~((letter << 1) - 1);
      const unsigned expSign = sign & (letter << 1);
      const unsigned expDigits = after & ~expSign;
      ok &= (expDigits & ~digit) == 0 && expDigits != 0;
      mantissa &= letter - 1;
      const unsigned at = static_cast<unsigned>(__builtin_ctz(letter)) + 1 + (expSign != 0);
      const unsigned n = end - at;
      // Unsigned, since what is not a digit is only refused afterwards.
      auto value = [&](unsigned k) { return static_cast<unsigned>(static_cast<unsigned char>(field[at + k])) - '0'; };
      unsigned e = n == 1 ? value(0) : n == 2 ? value(0) * 10 + value(1) : value(0) * 100 + value(1) * 10 + value(2);
      for (unsigned k = 3; k < n && e <= 290; ++k) e = e * 10 + value(k);  // leading zeros
      ok &= e <= 290;
      const int magnitude = static_cast<int>(e & 511);  // e itself when it is taken
      p.exponent = (minus & (letter << 1)) ? -magnitude : magnitude;
    }
  }
  const unsigned dot = Integer ? 0 : equal('.') & mantissa;
  const unsigned digits = digit & mantissa;
  // Digits and at most one point, and a digit among them.
  ok &= (mantissa & ~(digits | dot)) == 0 && (dot & (dot - 1)) == 0 && digits != 0;
  if (!ok) return false;
  p.whole = static_cast<unsigned>(__builtin_ctz(nonblank)) + (leading != 0);
  p.fractionEnd = 32 - static_cast<unsigned>(__builtin_clz(mantissa));
  p.hasDot = dot != 0;
  p.wholeEnd = dot ? static_cast<unsigned>(__builtin_ctz(dot)) : p.fractionEnd;
  p.fraction = p.wholeEnd + p.hasDot;
  p.significant = digits & ~equal('0');
  if (p.significant) {
    p.first = static_cast<unsigned>(__builtin_ctz(p.significant));
    p.last = 31 - static_cast<unsigned>(__builtin_clz(p.significant));
  }
  return true;
}

// The digits from digit k on, copied from the field (which lies in memory
// not written just now), at `to`, 16 characters: the part before the
// field's point, then the part after it over what followed.
inline __attribute__((always_inline)) void PutDigits(const char* field, const Parts& p, bool pointAmong, int k, char* to) {
  const unsigned from = p.first + static_cast<unsigned>(k);
  Copy16(to, field + from + (pointAmong & (from >= p.wholeEnd)));
  if (pointAmong && from < p.wholeEnd) Copy16(to + (p.wholeEnd - from), field + p.fraction);
}

// A number with significant digits: how many, and where the point lies
// (the value is 0.digits times ten to the point).
struct Places {
  bool pointAmong;  // the field's point lies among the digits
  int count;
  int point;
};

inline __attribute__((always_inline)) Places PlacesOf(const Parts& p) {
  Places q;
  q.pointAmong = p.hasDot & (p.first < p.wholeEnd) & (p.last > p.wholeEnd);
  q.count = static_cast<int>(p.last - p.first + 1) - q.pointAmong;
  // Past the point: one place fewer for the point itself.
  q.point = static_cast<int>(p.wholeEnd - p.first + (p.first > p.wholeEnd)) + p.exponent;
  return q;
}

// The significant digits of parts with some: their count and point, and the
// digits into `d`, copied from the field itself, which lies in memory not
// written just now (a copy of what was loaded would be read back before
// its store is done). False for more than EXACT_DIGITS of them or a point
// too far out.
inline __attribute__((always_inline)) bool Digits16(const char* field, const Parts& p, Decimal& d) {
  const Places q = PlacesOf(p);
  // The first `before` from the first digit on, the rest from one further.
  const unsigned before = q.pointAmong ? p.wholeEnd - p.first : 16;
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + p.first));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + p.first + 1));
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(DigitBlock::KEEP + 16 - before));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d.digit),
                   _mm_or_si128(_mm_and_si128(first, here), _mm_andnot_si128(first, next)));
  if (q.count > EXACT_DIGITS) return false;
  d.negative = p.negative;
  d.count = q.count;
  d.point = q.point;
  return d.point > -290 && d.point < 290;
}

template <bool Integer>
bool ReadPlain16(const char* field, std::size_t width, Decimal& d) {
  Parts p;
  if (!Parse16<Integer>(field, width, p)) return false;
  if (p.significant == 0) {
    d.negative = !Integer && p.negative;
    d.count = 0;
    d.point = 0;
    return true;
  }
  return Digits16(field, p, d);
}

}  // namespace

int ShortestField16(const char* field, std::size_t width, char* out) {
  Parts p;
  if (!Parse16<false>(field, width, p)) return -1;
  char* o = out;
  *o = '-';
  o += p.negative;
  if (p.significant == 0) {
    *o = '0';
    return static_cast<int>(o + 1 - out);
  }
  // The lengths as ShortestText weighs them.
  const Places q = PlacesOf(p);
  const bool pointAmong = q.pointAmong;
  const int n = q.count;
  const int e = q.point - 1;
  if (n > EXACT_DIGITS || e < -290 || e > 288) return -1;  // the point as ReadPlainField16 takes it
  const int fixed = e >= 0 ? (n <= e + 1 ? e + 1 : n + 1) : n + 1 - e;
  const int magnitude = e < 0 ? -e : e;
  const int scientific = (n > 1 ? n + 1 : 1) + 2 + (magnitude >= 100 ? 3 : 2);
  if (fixed <= scientific && e >= EXACT_DIGITS) return -1;
  if (p.exponent == 0 && fixed <= scientific) {
    // Without an exponent, as the field has it: from the first significant
    // digit (or from the point, after a zero) to the last one or the point.
    if (e >= 0) {
      Copy16(o, field + p.first);
      return static_cast<int>(o - out) + fixed;
    }
    *o++ = '0';
    *o++ = '.';
    Copy16(o, field + p.fraction);
    return static_cast<int>(o - out) + fixed - 2;
  }
  auto put = [&](int k, char* to) __attribute__((always_inline)) { PutDigits(field, p, pointAmong, k, to); };
  const __m128i zeros = _mm_set1_epi8('0');
  if (fixed <= scientific && e >= 0) {
    put(0, o);
    if (n > e + 1) {
      o[e + 1] = '.';
      put(e + 1, o + e + 2);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + n), zeros);  // whole, with zeros after its digits
    }
    return static_cast<int>(o - out) + fixed;
  }
  if (fixed <= scientific) {  // at most four zeros after the point
    *o++ = '0';
    *o++ = '.';
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), zeros);
    put(0, o - e - 1);
    return static_cast<int>(o - out) + fixed - 2;
  }
  *o = field[p.first];
  o[1] = '.';
  put(1, o + 2);
  o += n > 1 ? n + 1 : 1;
  return static_cast<int>(ExponentText(o, e) - out);
}

int FixedField16(const char* field, std::size_t width, int decimals, char* to, std::size_t room) {
  Parts p;
  if (decimals <= 0 || !Parse16<false>(field, width, p) || p.significant == 0) return -1;
  const Places q = PlacesOf(p);
  const int whole = q.point > 0 ? q.point : 0;
  // Digits beyond the decimals would be rounded; more than EXACT_DIGITS in
  // all would show the double's own.
  if (q.count - q.point > decimals || whole + decimals > EXACT_DIGITS) return -1;
  const int length = p.negative + (whole > 0 ? whole : 1) + 1 + decimals;
  if (static_cast<std::size_t>(length) > room) return length;
  char* o = to + (room - static_cast<std::size_t>(length));
  *o = '-';
  o += p.negative;
  const __m128i zeros = _mm_set1_epi8('0');
  if (q.point <= 0) {  // "0.", zeros, the digits, zeros
    *o++ = '0';
    *o++ = '.';
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), zeros);
    PutDigits(field, p, q.pointAmong, 0, o - q.point);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o - q.point + q.count), zeros);
  } else if (q.point >= q.count) {  // the digits, zeros, the point, zeros
    PutDigits(field, p, q.pointAmong, 0, o);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + q.count), zeros);
    o[q.point] = '.';
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + q.point + 1), zeros);
  } else {  // the whole digits, the point, the others, zeros
    PutDigits(field, p, q.pointAmong, 0, o);
    o[q.point] = '.';
    PutDigits(field, p, q.pointAmong, q.point, o + q.point + 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + q.count + 1), zeros);
  }
  return length;
}

int ScientificField16(const char* field, std::size_t width, int decimals, char* to, std::size_t room) {
  Parts p;
  if (decimals < 0 || !Parse16<false>(field, width, p) || p.significant == 0) return -1;
  const Places q = PlacesOf(p);
  if (q.count > decimals + 1 || decimals + 1 > EXACT_DIGITS) return -1;
  if (q.point <= -290 || q.point >= 290) return -1;  // as ReadPlainField16 takes it
  const int exponent = q.point - 1;
  const int length = p.negative + 1 + (decimals > 0 ? 1 + decimals : 0) + (exponent >= 100 || exponent <= -100 ? 5 : 4);
  if (static_cast<std::size_t>(length) > room) return length;
  char* o = to + (room - static_cast<std::size_t>(length));
  *o = '-';
  o += p.negative;
  *o++ = field[p.first];
  if (decimals > 0) {
    *o++ = '.';
    PutDigits(field, p, q.pointAmong, 1, o);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + q.count - 1), _mm_set1_epi8('0'));
    o += decimals;
  }
  ExponentText(o, exponent);
  return length;
}

bool ReadPlainField16(const char* field, std::size_t width, Decimal& d) { return ReadPlain16<false>(field, width, d); }

bool ReadPlainInteger16(const char* field, std::size_t width, Decimal& d) { return ReadPlain16<true>(field, width, d); }
#else
bool ReadPlainField16(const char* field, std::size_t width, Decimal& d) {
  return ReadPlainField(std::string_view(field, width), d);
}

int FixedField16(const char*, std::size_t, int, char*, std::size_t) { return -1; }

int ScientificField16(const char*, std::size_t, int, char*, std::size_t) { return -1; }

int ShortestField16(const char* field, std::size_t width, char* out) {
  Decimal d;
  return ReadPlainField(std::string_view(field, width), d) ? ShortestText(d, out) : -1;
}

bool ReadPlainInteger16(const char* field, std::size_t width, Decimal& d) {
  long long v;
  if (!ReadPlainInteger(std::string_view(field, width), v) || v < -999999999999999LL || v > 999999999999999LL)
    return false;
  IntegerDigits(v, d);
  return true;
}
#endif

void IntegerDigits(long long v, Decimal& d) {
  char digits[16];
  const int len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, v < 0 ? -v : v).ptr - digits);
  d.negative = v < 0;
  d.point = d.count = v == 0 ? 0 : len;
  while (d.count > 0 && digits[d.count - 1] == '0') --d.count;
  std::memcpy(d.digit, digits, sizeof digits);
}

bool ReadPlainField(std::string_view f, Decimal& d) {
  const char* p = f.data();
  const char* const e = p + f.size();
  while (p < e && *p == ' ') ++p;
  d.negative = false;
  if (p < e && (*p == '+' || *p == '-')) d.negative = *p++ == '-';
  // The digits before the point and after it, each a run found at once.
  const char* const whole = p;
  while (p < e && IsDigit(*p)) ++p;
  const char* const wholeEnd = p;
  const char* fraction = p;
  if (p < e && *p == '.') {
    fraction = ++p;
    while (p < e && IsDigit(*p)) ++p;
  }
  const char* const fractionEnd = p;
  if (wholeEnd == whole && fractionEnd == fraction) return false;
  int exponent = 0;
  if (p < e && (*p == 'e' || *p == 'E')) {
    ++p;
    bool minus = false;
    if (p < e && (*p == '+' || *p == '-')) minus = *p++ == '-';
    const char* const digits = p;
    for (; p < e && IsDigit(*p); ++p) {
      exponent = exponent * 10 + (*p - '0');
      if (exponent > 290) return false;
    }
    if (p == digits) return false;
    if (minus) exponent = -exponent;
  }
  while (p < e && *p == ' ') ++p;
  if (p != e) return false;

  // The significant digits: from the first one not zero to the last one.
  const char* first = whole;
  while (first < wholeEnd && *first == '0') ++first;
  int point;
  const char* fractionFirst = fraction;
  if (first < wholeEnd) {
    point = static_cast<int>(wholeEnd - first);
  } else {
    while (fractionFirst < fractionEnd && *fractionFirst == '0') ++fractionFirst;
    if (fractionFirst == fractionEnd) {  // zero
      d.count = 0;
      d.point = 0;
      return true;
    }
    point = -static_cast<int>(fractionFirst - fraction);
  }
  const char* last = fractionEnd;
  while (last > fractionFirst && last[-1] == '0') --last;
  std::size_t count;
  if (last == fractionFirst) {  // no fraction digits count: the whole part's, without its trailing zeros
    const char* wholeLast = wholeEnd;
    while (wholeLast > first && wholeLast[-1] == '0') --wholeLast;
    count = static_cast<std::size_t>(wholeLast - first);
    if (count > EXACT_DIGITS) return false;
    std::memcpy(d.digit, first, count);
  } else {
    const std::size_t head = static_cast<std::size_t>(wholeEnd - first);
    const std::size_t tail = static_cast<std::size_t>(last - fractionFirst);
    count = head + tail;
    if (count > EXACT_DIGITS) return false;
    std::memcpy(d.digit, first, head);
    std::memcpy(d.digit + head, fractionFirst, tail);
  }
  d.count = static_cast<int>(count);
  d.point = point + exponent;
  return d.point > -290 && d.point < 290;
}

bool ReadPlainInteger(std::string_view f, long long& value) {
  const char* p = f.data();
  const char* const e = p + f.size();
  while (p < e && *p == ' ') ++p;
  bool negative = false;
  if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const digits = p;
  while (p < e && *p == '0') ++p;
  const char* const first = p;
  long long v = 0;
  for (; p < e && IsDigit(*p); ++p) {
    if (p - first == 18) return false;
    v = v * 10 + (*p - '0');
  }
  if (p == digits) return false;
  while (p < e && *p == ' ') ++p;
  if (p != e) return false;
  value = negative ? -v : v;
  return true;
}

char* ExponentText(char* p, int exponent) {
  *p++ = 'e';
  *p++ = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
  *p++ = static_cast<char>('0' + e / 10 % 10);
  *p++ = static_cast<char>('0' + e % 10);
  return p;
}

int ShortestText(const Decimal& d, char* out) {
  char* p = out;
  *p = '-';
  p += d.negative;
  if (d.count == 0) {
    *p++ = '0';
    return static_cast<int>(p - out);
  }
  const int n = d.count;
  const int e = d.point - 1;  // the exponent of the first digit
  // The two lengths, sign left out.
  const int fixed = e >= 0 ? (n <= e + 1 ? e + 1 : n + 1) : n + 1 - e;
  const int magnitude = e < 0 ? -e : e;
  const int scientific = (n > 1 ? n + 1 : 1) + 2 + (magnitude >= 100 ? 3 : 2);
  // Whole numbers from 10^15 on are left to to_chars: from 2^53 on it
  // writes the double's own digits.
  if (fixed <= scientific && e >= EXACT_DIGITS) return -1;
  const DigitBlock digits(d);
  if (fixed <= scientific && e >= 0) {
    digits.put(0, p);
    p += e + 1;
    if (n > e + 1) {
      *p++ = '.';
      digits.put(e + 1, p);
      p += n - e - 1;
    }
  } else if (fixed <= scientific) {
    // At most four zeros after the point: the scientific form is shorter
    // beyond that.
    *p++ = '0';
    *p++ = '.';
    digits.put(e + 1, p);
    if (n - e - 1 > 16) digits.put(e + 17, p + 16);
    p += n - e - 1;
  } else {
    *p++ = digits.first();
    if (n > 1) {
      *p++ = '.';
      digits.put(1, p);
      p += n - 1;
    }
    p = ExponentText(p, e);
  }
  return static_cast<int>(p - out);
}

}  // namespace numscan
