// The screens of a table-loop run as the terminal benchmark passes them on:
// the whole console (cells, cursor, whether it shows) each time a key was
// read, in one file. The recorder writes it from a run on the script device;
// the curses reference draws the same screens on a terminal.
//
// The file: "VZSC", width and height (16 bits each), the number of screens
// (32 bits), then per screen the cursor's column and row (16 bits each, from
// 1), whether it shows (8 bits) and width x height cells of 16 bits (the
// character in the low byte, the attribute in the high byte), row by row;
// every number little-endian.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Shot {
  int cursorX = 1, cursorY = 1;
  bool cursorVisible = true;
  std::vector<std::uint16_t> cells;
};

struct Shots {
  int width = 80, height = 25;
  std::vector<Shot> shots;
};

namespace detail {

inline void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::uint32_t Get(const std::string& in, std::size_t& at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes && at < in.size(); ++i, ++at)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at])) << (8 * i);
  return v;
}

}  // namespace detail

inline bool WriteShots(const std::string& path, const Shots& s) {
  std::string out = "VZSC";
  detail::Put(out, static_cast<std::uint32_t>(s.width), 2);
  detail::Put(out, static_cast<std::uint32_t>(s.height), 2);
  detail::Put(out, static_cast<std::uint32_t>(s.shots.size()), 4);
  for (const Shot& shot : s.shots) {
    detail::Put(out, static_cast<std::uint32_t>(shot.cursorX), 2);
    detail::Put(out, static_cast<std::uint32_t>(shot.cursorY), 2);
    detail::Put(out, shot.cursorVisible ? 1 : 0, 1);
    for (std::uint16_t c : shot.cells) detail::Put(out, c, 2);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

inline bool ReadShots(const std::string& path, Shots& s) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string in;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) in.append(buf, n);
  std::fclose(f);
  if (in.compare(0, 4, "VZSC") != 0) return false;
  std::size_t at = 4;
  s.width = static_cast<int>(detail::Get(in, at, 2));
  s.height = static_cast<int>(detail::Get(in, at, 2));
  const std::uint32_t count = detail::Get(in, at, 4);
  const std::size_t cells = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
  s.shots.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 5 + 2 * cells > in.size()) return false;
    Shot shot;
    shot.cursorX = static_cast<int>(detail::Get(in, at, 2));
    shot.cursorY = static_cast<int>(detail::Get(in, at, 2));
    shot.cursorVisible = detail::Get(in, at, 1) != 0;
    shot.cells.resize(cells);
    for (auto& c : shot.cells) c = static_cast<std::uint16_t>(detail::Get(in, at, 2));
    s.shots.push_back(std::move(shot));
  }
  return true;
}

// The keys of a run, one letter each, as the recorder and the terminal
// harness both read them: E Enter, D Down, U Up, N PgDn, P PgUp, and Q for
// Library / Quit / Yes.

}  // namespace bench
