// Decoding pictures, fitting them into the pane and listing a folder's pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "images/picture_list.h"
#include "images/preview_image.h"
#include "images/preview_pane.h"
#include "pictures.h"
#include "pictures/picture_limits.h"
#include "platform/fs.h"
#include "support/claimed_pictures.h"
#include "support/decode_bytes.h"

namespace domicra {
namespace {

using testing::Bgrx;
using testing::DecodePicture;
using testing::PixelAt;
using testing::TempDir;
using testing::WriteBytes;

struct FitCase {
  int width, height, paneWidth, paneHeight;
  QRect drawn;
};

TEST(FitPicture, LandscapeFillsTheWidthPortraitAndSquareTheHeight) {
  const FitCase cases[] = {
      {400, 200, 300, 260, QRect(0, 55, 300, 150)},   // landscape: full width, centred
      {200, 400, 300, 260, QRect(85, 0, 130, 260)},   // portrait: full height, centred
      {300, 300, 300, 260, QRect(20, 0, 260, 260)},   // square takes the portrait branch
      {300, 290, 300, 260, QRect(0, -15, 300, 290)},  // nearly square landscape is cut at both edges
      {40, 20, 300, 260, QRect(0, 55, 300, 150)},     // small pictures are enlarged
      {400, 200, 300, 261, QRect(0, 56, 300, 150)},   // y 55.5 rounds to the even 56
      {400, 200, 300, 259, QRect(0, 54, 300, 150)},   // y 54.5 rounds to the even 54
      {200, 400, 301, 260, QRect(86, 0, 130, 260)},   // x 85.5 -> 86
      {200, 400, 299, 260, QRect(84, 0, 130, 260)},   // x 84.5 -> 84
      {3, 2, 5, 4, QRect(0, 0, 5, 3)},                // height 3.33 -> 3, y 0.33 -> 0
  };
  for (const FitCase& c : cases) {
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    EXPECT_EQ(FitPicture(c.width, c.height, aspect, c.paneWidth, c.paneHeight), c.drawn)
        << c.width << "x" << c.height << " in " << c.paneWidth << "x" << c.paneHeight;
  }
  EXPECT_TRUE(FitPicture(0, 0, 0.0f, 300, 260).isEmpty());
}

// Each format decodes to its size with the pixels in blue, green, red order, top row first.
TEST(DecodePicture, GifJpegAndBmpDecodeToTheirSizeAndPixels) {
  const QColor red(220, 30, 20), blue(10, 40, 230);
  struct Format {
    const char* name;
    std::string bytes;
    int tolerance;
  } formats[] = {
      {"GIF", testing::TwoHalvesGif(16, 8, 0xDC1E14, 0x0A28E6), 0},
      {"JPEG", testing::Encoded(testing::TwoHalves(16, 8, red, blue), "JPG", 100), 12},
      {"BMP", testing::Encoded(testing::TwoHalves(16, 8, red, blue), "BMP"), 0},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    PreviewImage image;
    int width = -1, height = -1;
    ASSERT_TRUE(DecodePicture(image, f.bytes, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(image.pixelWidth, 16);
    EXPECT_EQ(image.pixelHeight, 8);
    ASSERT_EQ(image.pixels.size(), 16u * 8u * 4u);
    const Bgrx left = PixelAt(image, 2, 1), right = PixelAt(image, 13, 6);
    EXPECT_NEAR(left.blue, 20, f.tolerance);
    EXPECT_NEAR(left.green, 30, f.tolerance);
    EXPECT_NEAR(left.red, 220, f.tolerance);
    EXPECT_NEAR(right.blue, 230, f.tolerance);
    EXPECT_NEAR(right.green, 40, f.tolerance);
    EXPECT_NEAR(right.red, 10, f.tolerance);
  }
}

TEST(DecodePicture, UpsideDownBmpComesOutTopRowFirst) {
  // Qt writes bottom-up BMP rows; the buffer must still start with the top row.
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, qRgb(0, 200, 0));
  PreviewImage image;
  int width = 0, height = 0;
  ASSERT_TRUE(DecodePicture(image, testing::Encoded(picture, "BMP"), width, height));
  EXPECT_EQ(PixelAt(image, 1, 0).green, 200);
  EXPECT_EQ(PixelAt(image, 1, 0).red, 0);
  EXPECT_EQ(PixelAt(image, 1, 3).red, 255);
}

TEST(DecodePicture, GifWithManyColoursAndTransparencyShowsWhiteWhereTransparent) {
  testing::GifPicture gif;
  gif.width = 97;
  gif.height = 61;
  for (int i = 0; i < 256; ++i) gif.palette.push_back(static_cast<std::uint32_t>(i * 0x010101));
  std::mt19937 random(7);
  for (int i = 0; i < gif.width * gif.height; ++i) gif.indices.push_back(static_cast<std::uint8_t>(random() % 200 + 1));
  gif.indices[0] = 0;
  gif.transparentIndex = 0;
  PreviewImage image;
  int width = 0, height = 0;
  ASSERT_TRUE(DecodePicture(image, testing::GifBytes(gif), width, height));
  ASSERT_EQ(width, 97);
  ASSERT_EQ(height, 61);
  EXPECT_EQ(PixelAt(image, 0, 0).red, 255);  // transparent: the pane's white
  EXPECT_EQ(PixelAt(image, 0, 0).blue, 255);
  for (int i : {1, 500, 97 * 61 - 1}) {
    const Bgrx p = PixelAt(image, i % 97, i / 97);
    EXPECT_EQ(p.red, gif.indices[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(p.blue, gif.indices[static_cast<size_t>(i)]) << i;
  }
}

TEST(DecodePicture, BrokenOrUnknownBytesLeaveEverythingAsItWas) {
  PreviewImage image;
  int width = 0, height = 0;
  ASSERT_TRUE(DecodePicture(image, testing::TwoHalvesGif(6, 4, 0xFF0000, 0x00FF00), width, height));
  const std::vector<std::uint8_t> before = image.pixels;
  const std::string jpeg = testing::Encoded(testing::TwoHalves(64, 64, Qt::red, Qt::blue), "JPG");
  const std::string broken[] = {
      "",
      "this is not a picture at all",
      std::string("\xFF\xD8\xFF\xE0", 4),                   // a JPEG start and nothing more
      "GIF89a",                                             // a GIF signature and nothing more
      std::string("BM\x00\x00", 4) + std::string(60, 'x'),  // a BMP start with a nonsense header
  };
  for (const std::string& bytes : broken) {
    int w = 6, h = 4;
    EXPECT_FALSE(DecodePicture(image, bytes, w, h)) << bytes.size();
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.pixelWidth, 6);
    EXPECT_EQ(image.pixelHeight, 4);
  }
}

TEST(DecodePicture, BigPicturesAreDecodedAtTheSizeThatFillsThePane) {
  const QSize pane(300, 260);
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
    QSize pixels;
  } cases[] = {
      // Landscape: the pane's width; portrait: the pane's height.
      {"JPEG landscape", testing::Encoded(testing::TwoHalves(1600, 1200, Qt::red, Qt::blue), "JPG"), 1600, 1200,
       QSize(300, 225)},
      {"JPEG portrait", testing::Encoded(testing::TwoHalves(900, 1800, Qt::red, Qt::blue), "JPG"), 900, 1800,
       QSize(130, 260)},
      {"GIF", testing::TwoHalvesGif(1000, 500, 0xFF0000, 0x0000FF), 1000, 500, QSize(300, 150)},
      {"BMP", testing::Encoded(testing::TwoHalves(800, 600, Qt::red, Qt::blue), "BMP"), 800, 600, QSize(300, 225)},
      // A picture smaller than the pane keeps its own pixels; the pane enlarges it.
      {"small JPEG", testing::Encoded(testing::TwoHalves(120, 80, Qt::red, Qt::blue), "JPG"), 120, 80, QSize(120, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewImage image;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodePicture(image, c.bytes, width, height, pane));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(QSize(image.pixelWidth, image.pixelHeight), c.pixels);
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(c.pixels.width() * c.pixels.height() * 4));
    // Still the picture: red on the left, blue on the right.
    EXPECT_GT(PixelAt(image, image.pixelWidth / 8, image.pixelHeight / 2).red, 200);
    EXPECT_GT(PixelAt(image, image.pixelWidth * 7 / 8, image.pixelHeight / 2).blue, 200);
  }
}

// A GIF larger than the pane goes straight to the pane's size; the result must look like the full
// decode scaled down smoothly (transparent parts over white), within a small tolerance per channel.
TEST(DecodePicture, ReducedGifMatchesTheFullDecodeScaledDown) {
  const QSize pane(300, 260);
  struct Case {
    const char* name;
    int width, height;
    bool interlaced;
    int transparentIndex;
  } cases[] = {
      {"photo-like landscape", 1237, 611, false, -1},
      {"interlaced portrait", 503, 1001, true, -1},
      {"interlaced, transparent", 911, 405, true, 3},
      {"barely larger than the pane", 301, 263, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::GifPicture gif;
    gif.width = c.width;
    gif.height = c.height;
    gif.interlaced = c.interlaced;
    gif.transparentIndex = c.transparentIndex;
    for (int i = 0; i < 256; ++i)
      gif.palette.push_back(static_cast<std::uint32_t>(((i * 37) & 255) << 16 | ((255 - i) << 8) | ((i * 11) & 255)));
    std::mt19937 random(11);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        gif.indices.push_back(static_cast<std::uint8_t>((x / 13 + y / 7 + random() % 3) & 255));
    const std::string bytes = testing::GifBytes(gif);

    PreviewImage image;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodePicture(image, bytes, width, height, pane));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    const QSize reduced = FitPicture(c.width, c.height, aspect, pane.width(), pane.height()).size();
    ASSERT_EQ(QSize(image.pixelWidth, image.pixelHeight), reduced);

    // The reference: the whole frame, scaled smoothly, then laid over white.
    QImage full = QImage::fromData(QByteArray::fromStdString(bytes), "GIF");
    ASSERT_FALSE(full.isNull());
    full = full.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage reference(reduced, QImage::Format_RGB32);
    reference.fill(Qt::white);
    QPainter(&reference).drawImage(0, 0, full);

    int worst = 0;
    double total = 0;
    for (int y = 0; y < reduced.height(); ++y) {
      for (int x = 0; x < reduced.width(); ++x) {
        const QRgb want = reference.pixel(x, y);
        const Bgrx got = PixelAt(image, x, y);
        for (int d : {got.red - qRed(want), got.green - qGreen(want), got.blue - qBlue(want)}) {
          worst = std::max(worst, std::abs(d));
          total += std::abs(d);
        }
      }
    }
    EXPECT_LE(worst, 4);
    EXPECT_LE(total / (reduced.width() * reduced.height() * 3.0), 1.0);
  }
}

// A JPEG with a camera orientation tag (turn a quarter clockwise) is shown upright.
TEST(DecodePicture, CameraOrientationIsApplied) {
  const std::string plain = testing::Encoded(testing::TwoHalves(40, 20, Qt::red, Qt::blue), "JPG");
  // APP1 "Exif" with one IFD entry: tag 0x0112 (orientation), SHORT, count 1, value 6.
  const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
                           std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + std::string(4, '\0');
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  std::string app1 = "\xFF\xE1";
  app1.push_back(static_cast<char>((payload.size() + 2) >> 8));
  app1.push_back(static_cast<char>((payload.size() + 2) & 0xFF));
  const std::string turned = plain.substr(0, 2) + app1 + payload + plain.substr(2);

  PreviewImage image;
  int width = 0, height = 0;
  ASSERT_TRUE(DecodePicture(image, turned, width, height));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 40);
  // Turned clockwise, the left (red) half is now on top.
  EXPECT_GT(PixelAt(image, 10, 5).red, 200);
  EXPECT_GT(PixelAt(image, 10, 35).blue, 200);

  ASSERT_TRUE(DecodePicture(image, turned, width, height, QSize(10, 10)));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(QSize(image.pixelWidth, image.pixelHeight), QSize(5, 10));
}

TEST(LoadPreview, SetsSizeAndAspectAndIgnoresMissingHiddenAndBrokenFiles) {
  TempDir dir;
  WriteBytes(dir / "wide.gif", testing::TwoHalvesGif(40, 16, 0xFF0000, 0x0000FF));
  WriteBytes(dir / ".hidden.gif", testing::TwoHalvesGif(10, 30, 0xFF0000, 0x0000FF));
  WriteBytes(dir / "broken.jpg", "not a jpeg");
  std::filesystem::create_directory(dir / "folder.jpg");

  PreviewImage image;
  ASSERT_TRUE(LoadPreview(image, dir / "wide.gif"));
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.height, 16);
  EXPECT_FLOAT_EQ(image.aspect, 2.5f);
  const std::vector<std::uint8_t> before = image.pixels;
  for (const char* name : {"missing.gif", ".hidden.gif", "broken.jpg", "folder.jpg"}) {
    EXPECT_FALSE(LoadPreview(image, dir / name)) << name;
    EXPECT_EQ(image.width, 40) << name;
    EXPECT_EQ(image.height, 16) << name;
    EXPECT_FLOAT_EQ(image.aspect, 2.5f) << name;
    EXPECT_EQ(image.pixels, before) << name;
  }
}

// A header claiming more than the limit is refused before anything is allocated, naming the file;
// the picture on show stays. A 35-byte GIF claiming 60000 x 60000 would take gigabytes.
TEST(LoadPreview, PicturesClaimingTooManyPixelsAreRefusedByName) {
  TempDir dir;
  WriteBytes(dir / "wide.gif", testing::TwoHalvesGif(40, 16, 0xFF0000, 0x0000FF));
  WriteBytes(dir / "huge.gif", testing::ClaimingGif(60000, 60000));
  WriteBytes(dir / "huge.bmp", testing::BmpBytes(70000, 70000, 0, true));
  WriteBytes(dir / "wide-but-fine.gif", testing::ClaimingGif(20000, 9000));
  PreviewImage image;
  ASSERT_TRUE(LoadPreview(image, dir / "wide.gif"));
  const std::vector<std::uint8_t> before = image.pixels;
  const struct {
    const char* name;
    std::uint64_t width, height;
  } cases[] = {{"huge.gif", 60000, 60000}, {"huge.bmp", 70000, 70000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (QSize pane : {QSize(), QSize(300, 260)}) {
      std::string refusal;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_FALSE(LoadPreview(image, dir / c.name, pane, &refusal));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
      EXPECT_EQ(refusal, pictures::TooLargeText(dir / c.name, c.width, c.height));
      EXPECT_EQ(image.width, 40);
      EXPECT_EQ(image.pixels, before);
    }
  }
  // Below the limit nothing is refused for its size (this one has no pixels to show).
  std::string refusal;
  LoadPreview(image, dir / "wide-but-fine.gif", QSize(300, 260), &refusal);
  EXPECT_EQ(refusal, "");
}

TEST(FillPictureList, ListsJpegAndGifInLowerCaseSortedAndKeepsTheRealFile) {
  TempDir dir;
  for (const char* name : {"c.Jpeg", "b.gif", "A.JPG", ".hidden.jpg", "d.bmp", "E.BMP", "notes.jpg.txt", "f.png"}) {
    WriteBytes(dir / name, "x");
  }
  std::filesystem::create_directory(dir / "sub.jpg");
  const auto list = FillPictureList(dir.path() + "/");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].shownName, QStringLiteral("a.jpg"));
  EXPECT_EQ(list[1].shownName, QStringLiteral("b.gif"));
  EXPECT_EQ(list[2].shownName, QStringLiteral("c.jpeg"));
  EXPECT_EQ(list[0].name, "A.JPG");
  EXPECT_EQ(list[2].name, "c.Jpeg");
  EXPECT_EQ(list[0].native, std::filesystem::path(dir / "A.JPG"));
  EXPECT_TRUE(list[0].representable);
}

TEST(FillPictureList, BitmapsOnlyOrNoFolderGiveAnEmptyList) {
  TempDir dir;
  WriteBytes(dir / "one.bmp", "x");
  WriteBytes(dir / "TWO.BMP", "x");
  EXPECT_TRUE(FillPictureList(dir.path() + "/").empty());
  EXPECT_TRUE(FillPictureList(dir.path() + "/missing/").empty());
}

TEST(FillPictureList, NamesWindows1252CannotHoldAreListedButMarked) {
  TempDir dir;
  WriteBytes(dir / "Дом.JPG", "x");     // Cyrillic: outside Windows-1252
  WriteBytes(dir / "Façade.gif", "x");  // within it
  const auto list = FillPictureList(dir.path() + "/");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].shownName, QStringLiteral("façade.gif"));
  EXPECT_TRUE(list[0].representable);
  EXPECT_EQ(list[0].name,
            "Fa\xE7"
            "ade.gif");
  EXPECT_EQ(list[1].shownName, QString::fromUtf8("дом.jpg"));
  EXPECT_FALSE(list[1].representable);
  EXPECT_EQ(list[1].native, std::filesystem::path(dir / "Дом.JPG"));
}

}  // namespace
}  // namespace domicra
