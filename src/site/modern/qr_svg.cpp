/*
 * Encodes an ASCII address as a QR code with libqrencode and draws it as one SVG path, one
 * rectangle per horizontal run of dark modules, on a white square that adds a four-module quiet
 * zone on each side.
 */
#include "site/modern/qr_svg.h"

#include <qrencode.h>

#include <memory>

namespace domicra::site::modern {

std::string QrSvg(std::string_view ascii, std::string_view labelHtml, std::string_view className) {
  // Empty input, input over 1000 bytes and a failed encoding all give an empty string.
  if (ascii.empty() || ascii.size() > 1000) return {};
  const std::string text(ascii);
  std::unique_ptr<QRcode, void (*)(QRcode*)> qr(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M),
                                                QRcode_free);
  if (!qr) return {};
  const int n = qr->width, quiet = 4, size = n + 2 * quiet;
  // One path of horizontal runs: a few hundred bytes for an address.
  std::string path;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n;) {
      // Bit 0 of each module byte marks a dark module.
      if (!(qr->data[y * n + x] & 1)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < n && (qr->data[y * n + x + run] & 1)) ++run;
      // Each run becomes a rectangle one unit high: dark modules x = 2..4 in row 0 give "M6
      // 4h3v1h-3z", shifted by the quiet zone.
      path += "M" + std::to_string(x + quiet) + " " + std::to_string(y + quiet) + "h" + std::to_string(run) + "v1h-" +
              std::to_string(run) + "z";
      x += run;
    }
  }
  return "<svg class=\"" + std::string(className) + "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
         std::to_string(size) + " " + std::to_string(size) + "\" role=\"img\" aria-label=\"" + std::string(labelHtml) +
         "\"><rect width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) +
         "\" fill=\"#fff\"/><path d=\"" + path + "\" fill=\"#000\"/></svg>";
}

}  // namespace domicra::site::modern
