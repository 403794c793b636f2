#include "utils/validation.h"
#include "include/module_reset.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "utils/zemutils.h"

const char* const errMsg[ERRMSGCOUNT] = {
    "               ",     "text too short\a", "text too long\a",   "invalid value\a",
    "value too small\a",   "value too large\a", "must be Y or N!\a", "invalid format\a",
};

FixedText<100> DOSfilename;

void ValidationReset() { DOSfilename.clear(); }
namespace {
const ResetRegistration registered{ResetLayer::utils, ValidationReset};
}  // namespace

namespace {

constexpr const char* kNameChars = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_{}0123456789.!#$%&()~";
constexpr const char* kBadName = "BAD_NAME";

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const char* ValidateDOSfileName(const char* initname, char trim) {
  DOSfilename = initname;
  char* p = DOSfilename.data();
  for (std::size_t i = 0; p[i]; ++i) {
    if (p[i] == ' ') p[i] = '_';
    else if (strpos(kNameChars, upper(p[i])) < 0) p[i] = '^';
  }
  if (trim == '.') {
    int dot = strpos(p, '.');
    if (dot >= 0) p[dot] = '\0';
  }
  if (DOSfilename.empty()) DOSfilename = kBadName;
  return DOSfilename.c_str();
}

int FORTRANtypeCode(const char* format) {
  if (format == nullptr) return -1;
  return strpos("IALXDEFG", format[0]);
}

bool FORTRANformatValid(const char* format) {
  int type = FORTRANtypeCode(format);
  if (type < 0) return false;
  int points = 0;
  std::size_t i = 1;
  for (; format[i]; ++i) {
    char c = format[i];
    if (isDigit(c)) continue;
    if (c != '.') return false;
    if (i == 1 || type < 4) return false;  // no width before it, or not a real type
    ++points;
  }
  return i >= 2 && points <= 1;
}

int FORTRANwidth(const char* format) {
  if (format == nullptr || strpos("IFLDAGEX", format[0]) < 0) return 0;
  int width = 0;
  for (const char* p = format + 1; isDigit(*p); ++p) {
    int digit = *p - '0';
    // A run of digits too long for an int stays at the largest width
    // instead of wrapping round to a negative one.
    if (width > (INT_MAX - digit) / 10) return INT_MAX;
    width = width * 10 + digit;
  }
  return width;
}

int Verify(int verify, char* string, std::size_t capacity) {
  if (string == nullptr) return 0;
  int code = 0;
  if (verify & VERIFY_NOBLANKS) strRemoveAllspace(string);
  if (verify & VERIFY_UPPER) strupper(string);
  if (verify & VERIFY_FILENAME) {
    ValidateDOSfileName(string, '.');
    // The name never grows except into "BAD_NAME"; cut that to the buffer.
    std::size_t n = DOSfilename.size();
    if (n > capacity) n = capacity;
    std::memmove(string, DOSfilename.c_str(), n);
    string[n] = '\0';
    if (DOSfilename == kBadName) code = 3;
  }
  if ((verify & VERIFY_FORMAT) && !FORTRANformatValid(string)) code = 7;
  if (verify & VERIFY_TIDY) {
    strRemoveLspace(string);
    strRemoveRspace(string);
    strRemoveDspace(string);
  }
  if ((verify & VERIFY_NOSEPARATORS) && code == 0 && std::strpbrk(string, ",;")) code = 3;
  return code;
}

int Verify(int verify, char* string) {
  if (string == nullptr) return 0;
  std::size_t n = std::strlen(string);
  return Verify(verify, string, n > 8 ? n : 8);
}

namespace {

// The "C" locale, made once; null when it cannot be made.
locale_t numberLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

std::size_t skipDigits(const std::string& t, std::size_t i) {
  while (i < t.size() && isDigit(t[i])) ++i;
  return i;
}

}  // namespace

std::optional<double> ReadNumber(const char* text, NumberForm form) {
  if (text == nullptr) return std::nullopt;
  std::string t(text);
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);

  // The text must match the form to its end; only then is it converted.
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  const std::size_t intStart = i;
  i = skipDigits(t, i);
  std::size_t digits = i - intStart;
  if (form == NumberForm::decimal) {
    if (i < t.size() && t[i] == '.') {
      const std::size_t fraction = ++i;
      i = skipDigits(t, i);
      digits += i - fraction;
    }
    if (digits > 0 && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
      ++i;
      if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
      const std::size_t exponent = i;
      i = skipDigits(t, i);
      if (i == exponent) return std::nullopt;
    }
  }
  if (digits == 0 || i != t.size()) return std::nullopt;

  // strtod reads exactly this form the same way (out-of-range values become
  // infinity or 0); the "C" locale keeps the point the decimal separator.
  const locale_t c = numberLocale();
  return c ? strtod_l(t.c_str(), nullptr, c) : std::strtod(t.c_str(), nullptr);
}
