/*
 * Reads the pixel size that the first bytes of a GIF, PNG, BMP, WebP or JPEG file claim, so a
 * picture can be refused before anything is allocated for its pixels. HeaderSize picks the format
 * by the file's signature and passes the bytes to that format's reader. Each reader checks that
 * its bytes are long enough before reading, and returns nullopt when they stop short. The small
 * helpers read little- or big-endian numbers at byte offsets, widened to 64 bits so that sums and
 * shifts cannot overflow. TooLargeText builds the one refusal text that every decoder shares.
 */
#include "pictures/picture_limits.h"

#include <algorithm>

namespace domicra::pictures {

namespace {

// Bytes are read as unsigned, so a byte above 127 does not sign-extend into the shifts.
std::uint64_t Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint64_t Le16(std::string_view b, std::size_t i) { return Byte(b, i) | Byte(b, i + 1) << 8; }
std::uint64_t Be16(std::string_view b, std::size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
std::uint64_t Le24(std::string_view b, std::size_t i) { return Le16(b, i) | Byte(b, i + 2) << 16; }
std::uint64_t Le32(std::string_view b, std::size_t i) { return Le16(b, i) | Le16(b, i + 2) << 16; }
std::uint64_t Be32(std::string_view b, std::size_t i) { return Be16(b, i) << 16 | Be16(b, i + 2); }

std::optional<ClaimedSize> GifSize(std::string_view b) {
  if (b.size() < 10) return std::nullopt;
  ClaimedSize size{Le16(b, 6), Le16(b, 8)};
  // The first frame's descriptor, when no extension comes first: after the colour table.
  std::size_t at = 13;
  // When the top bit of byte 10 is set, a colour table of 3 bytes per entry follows the 13-byte
  // screen descriptor, with 2^(n+1) entries where n is the low three bits; n=7 gives 768 bytes, so
  // the frame is looked for at 781.
  if (b.size() > 10 && (Byte(b, 10) & 0x80)) at += 3u << ((Byte(b, 10) & 7) + 1);
  if (at + 9 <= b.size() && b[at] == ',') {
    // A frame's offset plus its size can reach past the screen, and the larger is claimed: a
    // 100-wide screen with a 200-wide frame at 50 claims 250.
    size.width = std::max(size.width, Le16(b, at + 1) + Le16(b, at + 5));
    size.height = std::max(size.height, Le16(b, at + 3) + Le16(b, at + 7));
  }
  return size;
}

std::optional<ClaimedSize> BmpSize(std::string_view b) {
  if (b.size() < 26) return std::nullopt;
  const std::uint64_t header = Le32(b, 14);
  // The 12-byte header stores 16-bit sizes; the larger headers store signed 32-bit ones.
  if (header == 12) return ClaimedSize{Le16(b, 18), Le16(b, 20)};
  // A negative height marks rows from the top.
  const auto height = static_cast<std::int32_t>(static_cast<std::uint32_t>(Le32(b, 22)));
  const auto width = static_cast<std::int32_t>(static_cast<std::uint32_t>(Le32(b, 18)));
  // Widening to 64 bits before negating keeps the most negative 32-bit value from overflowing.
  const std::int64_t h = height < 0 ? -static_cast<std::int64_t>(height) : height;
  const std::int64_t w = width < 0 ? -static_cast<std::int64_t>(width) : width;
  return ClaimedSize{static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)};
}

std::optional<ClaimedSize> WebpSize(std::string_view b) {
  if (b.size() < 30) return std::nullopt;
  const std::string_view chunk = b.substr(12, 4);
  // VP8X stores each side minus one, in 24 bits.
  if (chunk == "VP8X") return ClaimedSize{Le24(b, 24) + 1, Le24(b, 27) + 1};
  if (chunk == "VP8L" && b.size() >= 25) {
    const std::uint64_t bits = Le32(b, 21);
    // VP8L packs each side minus one into 14 bits, so a low field of 1023 means a width of 1024.
    return ClaimedSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  // The top two bits of each field are a scale, not part of the size, and are masked off.
  if (chunk == "VP8 ") return ClaimedSize{Le16(b, 26) & 0x3FFF, Le16(b, 28) & 0x3FFF};
  return std::nullopt;
}

// The frame header (SOF) found by walking the segments from the start.
std::optional<ClaimedSize> JpegSize(std::string_view b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (Byte(b, at) != 0xFF) return std::nullopt;
    const std::uint64_t marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    const std::uint64_t length = Be16(b, at + 2);
    if (length < 2) return std::nullopt;
    // Every code from C0 to CF is a frame header except the three excluded, which are other
    // segments.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // After a one-byte precision, the frame header gives the height before the width.
      return ClaimedSize{Be16(b, at + 7), Be16(b, at + 5)};
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // pixels before any frame header
    // A segment's length counts its own two bytes but not the marker's.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::string TooLargeText(std::string_view name, std::uint64_t width, std::uint64_t height) {
  // An empty name leaves no double space; the limit is shown in whole megapixels, 200.
  return "The picture " + (name.empty() ? std::string() : std::string(name) + " ") + "is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels; pictures of more than " + std::to_string(kMaxPicturePixels / 1'000'000) +
         " megapixels are not read.";
}

std::optional<ClaimedSize> HeaderSize(std::string_view b) {
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return GifSize(b);
  if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n" && b.substr(12, 4) == "IHDR")
    return ClaimedSize{Be32(b, 16), Be32(b, 20)};
  if (b.size() >= 2 && b.substr(0, 2) == "BM") return BmpSize(b);
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return WebpSize(b);
  if (b.size() >= 3 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8 && Byte(b, 2) == 0xFF) return JpegSize(b);
  return std::nullopt;
}

}  // namespace domicra::pictures
