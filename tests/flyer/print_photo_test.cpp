// Print photos: sizes for 300 dpi, no enlargement, cut to the frame, upright, sRGB, no metadata.
#include <gtest/gtest.h>

#include "flyer_test_support.h"
#include "pictures/print_photo.h"
#include "support/claimed_pictures.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

struct SizeCase {
  const char* name;
  int srcW, srcH;
  int orientation;
  double boxW, boxH;  // points
  int wantW, wantH;   // pixels
};

// 72 points are one inch: 300 pixels at print resolution.
const SizeCase kSizeCases[] = {
    {"large_is_shrunk_to_300dpi", 4000, 3000, 0, 144, 72, 600, 300},
    {"small_keeps_its_pixels", 200, 100, 0, 144, 72, 200, 100},
    {"small_in_one_direction_is_cut_not_enlarged", 1000, 200, 0, 144, 72, 400, 200},
    {"portrait_cut_to_landscape_frame", 900, 1600, 0, 72, 36, 300, 150},
    {"turned_by_its_orientation_tag", 800, 400, 6, 36, 72, 150, 300},
    {"odd_frame_rounds_to_pixels", 3000, 3000, 0, 10, 10, 42, 42},
};

class PrintPhotoSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PrintPhotoSize, GivesTheFramesPixels) {
  const SizeCase& c = GetParam();
  TempDir dir;
  std::string path = dir / "in.jpg";
  ASSERT_EQ(WritePicture(path, c.srcW, c.srcH, {30, 120, 220}, c.orientation), "");
  std::string reason;
  auto photo = pictures::MakePrintPhoto(path, c.boxW, c.boxH, &reason);
  ASSERT_TRUE(photo) << reason;
  EXPECT_EQ(photo->width, c.wantW);
  EXPECT_EQ(photo->height, c.wantH);
  EXPECT_EQ(photo->rgb.size(), static_cast<size_t>(c.wantW) * c.wantH * 3);

  // The JPEG holds the same size, three sRGB bands and nothing else: no EXIF, no profile.
  VipsImage* jpeg = vips_image_new_from_buffer(photo->jpeg.data(), photo->jpeg.size(), "", nullptr);
  ASSERT_TRUE(jpeg) << pictures::TakeVipsError();
  EXPECT_EQ(jpeg->Xsize, c.wantW);
  EXPECT_EQ(jpeg->Ysize, c.wantH);
  EXPECT_EQ(jpeg->Bands, 3);
  EXPECT_EQ(vips_image_guess_interpretation(jpeg), VIPS_INTERPRETATION_sRGB);
  EXPECT_EQ(vips_image_get_typeof(jpeg, VIPS_META_EXIF_NAME), 0u);
  EXPECT_EQ(vips_image_get_typeof(jpeg, VIPS_META_ICC_NAME), 0u);
  EXPECT_EQ(vips_image_get_typeof(jpeg, VIPS_META_XMP_NAME), 0u);
  g_object_unref(jpeg);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintPhotoSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The source's dark half is its left; turned by orientation 6 (90° clockwise) it becomes the top.
TEST(PrintPhoto, OrientationTurnsThePixels) {
  TempDir dir;
  std::string path = dir / "turned.jpg";
  ASSERT_EQ(WritePicture(path, 800, 400, {250, 250, 250}, 6), "");
  // The source really carries the tag (else this test would prove nothing).
  VipsImage* src = vips_image_new_from_file(path.c_str(), nullptr);
  ASSERT_TRUE(src);
  EXPECT_EQ(vips_image_get_orientation(src), 6);
  g_object_unref(src);

  auto photo = pictures::MakePrintPhoto(path, 48, 96);
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->width, 200);
  ASSERT_EQ(photo->height, 400);
  auto at = [&](int x, int y) { return photo->rgb[(static_cast<size_t>(y) * photo->width + x) * 3]; };
  EXPECT_LT(at(100, 20), 40);    // top: dark
  EXPECT_GT(at(100, 380), 200);  // bottom: light
}

// Grey with transparency comes out as three-band sRGB with the transparent part white.
TEST(PrintPhoto, GreyWithAlphaBecomesOpaqueSrgb) {
  TempDir dir;
  std::string path = dir / "grey.png";
  ASSERT_EQ(WritePicture(path, 300, 300, {128, 0}, 0, 2), "");  // light half fully transparent
  auto photo = pictures::MakePrintPhoto(path, 72, 72);
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->width, 300);
  EXPECT_EQ(photo->rgb.size(), 300u * 300u * 3u);
  size_t right = (150u * 300u + 250u) * 3u;
  EXPECT_GT(photo->rgb[right], 245);  // transparent: white paper
  EXPECT_LT(photo->rgb[(150u * 300u + 20u) * 3u], 10);
}

// BMP, which the window and the classic pages take, prints on the flyer too.
TEST(PrintPhoto, BmpIsRead) {
  TempDir dir;
  std::string path = dir / "house.bmp";
  WriteBytes(path, BmpBytes(400, 200, 0x3366CC));
  std::string reason;
  auto photo = pictures::MakePrintPhoto(path, 144, 72, &reason);
  ASSERT_TRUE(photo) << reason;
  EXPECT_EQ(photo->width, 400);
  EXPECT_EQ(photo->height, 200);
  const size_t right = (100u * 400u + 300u) * 3u, left = (100u * 400u + 50u) * 3u;
  EXPECT_NEAR(photo->rgb[right], 0x33, 12);
  EXPECT_NEAR(photo->rgb[right + 1], 0x66, 12);
  EXPECT_NEAR(photo->rgb[right + 2], 0xCC, 12);
  EXPECT_LT(photo->rgb[left] + photo->rgb[left + 1] + photo->rgb[left + 2], 30);
}

struct RefusalCase {
  const char* name;
  const char* file;  // created as named below, or a folder, or absent
  const char* reasonPart;
};

const RefusalCase kRefusals[] = {
    {"missing_file", "absent.jpg", "No such file"},
    {"folder", "folder", "not an ordinary file"},
    {"not_a_picture", "notes.jpg", ""},
    {"empty_path", "", "no file"},
    {"gif_claiming_60000_squared", "huge.gif", "huge.gif is 60000 x 60000 pixels; pictures of more than 200"},
    {"bmp_claiming_70000_squared", "huge.bmp", "huge.bmp is 70000 x 70000 pixels"},
};

class PrintPhotoRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PrintPhotoRefusal, SaysWhy) {
  const RefusalCase& c = GetParam();
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  WriteBytes(dir / "notes.jpg", "these are words, not a picture\n");
  WriteBytes(dir / "huge.gif", ClaimingGif());
  WriteBytes(dir / "huge.bmp", BmpBytes(70000, 70000, 0, true));
  std::string path = *c.file ? dir / c.file : "";
  std::string reason;
  auto photo = pictures::MakePrintPhoto(path, 72, 72, &reason);
  EXPECT_FALSE(photo);
  EXPECT_FALSE(reason.empty());
  EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintPhotoRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace domicra::testing
