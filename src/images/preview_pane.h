// The white, thin-bordered pane that shows the preview picture fitted and centred.
#pragma once

#include <QFrame>

#include "images/preview_image.h"

namespace domicra {

class PreviewPane : public QFrame {
  Q_OBJECT
 public:
  explicit PreviewPane(PreviewImage& image, QWidget* parent = nullptr);

  // The area inside the border in device pixels: the size a picture is decoded to fill.
  QSize FillSize() const;

  // Where the current picture is drawn, in the pane's coordinates; empty when none is shown.
  QRect PictureRect() const;

  PreviewImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PreviewImage& image_;
};

}  // namespace domicra
