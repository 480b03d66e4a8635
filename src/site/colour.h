// Colours of the pages and the flyer: "#rrggbb" texts, luminance and contrast for readable text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace domicra::site {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1, sRGB
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{1, 1, 1};

// Text on a background needs this contrast to be easily read (level AA, normal text).
inline constexpr double kMinTextContrast = 4.5;

// "#rrggbb" (either case); nullopt for anything else.
std::optional<Rgb> ParseHexColour(std::string_view text);

// "#rrggbb" in lower case, each channel clamped to 0..1 and rounded to the nearest step.
std::string HexText(Rgb c);

// Relative luminance and contrast ratio as the web content accessibility guidelines define them.
double RelativeLuminance(Rgb c);
double ContrastRatio(Rgb a, Rgb b);

}  // namespace domicra::site
