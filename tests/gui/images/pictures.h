// Test pictures made on the spot.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include "images/preview_image.h"
#include "support/gif_writer.h"
#include "support/temp_dir.h"

namespace domicra::testing {

// A picture split into a left half of one colour and a right half of another.
inline QImage TwoHalves(int width, int height, QColor left, QColor right) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height, left);
  painter.fillRect(width / 2, 0, width - width / 2, height, right);
  return image;
}

// The bytes of an image in a format Qt writes ("JPG", "BMP", "PNG").
inline std::string Encoded(const QImage& image, const char* format, int quality = 95) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes.toStdString();
}

// A GIF of width x height: palette entry 0 on the left half, 1 on the right.
inline std::string TwoHalvesGif(int width, int height, std::uint32_t left, std::uint32_t right) {
  GifPicture gif;
  gif.width = width;
  gif.height = height;
  gif.palette = {left, right};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) gif.indices.push_back(x < width / 2 ? 0 : 1);
  return GifBytes(gif);
}

struct Bgrx {
  int blue, green, red;
};

// The pixel at x, y of the preview's buffer.
inline Bgrx PixelAt(const PreviewImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.pixelWidth + x) * 4;
  return {p[0], p[1], p[2]};
}

}  // namespace domicra::testing
