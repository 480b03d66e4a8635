// The program's own pictures: every one decodes to the pixels Qt's own PNG reader gives, under the
// names the windows ask for.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <algorithm>
#include <vector>

#include "app/resources.h"

namespace domicra::testing {
namespace {

// Every PNG among the resources, by its path (":/icons/new.png").
QStringList ResourcePaths() {
  QStringList paths;
  for (const char* folder : {":/icons", ":/bitmaps", ":/cursors"}) {
    QDirIterator it(QString::fromLatin1(folder));
    while (it.hasNext()) paths << it.next();
  }
  paths.sort();
  return paths;
}

QImage ReadByQt(const QString& path) {
  QImageReader reader(path, "png");
  return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(Resources, EveryPictureDecodesAsQtsReaderDecodesIt) {
  const QStringList paths = ResourcePaths();
  ASSERT_GE(paths.size(), 14);
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const QString name = path.section(QLatin1Char('/'), -1).chopped(4);
    const QImage want = ReadByQt(path);
    ASSERT_FALSE(want.isNull());
    QImage got;
    if (path.startsWith(QStringLiteral(":/cursors/")))
      got = HandCursor().pixmap().toImage();
    else if (path.startsWith(QStringLiteral(":/icons/")))
      got = ResourceIcon(name).pixmap(want.size()).toImage();
    else
      got = ResourcePicture(name).toImage();
    got = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    // Not an image of one colour: the comparison sees the picture.
    EXPECT_NE(want.pixel(0, 0), want.pixel(want.width() / 2, want.height() / 2));
  }
}

TEST(Resources, APictureFoundAmongTheIconsAndMissingOnesAreNull) {
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {{"about", true}, {"new", true}, {"QVA", true}, {"no_such_picture", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!ResourcePicture(QString::fromLatin1(c.name)).isNull(), c.found);
  }
  EXPECT_TRUE(ResourceIcon(QStringLiteral("no_such_icon")).isNull());
  EXPECT_TRUE(ResourceIcon(QStringLiteral("about")).isNull());  // a bitmap, not an icon
  EXPECT_FALSE(ResourceIcon(QStringLiteral("QV")).isNull());
  EXPECT_EQ(ResourceIcon(QStringLiteral("QVA")).availableSizes(), QList<QSize>{QSize(32, 32)});
}

// The pixel rows of a PNG whose data is stored, not compressed: the filter byte of each row, or
// nothing when its data is compressed.
std::vector<unsigned char> StoredRowFilters(const QByteArray& png, int width, int height) {
  QByteArray zlib;
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const auto length = qFromBigEndian<quint32>(png.constData() + at);
    if (png.mid(at + 4, 4) == "IDAT") zlib += png.mid(at + 8, length);
    at += 12 + static_cast<qsizetype>(length);
  }
  QByteArray rows;
  // After the two bytes of the zlib header: blocks of a header byte (type 0: stored), LEN and NLEN.
  for (qsizetype at = 2; at + 5 <= zlib.size();) {
    if ((zlib[at] & 0x06) != 0) return {};
    const auto length = qFromLittleEndian<quint16>(zlib.constData() + at + 1);
    rows += zlib.mid(at + 5, length);
    if (zlib[at] & 0x01) break;  // the last block
    at += 5 + length;
  }
  const qsizetype stride = 1 + 4 * static_cast<qsizetype>(width);
  if (rows.size() != stride * height) return {};
  std::vector<unsigned char> filters;
  for (int y = 0; y < height; ++y) filters.push_back(static_cast<unsigned char>(rows[y * stride]));
  return filters;
}

// The main window decodes its small pictures on the way to the screen: they are kept without
// compression and without row filters, which cost more time than the rest of reading them.
TEST(Resources, SmallPicturesAreStoredPlain) {
  int small = 0;
  for (const QString& path : ResourcePaths()) {
    const QImage image = ReadByQt(path);
    if (image.width() * image.height() > 64 * 64) continue;
    SCOPED_TRACE(path.toStdString());
    ++small;
    QResource resource(path);
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    const std::vector<unsigned char> filters =
        StoredRowFilters(resource.uncompressedData(), image.width(), image.height());
    ASSERT_EQ(filters.size(), static_cast<size_t>(image.height())) << "the data is compressed";
    EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), image.height()) << "rows are filtered";
  }
  EXPECT_GE(small, 12);  // the toolbar's and windows' icons, two bitmaps and the cursor
}

}  // namespace
}  // namespace domicra::testing
