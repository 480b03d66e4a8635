// Camera-like pictures for the preview tests and benchmarks.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "support/gif_writer.h"

namespace domicra::testing {

// Xorshift step: the state must not start at zero, or it stays zero; fixed seeds give the same
// pictures on every run.
inline std::uint32_t Grain(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Photo-like content: smooth gradients with some grain, so the files are about camera-sized.
inline QImage PhotoLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::uint32_t state = 2463534242u;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The grain n is 0 to 23; for example x=48, y=32, n=5 gives red 7, green 7, blue 7.
      const int n = static_cast<int>(Grain(state) % 24);
      row[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40 + n) & 255);
    }
  }
  return image;
}

inline std::string PhotoLikeGif(int width, int height) {
  GifPicture gif;
  gif.width = width;
  gif.height = height;
  for (int i = 0; i < 256; ++i)
    gif.palette.push_back(static_cast<std::uint32_t>((i << 16) | ((255 - i) << 8) | (i / 2)));
  gif.indices.resize(static_cast<size_t>(width) * height);
  std::uint32_t state = 88172645u;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      gif.indices[static_cast<size_t>(y) * width + x] =
          static_cast<std::uint8_t>((x / 20 + y / 30 + Grain(state) % 6) & 255);
  return GifBytes(gif);
}

}  // namespace domicra::testing
