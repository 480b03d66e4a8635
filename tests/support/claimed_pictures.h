// Picture files for the size limit: headers that claim huge sizes in a few bytes, and small BMPs.
#pragma once

#include <cstdint>
#include <string>

namespace domicra::testing {

namespace claimed_detail {
inline void Le16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Le32(std::string& out, std::uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}
}  // namespace claimed_detail

// A 35-byte GIF whose screen and only frame claim width x height, with one pixel's worth of data.
inline std::string ClaimingGif(std::uint32_t width = 60000, std::uint32_t height = 60000) {
  using claimed_detail::Le16;
  std::string out = "GIF89a";
  Le16(out, width);
  Le16(out, height);
  out += std::string("\x80\x00\x00", 3);              // a global table of two colours
  out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);  // black, white
  out += ',';
  Le16(out, 0);
  Le16(out, 0);
  Le16(out, width);
  Le16(out, height);
  out += '\0';
  out += std::string("\x02\x02\x44\x01\x00;", 6);  // code size 2, one block, the end
  return out;
}

// A 24-bit BMP of width x height in one colour with a black left half, rows bottom up; with
// claimOnly, the header alone, claiming that size.
inline std::string BmpBytes(std::uint32_t width, std::uint32_t height, std::uint32_t rgb = 0x3366CC,
                            bool claimOnly = false) {
  using claimed_detail::Le16;
  using claimed_detail::Le32;
  const std::uint32_t row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixels = claimOnly ? 0 : row * height;
  std::string out = "BM";
  Le32(out, 54 + pixels);
  Le32(out, 0);
  Le32(out, 54);
  Le32(out, 40);
  Le32(out, width);
  Le32(out, height);
  Le16(out, 1);
  Le16(out, 24);
  Le32(out, 0);
  Le32(out, pixels);
  Le32(out, 2835);
  Le32(out, 2835);
  Le32(out, 0);
  Le32(out, 0);
  if (claimOnly) return out;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::string line;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t c = x < width / 2 ? 0 : rgb;
      line += static_cast<char>(c & 0xFF);
      line += static_cast<char>((c >> 8) & 0xFF);
      line += static_cast<char>((c >> 16) & 0xFF);
    }
    line.resize(row, '\0');
    out += line;
  }
  return out;
}

}  // namespace domicra::testing
