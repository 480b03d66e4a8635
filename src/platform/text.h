// Text rules shared by every part of the program. Texts are Windows-1252 byte strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace domicra {

// Removes leading and trailing spaces (byte 32 only; tabs stay).
std::string Trim(std::string_view text);

// The number a text begins with: optional spaces and sign, digits, an optional fraction that is
// rounded to the nearest integer, halves to the even neighbour. 0 when the text begins with no number.
std::int64_t DecimalValue(std::string_view text);

// Digits of a number, with a minus sign when negative.
std::string DecimalForm(std::int64_t number);

// ASCII letters A..Z made small; other bytes stay.
std::string AsciiLower(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other byte.
int HexDigitValue(char c);

// The deepest nesting of arrays and objects in JSON text, strings skipped. Counted before a
// parser sees untrusted text, so a file of a million brackets never reaches its recursion.
int JsonNestingDepth(std::string_view json);

}  // namespace domicra
