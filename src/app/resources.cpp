#include "app/resources.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace domicra {

// The resources are PNG files. Read as PNG only, Qt does not load every picture-format plugin to
// guess their format: those load when a picture of another format is first opened.
static QPixmap PngResource(const QString& path) {
  if (!QFile::exists(path)) return {};
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QPixmap ResourcePicture(const QString& name) {
  QPixmap bitmap = PngResource(QStringLiteral(":/bitmaps/%1.png").arg(name));
  if (!bitmap.isNull()) return bitmap;
  return PngResource(QStringLiteral(":/icons/%1.png").arg(name));
}

QIcon ResourceIcon(const QString& name) {
  QString path = QStringLiteral(":/icons/%1.png").arg(name);
  if (!QFile::exists(path)) return QIcon();
  QPixmap picture = PngResource(path);
  return picture.isNull() ? QIcon() : QIcon(picture);
}

QCursor HandCursor() {
  QPixmap shape = PngResource(QStringLiteral(":/cursors/h_point.png"));
  if (shape.isNull()) return QCursor(Qt::PointingHandCursor);
  // The tip of the pointing finger is the hot spot.
  return QCursor(shape, 9, 1);
}

}  // namespace domicra
