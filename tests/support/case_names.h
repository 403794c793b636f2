// Readable names and printed values for the cases of parameterised suites:
// without them GoogleTest names each case by its index and prints it as a
// dump of its bytes, which ctest then shows as the test's name.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace casenames {

// "<index>_<text>": the letters and digits of `text`, every other run as
// one "_", at most 32 characters of it ("empty", "blanks" or "signs" when
// it has none); the index keeps names unique. Never the index alone: ctest would
// name such a case by its printed value instead.
inline std::string CaseName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  std::string part;
  for (char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (word) part += c;
    else if (part.empty() || part.back() != '_') part += '_';
    if (part.size() >= 32) break;
  }
  while (!part.empty() && part.back() == '_') part.pop_back();
  if (!part.empty() && part.front() == '_') part.erase(0, 1);
  if (part.empty()) part = text.empty() ? "empty" : text.find_first_not_of(' ') == text.npos ? "blanks" : "signs";
  return name + "_" + part;
}

// "<index>_<label>_<text>", `label` taken as it stands (letters, digits, "_").
inline std::string CaseName(std::size_t index, std::string_view label, std::string_view text) {
  const std::string rest = CaseName(index, text);
  return std::to_string(index) + "_" + std::string(label) + rest.substr(rest.find('_'));
}

// `text` in double quotes, control characters, bytes above 126, quotes,
// backslashes and ";" (a list separator to ctest) written as escapes.
inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c > 126 || c == '"' || c == '\\' || c == ';') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace casenames
