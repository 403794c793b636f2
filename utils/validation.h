// File-name rules, FORTRAN edit descriptors and the checks applied to typed
// values.
#pragma once
#include <cstddef>
#include <optional>

#include "include/fixed_text.h"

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

// Verify's flag bits, applied in this order (8 is not used).
constexpr int VERIFY_NOBLANKS = 1;   // remove every blank
constexpr int VERIFY_UPPER = 2;      // fold to upper case
constexpr int VERIFY_FILENAME = 4;   // a file name, extension cut off; 3 when unusable
constexpr int VERIFY_FORMAT = 16;    // one FORTRAN edit descriptor; 7 when not
constexpr int VERIFY_TIDY = 32;      // no leading, trailing or doubled blanks
// No "," or ";": a definition file separates its attributes and acronyms with
// them, so a field holding one would read back as another; 3 when present.
constexpr int VERIFY_NOSEPARATORS = 64;

// Tidies `string` in place as the flag bits ask and returns 0, 3 (bad file
// name, or a separator) or 7 (bad format); when several checks fail, the
// file name's 3 gives way to the format's 7, and the separator check reports
// only on a text that passed the others. `capacity` is the number of
// characters the buffer holds besides its zero; a replacement name is cut to
// it.
int Verify(int verify, char* string, std::size_t capacity);
// For a buffer known to hold at least its text and 8 characters (every
// cell text does).
int Verify(int verify, char* string);
template <std::size_t N>
int Verify(int verify, FixedText<N>& text) {
  return Verify(verify, text.data(), N);
}

// How a numeric cell's text is read: an integer cell takes whole numbers
// only, the others decimal numbers.
enum class NumberForm { whole, decimal };

// The number `text` holds, when the whole text (blanks around it aside) is
// one number in the "C" locale, whatever the user's locale:
//   whole    [+|-]digits                      "7", "-12", "+5", "007"
//   decimal  [+|-]digits[.[digits]] or [+|-].digits, then optionally an
//            exponent e|E[+|-]digits          "1.5", ".5", "5.", "-2e3", "1E-2"
// Nothing for anything else: an empty or blank text, inner blanks, a second
// sign or point, trailing characters ("99a", "1.2.3-"), a decimal comma
// ("1,5"), hexadecimal ("0x10"), "inf" and "nan"; and, for a whole number, a
// point or an exponent ("4.5", "4.0", "1e3"), since the cell could not keep
// the fraction. A number beyond the double range reads as plus or minus
// infinity (a range check then refuses it), one too small as 0.
std::optional<double> ReadNumber(const char* text, NumberForm form);
