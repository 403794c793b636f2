// Code page 437, the character set of the console's cells, as Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace con {
// The Unicode code point drawn for a cell's character (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t c);
// The same as UTF-8.
std::string cp437ToUtf8(uint8_t c);
// The cell character for a Unicode code point; '?' when code page 437 has none.
uint8_t unicodeToCp437(char32_t u);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t u);
}  // namespace con
