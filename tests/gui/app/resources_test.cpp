// The program's own pictures: every one decodes to the pixels Qt's own PNG reader gives, under the
// names the windows ask for.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>
#include <QImageReader>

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

}  // namespace
}  // namespace domicra::testing
