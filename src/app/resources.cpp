#include "app/resources.h"

#include <QFile>

namespace domicra {

// The resources are PNG files. Naming the format keeps Qt from loading every picture-format
// plugin to guess it: those load when a picture of another format is first opened.
QPixmap ResourcePicture(const QString& name) {
  QPixmap bitmap(QStringLiteral(":/bitmaps/%1.png").arg(name), "PNG");
  if (!bitmap.isNull()) return bitmap;
  return QPixmap(QStringLiteral(":/icons/%1.png").arg(name), "PNG");
}

QIcon ResourceIcon(const QString& name) {
  QString path = QStringLiteral(":/icons/%1.png").arg(name);
  if (!QFile::exists(path)) return QIcon();
  QPixmap picture(path, "PNG");
  return picture.isNull() ? QIcon() : QIcon(picture);
}

QCursor HandCursor() {
  QPixmap shape(QStringLiteral(":/cursors/h_point.png"), "PNG");
  if (shape.isNull()) return QCursor(Qt::PointingHandCursor);
  // The tip of the pointing finger is the hot spot.
  return QCursor(shape, 9, 1);
}

}  // namespace domicra
