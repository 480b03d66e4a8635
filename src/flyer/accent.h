// The flyer's colours: an accent of the listing's page colour that stays readable as text.
#pragma once

#include "site/colour.h"

namespace domicra::flyer {

using site::ContrastRatio;
using site::kMinTextContrast;
using site::kWhite;
using site::ParseHexColour;
using site::RelativeLuminance;
using site::Rgb;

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
