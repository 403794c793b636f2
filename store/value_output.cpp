// Writing destination fields. A value is read as the C library's formatted
// input reads it (the characters collected by hand, then converted: a plain
// decimal of few digits kept as its digits, other plain decimals by
// from_chars, anything else by the library's own string conversion) and
// written as the field's print conversion writes it (from the digits, by
// to_chars, or by the library); whatever happens, the field takes exactly
// its width.
#include "store/value_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "include/vurnzem.h"
#include "include/c_locale.h"
#include "store/number_scan.h"

namespace {

using numscan::Decimal;
using numscan::EXACT_DIGITS;
using numscan::NONE;
using numscan::ReadDecimal;

enum class Kind { none, integer, real };

Kind KindOf(char letter) {
  switch (letter) {
    case 'I':
    case 'L':
      return Kind::integer;
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      return Kind::real;
    default:
      return Kind::none;
  }
}

std::size_t Width(const ACRONYM& a) { return a.fwidth > 0 ? static_cast<std::size_t>(a.fwidth) : 0; }

int Blanks(std::size_t width, std::string& out) {
  out.append(width, ' ');
  return VALUE_MISSING;
}

int Stars(std::size_t width, std::string& out) {
  out.append(width, '*');
  return VALUE_MISSING;
}

// A number's text right-aligned in the field, or asterisks when it needs more.
int Aligned(const char* text, std::size_t len, std::size_t width, std::string& out) {
  if (len > width) return Stars(width, out);
  out.append(width - len, ' ');
  out.append(text, len);
  return VALUE_GOOD;
}

// A plain decimal text read by from_chars, which takes no leading "+".
std::from_chars_result FromPlain(std::string_view text, double& value) {
  return std::from_chars(text.data() + (text[0] == '+'), text.data() + text.size(), value);
}

// The source's field in `record`: at most its width of characters from its
// start, never the record's line end; what is left when the record ends
// inside it, nothing when it starts beyond the record.
std::string_view SourceField(const ACRONYM& a, std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  const std::size_t from = a.fstart > 0 ? static_cast<std::size_t>(a.fstart) : 0;
  if (from >= record.size()) return {};
  return record.substr(from, Width(a));
}

// Rounds the digits to the first `keep` of them (to nearest; a half is left
// to the library): false for a half. A carry out of the first digit makes
// the digits "1" and moves the point.
bool RoundDigits(Decimal& d, int keep) {
  if (keep >= d.count) return true;
  if (keep < 0) {  // below a half of the last place kept
    d.count = 0;
    return true;
  }
  const char first = d.digit[keep];
  if (first == '5' && d.count == keep + 1) return false;
  d.count = keep;
  if (first < '5') return true;
  int k = keep - 1;
  while (k >= 0 && d.digit[k] == '9') --k;
  if (k < 0) {
    d.digit[0] = '1';
    d.count = 1;
    ++d.point;
  } else {
    ++d.digit[k];
    d.count = k + 1;
  }
  return true;
}

// "%.Nf" in two steps: the digits rounded and the length worked out
// (false when the text cannot say it exactly), then the text written, so
// that it can go straight to where it belongs.
bool PrepareFixed(Decimal& d, int decimals, int& length) {
  const int whole = d.point > 0 ? d.point : 0;
  const int fraction = d.count - d.point > 0 ? d.count - d.point : 0;
  if (whole + (fraction > decimals ? fraction : decimals) > EXACT_DIGITS) return false;
  if (!RoundDigits(d, d.point + decimals)) return false;
  if (d.count == 0) d.point = 0;
  // From here on at most 16 digits before the point and 15 after it.
  length = d.negative + (d.point > 0 ? d.point : 1) + (decimals > 0 ? 1 + decimals : 0);
  return true;
}

// Writes what PrepareFixed measured, and up to 34 characters past `out`.
void WriteFixed(const Decimal& d, int decimals, char* out) {
  const numscan::DigitBlock digits(d);
  char* p = out;
  *p = '-';
  p += d.negative;
  if (d.point <= 0) {
    *p++ = '0';
  } else {
    digits.put(0, p);
    p += d.point;
  }
  if (decimals > 0) {
    *p++ = '.';
    digits.put(d.point, p);
  }
}

// "%.Ne" likewise.
bool PrepareScientific(Decimal& d, int decimals, int& length) {
  if ((d.count > decimals + 1 ? d.count : decimals + 1) > EXACT_DIGITS) return false;
  if (!RoundDigits(d, decimals + 1)) return false;
  const int exponent = d.count ? d.point - 1 : 0;
  length = d.negative + 1 + (decimals > 0 ? 1 + decimals : 0) + (exponent >= 100 || exponent <= -100 ? 5 : 4);
  return true;
}

void WriteScientific(const Decimal& d, int decimals, char* out) {
  const numscan::DigitBlock digits(d);
  char* p = out;
  *p = '-';
  p += d.negative;
  *p++ = digits.first();
  if (decimals > 0) {
    *p++ = '.';
    digits.put(1, p);
    p += decimals;
  }
  numscan::ExponentText(p, d.count ? d.point - 1 : 0);
}

// "%.Nf" or "%.Ne" into `out`: its length, or -1 when the text cannot say
// it exactly. Writes up to 34 characters past `out`.
int RealDigits(Decimal d, bool scientific, int decimals, char* out) {
  int length;
  if (!(scientific ? PrepareScientific(d, decimals, length) : PrepareFixed(d, decimals, length))) return -1;
  if (scientific)
    WriteScientific(d, decimals, out);
  else
    WriteFixed(d, decimals, out);
  return length;
}

// A value read from a field.
struct Value {
  bool integer = false;
  long whole = 0;  // when integer: within the 32-bit range
  double real = 0;
  std::string_view text;  // a real's plain decimal text, when it was one
  // A real read from a plain decimal text of few enough digits: its digits,
  // `real` not yet worked out (see Settle).
  bool pending = false;
  Decimal decimal;
};

// Works out a pending real from its text.
void Settle(Value& v, std::string_view text) {
  if (!v.pending) return;
  v.pending = false;
  if (v.integer) return;  // its digits came from `whole`
  FromPlain(text, v.real);  // few digits: never out of range
}

// "%D": a 32-bit integer after white space, what follows ignored. False when
// the field holds none, or one outside the 32-bit range.
bool ReadInteger(std::string_view f, Value& v) {
  std::size_t i = numscan::SkipSpace(f, 0);
  const std::size_t end = numscan::ScanInteger(f, i);
  if (end == NONE) return false;
  const bool negative = f[i] == '-';
  if (f[i] == '+' || f[i] == '-') ++i;
  long long m = 0;
  for (; i < end; ++i) {
    m = m * 10 + (f[i] - '0');
    if (m > 2147483648LL) return false;
  }
  if (negative) m = -m;
  if (m > 2147483647LL) return false;
  v.integer = true;
  v.whole = static_cast<long>(m);
  return true;
}

// A number's text in its plain decimal form: a sign, digits with a point
// among them or not (one digit at least), and an exponent with its digits or
// none, and nothing else.
bool IsPlainDecimal(std::string_view t) {
  return !t.empty() && t.front() != ' ' && t.back() != ' ' && !numscan::PlainDecimal(t).empty();
}

// "%le": a real number after white space, what follows ignored. The
// characters the library would collect are kept as digits, or converted by
// from_chars when they are a plain decimal, or else by strtod, as the
// library converts them; a text too long for the stack is converted at the
// end of `out`, which is left as it was.
bool ReadReal(std::string_view f, Value& v, std::string& out) {
  const std::size_t i = numscan::SkipSpace(f, 0);
  const std::size_t end = numscan::ScanReal(f, i);
  if (end == NONE) return false;
  const std::string_view text = f.substr(i, end - i);
  if (IsPlainDecimal(text)) {
    v.integer = false;
    // Few digits: printed from the text itself when it can be, worked out
    // only when it cannot.
    if (ReadDecimal(text, v.decimal)) {
      v.pending = true;
      v.text = text;
      return true;
    }
    // The plain decimal forms convert alike without the library's locale
    // and its slower conversion; one out of range goes the library's way.
    const auto [ptr, ec] = FromPlain(text, v.real);
    if (ec == std::errc() && ptr == text.data() + text.size()) return true;
  }
  const CLocale c;
  char buf[256];
  const std::size_t mark = out.size();
  const char* p = buf;
  if (text.size() < sizeof buf) {
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
  } else {
    out.append(text);
    out.push_back('\0');
    p = out.data() + mark;
  }
  char* stop = nullptr;
  const double x = std::strtod(p, &stop);
  const bool read = stop != p;
  out.resize(mark);
  if (!read) return false;
  v.integer = false;
  v.real = x;
  return true;
}

// A real conversion ("%12.3lf", "%14.6le", "%8lf") as to_chars takes it:
// fixed or scientific, and the decimals (6 when none are written).
bool RealConversion(const char* conversion, std::chars_format& form, int& decimals) {
  const char* p = conversion + 1;
  while (numscan::IsDigit(*p)) ++p;
  decimals = 6;
  if (*p == '.') {
    ++p;
    decimals = 0;
    while (numscan::IsDigit(*p)) {
      decimals = decimals * 10 + (*p - '0');
      if (decimals > 400) return false;
      ++p;
    }
  }
  form = p[1] == 'e' ? std::chars_format::scientific : std::chars_format::fixed;
  return true;
}

// Whether `conversion` is one of the print conversions the record layout
// builds for `kind`: "%" and a width, then "ld" for an integer, or a point
// and decimals and "lf" or "le" for a real. Nothing else ever reaches
// snprintf.
bool IsConversionFor(const char* conversion, Kind kind) {
  const char* p = conversion;
  if (*p++ != '%') return false;
  while (numscan::IsDigit(*p)) ++p;
  if (kind == Kind::integer) return std::strcmp(p, "ld") == 0;
  if (*p == '.') {
    ++p;
    while (numscan::IsDigit(*p)) ++p;
  }
  return std::strcmp(p, "lf") == 0 || std::strcmp(p, "le") == 0;
}

// Appends `value` printed with `conversion`, right-aligned in `width`
// places; asterisks when it needs more. A text too long for the stack is
// printed straight into `out`.
template <class Number>
int Print(const char* conversion, Number value, std::size_t width, std::string& out) {
  // The library's print conversion, spelt out with to_chars, which writes
  // the same digits (each rounded to nearest, halves to even) without the
  // locale and far faster; what it cannot do goes to the library.
  {
    char quick[448];
    std::to_chars_result r{nullptr, std::errc::value_too_large};
    if constexpr (std::is_integral_v<Number>) {
      r = std::to_chars(quick, quick + sizeof quick, value);
    } else {
      std::chars_format form;
      int decimals;
      if (std::isfinite(value) && RealConversion(conversion, form, decimals))
        r = std::to_chars(quick, quick + sizeof quick, value, form, decimals);
    }
    if (r.ec == std::errc()) return Aligned(quick, static_cast<std::size_t>(r.ptr - quick), width, out);
  }
  const CLocale c;
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, conversion, value);
  if (n < 0 || static_cast<std::size_t>(n) > width) return Stars(width, out);
  const std::size_t len = static_cast<std::size_t>(n);
  out.append(width - len, ' ');
  if (len < sizeof buf) {
    out.append(buf, len);
  } else {
    const std::size_t at = out.size();
    out.resize(at + len + 1);
    std::snprintf(out.data() + at, len + 1, conversion, value);
    out.resize(at + len);
  }
  return VALUE_GOOD;
}

// Appends `value` as `dest` writes it: an integer field as a 32-bit integer
// (a real truncated toward zero), a real field as a real.
int WriteValue(const ACRONYM& dest, Value value, std::string& out) {
  const std::size_t width = Width(dest);
  const Kind kind = KindOf(dest.format[0]);
  const char* conversion = dest.Cformat.c_str();
  if (kind == Kind::none || !IsConversionFor(conversion, kind)) return Stars(width, out);
  if (kind == Kind::real) {
    if (value.integer) {
      char digits[16];
      value.pending = ReadDecimal(
          std::string_view(digits, std::to_chars(digits, digits + sizeof digits, value.whole).ptr), value.decimal);
    }
    std::chars_format form;
    int decimals;
    char buf[48];
    if (value.pending && RealConversion(conversion, form, decimals)) {
      const Decimal& d = value.decimal;
      const int n = RealDigits(d, form == std::chars_format::scientific, decimals, buf);
      if (n >= 0) return Aligned(buf, static_cast<std::size_t>(n), width, out);
    }
    Settle(value, value.text);
    return Print(conversion, value.integer ? static_cast<double>(value.whole) : value.real, width, out);
  }
  Settle(value, value.text);
  long whole = value.whole;
  if (!value.integer) {
    // Written this way round a NaN fails too.
    if (!(value.real > -2147483649.0 && value.real < 2147483648.0)) return Stars(width, out);
    whole = static_cast<long>(value.real);
  }
  return Print(conversion, whole, width, out);
}

}  // namespace

int outValue(const ACRONYM& source, const ACRONYM& dest, std::string_view record, std::string& out) {
  const char from = source.format[0];
  const char to = dest.format[0];
  const std::size_t width = Width(dest);
  if (from == 'X' || to == 'X') {
    out.append(width, ' ');
    return VALUE_GOOD;
  }
  const std::string_view field = SourceField(source, record);

  if (from == to || to == 'A') {
    std::string_view text = field;
    if (text.size() > width) {
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      if (text.size() > width && from != 'A')
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    if (text.size() <= width) {
      out.append(text);
      out.append(width - text.size(), ' ');
      return VALUE_GOOD;
    }
    if (from == 'A') {
      out.append(text.substr(0, width));
      return text.find_first_not_of(' ', width) == std::string_view::npos ? VALUE_GOOD : VALUE_MISSING;
    }
    if (to == 'A') return Blanks(width, out);
    // Numbers alike, too wide even without their blanks: written afresh.
  }

  // A text field (or one of no known letter) is read as the destination's kind.
  Kind kind = KindOf(from);
  if (kind == Kind::none) kind = KindOf(to);
  if (kind == Kind::none || KindOf(to) == Kind::none) return Blanks(width, out);
  Value value;
  const bool read = kind == Kind::integer ? ReadInteger(field, value) : ReadReal(field, value, out);
  if (!read) return Blanks(width, out);
  return WriteValue(dest, value, out);
}

void OutNull(const ACRONYM& dest, std::string& out) {
  const std::size_t width = Width(dest);
  if (dest.null == BLANKVALUE || KindOf(dest.format[0]) == Kind::none) {
    out.append(width, ' ');
    return;
  }
  Value value;
  value.real = dest.null;
  WriteValue(dest, value, out);
}

namespace {

// fill() writes some steps a block of this many characters at a time, the
// characters past the field overwritten by the fields after it (or cut off
// at the end), so that short fields take no library call.
constexpr std::size_t BLOCK = 32;

// A field of blanks at `to` (in blocks: room for BLOCK characters past it).
void Blanks(char* to, std::size_t width) {
#if defined(__SSE2__)
  if (width <= BLOCK) {
    const __m128i blanks = _mm_set1_epi8(' ');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), blanks);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), blanks);
    return;
  }
#endif
  std::memset(to, ' ', width <= BLOCK ? BLOCK : width);
}

int Stars(char* to, std::size_t width) {
  std::memset(to, '*', width);
  return VALUE_MISSING;
}

}  // namespace

RecordFiller::RecordFiller(const RECTYPE& dest) {
  std::string text;
  for (int j = 0; j < dest.Aused; ++j) {
    const ACRONYM* a = AcronymAt(dest.Aid[j]);
    if (!a) continue;
    Step s;
    s.dest = a;
    s.source = a->reference;
    s.width = static_cast<std::uint32_t>(Width(*a));
    auto constant = [&](bool missing) {
      s.op = Op::constant;
      s.missing = missing;
      s.constant = static_cast<std::uint32_t>(constants_.size());
      constants_ += text;
    };
    text.clear();
    if (!s.source) {
      OutNull(*a, text);
      constant(false);
    } else {
      const ACRONYM& src = *s.source;
      s.from = static_cast<std::uint32_t>(src.fstart > 0 ? src.fstart : 0);
      s.sourceWidth = static_cast<std::uint32_t>(Width(src));
      const char from = src.format[0];
      const char to = a->format[0];
      Kind kind = KindOf(from);
      if (kind == Kind::none) kind = KindOf(to);
      const Kind toKind = KindOf(to);
      std::chars_format form = std::chars_format::fixed;
      if (from == 'X' || to == 'X') {
        text.assign(s.width, ' ');
        constant(false);
      } else if (from == to || to == 'A') {
        // A wider source has its blanks trimmed first: left to outValue.
        s.op = s.sourceWidth <= s.width ? Op::copy : Op::general;
      } else if (kind == Kind::none || toKind == Kind::none) {
        text.assign(s.width, ' ');
        constant(true);
      } else if (IsConversionFor(a->Cformat.c_str(), toKind) &&
                 (toKind == Kind::integer || RealConversion(a->Cformat.c_str(), form, s.decimals))) {
        s.op = Op::convert;
        s.fromInteger = kind == Kind::integer;
        s.toInteger = toKind == Kind::integer;
        s.scientific = form == std::chars_format::scientific;
      }
    }
    width_ += s.width;
    // Fields copied as they stand from fields side by side: one copy.
    Step* last = steps_.empty() ? nullptr : &steps_.back();
    if (last && s.op == Op::copy && last->op == Op::copy && s.sourceWidth == s.width &&
        last->sourceWidth == last->width && s.from == last->from + last->sourceWidth) {
      last->width += s.width;
      last->sourceWidth += s.width;
      continue;
    }
    steps_.push_back(s);
  }
  constants_.append(BLOCK, ' ');  // a block read from the last one stays inside
}

int RecordFiller::convert(const Step& s, std::string_view field, bool readable, char* to) {
  Decimal d;
  const bool sixteen = readable && field.size() <= 16;
  if (sixteen && !s.fromInteger && !s.toInteger) {
    // Digits that need no rounding, written from the field in their place.
    Blanks(to, s.width);
    const int n = s.scientific ? numscan::ScientificField16(field.data(), field.size(), s.decimals, to, s.width)
                               : numscan::FixedField16(field.data(), field.size(), s.decimals, to, s.width);
    if (n >= 0) return static_cast<std::size_t>(n) > s.width ? Stars(to, s.width) : VALUE_GOOD;
  }
  if (s.fromInteger) {
    if (sixteen) {
      if (!numscan::ReadPlainInteger16(field.data(), field.size(), d)) return -1;
    } else {
      long long v;
      if (!numscan::ReadPlainInteger(field, v) || v < -2147483648LL || v > 2147483647LL) return -1;
      numscan::IntegerDigits(v, d);
    }
  } else if (!(sixteen ? numscan::ReadPlainField16(field.data(), field.size(), d) : numscan::ReadPlainField(field, d))) {
    return -1;
  }
  std::size_t length;
  if (s.toInteger || (s.fromInteger && d.point >= 10)) {
    // The whole part: a real truncated toward zero (few digits are never so
    // near a whole number that the double is on the other side), an
    // integer as it is (of fewer than ten digits always in range); either
    // within the 32-bit range.
    long long whole = 0;
    if (d.point <= 10) {
      for (int k = 0; k < d.point; ++k) whole = whole * 10 + (k < d.count ? d.digit[k] - '0' : 0);
      if (d.negative) whole = -whole;
    }
    if (d.point > 10 || whole < -2147483648LL || whole > 2147483647LL) {
      if (s.fromInteger) return -1;  // no integer read: the long way says so
      std::memset(to, '*', s.width);
      return VALUE_MISSING;
    }
    if (s.toInteger) {
      // Its digits are the ones before the point (the first is not zero).
      length = whole == 0 ? 1 : static_cast<std::size_t>(d.negative + d.point);
      if (length > s.width) return Stars(to, s.width);
      Blanks(to, s.width);
      std::to_chars(to + (s.width - length), to + s.width, whole);
      return VALUE_GOOD;
    }
  }
  int n;
  if (!(s.scientific ? PrepareScientific(d, s.decimals, n) : PrepareFixed(d, s.decimals, n))) return -1;
  length = static_cast<std::size_t>(n);
  if (length > s.width) return Stars(to, s.width);
  // The blanks, then the number over their end: written, never read back.
  Blanks(to, s.width);
  if (s.scientific)
    WriteScientific(d, s.decimals, to + (s.width - length));
  else
    WriteFixed(d, s.decimals, to + (s.width - length));
  return VALUE_GOOD;
}

__attribute__((flatten)) int RecordFiller::fill(std::string_view record, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + width_ + 2 * BLOCK);
  char* to = out.data() + at;
  std::string_view body = record;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  int result = VALUE_GOOD;
  for (const Step& s : steps_) {
    const std::string_view field = s.from < body.size() ? body.substr(s.from, s.sourceWidth) : std::string_view();
    // The field and BLOCK characters on from its start lie inside the record.
    const bool readable = s.from + BLOCK <= record.size();
    int written = -1;
    switch (s.op) {
      case Op::constant:
        std::memcpy(to, constants_.data() + s.constant, s.width <= BLOCK ? BLOCK : s.width);
        written = s.missing ? VALUE_MISSING : VALUE_GOOD;
        break;
      case Op::copy:
        if (s.width <= BLOCK && readable && field.size() == s.sourceWidth) {
          std::memcpy(to, field.data(), BLOCK);
          if (s.sourceWidth < s.width) Blanks(to + s.sourceWidth, 0);
        } else {
          if (!field.empty()) std::memcpy(to, field.data(), field.size());
          std::memset(to + field.size(), ' ', s.width - field.size());
        }
        written = VALUE_GOOD;
        break;
      case Op::convert:
        written = convert(s, field, readable, to);
        break;
      case Op::general:
        break;
    }
    if (written < 0) {
      scratch_.clear();
      written = outValue(*s.source, *s.dest, record, scratch_);
      std::memcpy(to, scratch_.data(), s.width);
    }
    if (written == VALUE_MISSING) result = VALUE_MISSING;
    to += s.width;
  }
  out.resize(at + width_);
  return result;
}
