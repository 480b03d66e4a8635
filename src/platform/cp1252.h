// Conversion between Windows-1252 bytes (the program's texts) and UTF-8 (the desktop's texts).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace domicra {

// Every byte maps to one character; the five bytes Windows-1252 leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls of the same value, so any byte string
// survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Windows-1252 byte of a code point, or nullopt when the code page cannot hold it.
std::optional<unsigned char> CodePointToCp1252(char32_t cp);

// The code point of the UTF-8 sequence starting at utf8[i], with i moved past it; nullopt, i left
// as it was, when the bytes there are not valid UTF-8 (a cut or overlong sequence, a surrogate, a
// value above U+10FFFF).
std::optional<char32_t> NextUtf8CodePoint(std::string_view utf8, std::size_t& i);

// True when the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view utf8);

// UTF-8 to Windows-1252; nullopt when the text holds a character that Windows-1252 cannot
// hold or is not valid UTF-8. When given, *badChar receives the first offending code point
// (0xFFFD for invalid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, char32_t* badChar = nullptr);

}  // namespace domicra
