#include "store/number_scan.h"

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
  if (d.negative) *p++ = '-';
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
  if (fixed <= scientific) {
    // Whole numbers from 10^15 on are left to to_chars: from 2^53 on it
    // writes the double's own digits.
    if (e >= EXACT_DIGITS) return -1;
    if (e >= 0) {
      for (int k = 0; k <= e; ++k) *p++ = k < n ? d.digit[k] : '0';
      if (n > e + 1) {
        *p++ = '.';
        for (int k = e + 1; k < n; ++k) *p++ = d.digit[k];
      }
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int k = 0; k < -e - 1; ++k) *p++ = '0';
      for (int k = 0; k < n; ++k) *p++ = d.digit[k];
    }
  } else {
    *p++ = d.digit[0];
    if (n > 1) {
      *p++ = '.';
      for (int k = 1; k < n; ++k) *p++ = d.digit[k];
    }
    p = ExponentText(p, e);
  }
  return static_cast<int>(p - out);
}

}  // namespace numscan
