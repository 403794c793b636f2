// File-name rules, FORTRAN edit descriptors and the checks applied to typed
// values.
#pragma once
#include <cstddef>

#include "fixed_text.h"

// Messages by error code; all but the first end with the bell.
constexpr int ERRMSGCOUNT = 8;
extern const char* const errMsg[ERRMSGCOUNT];

// Result of the last ValidateDOSfileName; overwritten by every call.
extern FixedText<100> DOSfilename;

// Puts this module's state back to its start values.
void ValidationReset();

// Cleans `initname` into a usable file name in DOSfilename and returns its
// text. `trim` '.' drops the extension; 0 keeps it. Never empty: an empty
// result becomes "BAD_NAME". Input beyond 100 characters is cut.
const char* ValidateDOSfileName(const char* initname, char trim);

// Type code of a format's first letter in "IALXDEFG" (I 0 ... G 7), or -1.
int FORTRANtypeCode(const char* format);
// True when `format` is exactly one valid edit descriptor (F12.3, I6, A4 ...).
bool FORTRANformatValid(const char* format);
// The field width of a format; 0 when it has no known letter or no digits.
int FORTRANwidth(const char* format);

// Tidies `string` in place as the flag bits ask (1 remove blanks, 2 upper
// case, 4 file name without extension, 16 format check, 32 tidy free text)
// and returns 0, 3 (bad file name) or 7 (bad format). `capacity` is the
// number of characters the buffer holds besides its zero; a replacement
// name is cut to it.
int Verify(int verify, char* string, std::size_t capacity);
// For a buffer known to hold at least its text and 8 characters (every
// cell text does).
int Verify(int verify, char* string);
template <std::size_t N>
int Verify(int verify, FixedText<N>& text) {
  return Verify(verify, text.data(), N);
}
