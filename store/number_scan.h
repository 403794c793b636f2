// How the C library's formatted input collects the characters of a number:
// "%d" (and "%ld") for an integer, "%le" (and "%lf") for a real number, in
// the "C" locale. The field check and the field writer both follow it, so
// a field is read as the library would read it, without running a scan.
// Internal to the store.
#pragma once
#include <cstddef>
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

}  // namespace numscan
