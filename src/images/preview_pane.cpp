/*
 * Implements a QFrame that shows the shared PreviewImage. FillSize tells the loader the
 * device-pixel size to decode a picture to. PictureRect places the picture with FitPicture, using
 * the whole picture's width, height and aspect. paintEvent then scales the possibly reduced pixel
 * buffer into that place. The pane keeps only a reference to the image, so the image must live at
 * least as long as the pane.
 */
#include "images/preview_pane.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace domicra {

PreviewPane::PreviewPane(PreviewImage& image, QWidget* parent) : QFrame(parent), image_(image) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  // The whole pane is painted every time, so nothing of an earlier picture can remain.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

// Rounded up so the decoded picture is never smaller than the drawn area on a fractional device
// pixel ratio: 301 logical pixels at a ratio of 1.5 give 451.5, so 452.
QSize PreviewPane::FillSize() const {
  const QRect inside = contentsRect();
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(std::ceil(inside.width() * ratio)),
               static_cast<int>(std::ceil(inside.height() * ratio)));
}

// FitPicture gives an empty rect when no picture is shown (width, height or aspect zero), and that
// stays empty rather than being moved by the border's offset.
QRect PreviewPane::PictureRect() const {
  const QRect inside = contentsRect();
  QRect fitted = FitPicture(image_.width, image_.height, image_.aspect, inside.width(), inside.height());
  return fitted.isEmpty() ? QRect() : fitted.translated(inside.topLeft());
}

void PreviewPane::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the border
  QPainter painter(this);
  const QRect inside = contentsRect();
  painter.fillRect(inside, Qt::white);
  const QRect target = PictureRect();
  // The whole inside is already white, so returning here leaves an empty white pane. The
  // pixel-size check keeps the QImage view from being built over an unusable buffer.
  if (target.isEmpty() || image_.pixels.empty() || image_.pixelWidth <= 0 || image_.pixelHeight <= 0) return;
  const QImage view(image_.pixels.data(), image_.pixelWidth, image_.pixelHeight, image_.pixelWidth * 4,
                    QImage::Format_RGB32);
  // FitPicture may let a picture reach past the pane, and this clip keeps it off the border.
  painter.setClipRect(inside);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, view);
}

}  // namespace domicra
