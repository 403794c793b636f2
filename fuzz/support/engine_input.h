// The record engine's fuzz input: the options of a transfer, a source
// definition, with CONVERT a destination definition and the links between
// them, then the records. Read from any bytes (bytes past the end read as
// 0), and written by the seed maker from real definitions and data files.
//
//   options                     1 byte: the transfer's option bits (& 31)
//   add label                   text of at most 4 characters
//   source definition           definition
//   destination definition      definition, only when CONVERT is set
//   records                     the rest, one record a line, its "\n" kept
//
//   definition   count byte (% 9) of record types, each:
//                  label: length byte % 6, 0 to 4 characters; 5 is "<>"
//                  link byte: the destination record type a source one
//                    becomes: 0xFF the one of the same label, else its
//                    position (% count + 1; the count itself: none)
//                  acronym count byte: below 0x80 % 17, else (- 0x80) % 101
//                  acronyms, each:
//                    name: text of at most 8 characters
//                    format: text of at most 8 characters
//                    null byte: % 16 below 8 none, 8 to 14 a value of a
//                      table, 15 the next 8 bytes as a double (none when
//                      not finite)
//                    link byte: the source acronym a destination one is
//                      filled from: 0xFF the one of the same name, else its
//                      position (% count + 1; the count itself: none)
//   text         length byte (% most + 1), then the characters
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/vurnzem.h"

namespace engineinput {

constexpr std::uint8_t BY_NAME = 0xFF;

struct Acronym {
  std::string name;
  std::string format;
  double null = BLANKVALUE;
  std::uint8_t link = BY_NAME;
};

struct RecType {
  std::string label;  // "<>" for the null record type
  std::uint8_t link = BY_NAME;
  std::vector<Acronym> acronyms;
};

struct Definition {
  std::vector<RecType> types;
};

struct Input {
  int options = 0;
  std::string addLabel;
  Definition source;
  Definition destination;  // with CONVERT (option bit 16)
  std::vector<std::string> records;
};

// The null values a null byte of 8 to 14 stands for.
constexpr double kNulls[] = {0.0, -999.0, -9.0, 99999.0, 0.5, -1e300, 123456789012.0};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  std::string text(std::size_t most) {
    const std::size_t n = byte() % (most + 1);
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(byte());
    return out;
  }
  double null() {
    const int k = byte() % 16;
    if (k < 8) return BLANKVALUE;
    if (k < 15) return kNulls[k - 8];
    unsigned char raw[8];
    for (unsigned char& c : raw) c = byte();
    double v;
    std::memcpy(&v, raw, sizeof v);
    return std::isfinite(v) ? v : BLANKVALUE;
  }
  std::string_view rest() const { return std::string_view(reinterpret_cast<const char*>(p_), end_ - p_); }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

inline Definition ReadDefinition(Reader& in) {
  Definition d;
  const int types = in.byte() % 9;
  for (int i = 0; i < types; ++i) {
    RecType& t = d.types.emplace_back();
    const int len = in.byte() % 6;
    if (len == 5) {
      t.label = "<>";
    } else {
      for (int k = 0; k < len; ++k) t.label += static_cast<char>(in.byte());
    }
    t.link = in.byte();
    const int c = in.byte();
    const int count = c < 0x80 ? c % 17 : (c - 0x80) % 101;
    for (int j = 0; j < count; ++j) {
      Acronym& a = t.acronyms.emplace_back();
      a.name = in.text(8);
      a.format = in.text(8);
      a.null = in.null();
      a.link = in.byte();
    }
  }
  return d;
}

inline Input Read(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  Input input;
  input.options = in.byte() & 31;
  input.addLabel = in.text(4);
  input.source = ReadDefinition(in);
  if (input.options & 16) input.destination = ReadDefinition(in);
  std::string_view rest = in.rest();
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    const std::size_t n = nl == std::string_view::npos ? rest.size() : nl + 1;
    input.records.emplace_back(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  return input;
}

// --- writing (the seed maker) ---

inline void PutText(std::string& out, std::string_view t, std::size_t most) {
  const std::size_t n = t.size() < most ? t.size() : most;
  out += static_cast<char>(n);
  out.append(t.substr(0, n));
}

inline void PutNull(std::string& out, double v) {
  if (v == BLANKVALUE || !std::isfinite(v)) {
    out += '\0';
    return;
  }
  for (int k = 0; k < 7; ++k)
    if (kNulls[k] == v) {
      out += static_cast<char>(8 + k);
      return;
    }
  out += static_cast<char>(15);
  unsigned char raw[8];
  std::memcpy(raw, &v, sizeof v);
  out.append(reinterpret_cast<const char*>(raw), 8);
}

inline void PutDefinition(std::string& out, const Definition& d) {
  out += static_cast<char>(d.types.size() < 8 ? d.types.size() : 8);
  for (std::size_t i = 0; i < d.types.size() && i < 8; ++i) {
    const RecType& t = d.types[i];
    if (t.label == "<>") {
      out += static_cast<char>(5);
    } else {
      const std::size_t n = t.label.size() < 4 ? t.label.size() : 4;
      out += static_cast<char>(n);
      out.append(t.label.substr(0, n));
    }
    out += static_cast<char>(t.link);
    const std::size_t count = t.acronyms.size() < 100 ? t.acronyms.size() : 100;
    out += static_cast<char>(count <= 16 ? count : 0x80 + count);
    for (std::size_t j = 0; j < count; ++j) {
      const Acronym& a = t.acronyms[j];
      PutText(out, a.name, 8);
      PutText(out, a.format, 8);
      PutNull(out, a.null);
      out += static_cast<char>(a.link);
    }
  }
}

inline std::string Write(const Input& input) {
  std::string out;
  out += static_cast<char>(input.options & 31);
  PutText(out, input.addLabel, 4);
  PutDefinition(out, input.source);
  if (input.options & 16) PutDefinition(out, input.destination);
  for (const std::string& r : input.records) out += r;
  return out;
}

}  // namespace engineinput
