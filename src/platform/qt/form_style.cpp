/*
 * A QProxyStyle over its own copy of the application's style draws sunken edges for line edits,
 * labels, scroll areas and check boxes, and antialiased rounded borders for push buttons, tool
 * buttons and group boxes; other elements go to the base style. subElementRect and subControlRect
 * fix the geometry that the draw methods then ask for, so the two must stay in step. Fills use
 * fixed colours, while text and backgrounds come from palettes built by ColouredPalette.
 * FormColours caches one palette per widget class and colour pair, so a form's many controls share
 * it.
 */
#include "platform/qt/form_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

namespace domicra {

namespace {

// Fixed colours for edges, borders and button fills; only text and backgrounds come from a
// widget's palette.
const QColor kEdgeDark(0x80, 0x80, 0x80);
const QColor kEdgeLight(0xff, 0xff, 0xff);
const QColor kFrameLine(0xa0, 0xa0, 0x8c);
const QColor kButtonLine(0x6f, 0x6f, 0x60);
const QColor kButtonTop(0xfb, 0xfb, 0xf4);
const QColor kButtonBottom(0xd6, 0xd6, 0xc4);
const QColor kButtonHover(0xff, 0xff, 0xf0);
const QColor kButtonPressed(0xc4, 0xc4, 0xb0);
const QColor kToolLine(0x8a, 0x8a, 0x78);
const QColor kToolHover(0xf4, 0xf4, 0xe2);
const QColor kToolPressed(0xc8, 0xc8, 0xb0);
// Corner radius in pixels; corner arcs use a diameter of 2 * kRadius - 1, that is 3.
constexpr int kRadius = 2;
constexpr int kCheckPadding = 2;  // between the edge and the check mark's square

// The base style: the application's, by name, so that what this style does not draw looks as the
// rest of the program.
QStyle* BaseStyle() {
  // QApplication::style() can be null; then, or when the name is empty or the factory does not
  // know it, Fusion is used.
  QString name = QApplication::style() ? QApplication::style()->name() : QString();
  QStyle* style = name.isEmpty() ? nullptr : QStyleFactory::create(name);
  return style ? style : QStyleFactory::create(QStringLiteral("Fusion"));
}

// A thin sunken edge: dark above and on the left, light below and on the right; the dark lines
// take the corners they share with the light ones.
void DrawSunkenEdge(QPainter* p, const QRect& r) {
  // The light lines are drawn first, so the dark ones painted over them take the bottom-left and
  // top-right corner pixels.
  p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kEdgeLight);
  p->fillRect(QRect(r.right(), r.top(), 1, r.height()), kEdgeLight);
  p->fillRect(QRect(r.left(), r.top(), 1, r.height()), kEdgeDark);
  p->fillRect(QRect(r.left(), r.top(), r.width(), 1), kEdgeDark);
}

// The outline of a one-pixel rounded border, through the middle of its line: what its background
// fills.
QPainterPath RoundedInside(const QRect& box) {
  // In QRectF, right() and bottom() are one past the last pixel, so moving half a pixel inward
  // from each edge puts the path through the centres of the border pixels.
  const QRectF rect(box);
  const qreal half = 0.5, r = kRadius;
  QPainterPath path;
  qreal y = rect.y() + half;
  path.moveTo(rect.x() + r, y);
  path.lineTo(rect.right() - r, y);
  qreal x = rect.right() - half;
  // Negative spans sweep clockwise, so the outline runs along the top, down the right side, along
  // the bottom and back up the left side.
  path.arcTo(x - 2 * r + 1, y, r * 2 - 1, r * 2 - 1, 90, -90);
  path.lineTo(x, rect.bottom() - r);
  y = rect.bottom() - half;
  path.arcTo(x - 2 * r + 1, y - 2 * r + 1, r * 2 - 1, r * 2 - 1, 0, -90);
  path.lineTo(rect.x() + r, y);
  x = rect.left() + half;
  path.arcTo(x, rect.bottom() - 2 * r + half, r * 2 - 1, r * 2 - 1, 270, -90);
  path.lineTo(x, rect.top() + r);
  path.arcTo(x, rect.top() + half, r * 2 - 1, r * 2 - 1, 180, -90);
  path.closeSubpath();
  return path;
}

// A one-pixel border with rounded corners: straight sides, then a quarter arc at each corner,
// antialiased.
void DrawRoundedBorder(QPainter* p, const QRect& box, const QColor& colour) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const qreal x = box.x(), y = box.y(), w = box.width(), h = box.height(), r = kRadius, d = 2 * r - 1;
  p->setPen(Qt::NoPen);
  p->setBrush(colour);
  // The straight sides leave kRadius pixels at each end for the arcs: with w 20, the top runs 16
  // pixels starting at x + 2.
  p->drawRect(QRectF(x + r, y + h - 1, w - 2 * r, 1));  // bottom
  p->drawRect(QRectF(x + w - 1, y + r, 1, h - 2 * r));  // right
  p->drawRect(QRectF(x, y + r, 1, h - 2 * r));          // left
  p->drawRect(QRectF(x + r, y, w - 2 * r, 1));          // top
  QPen pen(colour, 1, Qt::SolidLine, Qt::SquareCap);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  const qreal left = x + r, right = x + w - r, top = y + r, bottom = y + h - r;
  // Each corner is drawn as two eighth-circle arcs that meet on its diagonal, eight in all. Angles
  // are in sixteenths of a degree.
  p->drawArc(QRectF(left - r + 0.5, y + h - 2 * r + 0.5, d, d), -90 * 16, -45 * 16);
  p->drawArc(QRectF(right - r + 0.5, y + h - 2 * r + 0.5, d, d), -90 * 16, 45 * 16);
  p->drawArc(QRectF(x + w - 2 * r + 0.5, top - r + 0.5, d, d), 45 * 16, -45 * 16);
  p->drawArc(QRectF(x + w - 2 * r + 0.5, bottom - r + 0.5, d, d), 315 * 16, 45 * 16);
  p->drawArc(QRectF(x + 0.5, top - r + 0.5, d, d), 135 * 16, 45 * 16);
  p->drawArc(QRectF(x + 0.5, bottom - r + 0.5, d, d), 180 * 16, 45 * 16);
  p->drawArc(QRectF(left - r + 0.5, y + 0.5, d, d), 135 * 16, -45 * 16);
  p->drawArc(QRectF(right - r + 0.5, y + 0.5, d, d), 45 * 16, 45 * 16);
  p->restore();
}

// The fill reaches the middle of the border line; each caller draws the border afterwards over the
// fill's soft edge.
void FillRounded(QPainter* p, const QRect& box, const QBrush& brush) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->fillPath(RoundedInside(box), brush);
  p->restore();
}

// These are the widgets whose single frame line DrawSunkenEdge draws, so their frame width is one
// pixel.
bool IsFramed(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w);
}

int TextFlags(const QStyle* style, const QStyleOption* option, const QWidget* widget) {
  int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  // Adds TextHideMnemonic when the style's SH_UnderlineShortcut hint is off, so shortcut
  // underlines follow that hint.
  if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
  return flags;
}

}  // namespace

// Each FormStyle wraps a base style instance of its own; QProxyStyle takes ownership of it.
FormStyle::FormStyle(FormMetrics metrics) : QProxyStyle(BaseStyle()), metrics_(metrics) {}

void FormStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // Without WA_Hover, buttons get no State_MouseOver and no repaint when the pointer enters or
  // leaves, and the hover colours below would never show.
  if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) widget->setAttribute(Qt::WA_Hover);
}

int FormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_DefaultFrameWidth && IsFramed(widget)) return 1;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect FormStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  // Every element handled here lies one pixel inside the option rect, within the one-pixel edge or
  // border.
  const QRect inside = option->rect.adjusted(1, 1, -1, -1);
  switch (element) {
    case SE_LineEditContents:
    case SE_FrameContents:
    case SE_ShapedFrameContents:
    case SE_PushButtonContents: return inside;
    case SE_CheckBoxIndicator: {
      const QRect room = inside.adjusted(kCheckPadding, 0, 0, 0);
      const int w = pixelMetric(PM_IndicatorWidth, option, widget), h = pixelMetric(PM_IndicatorHeight, option, widget);
      // The indicator sits kCheckPadding pixels from the inner left and is centred vertically:
      // with an inner height of 20 and an indicator of 13, its top is 3 pixels down.
      return QRect(room.left(), room.top() + (room.height() - h) / 2, w, h);
    }
    case SE_CheckBoxContents: {
      const QRect room = inside.adjusted(kCheckPadding, 0, 0, 0);
      // The label starts after the padding, the indicator width and the label spacing, so it never
      // overlaps the indicator drawn in CE_CheckBox.
      return room.adjusted(
          pixelMetric(PM_IndicatorWidth, option, widget) + pixelMetric(PM_CheckBoxLabelSpacing, option, widget), 0, 0,
          0);
    }
    // The whole control, edge included, takes clicks.
    case SE_CheckBoxClickRect: return option->rect;
    default: return QProxyStyle::subElementRect(element, option, widget);
  }
}

QRect FormStyle::GroupBoxTitle(const QStyleOptionComplex* option) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  // An empty rect stands for "no title"; drawComplexControl tests isEmpty to skip both the clip
  // and the title drawing.
  if (!box || box->text.isEmpty()) return {};
  // The title's text, with room for a space after it, and three pixels either side.
  const QFontMetrics& fm = option->fontMetrics;
  const int text =
      std::max(fm.horizontalAdvance(box->text), fm.size(Qt::TextShowMnemonic, box->text + QLatin1Char(' ')).width());
  // The 6 extra pixels are taken off again by title.adjusted(3, 0, -3, 0) before the text is
  // drawn.
  const QSize size(text + 6, fm.height());
  // The title is top-aligned with the box, so the frame, metrics_.frameTop lower, can pass behind
  // it.
  return QRect(option->rect.topLeft() + QPoint(metrics_.titleLeft, 0), size);
}

QRect FormStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
  if (control == CC_GroupBox) {
    const QRect frame = option->rect.adjusted(0, metrics_.frameTop, 0, 0);
    switch (sub) {
      case SC_GroupBoxFrame: return frame;
      // The contents lie one pixel inside the frame's border line.
      case SC_GroupBoxContents: return frame.adjusted(1, 1, -1, -1);
      case SC_GroupBoxLabel: return GroupBoxTitle(option);
      // Other group box parts, such as a check box, get an empty rect.
      default: return {};
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

void FormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  switch (element) {
    case PE_PanelLineEdit:
      // The Base brush fills the whole rect first, then the edge is drawn over its outer pixels.
      painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
      DrawSunkenEdge(painter, option->rect);
      return;
    case PE_FrameLineEdit:
    // These draw only the edge and leave the interior to the widget.
    case PE_Frame: DrawSunkenEdge(painter, option->rect); return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void FormStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  switch (element) {
    case CE_ShapedFrame: DrawSunkenEdge(painter, option->rect); return;
    case CE_CheckBox: {
      const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
      // Without button options, break passes the element to the base style at the end.
      if (!button) break;
      painter->fillRect(option->rect, option->palette.brush(QPalette::Window));
      DrawSunkenEdge(painter, option->rect);
      // The copied options have their rect moved to each part in turn, so the base style draws the
      // indicator and the label within this style's geometry.
      QStyleOptionButton part(*button);
      part.rect = subElementRect(SE_CheckBoxIndicator, button, widget);
      QProxyStyle::drawPrimitive(PE_IndicatorCheckBox, &part, painter, widget);
      part.rect = subElementRect(SE_CheckBoxContents, button, widget);
      QProxyStyle::drawControl(CE_CheckBoxLabel, &part, painter, widget);
      if (button->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*button);
        // The focus frame hugs the label's text, 2 pixels wider and 1 taller on each side, and is
        // clipped so it never reaches outside the control.
        focus.rect = itemTextRect(button->fontMetrics, part.rect, Qt::AlignLeft | Qt::AlignVCenter,
                                  button->state & State_Enabled, button->text)
                         .adjusted(-2, -1, 2, 1)
                         .intersected(option->rect);
        QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
      }
      return;
    }
    case CE_PushButton:
    case CE_PushButtonBevel: {
      const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
      if (!button) break;
      QBrush background;
      // Pressed or checked comes first, then hover only when enabled, and otherwise the gradient,
      // so a disabled button never shows the hover colour.
      if (option->state & (State_Sunken | State_On)) {
        background = kButtonPressed;
      } else if ((option->state & State_MouseOver) && (option->state & State_Enabled)) {
        background = kButtonHover;
      } else {
        QLinearGradient shade(0, 0, 0, 1);
        // ObjectBoundingMode stretches 0 to 1 over the filled shape's bounding box, so the
        // gradient spans the button from top to bottom at any height.
        shade.setCoordinateMode(QGradient::ObjectBoundingMode);
        shade.setColorAt(0, kButtonTop);
        shade.setColorAt(1, kButtonBottom);
        background = shade;
      }
      FillRounded(painter, option->rect, background);
      DrawRoundedBorder(painter, option->rect, kButtonLine);
      // The bevel alone gets only the background and border; CE_PushButton also draws its text
      // here, centred in the contents rect, instead of through the base style.
      if (element == CE_PushButton)
        drawItemText(painter, subElementRect(SE_PushButtonContents, option, widget), TextFlags(this, option, widget),
                     option->palette, option->state & State_Enabled, button->text, QPalette::ButtonText);
      return;
    }
    default: break;
  }
  // Reached by unhandled elements and by the breaks when the options are not button options.
  QProxyStyle::drawControl(element, option, painter, widget);
}

void FormStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (control == CC_GroupBox) {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (!box) return;
    const QRect title = GroupBoxTitle(option);
    // The frame passes behind the title.
    painter->save();
    // Clipping out the title rect leaves a gap in the border for the title; restore lifts the clip
    // before the title's background is filled.
    if (!title.isEmpty()) painter->setClipRegion(QRegion(option->rect) - title);
    DrawRoundedBorder(painter, subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget), kFrameLine);
    painter->restore();
    if (!title.isEmpty()) {
      // The title's background is the palette's Window, which ColouredPalette sets to the
      // requested background.
      painter->fillRect(title, option->palette.brush(QPalette::Window));
      drawItemText(painter, title.adjusted(3, 0, -3, 0), TextFlags(this, option, widget), option->palette,
                   option->state & State_Enabled, box->text, QPalette::WindowText);
    }
    return;
  }
  if (control == CC_ToolButton) {
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!tool) return;
    // Nothing is filled unless the button is pressed, or hovered while enabled.
    if (option->state & State_Sunken)
      FillRounded(painter, option->rect, kToolPressed);
    else if ((option->state & State_MouseOver) && (option->state & State_Enabled))
      FillRounded(painter, option->rect, kToolHover);
    DrawRoundedBorder(painter, option->rect, kToolLine);
    // The icon or text is drawn by the base style one pixel inside the border.
    QStyleOptionToolButton label(*tool);
    label.rect = option->rect.adjusted(1, 1, -1, -1);
    QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

namespace {

QPalette ColouredPalette(const QWidget* widget, const QColor& text, const QColor& background) {
  QPalette pal = widget->palette();
  // setColor without a group sets every colour group, so active, inactive and disabled states all
  // get the same colours; the widget's own background and foreground roles are included in case
  // they are not among the listed ones.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window, widget->backgroundRole()})
    pal.setColor(role, background);
  for (QPalette::ColorRole role :
       {QPalette::ButtonText, QPalette::WindowText, QPalette::Text, widget->foregroundRole()})
    pal.setColor(role, text);
  return pal;
}

void SetColouredPalette(QWidget* widget, const QPalette& pal) {
  // Left alone, this palette would also reach the widget's children, its scroll bars among them.
  widget->setPalette(pal);
  // A box's scroll bars keep the application's colours.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
      QPalette own = QApplication::palette(bar);
      // Marking every role as set stops the bar from inheriting the area's coloured palette, so it
      // keeps the application's colours.
      own.setResolveMask(~QPalette::ResolveMask(0));
      bar->setPalette(own);
    }
  }
}

}  // namespace

void SetFormColours(QWidget* widget, const QColor& text, const QColor& background) {
  SetColouredPalette(widget, ColouredPalette(widget, text, background));
}

void FormColours::Set(QWidget* widget, const QColor& text, const QColor& background) {
  // The key includes each colour's validity, so an invalid colour and a valid one with the same
  // rgba value get separate palettes.
  const Key key{widget->metaObject(), text.rgba(), text.isValid(), background.rgba(), background.isValid()};
  auto it = palettes_.find(key);
  // Only the first widget of a key builds the palette, starting from its own palette; later
  // widgets reuse it, which is why they must share a parent.
  if (it == palettes_.end()) it = palettes_.emplace(key, ColouredPalette(widget, text, background)).first;
  SetColouredPalette(widget, it->second);
}

}  // namespace domicra
