// String helpers and the memory check.
#pragma once
#include <cstdint>

// Ends the program with exit status 3, after the alert, when `ptr` is null.
void CheckRAM(const void* ptr);

int strpos(const char* string, char what);
char* strupper(char* string);
void strRemoveLspace(char* string);
void strRemoveRspace(char* string);
void strRemoveDspace(char* string);
void strRemoveAllspace(char* string);
int16_t maxInteger(int16_t i1, int16_t i2);
int16_t minInteger(int16_t i1, int16_t i2);
