// The web pictures' widths and file names, without libvips: the page writer needs them too.
#include <algorithm>
#include <cmath>

#include "pictures/web_pictures.h"

namespace domicra::pictures {

std::vector<int> WebWidthsFor(int sourceWidth, int maxWidth) {
  std::vector<int> widths;
  const int top = std::min(sourceWidth, maxWidth);
  for (int w : kWebWidths)
    if (w <= top) widths.push_back(w);
  if (top > 0 && (widths.empty() || widths.back() < top) && top < kWebWidths.back()) widths.push_back(top);
  return widths;
}

int WebPicture::HeightAt(int w) const {
  if (width <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * w / width)));
}

std::string WebPictureName(const std::string& stem, int width, bool webp) {
  return stem + "-" + std::to_string(width) + (webp ? ".webp" : ".jpg");
}

}  // namespace domicra::pictures
