// The decoded preview picture and the operations that fill it.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace domicra {

// The picture on show in the image slot dialog. width, height and aspect describe the whole
// picture and drive the fitting; the pixel buffer may hold it at a reduced size, just large
// enough to fill the pane (a 24-megapixel photo is decoded at the pane's size, not at 96 MB).
struct PreviewImage {
  // Top row first, pixelWidth pixels per row with nothing between rows; each pixel is blue,
  // green, red and a fourth byte the drawing ignores.
  std::vector<std::uint8_t> pixels;
  int pixelWidth = 0;
  int pixelHeight = 0;

  std::int32_t width = 0;  // of the whole picture; 0 when none is shown
  std::int32_t height = 0;
  float aspect = 0.0f;  // width / height; 0 when none is shown
};

// The program's one preview record, shared by the dialog and its pane.
PreviewImage& ProgramPreview();

// Where a picture of width x height (aspect = width / height) is drawn in a pane of R x B:
// a landscape picture fills the pane's width, a portrait or square one its height, centred,
// rounded to the nearest integer with halves to even. A picture may reach beyond the pane.
QRect FitPicture(int width, int height, float aspect, int paneWidth, int paneHeight);

// Reads the picture at path and puts it into image (width, height and aspect included).
// Nothing happens when no ordinary, non-hidden file is there or the file does not decode.
// The file is decoded straight from disk, so a big photo never sits in memory whole.
// A picture too large to read gets the refusal's text, naming the file, in *refusal.
bool LoadPreview(PreviewImage& image, const std::filesystem::path& path, QSize fill = {},
                 std::string* refusal = nullptr);

}  // namespace domicra
