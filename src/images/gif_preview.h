// A GIF's first picture decoded straight to a small size, one row at a time.
#pragma once

#include <QImage>
#include <QSize>

class QIODevice;

namespace domicra {

// Decodes the first picture of the GIF read from device into target (RGB32), each output pixel
// the area average of the pixels it covers; transparent pixels and the parts of the screen that
// the picture leaves uncovered count as white. Only one row of the file and the target-sized sums
// are held, never the whole frame. whole receives the GIF's screen size. A null image when the
// bytes are not a GIF this can read or the target is over a megapixel (the caller then tries the
// full decoder).
QImage DecodeGifScaled(QIODevice& device, QSize target, QSize* whole = nullptr);

}  // namespace domicra
