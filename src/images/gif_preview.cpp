#include "images/gif_preview.h"

#include <gif_lib.h>
#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace domicra {

namespace {

// giflib pulls the file through this, a few bytes at a time.
int ReadFromDevice(GifFileType* gif, GifByteType* into, int length) {
  auto* device = static_cast<QIODevice*>(gif->UserData);
  const qint64 got = device->read(reinterpret_cast<char*>(into), length);
  return got < 0 ? 0 : static_cast<int>(got);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Where source pixel s of a line of n falls on a line of m < n output pixels: output pixel
// s * m / n takes `first` of its m units of weight, the next output pixel the rest. In these units
// every output pixel collects exactly n, so the sums stay integers.
struct Share {
  int to;
  std::uint32_t first;
};

std::vector<Share> Shares(int n, int m) {
  std::vector<Share> shares(static_cast<size_t>(n));
  for (int s = 0; s < n; ++s) {
    const std::int64_t begin = static_cast<std::int64_t>(s) * m;
    const int to = static_cast<int>(begin / n);
    const std::int64_t boundary = static_cast<std::int64_t>(to + 1) * n;
    shares[static_cast<size_t>(s)] = {to,
                                      static_cast<std::uint32_t>(std::min<std::int64_t>(boundary, begin + m) - begin)};
  }
  return shares;
}

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kPackedWidth = 8224;  // 255 x 8223 < 2^21
constexpr std::int64_t kMaxTargetPixels = std::int64_t{1} << 20;

}  // namespace

// giflib hands out the picture row by row (DGifGetLine) but no decoder offers a reduced size for
// GIF, so the rows are averaged into the target here as they arrive: a box filter in integer sums.
// Interlaced files deliver their rows out of order; the sums do not depend on the order.
QImage DecodeGifScaled(QIODevice& device, QSize target, QSize* whole) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&device, ReadFromDevice, &error));
  if (!gif) return {};
  const int sw = gif->SWidth, sh = gif->SHeight;
  const int tw = target.width(), th = target.height();
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0 || tw > sw || th > sh) return {};
  // The sums take 24 bytes per target pixel: a pane-sized target, not a whole photo.
  if (static_cast<std::int64_t>(tw) * th > kMaxTargetPixels) return {};

  std::uint32_t transparent = std::numeric_limits<std::uint32_t>::max();
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return {};
    if (record == TERMINATE_RECORD_TYPE) return {};  // no picture in the file
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return {};
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK &&
            control.TransparentColor != NO_TRANSPARENT_COLOR)
          transparent = static_cast<std::uint32_t>(control.TransparentColor);
      }
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return {};
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return {};
    break;
  }

  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map || frame.Width <= 0 || frame.Height <= 0) return {};
  // Colours packed as blue | green << 21 | red << 42: one multiply-add per source pixel adds all
  // three channels. A row's sums stay below 255 x sw per channel, which fits 21 bits for the
  // widths below kPackedWidth; wider GIFs go to the full decoder.
  if (sw >= kPackedWidth) return {};
  const auto pack = [](std::uint32_t rgb) {
    return static_cast<std::uint64_t>(rgb & 0xFF) | (static_cast<std::uint64_t>((rgb >> 8) & 0xFF) << 21) |
           (static_cast<std::uint64_t>((rgb >> 16) & 0xFF) << 42);
  };
  std::uint64_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0;
    if (i < map->ColorCount) {
      const GifColorType& c = map->Colors[i];
      colours[i] =
          pack((static_cast<std::uint32_t>(c.Red) << 16) | (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue);
    }
  }
  const std::uint64_t white = pack(kWhite);
  if (transparent < 256) colours[transparent] = white;

  const std::vector<Share> across = Shares(sw, tw), down = Shares(sh, th);
  // Per output pixel blue, green, red sums of value x horizontal weight x vertical weight.
  std::vector<std::uint64_t> sums(static_cast<size_t>(tw) * static_cast<size_t>(th) * 3u, 0);
  std::vector<std::uint64_t> rowSums(static_cast<size_t>(tw) + 1u);
  std::vector<std::uint64_t> screenRow(static_cast<size_t>(sw), white);
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));

  auto sumRow = [&] {
    std::fill(rowSums.begin(), rowSums.end(), 0u);
    const std::uint64_t full = static_cast<std::uint64_t>(tw);
    for (int sx = 0; sx < sw; ++sx) {
      const Share s = across[static_cast<size_t>(sx)];
      const std::uint64_t c = screenRow[static_cast<size_t>(sx)];
      rowSums[static_cast<size_t>(s.to)] += c * s.first;
      rowSums[static_cast<size_t>(s.to) + 1u] += c * (full - s.first);  // the spare last cell takes nothing
    }
  };
  auto addRow = [&](int sy) {
    const Share s = down[static_cast<size_t>(sy)];
    std::uint64_t* at = sums.data() + static_cast<size_t>(s.to) * static_cast<size_t>(tw) * 3u;
    const std::uint64_t rest = static_cast<std::uint64_t>(th) - s.first;
    constexpr std::uint64_t kField = (1u << 21) - 1u;
    for (int tx = 0; tx < tw; ++tx, at += 3) {
      const std::uint64_t v = rowSums[static_cast<size_t>(tx)];
      const std::uint64_t b = v & kField, g = (v >> 21) & kField, r = v >> 42;
      at[0] += b * s.first;
      at[1] += g * s.first;
      at[2] += r * s.first;
      if (rest) {
        std::uint64_t* next = at + static_cast<size_t>(tw) * 3u;
        next[0] += b * rest;
        next[1] += g * rest;
        next[2] += r * rest;
      }
    }
  };

  // The screen's rows that the frame leaves uncovered are white.
  sumRow();
  const int top = frame.Top, left = frame.Left;
  for (int sy = 0; sy < sh; ++sy)
    if (sy < top || sy >= top + frame.Height) addRow(sy);

  // Rows of an interlaced frame come in four passes.
  static constexpr int kPassStart[4] = {0, 4, 2, 1}, kPassStep[4] = {8, 8, 4, 2};
  int pass = 0, row = 0;
  const int visibleFrom = std::max(0, -left), visibleTo = std::min(frame.Width, sw - left);
  for (int n = 0; n < frame.Height; ++n) {
    int y = n;
    if (frame.Interlace) {
      while (row >= frame.Height && pass < 3) row = kPassStart[++pass];
      y = row;
      row += kPassStep[pass];
    }
    if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) return {};
    const int sy = top + y;
    if (sy < 0 || sy >= sh) continue;
    for (int i = visibleFrom; i < visibleTo; ++i)
      screenRow[static_cast<size_t>(left + i)] = colours[line[static_cast<size_t>(i)]];
    sumRow();
    addRow(sy);
  }

  QImage out(tw, th, QImage::Format_RGB32);
  if (out.isNull()) return {};
  const std::uint64_t total = static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh);
  for (int ty = 0; ty < th; ++ty) {
    auto* px = reinterpret_cast<QRgb*>(out.scanLine(ty));
    const std::uint64_t* at = sums.data() + static_cast<size_t>(ty) * static_cast<size_t>(tw) * 3u;
    for (int tx = 0; tx < tw; ++tx, at += 3) {
      const auto b = static_cast<int>((at[0] + total / 2) / total), g = static_cast<int>((at[1] + total / 2) / total),
                 r = static_cast<int>((at[2] + total / 2) / total);
      px[tx] = qRgb(r, g, b);
    }
  }
  if (whole) *whole = QSize(sw, sh);
  return out;
}

}  // namespace domicra
