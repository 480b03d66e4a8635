/*
 * Converts dialog units to pixels from the metrics of one fixed font, measured once per process
 * and cached in a function-local static; each conversion rounds to the nearest pixel.
 */
#include "platform/qt/dialog_units.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace domicra {

QFont DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogUnitScale DialogUnits() {
  static const DialogUnitScale scale = [] {
    QFontMetricsF m(DialogFont());
    // The average width of the 52 Latin letters, as dialog units are conventionally measured.
    double avg = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    return DialogUnitScale{avg / 4.0, m.height() / 8.0};
  }();
  return scale;
}

int DluToPixelsX(int units) { return static_cast<int>(std::lround(units * DialogUnits().x)); }
int DluToPixelsY(int units) { return static_cast<int>(std::lround(units * DialogUnits().y)); }

// Both edges are rounded and the size is their difference, so neighbouring rectangles meet without
// gaps: x 1, width 3 at 1.5 px per unit gives left 2, right 6, width 4.
QRect DluRect(int x, int y, int width, int height) {
  int left = DluToPixelsX(x), top = DluToPixelsY(y);
  return QRect(left, top, DluToPixelsX(x + width) - left, DluToPixelsY(y + height) - top);
}

QSize DluSize(int width, int height) { return QSize(DluToPixelsX(width), DluToPixelsY(height)); }

}  // namespace domicra
