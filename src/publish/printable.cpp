/*
 * Makes text printable by walking it one UTF-8 sequence at a time: Utf8Sequence decodes and
 * validates each sequence, and PrintableText either copies it or writes an escape.
 */
#include "publish/printable.h"

#include <cstdint>
#include <cstdio>

namespace domicra::publish {

namespace {

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when invalid.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::uint32_t* point) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // 0xC0, 0xC1 and leads above 0xF4 get length 0, because they could only start overlong forms or
  // code points past U+10FFFF.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                     : lead >= 0xF0 && lead <= 0xF4   ? 4
                                                                      : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // For 0xC3 0xA9: 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  std::uint32_t cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  // Overlong forms, surrogates and points past U+10FFFF.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  *point = cp;
  return length;
}

bool ReordersText(std::uint32_t cp) {
  return cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escape[16];
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    std::size_t length = Utf8Sequence(text, i, &cp);
    // An invalid sequence escapes only its first byte and resumes at the next, so a stray byte
    // never swallows a valid character after it.
    if (length == 0 || cp < 0x20 || cp == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
      out += escape;
      ++i;
      continue;
    }
    if ((cp >= 0x80 && cp <= 0x9F) || ReordersText(cp)) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
      out += escape;
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

}  // namespace domicra::publish
