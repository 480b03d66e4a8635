/*
 * Converts between "#rrggbb" text and sRGB channels in 0..1, and computes relative luminance and
 * contrast ratio from those channels after Linear turns each one into linear light.
 */
#include "site/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text.h"

namespace domicra::site {

namespace {

double Linear(double channel) {
  // A channel of 0.04 becomes 0.04 / 12.92 ≈ 0.0031, while 1.0 stays 1.0 on the power curve.
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

std::optional<Rgb> ParseHexColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  double channels[3];
  for (std::size_t i = 0; i < 3; ++i) {
    // A negative digit value marks a character that is not a hex digit.
    int hi = HexDigitValue(text[1 + 2 * i]), lo = HexDigitValue(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For "#ff8000" the channels are 1.0, 128/255 ≈ 0.502 and 0.
    channels[i] = (hi * 16 + lo) / 255.0;
  }
  return Rgb{channels[0], channels[1], channels[2]};
}

std::string HexText(Rgb c) {
  char buf[8];
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

double RelativeLuminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

double ContrastRatio(Rgb a, Rgb b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The lighter colour goes on top so the ratio is at least 1; white on black gives 1.05 / 0.05 =
  // 21.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

}  // namespace domicra::site
