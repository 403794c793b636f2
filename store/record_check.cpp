// Typing records and checking their fields. The numeric check follows the C
// library's formatted input character by character, so a field is judged as
// the conversion "%d%s" (or "%le%s") would judge it, without running one.
#include "store/record_check.h"

#include <climits>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/number_scan.h"

namespace {

using numscan::NONE;
using numscan::ScanInteger;
using numscan::ScanReal;
using numscan::SkipSpace;

void SetRectyp(char (&rectyp)[5], std::string_view text) {
  const std::size_t n = text.size() < 4 ? text.size() : 4;
  std::memcpy(rectyp, text.data(), n);
  rectyp[n] = '\0';
}

}  // namespace

bool FieldIsGood(char letter, std::string_view field, bool hasNull) {
  bool integer;
  switch (letter) {
    case 'A':
    case 'X':
      return true;
    case 'I':
    case 'L':
      integer = true;
      break;
    case 'F':
    case 'D':
    case 'E':
    case 'G':
      integer = false;
      break;
    default:
      return false;
  }
  // The library's scan would stop at a NUL, but it is no blank: the field
  // is not a number followed by blanks.
  if (!field.empty() && std::memchr(field.data(), '\0', field.size())) return false;
  const std::size_t from = SkipSpace(field, 0);
  if (from == field.size()) return !hasNull;
  const std::size_t end = integer ? ScanInteger(field, from) : ScanReal(field, from);
  return end != NONE && SkipSpace(field, end) == field.size();
}

int GetRT(const DEFN& defn, std::string_view record, char (&rectyp)[5]) {
  SetRectyp(rectyp, record);
  if (record.size() >= 4) {
    for (int i = 0; i < defn.RTused; ++i) {
      const RECTYPE* rt = RecTypeAt(defn.RTid[i]);
      if (rt && rt->rt.size() == 4 && std::memcmp(rt->rt.c_str(), record.data(), 4) == 0) return i;
    }
  }
  if (defn.RTnull >= 0 && defn.RTnull < defn.RTused) {
    SetRectyp(rectyp, "null");
    return defn.RTnull;
  }
  return defn.RTused;
}

int CheckFormat(const RECTYPE& rt, std::string_view fields, int labelWidth, RecordVerdict& verdict) {
  verdict.badCount = 0;
  // A field never holds the line end: the text's own end comes before it.
  std::string_view text = fields;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  long long at = 0;  // the field's start in `fields`; widths may be huge
  int bad = 0;
  for (int j = 0; j < rt.Aused; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    const long long width = a->fwidth > 0 ? a->fwidth : 0;
    std::string_view field;
    if (at < static_cast<long long>(text.size())) {
      const std::size_t from = static_cast<std::size_t>(at);
      field = text.substr(from, static_cast<std::size_t>(width));
    }
    if (!FieldIsGood(a->format[0], field, a->null != BLANKVALUE)) {
      if (bad < MAXACROPERRT) {
        BadField& b = verdict.bad[bad];
        const long long start = labelWidth + at;
        b.acronym = a;
        b.start = start < INT_MAX ? static_cast<int>(start) : INT_MAX;
        b.width = static_cast<int>(field.size());
        verdict.badCount = bad + 1;
      }
      ++bad;
    }
    at += width;
  }
  return bad;
}

RecordFault CheckRecord(const DEFN& defn, std::string_view record, RecordVerdict& verdict) {
  verdict.badCount = 0;
  verdict.rtPosition = GetRT(defn, record, verdict.rectyp);
  const int r = verdict.rtPosition;
  const RECTYPE* rt = r >= 0 && r < defn.RTused ? RecTypeAt(defn.RTid[r]) : nullptr;
  if (!rt) {
    verdict.fault = RecordFault::unrecognised;
  } else if (static_cast<long long>(record.size()) != rt->order) {
    verdict.fault = RecordFault::length;
  } else {
    const int label = r == defn.RTnull ? 0 : 4;  // a label matched: the record holds it
    const int bad = CheckFormat(*rt, record.substr(label), label, verdict);
    verdict.fault = bad ? RecordFault::fields : RecordFault::none;
  }
  return verdict.fault;
}

namespace {

// The characters a number's text is made of, for the quick reading below.
enum CharClass : std::uint8_t { OTHER, SPACE, DIGIT, SIGN, DOT, EXPONENT };

struct CharClasses {
  std::uint8_t of[256] = {};
  constexpr CharClasses() {
    for (int c = '\t'; c <= '\r'; ++c) of[c] = SPACE;
    of[static_cast<unsigned char>(' ')] = SPACE;
    for (int c = '0'; c <= '9'; ++c) of[c] = DIGIT;
    of[static_cast<unsigned char>('+')] = of[static_cast<unsigned char>('-')] = SIGN;
    of[static_cast<unsigned char>('.')] = DOT;
    of[static_cast<unsigned char>('e')] = of[static_cast<unsigned char>('E')] = EXPONENT;
  }
};
constexpr CharClasses CLASSES;

inline std::uint8_t ClassOf(const unsigned char* p) { return CLASSES.of[*p]; }

// "%d%s" reading exactly one item, as FieldIsGood judges it (a NUL byte is
// neither blank, sign nor digit, so it fails here as there).
inline bool IntegerIsGood(const unsigned char* p, const unsigned char* e, bool hasNull) {
  while (p < e && ClassOf(p) == SPACE) ++p;
  if (p == e) return !hasNull;
  if (ClassOf(p) == SIGN) ++p;
  const unsigned char* digits = p;
  while (p < e && ClassOf(p) == DIGIT) ++p;
  if (p == digits) return false;
  while (p < e && ClassOf(p) == SPACE) ++p;
  return p == e;
}

// The plain forms of a real number ("-12.5", "3.", ".5E+07", blanks around):
// true when the field is one of them. Anything else, good or bad, is left to
// FieldIsGood, which follows the library in all its forms.
inline bool PlainRealIsGood(const unsigned char* p, const unsigned char* e) {
  while (p < e && ClassOf(p) == SPACE) ++p;
  if (p < e && ClassOf(p) == SIGN) ++p;
  const unsigned char* digits = p;
  while (p < e && ClassOf(p) == DIGIT) ++p;
  std::ptrdiff_t mantissa = p - digits;
  if (p < e && ClassOf(p) == DOT) {
    ++p;
    const unsigned char* fraction = p;
    while (p < e && ClassOf(p) == DIGIT) ++p;
    mantissa += p - fraction;
  }
  if (mantissa == 0) return false;
  if (p < e && ClassOf(p) == EXPONENT) {
    ++p;
    if (p < e && ClassOf(p) == SIGN) ++p;
    const unsigned char* exponent = p;
    while (p < e && ClassOf(p) == DIGIT) ++p;
    if (p == exponent) return false;
  }
  while (p < e && ClassOf(p) == SPACE) ++p;
  return p == e;
}

#if defined(__SSE2__)
// The same two readings sixteen characters at a time, for a field of at most
// sixteen characters with sixteen readable bytes from its start: one bit per
// character says what it is, and the runs of blanks and digits are counted
// on the bits.
struct Bits {
  std::uint32_t space, digit, sign, dot, exponent;
};

inline Bits BitsOf(const unsigned char* p, std::uint32_t width, bool real) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i belowTab = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
  const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(belowTab, _mm_set1_epi8('\r' - '\t')), belowTab);
  const __m128i blanks = _mm_or_si128(controls, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
  const __m128i belowZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(belowZero, _mm_set1_epi8(9)), belowZero);
  const __m128i signs = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')), _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
  const std::uint32_t in = (1u << width) - 1;
  Bits b;
  b.space = static_cast<std::uint32_t>(_mm_movemask_epi8(blanks)) & in;
  b.digit = static_cast<std::uint32_t>(_mm_movemask_epi8(digits)) & in;
  b.sign = static_cast<std::uint32_t>(_mm_movemask_epi8(signs)) & in;
  if (real) {
    const __m128i dots = _mm_cmpeq_epi8(v, _mm_set1_epi8('.'));
    const __m128i es = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('e'));
    b.dot = static_cast<std::uint32_t>(_mm_movemask_epi8(dots)) & in;
    b.exponent = static_cast<std::uint32_t>(_mm_movemask_epi8(es)) & in;
  } else {
    b.dot = b.exponent = 0;
  }
  return b;
}

// The non-blanks of a field that is not all blank, when they are one run:
// the first of them as a bit, 0 when they are not.
inline std::uint32_t OneRun(std::uint32_t nonblank) {
  const std::uint32_t low = nonblank & (0u - nonblank);
  return ((nonblank + low) & nonblank) == 0 ? low : 0;
}

// 1 good, 0 bad, -1 not one of the plain forms (reals only: ask FieldIsGood).
// The form is checked on the bits all at once.
inline int IntegerBits(const Bits& b, std::uint32_t width, bool hasNull) {
  const std::uint32_t in = (1u << width) - 1;
  if (b.space == in) return !hasNull;
  const std::uint32_t nonblank = ~b.space & in;
  const std::uint32_t low = OneRun(nonblank);
  // A sign or none, then digits alone.
  const std::uint32_t digits = nonblank & ~(b.sign & low);
  return low != 0 && digits != 0 && (digits & ~b.digit) == 0;
}

inline int RealBits(const Bits& b, std::uint32_t width, bool hasNull) {
  const std::uint32_t in = (1u << width) - 1;
  if (b.space == in) return !hasNull;
  const std::uint32_t nonblank = ~b.space & in;
  const std::uint32_t low = OneRun(nonblank);
  bool ok = low != 0;
  std::uint32_t mantissa = nonblank & ~(b.sign & low);
  const std::uint32_t exponent = b.exponent & mantissa;
  if (exponent) {  // the first letter, a sign or none, digits alone
    const std::uint32_t letter = exponent & (0u - exponent);
    const std::uint32_t digits = nonblank & ~((letter << 1) - 1) & ~(b.sign & (letter << 1));
    ok &= digits != 0 && (digits & ~b.digit) == 0;
    mantissa &= letter - 1;
  }
  // Digits and at most one point, and a digit among them.
  const std::uint32_t dot = b.dot & mantissa;
  const std::uint32_t digits = b.digit & mantissa;
  ok &= (mantissa & ~(digits | dot)) == 0 && (dot & (dot - 1)) == 0 && digits != 0;
  return ok ? 1 : -1;
}
#endif

}  // namespace

RecordChecker::RecordChecker(const DEFN& defn) {
  const int used = defn.RTused > 0 ? defn.RTused : 0;
  types_.resize(static_cast<std::size_t>(used));
  for (int i = 0; i < used; ++i) {
    Type& t = types_[static_cast<std::size_t>(i)];
    const RECTYPE* rt = RecTypeAt(defn.RTid[i]);
    t.rt = rt;
    if (!rt) continue;
    t.labelled = rt->rt.size() == 4;
    if (t.labelled) std::memcpy(t.label, rt->rt.c_str(), 4);
    t.length = rt->order;
    t.labelWidth = i == defn.RTnull ? 0 : 4;
    t.first = static_cast<std::uint32_t>(fields_.size());
    // Fields are read only in records of the type's length; when its fields
    // fill it exactly (as FormatWidths leaves them), each lies whole inside
    // the record and is read where it stands.
    long long at = t.labelWidth;
    for (int j = 0; j < rt->Aused; ++j) {
      const ACRONYM* a = AcronymAt(rt->Aid[j]);
      if (!a) continue;
      const long long width = a->fwidth > 0 ? a->fwidth : 0;
      const char letter = a->format[0];
      Kind kind;
      switch (letter) {
        case 'A':
        case 'X': kind = Kind::never; break;  // placeholder: never stored
        case 'I':
        case 'L': kind = Kind::integer; break;
        case 'F':
        case 'D':
        case 'E':
        case 'G': kind = Kind::real; break;
        default: kind = Kind::never; break;
      }
      const bool always = letter == 'A' || letter == 'X';
      if (!always && at + width < t.length) {
        fields_.push_back(Field{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(width), kind,
                                a->null != BLANKVALUE, letter, a});
      }
      at += width;
    }
    t.end = static_cast<std::uint32_t>(fields_.size());
    t.laidOut = at + 1 == t.length;
    if (!t.laidOut) fields_.resize(t.first);
  }
  nullType_ = defn.RTnull >= 0 && defn.RTnull < used ? defn.RTnull : -1;
}

int RecordChecker::type(std::string_view record, char (&rectyp)[5]) const {
  SetRectyp(rectyp, record);
  if (record.size() >= 4) {
    const int n = typeCount();
    for (int i = 0; i < n; ++i) {
      const Type& t = types_[static_cast<std::size_t>(i)];
      if (t.labelled && std::memcmp(t.label, record.data(), 4) == 0) return i;
    }
  }
  if (nullType_ >= 0) {
    SetRectyp(rectyp, "null");
    return nullType_;
  }
  return typeCount();
}

RecordFault RecordChecker::check(std::string_view record, RecordVerdict& verdict) const {
  verdict.badCount = 0;
  const int r = type(record, verdict.rectyp);
  verdict.rtPosition = r;
  const RECTYPE* rt = recordType(r);
  if (!rt) return verdict.fault = RecordFault::unrecognised;
  const Type& t = types_[static_cast<std::size_t>(r)];
  if (static_cast<long long>(record.size()) != t.length) return verdict.fault = RecordFault::length;
  if (!t.laidOut) {
    const int bad = CheckFormat(*rt, record.substr(static_cast<std::size_t>(t.labelWidth)), t.labelWidth, verdict);
    return verdict.fault = bad ? RecordFault::fields : RecordFault::none;
  }
  const unsigned char* base = reinterpret_cast<const unsigned char*>(record.data());
  int bad = 0;
  for (std::uint32_t k = t.first; k < t.end; ++k) {
    const Field& f = fields_[k];
    const unsigned char* p = base + f.start;
    const unsigned char* e = p + f.width;
    bool good;
#if defined(__SSE2__)
    if (f.width <= 16 && f.start + 16 <= record.size() && f.kind != Kind::never) {
      const Bits b = BitsOf(p, f.width, f.kind == Kind::real);
      const int quick = f.kind == Kind::integer ? IntegerBits(b, f.width, f.hasNull) : RealBits(b, f.width, f.hasNull);
      good = quick >= 0 ? quick == 1
                          : FieldIsGood(f.letter, std::string_view(reinterpret_cast<const char*>(p), f.width), f.hasNull);
    } else
#endif
    if (f.kind == Kind::integer) {
      good = IntegerIsGood(p, e, f.hasNull);
    } else if (f.kind == Kind::real) {
      good = PlainRealIsGood(p, e) ||
             FieldIsGood(f.letter, std::string_view(reinterpret_cast<const char*>(p), f.width), f.hasNull);
    } else {
      good = false;
    }
    if (!good) {
      if (bad < MAXACROPERRT) {
        verdict.bad[bad] = BadField{f.acronym, static_cast<int>(f.start), static_cast<int>(f.width)};
        verdict.badCount = bad + 1;
      }
      ++bad;
    }
  }
  return verdict.fault = bad ? RecordFault::fields : RecordFault::none;
}
