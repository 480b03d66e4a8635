#include "flyer/accent.h"

#include <algorithm>
#include <cmath>

#include "site/site_rules.h"

namespace domicra::flyer {

namespace {

struct Hsl {
  double h = 0, s = 0, l = 0;  // hue in degrees
};

Hsl ToHsl(Rgb c) {
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  Hsl out;
  out.l = (mx + mn) / 2;
  double d = mx - mn;
  if (d <= 0) return out;
  out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == c.r)
    out.h = std::fmod((c.g - c.b) / d + 6, 6);
  else if (mx == c.g)
    out.h = (c.b - c.r) / d + 2;
  else
    out.h = (c.r - c.g) / d + 4;
  out.h *= 60;
  return out;
}

Rgb FromHsl(Hsl c) {
  double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
  double hp = c.h / 60;
  double x = chroma * (1 - std::fabs(std::fmod(hp, 2) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1)
    r = chroma, g = x;
  else if (hp < 2)
    r = x, g = chroma;
  else if (hp < 3)
    g = chroma, b = x;
  else if (hp < 4)
    g = x, b = chroma;
  else if (hp < 5)
    r = x, b = chroma;
  else
    r = chroma, b = x;
  double m = c.l - chroma / 2;
  return {r + m, g + m, b + m};
}

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

}  // namespace

Palette PaletteFor(int htmlColorIndex) {
  Palette p;
  p.page = ParseHexColour(site::PageBgColor(htmlColorIndex)).value_or(kWhite);
  Hsl hsl = ToHsl(p.page);
  double chroma = std::max({p.page.r, p.page.g, p.page.b}) - std::min({p.page.r, p.page.g, p.page.b});
  // The page colours are pale tints: keep their hue, give it enough colour to show in print, and
  // darken until text in it (or white text on it) reads well.
  Hsl accent{hsl.h, chroma < 0.02 ? 0.0 : std::clamp(hsl.s, 0.45, 0.7), 0.5};
  const double kTintShare = 0.88;  // how much white the panels' tint holds
  for (; accent.l > 0; accent.l -= 0.005) {
    p.accent = FromHsl(accent);
    p.tint = Mix(p.accent, kWhite, kTintShare);
    if (ContrastRatio(p.accent, kWhite) >= kMinTextContrast + 0.05 &&
        ContrastRatio(p.accent, p.tint) >= kMinTextContrast + 0.05)
      break;
  }
  return p;
}

}  // namespace domicra::flyer
