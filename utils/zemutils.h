// String helpers and the memory check.
#pragma once
#include <cstdint>

// Ends the program with exit status 3 when `ptr` is null, after telling the
// user through the report the program installed (an alert on the screen);
// without one, a message on standard error.
void CheckRAM(const void* ptr);
// How running out of memory is told; null puts back the message on
// standard error. The report only tells: CheckRAM ends the program after it.
using OutOfMemoryReport = void (*)();
void SetOutOfMemoryReport(OutOfMemoryReport tell);
// The end CheckRAM makes: the report, then exit status 3.
[[noreturn]] void OutOfMemory();
// Makes every allocation of operator new that fails, `new (std::nothrow)`
// included, end the program through OutOfMemory rather than an exception
// that may meet a noexcept function and abort.
void CatchOutOfMemory();

int strpos(const char* string, char what);
char* strupper(char* string);
void strRemoveLspace(char* string);
void strRemoveRspace(char* string);
void strRemoveDspace(char* string);
void strRemoveAllspace(char* string);
int16_t maxInteger(int16_t i1, int16_t i2);
int16_t minInteger(int16_t i1, int16_t i2);
// Removes the trailing zeros after the decimal point, and the point when no
// digit is left after it.
void TrimZero(char* tempstr);
