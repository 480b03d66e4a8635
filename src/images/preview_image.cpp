#include "images/preview_image.h"

#include "images/gif_preview.h"
#include "pictures/picture_limits.h"

#include <fcntl.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <system_error>

namespace domicra {

PreviewImage& ProgramPreview() {
  static PreviewImage preview;
  return preview;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
static int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QRect FitPicture(int width, int height, float aspect, int paneWidth, int paneHeight) {
  if (width <= 0 || height <= 0 || !(aspect > 0.0f)) return {};
  const double a = aspect;
  if (height < width) {
    const double drawnHeight = paneWidth / a;
    return QRect(0, RoundHalfEven((paneHeight - drawnHeight) / 2), paneWidth, RoundHalfEven(drawnHeight));
  }
  const double drawnWidth = a * paneHeight;
  return QRect(RoundHalfEven((paneWidth - drawnWidth) / 2), 0, RoundHalfEven(drawnWidth), paneHeight);
}

// On a little-endian machine Qt's 0xffRRGGBB pixels lie in memory as blue, green, red, unused,
// which the pane also draws from directly.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

// The picture as 32-bit blue, green, red, unused pixels. Transparent parts show the pane's white.
static void StorePixels(const QImage& picture, PreviewImage& image) {
  QImage rgb;
  if (picture.hasAlphaChannel()) {
    rgb = QImage(picture.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    QPainter painter(&rgb);
    painter.drawImage(0, 0, picture);
  } else {
    rgb = picture.convertToFormat(QImage::Format_RGB32);
  }
  const int w = rgb.width(), h = rgb.height();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u;
    std::memcpy(out, row, static_cast<std::size_t>(w) * 4u);
  }
  image.pixels = std::move(pixels);
  image.pixelWidth = w;
  image.pixelHeight = h;
}

// The most a picture may take decoded. Qt's default (128 MB) refuses a 50-megapixel GIF or BMP,
// which cannot be decoded at a reduced size; larger pictures stay without a preview.
constexpr int kDecodeLimitMB = 256;

// The size at which a picture of the given size fills the pane; invalid when it is not larger.
static QSize ReducedSize(QSize upright, QSize fill) {
  if (!upright.isValid() || upright.isEmpty() || fill.isEmpty()) return {};
  const float aspect = static_cast<float>(upright.width()) / static_cast<float>(upright.height());
  const QRect fitted = FitPicture(upright.width(), upright.height(), aspect, fill.width(), fill.height());
  if (fitted.width() > 0 && fitted.height() > 0 && fitted.width() < upright.width() &&
      fitted.height() < upright.height()) {
    return fitted.size();
  }
  return {};
}

// A GIF larger than the pane goes row by row into the pane's size instead of through a whole
// frame (48 MB for 4000 x 3000). False when the device holds no such GIF or it does not decode
// that way; the device is then back at its start for the full decoder.
static bool DecodeGifToFill(QIODevice& device, PreviewImage& image, int& width, int& height, QSize fill) {
  if (fill.isEmpty()) return false;
  const QByteArray head = device.peek(10);
  if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a"))) return false;
  const auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(head[i])); };
  const QSize screen(byte(6) | (byte(7) << 8), byte(8) | (byte(9) << 8));
  const QSize reduced = ReducedSize(screen, fill);
  if (!reduced.isValid()) return false;
  const qint64 start = device.pos();
  QSize whole;
  const QImage picture = DecodeGifScaled(device, reduced, &whole);
  if (picture.isNull()) {
    device.seek(start);
    return false;
  }
  StorePixels(picture, image);
  width = whole.width();
  height = whole.height();
  return true;
}

// Whether a picture of this size is refused; the refusal names the picture.
static bool Refused(std::uint64_t w, std::uint64_t h, std::string_view name, std::string* refusal) {
  if (!pictures::TooManyPixels(w, h)) return false;
  if (refusal) *refusal = pictures::TooLargeText(name, w, h);
  return true;
}

static bool DecodeFrom(QIODevice& device, PreviewImage& image, int& width, int& height, QSize fill,
                       std::string_view name, std::string* refusal) {
  // The header's claim first: a few bytes may claim gigabytes of pixels.
  const QByteArray head = device.peek(static_cast<qint64>(pictures::kHeaderBytes));
  if (auto claimed = pictures::HeaderSize(std::string_view(head.constData(), static_cast<size_t>(head.size()))))
    if (Refused(claimed->width, claimed->height, name, refusal)) return false;
  if (DecodeGifToFill(device, image, width, height, fill)) return true;
  // Raised once, before the first decode of any thread: previews decode on worker threads.
  static const bool limitRaised = [] {
    if (QImageReader::allocationLimit() < kDecodeLimitMB) QImageReader::setAllocationLimit(kDecodeLimitMB);
    return true;
  }();
  (void)limitRaised;
  QImageReader reader(&device);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return false;

  // The size in the file, and upright (a camera's orientation tag may turn it a quarter).
  const QSize stored = reader.size();
  if (stored.isValid() && Refused(static_cast<std::uint64_t>(stored.width()), static_cast<std::uint64_t>(stored.height()),
                                  name, refusal))
    return false;
  const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
  const QSize upright = turned ? stored.transposed() : stored;

  // The smallest size that still fills the pane; the picture's own size when that is smaller.
  const QSize reduced = ReducedSize(upright, fill);
  // JPEG decodes straight at a reduced size (scaled DCT); other formats decode whole first.
  const bool readerScales = reduced.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize);
  if (readerScales) {
    reader.setScaledSize(turned ? reduced.transposed() : reduced);
    // The fast decoding path: at a fraction of the size its loss cannot be seen.
    reader.setQuality(49);
  }

  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return false;
  const QSize whole = upright.isValid() && !upright.isEmpty() ? upright : picture.size();
  if (reduced.isValid() && picture.size() != reduced) {
    picture = picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (picture.isNull()) return false;
  }
  StorePixels(picture, image);
  width = whole.width();
  height = whole.height();
  return true;
}

// An existing ordinary file whose name does not begin with a full stop.
static bool IsOrdinaryPicturePath(const std::filesystem::path& path) {
  if (path.empty() || path.filename().native().starts_with('.')) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool LoadPreview(PreviewImage& image, const std::filesystem::path& path, QSize fill, std::string* refusal) {
  if (!IsOrdinaryPicturePath(path)) return false;
  // Opened by its native name, which need not be valid UTF-8.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  int width = image.width, height = image.height;
  if (!DecodeFrom(file, image, width, height, fill, path.native(), refusal)) return false;
  image.width = width;
  image.height = height;
  image.aspect = static_cast<float>(width) / static_cast<float>(height);
  return true;
}

}  // namespace domicra
