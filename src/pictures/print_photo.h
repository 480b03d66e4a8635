// Photos prepared for print: scaled down to 300 dots per inch at their printed size and encoded as
// JPEG, so a PDF can carry them as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace domicra::pictures {

inline constexpr double kPrintDpi = 300;

// Picture files larger than this are refused unread.
inline constexpr std::uint64_t kMaxPrintPictureBytes = std::uint64_t{256} << 20;

struct PrintPhoto {
  std::string jpeg;  // baseline JPEG, sRGB, no metadata
  int width = 0;     // pixels
  int height = 0;
  std::vector<std::uint8_t> rgb;  // the same pixels decoded, 3 bytes each, rows without padding
};

// Reads a picture file (any format libvips reads; a path of the file system), turns it
// upright by its orientation tag, converts it to sRGB and cuts it to the frame's proportions around
// its centre, scaled so that it has kPrintDpi pixels per inch when printed widthPt × heightPt
// points (1/72 inch) large. Never scales up: a smaller picture keeps its pixels. nullopt with the
// reason when the file is missing, not an ordinary file, too large or not a picture.
std::optional<PrintPhoto> MakePrintPhoto(std::string_view path, double widthPt, double heightPt,
                                         std::string* reason = nullptr);

// Pixels needed along one side printed `points` long at kPrintDpi.
int PrintPixels(double points);

}  // namespace domicra::pictures
