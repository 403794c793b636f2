#include "utils/validation.h"

#include <climits>
#include <cstring>

#include "utils/zemutils.h"

const char* const errMsg[ERRMSGCOUNT] = {
    "               ",     "text too short\a", "text too long\a",   "invalid value\a",
    "value too small\a",   "value too large\a", "must be Y or N!\a", "invalid format\a",
};

FixedText<100> DOSfilename;

void ValidationReset() { DOSfilename.clear(); }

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
  if (verify & 1) strRemoveAllspace(string);
  if (verify & 2) strupper(string);
  if (verify & 4) {
    ValidateDOSfileName(string, '.');
    // The name never grows except into "BAD_NAME"; cut that to the buffer.
    std::size_t n = DOSfilename.size();
    if (n > capacity) n = capacity;
    std::memmove(string, DOSfilename.c_str(), n);
    string[n] = '\0';
    if (DOSfilename == kBadName) code = 3;
  }
  if ((verify & 16) && !FORTRANformatValid(string)) code = 7;
  if (verify & 32) {
    strRemoveLspace(string);
    strRemoveRspace(string);
    strRemoveDspace(string);
  }
  return code;
}

int Verify(int verify, char* string) {
  if (string == nullptr) return 0;
  std::size_t n = std::strlen(string);
  return Verify(verify, string, n > 8 ? n : 8);
}
