// What a fuzz target asserts: a property that must hold for every input.
// A broken one is told on standard error with the input being replayed (when
// the replay driver runs it) and ends the process with abort(), which
// libFuzzer takes for a crash and keeps the input of.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

// The file the replay driver is running, or empty under libFuzzer.
inline std::string& CurrentInput() {
  static std::string name;
  return name;
}

[[noreturn]] inline void Fail(const char* condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

inline void Fail(const char* condition, const char* file, int line, const char* format, ...) {
  std::fprintf(stderr, "\nPROPERTY BROKEN at %s:%d: %s\n  ", file, line, condition);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  if (!CurrentInput().empty()) std::fprintf(stderr, "  input: %s\n", CurrentInput().c_str());
  std::fflush(stderr);
  std::abort();
}

// A text shown with its control characters and bytes above 126 escaped,
// cut to `most` characters.
inline std::string Shown(std::string_view text, std::size_t most = 200) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < most; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  out += text.size() > most ? "\"..." : "\"";
  return out;
}

}  // namespace fuzzcheck

// FUZZ_CHECK(condition, "what was found: %d", value)
#define FUZZ_CHECK(cond, ...)                                             \
  do {                                                                    \
    if (!(cond)) fuzzcheck::Fail(#cond, __FILE__, __LINE__, __VA_ARGS__); \
  } while (0)
