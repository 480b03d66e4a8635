// The picture reducer: its weights, its agreement with libvips's Lanczos 3, flat areas and edges,
// and reduction a strip at a time.
#include <gtest/gtest.h>
#include <vips/vips.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pictures/lanczos.h"
#include "pictures/vips_start.h"

namespace domicra::pictures {
namespace {

// Grain over a slope and a few hard edges: what a camera photo has, and where a shifted or
// mirrored sample would show at once.
std::vector<std::uint8_t> Photo(int width, int height, int bands, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> grain(0.0, 12.0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * bands);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int b = 0; b < bands; ++b) {
        double v = 40.0 + 150.0 * x / width + 30.0 * b + ((x / 7 + y / 5) % 3 == 0 ? 50.0 : 0.0) + grain(random);
        pixels[i++] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
  return pixels;
}

struct Comparison {
  double psnr = 0;
  int largest = 0;
};

Comparison Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double squares = 0;
  Comparison c;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = a[i] - b[i];
    squares += d * d;
    c.largest = std::max(c.largest, std::abs(d));
  }
  const double mean = squares / static_cast<double>(a.size());
  c.psnr = mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
  return c;
}

// libvips's own Lanczos 3 to the same size.
std::vector<std::uint8_t> LibvipsReduce(const std::vector<std::uint8_t>& in, int width, int height, int bands,
                                        int outWidth, int outHeight) {
  VipsImage* image = vips_image_new_from_memory_copy(in.data(), in.size(), width, height, bands, VIPS_FORMAT_UCHAR);
  VipsImage* out = nullptr;
  EXPECT_EQ(vips_resize(image, &out, static_cast<double>(outWidth) / width, "vscale",
                        static_cast<double>(outHeight) / height, "kernel", VIPS_KERNEL_LANCZOS3, nullptr),
            0)
      << TakeVipsError();
  g_object_unref(image);
  std::vector<std::uint8_t> pixels;
  if (!out) return pixels;
  EXPECT_EQ(out->Xsize, outWidth);
  EXPECT_EQ(out->Ysize, outHeight);
  std::size_t size = 0;
  void* bytes = vips_image_write_to_memory(out, &size);
  pixels.assign(static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + size);
  g_free(bytes);
  g_object_unref(out);
  return pixels;
}

TEST(Lanczos, WeightsSumToOneAndCoverEveryInputSample) {
  const std::pair<int, int> cases[] = {{6000, 2400}, {2400, 480}, {1234, 517}, {7, 3}, {5, 5}, {3, 1}, {1, 1},
                                       {100, 99},    {4000, 1067}};
  for (auto [in, out] : cases) {
    SCOPED_TRACE(std::to_string(in) + " to " + std::to_string(out));
    const LanczosTaps taps = MakeLanczosTaps(in, out);
    ASSERT_EQ(taps.first.size(), static_cast<std::size_t>(out));
    std::vector<bool> used(static_cast<std::size_t>(in), false);
    for (int j = 0; j < out; ++j) {
      const int first = taps.first[j], count = taps.count[j];
      ASSERT_GE(first, 0);
      ASSERT_GE(count, 1);
      ASSERT_LE(first + count, in);
      ASSERT_LE(count, taps.stride);
      int sum = 0;
      for (int k = 0; k < count; ++k) {
        sum += taps.weights[static_cast<std::size_t>(j * taps.stride + k)];
        used[static_cast<std::size_t>(first + k)] = true;
      }
      EXPECT_EQ(sum, 4096) << "output " << j;
    }
    for (int i = 0; i < in; ++i) EXPECT_TRUE(used[static_cast<std::size_t>(i)]) << "input " << i << " unused";
  }
}

TEST(Lanczos, AgreesWithLibvipsResize) {
  ASSERT_TRUE(StartVips());
  struct Case {
    int width, height, bands, outWidth, outHeight;
  };
  const Case cases[] = {
      {600, 400, 3, 240, 160},    // a camera's 2.5 times
      {2400, 1600, 3, 480, 320},  // the smallest web width from the largest
      {2400, 1600, 3, 1600, 1067},
      {1234, 823, 3, 517, 345},   // a ratio that never comes out whole
      {640, 480, 1, 333, 250},    // grey
      {300, 200, 4, 120, 80},     // four bands
      {900, 40, 3, 300, 13},      // a panorama strip
      {40, 900, 3, 13, 300},
      {500, 300, 3, 500, 120},    // down the columns only
      {500, 300, 3, 120, 300},    // across the rows only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bands) + " to " +
                 std::to_string(c.outWidth) + "x" + std::to_string(c.outHeight));
    const auto in = Photo(c.width, c.height, c.bands, 7);
    const auto ours = ReducePicture(in.data(), c.width, c.height, c.bands, c.outWidth, c.outHeight);
    const auto theirs = LibvipsReduce(in, c.width, c.height, c.bands, c.outWidth, c.outHeight);
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(c.outWidth) * c.outHeight * c.bands);
    ASSERT_EQ(theirs.size(), ours.size());
    const Comparison d = Compare(ours, theirs);
    // Rounding only: a pixel shifted, mirrored or taken from the wrong row would cost tens of dB.
    EXPECT_GE(d.psnr, 45.0);
    EXPECT_LE(d.largest, 8);
  }
}

TEST(Lanczos, FlatAreasStayFlatAndEdgesStayInRange) {
  const int width = 300, height = 200;
  for (int bands : {1, 3, 4}) {
    SCOPED_TRACE(bands);
    std::vector<std::uint8_t> flat(static_cast<std::size_t>(width) * height * bands, 77);
    for (std::uint8_t v : ReducePicture(flat.data(), width, height, bands, 121, 37)) ASSERT_EQ(v, 77);
    // Black left, white right: the kernel's ringing is clipped, never wrapped round.
    std::vector<std::uint8_t> step(flat.size());
    for (std::size_t i = 0; i < step.size(); ++i)
      step[i] = (i / static_cast<std::size_t>(bands)) % width < static_cast<std::size_t>(width / 2) ? 0 : 255;
    const auto out = ReducePicture(step.data(), width, height, bands, 100, 50);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) {
        const std::uint8_t v = out[(static_cast<std::size_t>(y) * 100 + x) * bands];
        if (x < 48) {
          EXPECT_LE(v, 10) << x << "," << y;
        } else if (x > 51) {
          EXPECT_GE(v, 245) << x << "," << y;
        }
      }
  }
}

// Rows given a strip at a time, with any strip height and a row stride wider than the pixels,
// come out as the whole picture in one go; the buffers are exactly as large as they must be, so a
// read or write past either end shows under the address sanitizer.
TEST(Lanczos, StripsOfAnyHeightMakeTheSamePicture) {
  const int width = 517, outWidth = 203, height = 70;
  for (int bands : {1, 2, 3, 4}) {
    const std::size_t stride = static_cast<std::size_t>(width) * bands + 5;
    const auto pixels = Photo(width, height, bands, 11);
    std::vector<std::uint8_t> padded(stride * (height - 1) + static_cast<std::size_t>(width) * bands);
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * bands, width * bands,
                  padded.begin() + static_cast<std::ptrdiff_t>(y * stride));
    const auto whole = ReducePicture(pixels.data(), width, height, bands, outWidth, height);
    for (int strip : {1, 2, 31, 32, 33, 64, 70}) {
      SCOPED_TRACE("bands " + std::to_string(bands) + ", strips of " + std::to_string(strip));
      RowReducer reducer(width, outWidth, bands);
      const std::size_t outRow = static_cast<std::size_t>(outWidth) * bands;
      std::vector<std::uint8_t> out(outRow * height);
      for (int y = 0; y < height; y += strip) {
        const int rows = std::min(strip, height - y);
        // The last strip's buffer ends at its last pixel.
        std::vector<std::uint8_t> piece(padded.begin() + static_cast<std::ptrdiff_t>(y * stride),
                                        padded.begin() + static_cast<std::ptrdiff_t>((y + rows - 1) * stride) +
                                            width * bands);
        std::vector<std::uint8_t> reduced(outRow * rows);
        reducer.Reduce(piece.data(), stride, rows, reduced.data(), outRow);
        std::copy(reduced.begin(), reduced.end(), out.begin() + static_cast<std::ptrdiff_t>(y * outRow));
      }
      EXPECT_EQ(out, whole);
    }
  }
}

}  // namespace
}  // namespace domicra::pictures
