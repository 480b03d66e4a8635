// Lanczos-3 reduction of 8-bit pictures whose samples are interleaved (grey, RGB, RGBA).
//
// Written here because the libvips of Debian 12 (8.14) reduces along a row one sample at a time:
// these plain loops are vectorised by the compiler (a build for AVX-512 and one for AVX2 beside the
// plain one, picked when the program starts), which makes every width of a photo in about half the
// time. The kernel, the pixel centres and the 12-bit fixed point are those of libvips's Lanczos 3, so
// the pictures differ from libvips's by rounding (tests hold them to it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace domicra::pictures {

// The weights that make each of `out` samples from `in` samples along one axis (out <= in).
struct LanczosTaps {
  int in = 0, out = 0;
  int stride = 0;                // weights kept per output sample
  std::vector<int> first;        // the first input sample of each output sample
  std::vector<int> count;        // how many input samples from there
  std::vector<std::int16_t> weights;  // out x stride, each output's weights summing to 4096
};
LanczosTaps MakeLanczosTaps(int in, int out);

// Reduces rows x width pixels of `bands` samples along the rows (the picture's width) to
// rows x outWidth; pixels at in/out with the given bytes per row. A strip at a time, so a picture
// can be reduced as it is decoded.
class RowReducer {
 public:
  RowReducer(int width, int outWidth, int bands);
  void Reduce(const std::uint8_t* in, std::size_t inStride, int rows, std::uint8_t* out, std::size_t outStride);

 private:
  LanczosTaps taps_;
  int bands_;
  std::vector<std::uint8_t> across_, reduced_;  // the strip turned on its side, before and after
};

// The whole picture (width x height, tightly packed) to outWidth x outHeight, each no larger.
std::vector<std::uint8_t> ReducePicture(const std::uint8_t* in, int width, int height, int bands, int outWidth,
                                        int outHeight);

}  // namespace domicra::pictures
