// Colour texts, luminance and contrast shared by the modern page and the flyer.
#include <gtest/gtest.h>

#include "site/colour.h"

namespace domicra::site {
namespace {

TEST(Colour, ContrastOfKnownPairs) {
  EXPECT_NEAR(ContrastRatio(Rgb{0, 0, 0}, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(kWhite, kWhite), 1.0, 1e-9);
  // #767676 is the lightest grey that passes on white; the order of the two does not matter.
  Rgb grey = *ParseHexColour("#767676");
  EXPECT_GT(ContrastRatio(grey, kWhite), kMinTextContrast);
  EXPECT_DOUBLE_EQ(ContrastRatio(grey, kWhite), ContrastRatio(kWhite, grey));
  EXPECT_LT(ContrastRatio(*ParseHexColour("#777777"), kWhite), kMinTextContrast);
}

TEST(Colour, ParsesOnlySevenCharacterHexTexts) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {{"#767676", true},   {"#E5F6FF", true},  {"#e5F6fF", true},
                        {"767676", false},   {"#76767g", false}, {"#76767", false},
                        {"#7676760", false}, {"", false},        {"#-10000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseHexColour(c.text).has_value(), c.valid);
  }
}

TEST(Colour, HexTextRoundTripsAndClamps) {
  for (const char* text : {"#000000", "#ffffff", "#0b5cad", "#e5f6ff", "#010203", "#fefdfc"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HexText(*ParseHexColour(text)), text);
  }
  EXPECT_EQ(HexText(*ParseHexColour("#E5F6FF")), "#e5f6ff");
  EXPECT_EQ(HexText(Rgb{-0.5, 1.5, 0.5}), "#00ff80");
}

}  // namespace
}  // namespace domicra::site
