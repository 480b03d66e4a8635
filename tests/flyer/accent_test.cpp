// The flyer's accent: readable as text on white and on its tint, in the page colour's hue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flyer/accent.h"
#include "site/site_rules.h"

namespace domicra::flyer {
namespace {

double Hue(Rgb c) {
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  if (d <= 0) return -1;
  double h = mx == c.r ? std::fmod((c.g - c.b) / d + 6, 6) : mx == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  return h * 60;
}

class AccentOfIndex : public ::testing::TestWithParam<int> {};

TEST_P(AccentOfIndex, ReadableInThePageColoursHue) {
  int index = GetParam();
  Palette p = PaletteFor(index);
  EXPECT_GE(ContrastRatio(p.accent, kWhite), kMinTextContrast);
  EXPECT_GE(ContrastRatio(p.accent, p.tint), kMinTextContrast);
  // The tint shows on paper, and dark text reads on it.
  EXPECT_GT(ContrastRatio(p.tint, kWhite), 1.05);
  EXPECT_GE(ContrastRatio(Rgb{0.3, 0.3, 0.3}, p.tint), kMinTextContrast);
  auto page = ParseHexColour(site::PageBgColor(index));
  if (!page) {
    EXPECT_EQ(p.page, kWhite);
    return;
  }
  EXPECT_EQ(p.page, *page);
  double want = Hue(*page), got = Hue(p.accent);
  if (want < 0) {
    EXPECT_LT(got, 0) << "a colourless page gives a grey accent";
  } else {
    double diff = std::fabs(want - got);
    EXPECT_LT(std::min(diff, 360 - diff), 3.0) << want << " vs " << got;
  }
  // Still a colour, not near black.
  EXPECT_LT(ContrastRatio(p.accent, kWhite), 8.0);
}

INSTANTIATE_TEST_SUITE_P(Indexes, AccentOfIndex, ::testing::Range(-1, 8));

}  // namespace
}  // namespace domicra::flyer
