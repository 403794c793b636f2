// A zero-ended text of at most N characters that lives in place, like the
// fixed character fields of the file formats, but cannot overflow: every
// write is cut to what the field holds.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t N>
struct FixedText {
  static constexpr std::size_t capacity = N;
  char s[N + 1] = {};

  FixedText() = default;
  FixedText(const char* t) { assign(t); }
  FixedText(std::string_view t) { assign(t); }

  void assign(std::string_view t) {
    std::size_t n = t.size() < N ? t.size() : N;
    if (n) std::memmove(s, t.data(), n);
    s[n] = '\0';
  }
  void assign(const char* t) { assign(std::string_view(t ? t : "")); }
  FixedText& operator=(const char* t) { assign(t); return *this; }
  FixedText& operator=(std::string_view t) { assign(t); return *this; }
  template <std::size_t M>
  FixedText& operator=(const FixedText<M>& o) { assign(o.view()); return *this; }

  void clear() { s[0] = '\0'; }
  bool empty() const { return s[0] == '\0'; }
  std::size_t size() const { return std::strlen(s); }
  const char* c_str() const { return s; }
  char* data() { return s; }
  std::string_view view() const { return std::string_view(s); }
  operator std::string_view() const { return view(); }
  char& operator[](std::size_t i) { return s[i]; }
  char operator[](std::size_t i) const { return s[i]; }

  // Appends what still fits.
  void append(std::string_view t) {
    std::size_t len = size();
    std::size_t room = N - len;
    std::size_t n = t.size() < room ? t.size() : room;
    if (n) std::memmove(s + len, t.data(), n);
    s[len + n] = '\0';
  }
  bool operator==(std::string_view t) const { return view() == t; }
};
