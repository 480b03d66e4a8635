// Picture bytes decoded as the picture dialog decodes a file: written to a scratch file and read
// by LoadPreview, for tests that make their pictures in memory.
#pragma once

#include <QSize>
#include <string>
#include <string_view>

#include "images/preview_image.h"
#include "support/temp_dir.h"

namespace domicra::testing {

// On success the pixels go to image and the whole picture's size to width and height; on failure
// nothing changes and false is returned. A refusal names the scratch file.
inline bool DecodePicture(PreviewImage& image, std::string_view bytes, int& width, int& height, QSize fill = {},
                          std::string* refusal = nullptr) {
  TempDir dir;
  const std::string file = dir / "picture";
  WriteBytes(file, std::string(bytes));
  if (!LoadPreview(image, file, fill, refusal)) return false;
  width = image.width;
  height = image.height;
  return true;
}

}  // namespace domicra::testing
