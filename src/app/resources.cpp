#include "app/resources.h"

#include <QFile>

namespace domicra {

QPixmap ResourcePicture(const QString& name) {
  QPixmap bitmap(QStringLiteral(":/bitmaps/%1.png").arg(name));
  if (!bitmap.isNull()) return bitmap;
  return QPixmap(QStringLiteral(":/icons/%1.png").arg(name));
}

QIcon ResourceIcon(const QString& name) {
  QString path = QStringLiteral(":/icons/%1.png").arg(name);
  if (!QFile::exists(path)) return QIcon();
  return QIcon(path);
}

QCursor HandCursor() {
  QPixmap shape(QStringLiteral(":/cursors/h_point.png"));
  if (shape.isNull()) return QCursor(Qt::PointingHandCursor);
  // The tip of the pointing finger is the hot spot.
  return QCursor(shape, 9, 1);
}

}  // namespace domicra
