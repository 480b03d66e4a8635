// The picture reducer takes sizes from pictures anyone may send: any sides, bands and strip
// heights must stay inside the buffers (exactly as large as they must be), keep a flat picture
// flat, and give the same pixels strip by strip as in one go.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "pictures/lanczos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace domicra::pictures;
  if (size < 6) return 0;
  const int width = 1 + data[0] % 200 + (data[1] & 1) * 200, height = 1 + data[1] % 150;
  const int bands = 1 + data[2] % 4;
  const int outWidth = 1 + data[3] % width, outHeight = 1 + data[4] % height;
  const int strip = 1 + data[5] % 70;
  data += 6;
  size -= 6;
  const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bands);
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = size ? data[i % size] : 0;

  const auto whole = ReducePicture(pixels.data(), width, height, bands, outWidth, outHeight);
  if (whole.size() != static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * static_cast<std::size_t>(bands))
    __builtin_trap();

  // Across the rows only, a strip at a time, each strip in a buffer of its own.
  const auto across = ReducePicture(pixels.data(), width, height, bands, outWidth, height);
  RowReducer reducer(width, outWidth, bands);
  const std::size_t outRow = static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(bands);
  for (int y = 0; y < height; y += strip) {
    const int rows = std::min(strip, height - y);
    std::vector<std::uint8_t> piece(pixels.begin() + static_cast<std::ptrdiff_t>(row) * y,
                                    pixels.begin() + static_cast<std::ptrdiff_t>(row) * (y + rows));
    std::vector<std::uint8_t> out(outRow * static_cast<std::size_t>(rows));
    reducer.Reduce(piece.data(), row, rows, out.data(), outRow);
    if (!std::equal(out.begin(), out.end(), across.begin() + static_cast<std::ptrdiff_t>(outRow) * y))
      __builtin_trap();
  }

  std::vector<std::uint8_t> flat(pixels.size(), size ? data[0] : 0);
  for (std::uint8_t v : ReducePicture(flat.data(), width, height, bands, outWidth, outHeight))
    if (v != flat[0]) __builtin_trap();
  return 0;
}
