// One preview as the image slot dialog makes it, as a whole process, so that it can be timed
// against other programs' whole processes (djpeg, vipsthumbnail):
//
//   domicra_preview_once --pane-size            prints the pane's inside in pixels, WxH
//   domicra_preview_once --make-pictures DIR    writes camera-like test pictures into DIR
//   domicra_preview_once [--full] [--memory] --fill WxH FILE
//
// Reads FILE and decodes it to fill the pane, as the dialog does. --full decodes the whole
// picture first and scales it down afterwards (the way GIF and BMP previews were made before the
// row-by-row GIF reduction), for comparison. --memory prints the peak memory that the decode
// added, in kB, and the buffer's size.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "images/preview_image.h"
#include "platform/qt/dialog_units.h"
#include "support/photo_like.h"
#include "support/temp_dir.h"

namespace {

using namespace domicra;

long PeakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The whole picture, scaled smoothly to the size that fills the pane and laid over white.
bool FullThenScale(PreviewImage& image, const char* file, QSize fill) {
  QImageReader::setAllocationLimit(256);
  QImageReader reader(QString::fromLocal8Bit(file));
  reader.setAutoTransform(true);
  QImage picture;
  if (!reader.read(&picture)) return false;
  const QSize whole = picture.size();
  const float aspect = static_cast<float>(whole.width()) / static_cast<float>(whole.height());
  const QRect fitted = FitPicture(whole.width(), whole.height(), aspect, fill.width(), fill.height());
  if (fitted.width() < whole.width() && fitted.height() < whole.height())
    picture = picture.scaled(fitted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage rgb(picture.size(), QImage::Format_RGB32);
  rgb.fill(Qt::white);
  QPainter(&rgb).drawImage(0, 0, picture);
  image.pixels.assign(rgb.constBits(), rgb.constBits() + rgb.sizeInBytes());
  image.pixelWidth = rgb.width();
  image.pixelHeight = rgb.height();
  image.width = whole.width();
  image.height = whole.height();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--pane-size") == 0) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The pane's rectangle in the dialog, less its one-pixel border.
    const QSize pane = DluRect(155, 20, 182, 156).size() - QSize(2, 2);
    std::printf("%dx%d\n", pane.width(), pane.height());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--make-pictures") == 0) {
    const QString dir = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    testing::PhotoLike(6000, 4000).save(dir + QStringLiteral("photo6000.jpg"), "JPG", 90);
    const QImage medium = testing::PhotoLike(4000, 3000);
    medium.save(dir + QStringLiteral("photo4000.jpg"), "JPG", 90);
    medium.save(dir + QStringLiteral("photo4000.png"), "PNG");
    medium.save(dir + QStringLiteral("photo4000.bmp"), "BMP");
    testing::WriteBytes(std::string(argv[2]) + "/photo4000.gif", testing::PhotoLikeGif(4000, 3000));
    return 0;
  }
  bool full = false, memory = false;
  QSize fill;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full") == 0) {
      full = true;
    } else if (std::strcmp(argv[i], "--memory") == 0) {
      memory = true;
    } else if (std::strcmp(argv[i], "--fill") == 0 && i + 1 < argc) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2) fill = QSize(w, h);
    } else {
      file = argv[i];
    }
  }
  if (!file || fill.isEmpty()) {
    std::fprintf(stderr, "usage: domicra_preview_once [--full] [--memory] --fill WxH FILE\n");
    return 2;
  }
  const long before = PeakKb();
  PreviewImage image;
  const bool ok = full ? FullThenScale(image, file, fill) : LoadPreview(image, file, fill);
  if (!ok) return 1;
  if (memory) std::printf("%ld %dx%d\n", PeakKb() - before, image.pixelWidth, image.pixelHeight);
  return 0;
}
