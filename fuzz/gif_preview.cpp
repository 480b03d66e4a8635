// The row-by-row GIF reduction reads GIFs from anywhere: any bytes must give a picture of exactly
// the asked size or none, without reading or writing outside its buffers.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>

#include "images/gif_preview.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void ReduceOnce(const uint8_t* data, size_t size, QSize target) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QSize whole;
  const QImage out = domicra::DecodeGifScaled(buffer, target, &whole);
  if (out.isNull()) return;
  Check(out.size() == target);
  Check(whole.width() >= target.width() && whole.height() >= target.height());
  volatile QRgb last = out.pixel(target.width() - 1, target.height() - 1);
  (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  // Targets taken from the screen size in the header, so most inputs reach the rows.
  const int sw = data[6] | (data[7] << 8), sh = data[8] | (data[9] << 8);
  ReduceOnce(data, size, QSize(1, 1));
  ReduceOnce(data, size, QSize(sw > 2 ? sw / 2 : 1, sh > 3 ? sh / 3 : 1));
  ReduceOnce(data, size, QSize(sw > 1 ? sw - 1 : 1, sh));
  return 0;
}
