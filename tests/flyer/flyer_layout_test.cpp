// Text that does not fit is cut short in its own place: with every text far too long, the photos
// are drawn exactly where and as they are with ordinary texts, and nothing covers them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "flyer/flyer.h"
#include "flyer_test_support.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

// First and last row holding pixels of the colour; -1 when none does.
std::pair<int, int> RowsOf(const Raster& r, const std::vector<int>& rgb) {
  int first = -1, last = -1;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const unsigned char* p = r.At(x, y);
      if (std::abs(p[0] - rgb[0]) <= 8 && std::abs(p[1] - rgb[1]) <= 8 && std::abs(p[2] - rgb[2]) <= 8) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  return {first, last};
}

struct PhotoColour {
  const char* name;
  std::vector<int> rgb;  // the light half of the test picture
};

TEST(FlyerLayout, LongTextsLeaveThePhotosAlone) {
  TempDir dir;
  ASSERT_EQ(WriteSamplePictures(dir.path()), "");
  Listing normal = SampleListing();
  for (FieldId f : kImageSlotFields)
    if (!normal[f].empty()) normal[f] = dir.path() + "/" + normal[f];
  Listing crowded = normal;
  FillWithLongTexts(crowded);
  flyer::FlyerOptions options;
  options.siteAddress = "https://example.org/listings/17";

  Raster pages[2];
  int i = 0;
  for (const Listing* l : {&normal, &crowded}) {
    std::string pdf = dir / ("page" + std::to_string(i) + ".pdf");
    flyer::FlyerResult r = flyer::WriteFlyer(*l, options, pdf);
    ASSERT_TRUE(r.ok) << r.ErrorText();
    EXPECT_TRUE(r.problems.empty());
    std::string prefix = dir / ("page" + std::to_string(i));
    ASSERT_EQ(Tool("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, prefix}).status, 0);
    pages[i] = ReadRaster(prefix + ".png");
    ASSERT_GT(pages[i].width, 0);
    ++i;
  }
  ASSERT_EQ(pages[0].width, pages[1].width);
  ASSERT_EQ(pages[0].height, pages[1].height);

  const PhotoColour photos[] = {{"title", {90, 140, 200}},
                                {"first strip photo", {220, 180, 60}},
                                {"second strip photo", {60, 160, 90}},
                                {"third strip photo", {160, 60, 160}}};
  for (const auto& photo : photos) {
    SCOPED_TRACE(photo.name);
    auto [top, bottom] = RowsOf(pages[0], photo.rgb);
    ASSERT_GE(top, 0) << "the photo is not on the ordinary page";
    EXPECT_GT(bottom - top, 50);
    // Whole rows across the page: the photos and the gaps between them, nothing else.
    int differing = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < pages[0].width; ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(pages[0].At(x, y)[c] - pages[1].At(x, y)[c]) > 2) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace domicra::testing
