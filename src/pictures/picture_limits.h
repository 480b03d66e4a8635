// The largest picture any decoder of the program takes, and the sizes that picture headers claim.
// Every decoder (the dialog's preview, the web pictures, the flyer's photos) checks a picture's
// header against the limit before it allocates anything for the pixels, and refuses with one text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace domicra::pictures {

// 200 megapixels: more than any camera makes, far less than a forged header can claim.
inline constexpr std::uint64_t kMaxPicturePixels = 200'000'000;

struct ClaimedSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// Whether a picture of this size is refused.
inline bool TooManyPixels(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > kMaxPicturePixels / width;
}

// The text of the refusal; name is the picture's path or name as the user knows it (Windows-1252).
std::string TooLargeText(std::string_view name, std::uint64_t width, std::uint64_t height);

// The size that the first bytes of a GIF, PNG, BMP, WebP or JPEG file claim (the largest of a GIF's
// screen and its first frame); nullopt for other formats or when the bytes do not reach it.
std::optional<ClaimedSize> HeaderSize(std::string_view head);

// How many bytes of a file HeaderSize looks at: a JPEG's frame header can follow large metadata.
inline constexpr std::size_t kHeaderBytes = 256 * 1024;

}  // namespace domicra::pictures
