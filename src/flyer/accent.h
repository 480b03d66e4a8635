// The flyer's colours: an accent of the listing's page colour that stays readable as text.
#pragma once

#include <optional>
#include <string_view>

namespace domicra::flyer {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1, sRGB
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{1, 1, 1};

// "#rrggbb" (either case); nullopt for anything else.
std::optional<Rgb> ParseHexColour(std::string_view text);

// Relative luminance and contrast ratio as the web content accessibility guidelines define them.
double RelativeLuminance(Rgb c);
double ContrastRatio(Rgb a, Rgb b);

// Text on a background needs this contrast to be easily read (level AA, normal text).
inline constexpr double kMinTextContrast = 4.5;

struct Palette {
  Rgb page;    // the listing's page colour (white when the index has none)
  Rgb accent;  // headings, bands, labels: the page colour's hue, dark enough for text
  Rgb tint;    // a light shade of the accent for panels behind text
};

// The colours for a page colour index (RE_HTML_COLOR). The accent keeps the page colour's hue and
// reads with kMinTextContrast against white and against the tint, in either direction (white text
// on an accent band as well); a colourless page colour gives a neutral grey.
Palette PaletteFor(int htmlColorIndex);

}  // namespace domicra::flyer
