// Pictures come from cameras and the web: any bytes must decode or be refused without harm,
// whole and at the size of the preview pane, and a refusal must leave the shown picture as it was.
#include <unistd.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "images/preview_image.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The picture is decoded from a file, as the picture dialog reads it: one scratch file for the
// process, named by its id, rewritten for each input.
const std::filesystem::path& ScratchFile() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("domicra-fuzz-picture-" + std::to_string(::getpid()));
  return path;
}

void DecodeOnce(QSize fill) {
  using namespace domicra;
  PreviewImage image;
  image.pixels.assign(4, 7);  // an earlier picture of 1 x 1
  image.pixelWidth = image.pixelHeight = 1;
  image.width = 11;
  image.height = 13;
  if (!LoadPreview(image, ScratchFile(), fill)) {
    Check(image.width == 11 && image.height == 13);
    Check(image.pixelWidth == 1 && image.pixelHeight == 1 && image.pixels.size() == 4 && image.pixels[3] == 7);
    return;
  }
  Check(image.width > 0 && image.height > 0 && image.pixelWidth > 0 && image.pixelHeight > 0);
  Check(image.pixels.size() ==
        static_cast<std::size_t>(image.pixelWidth) * static_cast<std::size_t>(image.pixelHeight) * 4u);
  // Every pixel is readable: touch the last row.
  volatile std::uint8_t last = image.pixels.back();
  (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  DecodeOnce({});          // whole
  DecodeOnce({300, 260});  // at the pane's size, as the picture dialog previews it
  return 0;
}
