/*
 * Maps Windows-1252 bytes to Unicode code points through one table for bytes 0x80..0x9F, while
 * every other byte is its own code point, and encodes and decodes UTF-8 around that mapping.
 * Conversion to UTF-8 goes byte by byte. The reverse decodes each sequence with NextUtf8CodePoint
 * and maps it back by searching the same table, so both directions agree.
 */
#include "platform/cp1252.h"

namespace domicra {

namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, which is enough because every code point passed here comes from
// Cp1252ToCodePoint and lies below 0x10000; for example 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

std::optional<unsigned char> CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Reserves an estimate of one eighth extra for multi-byte output; an 8-byte input reserves 9,
  // and any further growth just reallocates.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp1252ToCodePoint(b));
  }
  return out;
}

std::optional<char32_t> NextUtf8CodePoint(std::string_view utf8, std::size_t& i) {
  if (i >= utf8.size()) return std::nullopt;
  const auto b = static_cast<unsigned char>(utf8[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  std::size_t extra;
  char32_t cp;
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1Fu;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0Fu;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07u;
  } else {
    return std::nullopt;
  }
  // Fewer than extra + 1 bytes remain, so the sequence is cut: a lead byte 0xC3 as the last byte
  // fails here with i unchanged.
  if (utf8.size() - i <= extra) return std::nullopt;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(utf8[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms fall below their length's minimum: C0 80 decodes to 0, which is below kMin[1].
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += extra + 1;
  return cp;
}

bool IsValidUtf8(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size())
    if (!NextUtf8CodePoint(utf8, i)) return false;
  return true;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, char32_t* badChar) {
  std::string out;
  out.reserve(utf8.size());
  auto fail = [&](char32_t cp) -> std::optional<std::string> {
    if (badChar) *badChar = cp;
    return std::nullopt;
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto cp = NextUtf8CodePoint(utf8, i);
    // Invalid UTF-8 reports 0xFFFD; *badChar is written only on failure, and the partial output is
    // dropped.
    if (!cp) return fail(0xFFFD);
    const auto byte = CodePointToCp1252(*cp);
    if (!byte) return fail(*cp);
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace domicra
