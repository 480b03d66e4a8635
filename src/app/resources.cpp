#include "app/resources.h"

#include <png.h>

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <memory>

namespace domicra {

namespace {

// The resources are PNG files, decoded by libpng itself: Qt's image reader reads the metadata of
// every picture-format plugin installed the first time it opens a picture, which would be on the
// way to the main window; those load when a picture of another format is first opened.
QImage PngResource(const QString& path) {
  QResource resource(path);
  if (!resource.isValid()) return {};
  const QByteArray data = resource.uncompressedData();
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.constData(), static_cast<size_t>(data.size()))) return {};
  png.format = PNG_FORMAT_BGRA;  // the byte order of QImage::Format_ARGB32 on a little-endian machine
  QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 is stored as B, G, R, A");
  if (image.isNull() ||
      !png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
    png_image_free(&png);
    return {};
  }
  return image;
}

// An icon whose picture is read the first time it is drawn or asked for, not when a window is
// given it: on the way to a window the icon is rarely needed yet.
class ResourceIconEngine : public QIconEngine {
 public:
  explicit ResourceIconEngine(QString path) : path_(std::move(path)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Loaded().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Loaded().availableSizes(mode, state);
  }
  // Made only for a resource that exists (ResourceIcon): a window asks this when given the icon.
  bool isNull() override { return loaded_ && icon_.isNull(); }
  QString key() const override { return QStringLiteral("domicra-resource"); }
  QIconEngine* clone() const override { return new ResourceIconEngine(*this); }

 private:
  const QIcon& Loaded() {
    if (!loaded_) {
      const QImage image = PngResource(path_);
      icon_ = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
      loaded_ = true;
    }
    return icon_;
  }

  QString path_;
  bool loaded_ = false;
  QIcon icon_;
};

}  // namespace

QPixmap ResourcePicture(const QString& name) {
  QImage bitmap = PngResource(QStringLiteral(":/bitmaps/%1.png").arg(name));
  if (bitmap.isNull()) bitmap = PngResource(QStringLiteral(":/icons/%1.png").arg(name));
  return bitmap.isNull() ? QPixmap() : QPixmap::fromImage(bitmap);
}

QIcon ResourceIcon(const QString& name) {
  QString path = QStringLiteral(":/icons/%1.png").arg(name);
  if (!QResource(path).isValid()) return QIcon();
  return QIcon(new ResourceIconEngine(path));
}

QCursor HandCursor() {
  const QImage shape = PngResource(QStringLiteral(":/cursors/h_point.png"));
  if (shape.isNull()) return QCursor(Qt::PointingHandCursor);
  // The tip of the pointing finger is the hot spot.
  return QCursor(QPixmap::fromImage(shape), 9, 1);
}

}  // namespace domicra
