// A small GIF writer for test and benchmark pictures (Qt reads GIF but does not write it).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace domicra::testing {

// Plain picture data for GifBytes: indices must hold width * height entries, and any index beyond
// the palette's size draws black, since missing palette entries are written as 0.
struct GifPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB, at most 256 colours
  std::vector<std::uint8_t> indices;   // width * height palette indices, top row first
  int transparentIndex = -1;           // a palette index drawn transparent, or -1
  bool interlaced = false;             // rows stored in the four interlace passes
};

namespace gif_detail {

// Packs variable-width LZW codes least-significant bit first and cuts the bytes into GIF data
// sub-blocks of at most 255 bytes, each preceded by its length.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(unsigned code, int bits) {
    // Codes are at most 12 bits and fewer than 8 bits stay pending, so the 64-bit accumulator
    // never overflows.
    acc_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      Byte(static_cast<std::uint8_t>(acc_ & 0xFF));
      acc_ >>= 8;
      count_ -= 8;
    }
  }
  // Call once, after the last code: a partial byte is padded with zero high bits, and the
  // zero-length sub-block that ends the image data follows.
  void Finish() {
    if (count_ > 0) Byte(static_cast<std::uint8_t>(acc_ & 0xFF));
    acc_ = 0;
    count_ = 0;
    FlushBlock();
    out_.push_back('\0');  // block terminator
  }

 private:
  void Byte(std::uint8_t b) {
    block_.push_back(static_cast<char>(b));
    if (block_.size() == 255) FlushBlock();
  }
  void FlushBlock() {
    if (block_.empty()) return;
    out_.push_back(static_cast<char>(block_.size()));
    out_ += block_;
    block_.clear();
  }
  std::string& out_;
  std::string block_;
  std::uint64_t acc_ = 0;
  int count_ = 0;
};

inline void Put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace gif_detail

// The bytes of a GIF89a file holding the picture, LZW-compressed with 8-bit codes.
inline std::string GifBytes(const GifPicture& picture) {
  using namespace gif_detail;
  std::string out = "GIF89a";
  Put16(out, picture.width);
  Put16(out, picture.height);
  out.push_back(static_cast<char>(0xF7));  // global colour table of 256 entries
  out.push_back('\0');
  out.push_back('\0');
  for (int i = 0; i < 256; ++i) {
    std::uint32_t c = i < static_cast<int>(picture.palette.size()) ? picture.palette[static_cast<size_t>(i)] : 0;
    out.push_back(static_cast<char>((c >> 16) & 0xFF));
    out.push_back(static_cast<char>((c >> 8) & 0xFF));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  // The graphic control extension is written only when a transparent index is set; that index is
  // the byte after it.
  if (picture.transparentIndex >= 0) {
    out += std::string("\x21\xF9\x04\x01\x00\x00", 6);
    out.push_back(static_cast<char>(picture.transparentIndex));
    out.push_back('\0');
  }
  out.push_back(',');
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, picture.width);
  Put16(out, picture.height);
  out.push_back(picture.interlaced ? '\x40' : '\0');
  // With 8-bit codes, clear is 256, end is 257, and new codes start at 258 with 9-bit width.
  out.push_back('\x08');  // minimum code size

  constexpr unsigned kClear = 256, kEnd = 257;
  BitWriter bits(out);
  std::unordered_map<std::uint32_t, unsigned> table;
  table.reserve(8192);
  int codeSize = 9;
  unsigned lastCode = kEnd;
  bits.Put(kClear, codeSize);
  std::vector<std::uint8_t> stored;
  if (picture.interlaced) {
    const size_t w = static_cast<size_t>(picture.width);
    // For height 10 the passes store rows 0,8 then 4 then 2,6 then 1,3,5,7,9.
    for (auto [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
      for (int y = start; y < picture.height; y += step)
        stored.insert(stored.end(), picture.indices.begin() + static_cast<std::ptrdiff_t>(y * w),
                      picture.indices.begin() + static_cast<std::ptrdiff_t>((y + 1) * w));
  }
  const auto& px = picture.interlaced ? stored : picture.indices;
  if (!px.empty()) {
    unsigned current = px[0];
    for (size_t i = 1; i < px.size(); ++i) {
      // The key is the prefix code shifted past the next byte's 8 bits; codes stay below 4096, so
      // the key fits in 20 bits.
      const std::uint32_t key = (current << 8) | px[i];
      auto found = table.find(key);
      if (found != table.end()) {
        current = found->second;
        continue;
      }
      bits.Put(current, codeSize);
      table.emplace(key, ++lastCode);
      // After code 512 is assigned, later codes are written with 10 bits, and so on up to 12.
      if (lastCode >= (1u << codeSize)) ++codeSize;
      // At 4095 the table is full, so a clear code restarts it at 9 bits.
      if (lastCode == 4095) {
        bits.Put(kClear, codeSize);
        table.clear();
        codeSize = 9;
        lastCode = kEnd;
      }
      current = px[i];
    }
    bits.Put(current, codeSize);
  }
  // After this clear the code width is back to 9, which is why the end code is written with 9
  // bits; empty pixels give only clear codes and the end.
  bits.Put(kClear, codeSize);
  bits.Put(kEnd, 9);
  bits.Finish();
  out.push_back(';');
  return out;
}

}  // namespace domicra::testing
