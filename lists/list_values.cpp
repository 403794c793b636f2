/*
 * Turns stored cells back into texts and numbers for drawing, editing and copying. The record held
 * in the slot decides the form, and a missing cell reads as an empty text or as 0.
 */
#include "lists/list_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "include/vurnzem.h"

namespace {

// The size must be at least 1, which ListGetString ensures, or size - 1 would wrap round.
void putTrimmed(char* string, std::size_t size, const char* text) {
  std::size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(string, text, n);
  string[n] = '\0';
}

void numberText(double v, int deci, char* string, std::size_t size) {
  if (v == BLANKVALUE) {
    string[0] = '\0';
    return;
  }
  // This first call only measures. 1e200 with two decimals needs 204 characters, so a buffer of
  // 120 gets 1e+200 instead.
  const int n = std::snprintf(nullptr, 0, "%.*f", deci, v);
  if (n >= 0 && static_cast<std::size_t>(n) < size) {
    std::snprintf(string, size, "%.*f", deci, v);
    if (deci > 0) TrimZero(string);
  } else {
    // Fixed notation would not fit: the exponent form, with as few digits as
    // still read back as the same number, so an edit left unchanged keeps it.
    char exact[40];
    // Seventeen significant digits bring back any finite double, so the last try suffices.
    for (int digits = 15; digits <= 17; ++digits) {
      std::snprintf(exact, sizeof exact, "%.*g", digits, v);
      if (std::strtod(exact, nullptr) == v) break;
    }
    putTrimmed(string, size, exact);
  }
}

}  // namespace

void ListGetString(const ListColumn* col, int row, char* string, std::size_t size) {
  if (!string || size == 0) return;
  string[0] = '\0';
  if (!col || row < 0 || row >= LISTSLOTS || !col->item[row]) return;
  const ListItem& p = *col->item[row];
  if (auto* i = std::get_if<integer2>(&p)) {
    std::snprintf(string, size, "%d", static_cast<int>(i->content));
  } else if (auto* f = std::get_if<float4>(&p)) {
    numberText(static_cast<double>(f->content), col->Cdeci, string, size);
  } else if (auto* d = std::get_if<double8>(&p)) {
    numberText(d->content, col->Cdeci, string, size);
  } else {
    std::visit(
        [&](const auto& r) {
          // The visitor is compiled for the numeric records too; their content cannot be indexed,
          // so this branch drops out for them.
          if constexpr (requires { r.content[0]; }) putTrimmed(string, size, r.content);
        },
        p);
  }
}

// A text cell gives 0 as well, while a double8 holding the blank value returns it unchanged.
double ListGetValue(const ListColumn* col, int row) {
  if (!col || row < 0 || row >= LISTSLOTS || !col->item[row]) return 0;
  const ListItem& p = *col->item[row];
  if (auto* i = std::get_if<integer2>(&p)) return i->content;
  if (auto* f = std::get_if<float4>(&p)) return f->content;
  if (auto* d = std::get_if<double8>(&p)) return d->content;
  return 0;
}

// A row outside the slots gives -1, the same mark ListDefaultFill sets.
int16_t ListGetOriginal(int row) {
  if (row < 0 || row >= LISTSLOTS) return -1;
  return ListOrigin[row];
}
