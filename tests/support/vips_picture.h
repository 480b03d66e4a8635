// Pictures written with libvips, for tests of the picture and page writers.
#pragma once

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <string>
#include <vector>

#include "pictures/vips_start.h"

namespace domicra::testing {

// A picture of width x height, its format by the name's ending, in one colour with a darker (black)
// left half, so that cutting and turning can be told apart. orientation, when not 0, is stored as
// the EXIF orientation. Empty string on success, else the error.
inline std::string WritePicture(const std::string& path, int width, int height, std::vector<double> rgb,
                                int orientation = 0, int bands = 3) {
  if (!pictures::StartVips()) return "vips does not start";
  VipsImage* black = nullptr;
  if (vips_black(&black, width, height, "bands", bands, nullptr)) return pictures::TakeVipsError();
  std::vector<double> ones(static_cast<size_t>(bands), 1.0);
  rgb.resize(static_cast<size_t>(bands), 255.0);
  VipsImage* coloured = nullptr;
  int failed = vips_linear(black, &coloured, ones.data(), rgb.data(), bands, "uchar", TRUE, nullptr);
  g_object_unref(black);
  if (failed) return pictures::TakeVipsError();
  VipsImage* image = vips_image_copy_memory(coloured);
  g_object_unref(coloured);
  if (!image) return pictures::TakeVipsError();
  std::vector<double> dark(static_cast<size_t>(bands), 0.0);
  if (bands == 4 || bands == 2) dark.back() = 255.0;  // keep the dark half opaque
  vips_draw_rect(image, dark.data(), bands, 0, 0, width / 2, height, "fill", TRUE, nullptr);
  if (orientation) vips_image_set_int(image, VIPS_META_ORIENTATION, orientation);
  failed = vips_image_write_to_file(image, path.c_str(), nullptr);
  g_object_unref(image);
  return failed ? pictures::TakeVipsError() : std::string();
}

// A black JPEG (or another format by the name's ending) of width x height; a test that cannot
// write it fails.
inline void MakeJpeg(const std::string& path, int width, int height) {
  ASSERT_EQ(WritePicture(path, width, height, {0, 0, 0}), "") << path;
}

}  // namespace domicra::testing
