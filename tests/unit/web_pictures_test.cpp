// The web pictures: widths, orientation, metadata, the cache, progress and cancel.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vips/vips.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pictures/picture_limits.h"
#include "pictures/print_photo.h"
#include "pictures/vips_start.h"
#include "pictures/web_pictures.h"
#include "support/claimed_pictures.h"
#include "support/temp_dir.h"

namespace domicra::pictures {
namespace {

using testing::TempDir;

struct WidthCase {
  int source, maxWidth;
  std::vector<int> expected;
};

TEST(WebWidths, NeverEnlargedAndCappedAtTheMaximum) {
  const WidthCase cases[] = {
      {300, 2400, {300}},
      {480, 2400, {480}},
      {1000, 2400, {480, 960, 1000}},
      {2400, 2400, {480, 960, 1600, 2400}},
      {6000, 2400, {480, 960, 1600, 2400}},
      {6000, 480, {480}},
      {700, 480, {480}},
      {400, 480, {400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("source " + std::to_string(c.source) + ", max " + std::to_string(c.maxWidth));
    EXPECT_EQ(WebWidthsFor(c.source, c.maxWidth), c.expected);
  }
}

// A JPEG whose stored left half is red and right half blue, with an EXIF orientation, GPS and XMP.
void MakeCameraJpeg(const std::string& path, int width, int height, int orientation) {
  ASSERT_TRUE(StartVips());
  VipsImage* black = nullptr;
  ASSERT_EQ(vips_black(&black, width, height, "bands", 3, nullptr), 0);
  VipsImage* img = vips_image_copy_memory(black);
  g_object_unref(black);
  double red[] = {255, 0, 0}, blue[] = {0, 0, 255};
  vips_draw_rect(img, red, 3, 0, 0, width / 2, height, "fill", TRUE, nullptr);
  vips_draw_rect(img, blue, 3, width / 2, 0, width - width / 2, height, "fill", TRUE, nullptr);
  VipsImage* tagged = nullptr;
  vips_copy(img, &tagged, nullptr);
  g_object_unref(img);
  vips_image_set_int(tagged, "orientation", orientation);
  vips_image_set_string(tagged, "exif-ifd0-Make", "TestCam (ASCII, 8 components, 8 bytes)");
  vips_image_set_string(tagged, "exif-ifd3-GPSLatitudeRef", "N (ASCII, 2 components, 2 bytes)");
  static const char kXmp[] = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>secret place</x:xmpmeta>";
  vips_image_set_blob_copy(tagged, "xmp-data", kXmp, sizeof kXmp - 1);
  ASSERT_EQ(vips_jpegsave(tagged, path.c_str(), "Q", 90, nullptr), 0) << TakeVipsError();
  g_object_unref(tagged);
}

// Every metadata field of a file, by name.
std::vector<std::string> FieldNames(const std::string& path) {
  std::vector<std::string> names;
  VipsImage* img = vips_image_new_from_file(path.c_str(), nullptr);
  if (!img) return {"<cannot open " + path + ">"};
  gchar** fields = vips_image_get_fields(img);
  for (int i = 0; fields[i]; ++i) names.push_back(fields[i]);
  g_strfreev(fields);
  g_object_unref(img);
  return names;
}

bool HasField(const std::vector<std::string>& names, const std::string& prefix) {
  for (const auto& n : names)
    if (n.rfind(prefix, 0) == 0) return true;
  return false;
}

// Red, green, blue of one pixel.
std::vector<double> Pixel(const std::string& path, int x, int y) {
  VipsImage* img = vips_image_new_from_file(path.c_str(), nullptr);
  double* values = nullptr;
  int n = 0;
  std::vector<double> out;
  if (img && vips_getpoint(img, &values, &n, x, y, nullptr) == 0) out.assign(values, values + n);
  g_free(values);
  if (img) g_object_unref(img);
  return out;
}

int FileWidth(const std::string& path, int* height) {
  VipsImage* img = vips_image_new_from_file(path.c_str(), nullptr);
  if (!img) return -1;
  int w = img->Xsize;
  *height = img->Ysize;
  g_object_unref(img);
  return w;
}

TEST(WebPictures, UprightStrippedAndInEveryWidthBothFormats) {
  TempDir dir;
  const std::string source = dir / "camera.jpg";
  // Stored 1200 x 800 landscape; orientation 6 shows it turned a quarter clockwise: 800 x 1200 upright.
  MakeCameraJpeg(source, 1200, 800, 6);
  ASSERT_TRUE(HasField(FieldNames(source), "exif-ifd3-GPS")) << "the test picture must carry GPS";
  ASSERT_TRUE(HasField(FieldNames(source), "xmp-data"));

  auto made = MakeWebPictures({{source, "title"}}, dir.path());
  ASSERT_EQ(made.size(), 1u);
  ASSERT_TRUE(made[0].ok) << made[0].reason;
  EXPECT_EQ(made[0].width, 800);
  EXPECT_EQ(made[0].height, 1200);
  EXPECT_EQ(made[0].widths, (std::vector<int>{480, 800}));
  for (int w : made[0].widths) {
    for (bool webp : {true, false}) {
      const std::string out = dir / WebPictureName("title", w, webp);
      SCOPED_TRACE(out);
      int h = 0;
      EXPECT_EQ(FileWidth(out, &h), w);
      EXPECT_EQ(h, made[0].HeightAt(w));
      auto names = FieldNames(out);
      for (const char* gone : {"exif-", "xmp-data", "iptc-data", "icc-profile-data", "orientation"})
        EXPECT_FALSE(HasField(names, gone)) << gone << " is still there";
      // Turned upright: the stored left (red) half is now the top.
      auto top = Pixel(out, w / 2, h / 4), bottom = Pixel(out, w / 2, 3 * h / 4);
      ASSERT_GE(top.size(), 3u);
      ASSERT_GE(bottom.size(), 3u);
      EXPECT_GT(top[0], 200);
      EXPECT_LT(top[2], 60);
      EXPECT_LT(bottom[0], 60);
      EXPECT_GT(bottom[2], 200);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / WebPictureName("title", 960, true))) << "never enlarged";
}

std::int64_t ModifiedNs(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

TEST(WebPictures, UnchangedSourcesComeFromTheCacheChangedOnesAreMadeAgain) {
  TempDir dir;
  std::filesystem::create_directories(dir / "images");
  const std::string a = dir / "a.jpg", b = dir / "b.jpg", images = dir / "images";
  MakeCameraJpeg(a, 640, 480, 1);
  MakeCameraJpeg(b, 700, 500, 1);
  std::vector<WebPictureJob> jobs = {{a, "title"}, {b, "photo-1"}};

  auto first = MakeWebPictures(jobs, images);
  ASSERT_TRUE(first[0].ok && first[1].ok);
  EXPECT_FALSE(first[0].fromCache);
  const std::string output = images + "/" + WebPictureName("title", 480, true);
  const std::int64_t madeAt = ModifiedNs(output);

  auto second = MakeWebPictures(jobs, images);
  EXPECT_TRUE(second[0].fromCache && second[1].fromCache);
  EXPECT_EQ(second[0].widths, first[0].widths);
  EXPECT_EQ(second[1].height, first[1].height);
  EXPECT_EQ(ModifiedNs(output), madeAt) << "a cached picture is not written again";

  // A new time with the same content: the content hash decides, still cached.
  std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
  auto touched = MakeWebPictures(jobs, images);
  EXPECT_TRUE(touched[0].fromCache);

  // New content: made again.
  MakeCameraJpeg(a, 640, 480, 3);
  auto changed = MakeWebPictures(jobs, images);
  EXPECT_FALSE(changed[0].fromCache);
  EXPECT_TRUE(changed[1].fromCache);

  // A removed output makes the picture again.
  std::filesystem::remove(images + "/" + WebPictureName("photo-1", 700, false));
  auto repaired = MakeWebPictures(jobs, images);
  EXPECT_FALSE(repaired[1].fromCache);
  EXPECT_TRUE(std::filesystem::exists(images + "/" + WebPictureName("photo-1", 700, false)));
}

TEST(WebPictures, ProgressCountsEveryPictureAndCancelLeavesTheRestUndone) {
  TempDir dir;
  std::vector<WebPictureJob> jobs;
  for (int i = 0; i < 4; ++i) {
    std::string path = dir / ("p" + std::to_string(i) + ".jpg");
    MakeCameraJpeg(path, 500, 300, 1);
    jobs.push_back({path, "photo-" + std::to_string(i + 1)});
  }
  jobs.push_back({dir / "missing.jpg", "photo-5"});
  std::vector<int> seen;
  WebPictureOptions options;
  options.progress = [&](int done, int total) {
    EXPECT_EQ(total, 5);
    seen.push_back(done);
  };
  auto made = MakeWebPictures(jobs, dir.path(), options);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(made[3].ok);
  EXPECT_FALSE(made[4].ok);
  EXPECT_FALSE(made[4].reason.empty());

  TempDir other;
  std::atomic<bool> cancel{true};
  options.progress = nullptr;
  options.cancel = &cancel;
  auto cancelled = MakeWebPictures(jobs, other.path(), options);
  for (const auto& c : cancelled) {
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.reason, "cancelled");
  }
  EXPECT_FALSE(std::filesystem::exists(other / WebPictureName("photo-1", 480, true)));
}

TEST(WebPictures, AFileThatIsNoPictureFailsWithAReason) {
  TempDir dir;
  testing::WriteBytes(dir / "fake.jpg", "not a picture at all");
  auto made = MakeWebPictures({{dir / "fake.jpg", "title"}, {dir.path(), "plan"}}, dir.path());
  EXPECT_FALSE(made[0].ok);
  EXPECT_FALSE(made[0].reason.empty());
  EXPECT_FALSE(made[1].ok) << "a folder is not read";
}


// The size a header claims, read from its first bytes alone.
TEST(PictureLimits, HeadersClaimTheirSizes) {
  std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  png += std::string("\x00\x01\x00\x00\x00\x00\x80\x00", 8);  // 65536 x 32768
  std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x04\x00\x00", 8);  // a short APP0 first
  jpeg += std::string("\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03", 10);   // SOF0: 60000 x 60000
  std::string webp = "RIFF";
  webp += std::string("\0\0\0\0", 4) + "WEBPVP8X" + std::string(8, '\0');
  webp += std::string("\x5F\xEA\x00\x5F\xEA\x00", 6);  // 60000 x 60000, stored less one
  const struct {
    const char* name;
    std::string bytes;
    std::optional<ClaimedSize> size;
  } cases[] = {
      {"gif", testing::ClaimingGif(60000, 60000), ClaimedSize{60000, 60000}},
      {"small gif", testing::ClaimingGif(640, 480), ClaimedSize{640, 480}},
      {"bmp", testing::BmpBytes(70000, 70000, 0, true), ClaimedSize{70000, 70000}},
      {"png", png, ClaimedSize{65536, 32768}},
      {"jpeg", jpeg, ClaimedSize{60000, 60000}},
      {"webp", webp, ClaimedSize{60000, 60000}},
      {"short gif", "GIF89a\x10", std::nullopt},
      {"text", "not a picture", std::nullopt},
      {"jpeg pixels before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto size = HeaderSize(c.bytes);
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(size->width, c.size->width);
      EXPECT_EQ(size->height, c.size->height);
    }
  }
  EXPECT_TRUE(TooManyPixels(60000, 60000));
  EXPECT_TRUE(TooManyPixels(200'000'001, 1));
  EXPECT_FALSE(TooManyPixels(20000, 10000));
  EXPECT_FALSE(TooManyPixels(0, 1'000'000'000));
}

// A 35-byte GIF claiming 60000 x 60000 is refused at once, by name, before anything is decoded.
TEST(WebPictures, APictureClaimingTooManyPixelsIsRefusedByName) {
  TempDir dir;
  const std::string gif = dir / "huge.gif", bmp = dir / "huge.bmp";
  testing::WriteBytes(gif, testing::ClaimingGif());
  ASSERT_EQ(testing::ClaimingGif().size(), 35u);
  testing::WriteBytes(bmp, testing::BmpBytes(70000, 70000, 0, true));
  const auto start = std::chrono::steady_clock::now();
  auto made = MakeWebPictures({{gif, "title"}, {bmp, "plan"}}, dir.path());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FALSE(made[0].ok);
  EXPECT_EQ(made[0].reason, TooLargeText(gif, 60000, 60000));
  EXPECT_FALSE(made[1].ok);
  EXPECT_EQ(made[1].reason, TooLargeText(bmp, 70000, 70000));
  EXPECT_NE(made[0].reason.find("huge.gif"), std::string::npos);
}

// The refusal is a message, a Windows-1252 text: a file name on disk in UTF-8 shows in it by its
// letter, a byte that is no UTF-8 as '?', for the web pictures and the flyer's photos alike.
TEST(WebPictures, ARefusalNamesThePictureInTheMessagesCodePage) {
  TempDir dir;
  const struct {
    std::string onDisk;
    std::string shown;
  } cases[] = {
      {"K\xC3\xBC" "che.gif", "K\xFC" "che.gif"},
      {"plan-\xFF.gif", "plan-?.gif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string path = dir / c.onDisk;
    testing::WriteBytes(path, testing::ClaimingGif());
    const std::string expected = TooLargeText(dir / c.shown, 60000, 60000);
    auto made = MakeWebPictures({{path, "title"}}, dir.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made[0].ok);
    EXPECT_EQ(made[0].reason, expected);
    std::string reason;
    EXPECT_FALSE(MakePrintPhoto(path, 200, 150, &reason).has_value());
    EXPECT_EQ(reason, expected);
  }
}

// BMP, which the window and the classic pages take, makes web pictures too.
TEST(WebPictures, BmpMakesWebPictures) {
  TempDir dir;
  const std::string bmp = dir / "house.bmp";
  testing::WriteBytes(bmp, testing::BmpBytes(600, 400, 0x3366CC));
  auto made = MakeWebPictures({{bmp, "title"}}, dir.path());
  ASSERT_EQ(made.size(), 1u);
  ASSERT_TRUE(made[0].ok) << made[0].reason;
  EXPECT_EQ(made[0].width, 600);
  EXPECT_EQ(made[0].height, 400);
  EXPECT_EQ(made[0].widths, (std::vector<int>{480, 600}));
  for (int w : made[0].widths) {
    const std::string out = dir / WebPictureName("title", w, false);
    int h = 0;
    EXPECT_EQ(FileWidth(out, &h), w);
    // The right half keeps its colour, the left half its black.
    auto right = Pixel(out, 3 * w / 4, h / 2), left = Pixel(out, w / 4, h / 2);
    ASSERT_GE(right.size(), 3u);
    ASSERT_GE(left.size(), 3u);
    EXPECT_NEAR(right[0], 0x33, 12);
    EXPECT_NEAR(right[1], 0x66, 12);
    EXPECT_NEAR(right[2], 0xCC, 12);
    EXPECT_LT(left[0] + left[1] + left[2], 30);
  }
}

// Sources that are not 8-bit RGB: grey, grey with transparency, colour with transparency and
// 16-bit colour. Both formats come out as 8-bit colour at every width, transparency on white.
TEST(WebPictures, GreyTransparentAndDeepSourcesComeOutAsColour) {
  ASSERT_TRUE(StartVips());
  struct Kind {
    const char* name;
    int bands;
    VipsBandFormat format;
    VipsInterpretation type;
    std::vector<double> left;                  // the left half's value; the right half is transparent or 0
    std::vector<double> leftOut, rightOut;  // what each half shows afterwards
  };
  const std::vector<Kind> kinds = {
      {"grey.jpg", 1, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W, {200}, {200, 200, 200}, {0, 0, 0}},
      {"grey-alpha.png", 2, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W, {60, 255}, {60, 60, 60}, {255, 255, 255}},
      {"rgba.png", 4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB, {200, 30, 40, 255}, {200, 30, 40}, {255, 255, 255}},
      {"deep.png", 3, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16, {40 * 257, 90 * 257, 220 * 257}, {40, 90, 220},
       {0, 0, 0}},
  };
  TempDir dir;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string source = dir / k.name;
    VipsImage* black = nullptr;
    ASSERT_EQ(vips_black(&black, 700, 300, "bands", k.bands, nullptr), 0);
    VipsImage* cast = nullptr;
    ASSERT_EQ(vips_cast(black, &cast, k.format, nullptr), 0);
    g_object_unref(black);
    VipsImage* img = vips_image_copy_memory(cast);
    g_object_unref(cast);
    img->Type = k.type;
    std::vector<double> ink = k.left;
    ASSERT_EQ(vips_draw_rect(img, ink.data(), static_cast<int>(ink.size()), 0, 0, 350, 300, "fill", TRUE, nullptr), 0);
    ASSERT_EQ(vips_image_write_to_file(img, source.c_str(), nullptr), 0) << TakeVipsError();
    g_object_unref(img);

    const std::string stem = std::filesystem::path(k.name).stem().string();
    auto made = MakeWebPictures({{source, stem}}, dir.path());
    ASSERT_EQ(made.size(), 1u);
    ASSERT_TRUE(made[0].ok) << made[0].reason;
    EXPECT_EQ(made[0].widths, (std::vector<int>{480, 700}));
    for (int w : made[0].widths) {
      for (bool webp : {true, false}) {
        const std::string out = dir / WebPictureName(stem, w, webp);
        SCOPED_TRACE(out);
        int h = 0;
        EXPECT_EQ(FileWidth(out, &h), w);
        auto left = Pixel(out, w / 4, h / 2), right = Pixel(out, 3 * w / 4, h / 2);
        ASSERT_EQ(left.size(), 3u);
        ASSERT_EQ(right.size(), 3u);
        for (int c = 0; c < 3; ++c) {
          EXPECT_NEAR(left[c], k.leftOut[c], 12) << "band " << c;
          EXPECT_NEAR(right[c], k.rightOut[c], 12) << "band " << c;
        }
      }
    }
  }
}

// A scene with a colour in each corner and grain, at the given size and orientation; grey when
// asked, and in Display P3 with its profile when asked (the saturated corners then read wrong if
// the profile is lost on the way).
void MakeScene(const std::string& path, int width, int height, int orientation, bool grey, bool p3) {
  ASSERT_TRUE(StartVips());
  VipsImage* black = nullptr;
  ASSERT_EQ(vips_black(&black, width, height, "bands", 3, nullptr), 0);
  VipsImage* img = vips_image_copy_memory(black);
  g_object_unref(black);
  img->Type = VIPS_INTERPRETATION_sRGB;
  double sky[] = {90, 140, 220}, red[] = {255, 0, 0}, green[] = {0, 255, 0}, blue[] = {0, 0, 255}, sand[] = {230, 200, 120};
  vips_draw_rect(img, sky, 3, 0, 0, width, height, "fill", TRUE, nullptr);
  vips_draw_rect(img, red, 3, 0, 0, width / 3, height / 3, "fill", TRUE, nullptr);
  vips_draw_rect(img, green, 3, width - width / 3, 0, width / 3, height / 3, "fill", TRUE, nullptr);
  vips_draw_rect(img, blue, 3, 0, height - height / 3, width / 3, height / 3, "fill", TRUE, nullptr);
  vips_draw_rect(img, sand, 3, width - width / 4, height - height / 4, width / 4, height / 4, "fill", TRUE, nullptr);
  VipsImage* noise = nullptr;
  VipsImage* grainy = nullptr;
  ASSERT_EQ(vips_gaussnoise(&noise, width, height, "sigma", 4.0, "mean", 0.0, nullptr), 0);
  ASSERT_EQ(vips_add(img, noise, &grainy, nullptr), 0);
  g_object_unref(img);
  g_object_unref(noise);
  VipsImage* scene = nullptr;
  ASSERT_EQ(vips_cast_uchar(grainy, &scene, nullptr), 0);
  g_object_unref(grainy);
  if (grey) {
    VipsImage* out = nullptr;
    ASSERT_EQ(vips_colourspace(scene, &out, VIPS_INTERPRETATION_B_W, nullptr), 0);
    g_object_unref(scene);
    scene = out;
  }
  if (p3) {
    VipsImage* out = nullptr;
    ASSERT_EQ(vips_icc_transform(scene, &out, "p3", "input_profile", "srgb", "intent", VIPS_INTENT_RELATIVE, nullptr),
              0)
        << TakeVipsError();
    g_object_unref(scene);
    scene = out;
  }
  VipsImage* tagged = nullptr;
  ASSERT_EQ(vips_copy(scene, &tagged, nullptr), 0);
  g_object_unref(scene);
  vips_image_set_int(tagged, "orientation", orientation);
  ASSERT_EQ(vips_jpegsave(tagged, path.c_str(), "Q", 95, nullptr), 0) << TakeVipsError();
  g_object_unref(tagged);
}

double Psnr(VipsImage* a, VipsImage* b) {
  VipsImage *difference = nullptr, *squares = nullptr;
  double mean = 0;
  if (vips_subtract(a, b, &difference, nullptr) || vips_multiply(difference, difference, &squares, nullptr) ||
      vips_avg(squares, &mean, nullptr))
    ADD_FAILURE() << TakeVipsError();
  if (difference) g_object_unref(difference);
  if (squares) g_object_unref(squares);
  return mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

// A camera JPEG larger than its largest web width is shrunk on load, reduced in strips and turned
// upright by the program's own reducer: each width must show what libvips's thumbnail of the photo
// shows (upright, in sRGB), for every orientation, grey, a colour profile and each factor of
// shrinking on load.
TEST(WebPictures, CameraJpegsShowWhatTheThumbnailShows) {
  struct Case {
    int width, height, orientation;
    bool grey, p3;
    int maxWidth;
  };
  const Case cases[] = {
      {1200, 800, 1, false, false, 480},  // 2.5 times, nothing on load
      {1200, 800, 6, false, false, 480},  // upright 800 wide
      {1000, 1500, 8, false, false, 960},
      {900, 700, 3, false, false, 480},
      {1100, 900, 5, false, false, 480},
      {3000, 2000, 2, false, false, 480},  // halved on load
      {4000, 500, 7, false, false, 480},  // a quarter on load, upright 500 wide
      {4000, 500, 1, false, false, 480},
      {8000, 600, 1, true, false, 480},  // grey, an eighth on load
      {1600, 1200, 1, false, true, 960},  // Display P3
  };
  ASSERT_TRUE(StartVips());
  TempDir dir;
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "-o" +
                             std::to_string(c.orientation) + (c.grey ? "-grey" : "") + (c.p3 ? "-p3" : "");
    SCOPED_TRACE(name + " at most " + std::to_string(c.maxWidth));
    const std::string source = dir / (name + ".jpg");
    MakeScene(source, c.width, c.height, c.orientation, c.grey, c.p3);
    auto made = MakeWebPictures({{source, name, c.maxWidth}}, dir.path());
    ASSERT_TRUE(made[0].ok) << made[0].reason;
    ASSERT_EQ(made[0].width, c.maxWidth);

    VipsImage* thumbnail = nullptr;
    ASSERT_EQ(vips_thumbnail(source.c_str(), &thumbnail, c.maxWidth, "height", VIPS_MAX_COORD, nullptr), 0);
    VipsImage* expected = nullptr;
    if (c.p3)
      ASSERT_EQ(vips_icc_transform(thumbnail, &expected, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_PERCEPTUAL,
                                   nullptr),
                0);
    else if (c.grey)
      ASSERT_EQ(vips_colourspace(thumbnail, &expected, VIPS_INTERPRETATION_sRGB, nullptr), 0);
    else
      ASSERT_EQ(vips_copy(thumbnail, &expected, nullptr), 0);
    g_object_unref(thumbnail);
    // Read twice below: held in memory, as the thumbnail decodes in one pass.
    VipsImage* held = vips_image_copy_memory(expected);
    g_object_unref(expected);
    ASSERT_NE(held, nullptr) << TakeVipsError();
    expected = held;
    EXPECT_EQ(made[0].height, expected->Ysize);
    for (bool webp : {false, true}) {
      const std::string out = dir / WebPictureName(name, c.maxWidth, webp);
      SCOPED_TRACE(out);
      VipsImage* got = vips_image_new_from_file(out.c_str(), nullptr);
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->Xsize, expected->Xsize);
      ASSERT_EQ(got->Ysize, expected->Ysize);
      // The encoders' loss only (30 to 49 dB here); the colours read without their profile come to
      // 19 dB, and a picture turned the wrong way does not even have these sides.
      EXPECT_GE(Psnr(got, expected), 28.0);
      g_object_unref(got);
    }
    g_object_unref(expected);
  }
}

// The cache file is read back from the site folder, where anything may have changed it: a width
// list that does not read whole makes that picture again instead of trusting the record.
TEST(WebPictures, ACacheRecordWithWidthsThatDoNotReadIsMadeAgain) {
  const std::vector<std::string> spoiled = {"99999999999", "480,abc", ",480", "-480", "0"};
  for (const std::string& widths : spoiled) {
    SCOPED_TRACE(widths);
    TempDir dir;
    std::filesystem::create_directories(dir / "images");
    const std::string a = dir / "a.jpg", images = dir / "images";
    MakeCameraJpeg(a, 640, 480, 1);
    std::vector<WebPictureJob> jobs = {{a, "title"}};
    ASSERT_TRUE(MakeWebPictures(jobs, images)[0].ok);
    ASSERT_TRUE(MakeWebPictures(jobs, images)[0].fromCache);

    // Swap the last field of the title's line (its widths) for the spoiled text.
    const std::string cache = images + "/" + kWebPictureManifest;
    std::string text = testing::ReadBytes(cache);
    const std::size_t line = text.find("\ntitle\t");
    ASSERT_NE(line, std::string::npos) << text;
    const std::size_t end = text.find('\n', line + 1);
    const std::size_t last = text.rfind('\t', end == std::string::npos ? std::string::npos : end - 1);
    ASSERT_GT(last, line);
    text.replace(last + 1, (end == std::string::npos ? text.size() : end) - last - 1, widths);
    testing::WriteBytes(cache, text);

    auto again = MakeWebPictures(jobs, images);
    ASSERT_TRUE(again[0].ok) << again[0].reason;
    EXPECT_FALSE(again[0].fromCache);
  }
}

}  // namespace
}  // namespace domicra::pictures
