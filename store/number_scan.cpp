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

}  // namespace numscan
