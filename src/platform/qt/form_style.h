// The look of the program's forms without a style sheet. Qt's style sheets re-style every control
// one by one when a window opens, which was most of the time the main window took to appear; this
// style draws the same look directly: boxes and labels with a thin sunken edge, group boxes with
// a thin rounded frame and a coloured title, and light rounded buttons. A control's colours are
// its palette's (SetFormColours).
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>
#include <map>
#include <tuple>

namespace domicra {

// Where a group box's frame and title lie, in pixels.
struct FormMetrics {
  int frameTop = 0;   // the frame's top edge below the box's top, leaving room for the title
  int titleLeft = 0;  // the title's distance from the box's left side
};

// Set on each control of a form (QWidget::setStyle); the controls' children keep the
// application's style. Draws labels, single- and multi-line boxes, check boxes, group boxes,
// push buttons and tool buttons; anything else is left to the application's style.
class FormStyle : public QProxyStyle {
  Q_OBJECT
 public:
  explicit FormStyle(FormMetrics metrics);

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

 private:
  QRect GroupBoxTitle(const QStyleOptionComplex* option) const;

  FormMetrics metrics_;
};

// Gives a control the colours its text and background are painted in, in every role the controls
// paint their text and background with, in every state. For a group box: its title's colours.
void SetFormColours(QWidget* widget, const QColor& text, const QColor& background);

// SetFormColours for the many controls of one form: the controls of one kind with the same
// colours share one palette, made once. All must have the same parent, whose palette is set.
class FormColours {
 public:
  void Set(QWidget* widget, const QColor& text, const QColor& background);

 private:
  using Key = std::tuple<const QMetaObject*, QRgb, bool, QRgb, bool>;
  std::map<Key, QPalette> palettes_;
};

}  // namespace domicra
