// In-place text helpers. A "blank" is the space character only: tabs and
// other bytes are data.
#include "utils/zemutils.h"

#include <cstring>

int strpos(const char* string, char what) {
  if (string == nullptr || what == '\0') return -1;
  const char* p = std::strchr(string, what);
  return p ? static_cast<int>(p - string) : -1;
}

char* strupper(char* string) {
  if (string == nullptr) return string;
  // Only a-z: bytes above 127 must survive unchanged whatever the locale.
  for (char* p = string; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  return string;
}

void strRemoveLspace(char* string) {
  if (string == nullptr) return;
  std::size_t lead = 0;
  while (string[lead] == ' ') ++lead;
  if (lead) std::memmove(string, string + lead, std::strlen(string + lead) + 1);
}

void strRemoveRspace(char* string) {
  if (string == nullptr) return;
  std::size_t n = std::strlen(string);
  while (n > 0 && string[n - 1] == ' ') --n;
  string[n] = '\0';
}

void strRemoveDspace(char* string) {
  if (string == nullptr || string[0] == '\0') return;
  // Compare with the previous input character, not the last one written.
  char prev = string[0];
  std::size_t w = 1;
  for (std::size_t r = 1; string[r]; ++r) {
    char c = string[r];
    if (!(c == ' ' && prev == ' ')) string[w++] = c;
    prev = c;
  }
  string[w] = '\0';
}

void strRemoveAllspace(char* string) {
  if (string == nullptr) return;
  std::size_t w = 0;
  for (std::size_t r = 0; string[r]; ++r)
    if (string[r] != ' ') string[w++] = string[r];
  string[w] = '\0';
}

int16_t maxInteger(int16_t i1, int16_t i2) { return i1 > i2 ? i1 : i2; }
int16_t minInteger(int16_t i1, int16_t i2) { return i1 < i2 ? i1 : i2; }

void TrimZero(char* tempstr) {
  const char* point = std::strchr(tempstr, '.');
  if (!point) return;
  const std::size_t P = static_cast<std::size_t>(point - tempstr);
  std::size_t Z = std::strlen(tempstr);
  while (Z > P && tempstr[Z - 1] == '0') --Z;
  if (Z - 1 == P) Z = P;
  tempstr[Z] = '\0';
}
