// The form's look without a style sheet: each kind of control drawn by FormStyle from its palette
// must come out pixel for pixel as the style sheet rule the form used to carry draws it; the sheet
// rules below are that reference. And no control of the main window is styled by a sheet.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>

#include "app/main_window_tables.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/form_style.h"
#include "platform/qt/text_boxes.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

// The form's background colour. Every piece of form is filled with it, the buttons' rules use it
// as their background, and the last check in the look test counts the pixels that differ from it.
const QColor kBackground(224, 224, 190);
// A sunken edge one pixel wide: grey on the top and left, white on the bottom and right. The
// label, box and check box rules all share it.
const QString kSunken = QStringLiteral("border:1px solid; border-color:#808080 #ffffff #ffffff #808080;");

// A 12 by 12 icon filled red, so a tool button draws something of its own inside its edge.
QIcon RedSquare() {
  QPixmap square(12, 12);
  square.fill(Qt::red);
  return QIcon(square);
}

// One control to compare. The size is the control's geometry, and the piece of form around it is 8
// pixels larger each way.
struct LookCase {
  const char* name;
  QSize size;
  QColor text, background;  // as the control's palette gets them
  // The rule that drew the look with a style sheet, given the text and background colours.
  std::function<QString(const QString& text, const QString& background)> rule;
  // Builds the control as a child of the given parent. It is called once for each of the two
  // forms, so both pictures start from an identical control.
  std::function<QWidget*(QWidget* parent)> make;
  bool formStyle = true;  // false: a plain label, coloured by its palette alone
  bool focused = false;   // shot with the keyboard focus in the control
};

// gtest names a case by its description.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// Writes a colour the way a sheet rule takes it: (0, 0, 128) gives "rgb(0,0,128)".
QString Rgb(const QColor& c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// The edit-box rule for the given class name: the sunken edge, no padding or margin, and the given
// text and background colours.
QString BoxRule(const char* kind, const QString& text, const QString& background) {
  return QStringLiteral("%1 { %2 padding:0px; margin:0px; color:%3; background:%4; }")
      .arg(QLatin1String(kind), kSunken, text, background);
}

// The button rule names its own colours, so its cases pass it through fixed, which ignores the
// text and background handed to it.
const QString kButtonRule = QStringLiteral(
    "QPushButton { padding:0px; border:1px solid #6f6f60; border-radius:2px; color:black;"
    " background:qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fbfbf4, stop:1 #d6d6c4); }"
    "QPushButton:hover { background:#fffff0; } QPushButton:pressed { background:#c4c4b0; }");
// The tool button's background is transparent, so the form shows between its edge and its icon
// unless it is hovered or pressed.
const QString kToolRule = QStringLiteral(
    "QToolButton { border:1px solid #8a8a78; border-radius:2px; background:transparent; padding:0px; }"
    "QToolButton:hover { background:#f4f4e2; } QToolButton:pressed { background:#c8c8b0; }");

// Each maker below returns a closure that keeps its text and options, so a case can build its
// control again for the second form.
std::vector<LookCase> Cases() {
  auto label = [](const char* text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return [text, alignment](QWidget* parent) -> QWidget* {
      auto* w = new QLabel(QString::fromLatin1(text), parent);
      w->setAlignment(alignment);
      // Without a sheet the label fills its rectangle only when it auto-fills, from its palette's
      // background; the sheeted label gets its background from the rule.
      w->setAutoFillBackground(true);
      return w;
    };
  };
  auto topLabel = [label](const char* text) { return label(text, Qt::AlignHCenter | Qt::AlignTop); };
  auto labelRule = [](const QString& text, const QString& background) {
    return QStringLiteral("QLabel { %1 padding:0px; color:%2; background:%3; }").arg(kSunken, text, background);
  };
  auto lineEdit = [](const char* text, Qt::Alignment align) {
    return [text, align](QWidget* parent) -> QWidget* {
      auto* w = new QLineEdit(QString::fromLatin1(text), parent);
      w->setAlignment(align);
      // Puts the cursor at the start, so both pictures show the text from its first character.
      w->setCursorPosition(0);
      return w;
    };
  };
  // The form's multi-line box: wrapped lines, a vertical scroll bar always there, here with
  // enough lines to scroll.
  auto textEdit = [](QWidget* parent) -> QWidget* {
    auto* w = new MultiLineBox(parent);
    w->setPlainText(QStringLiteral("First line of a longer text that wraps\nsecond line\nthird\nfourth\nfifth"));
    return w;
  };
  auto checkBox = [](bool checked) {
    return [checked](QWidget* parent) -> QWidget* {
      auto* w = new QCheckBox(QStringLiteral("Add the link"), parent);
      w->setChecked(checked);
      return w;
    };
  };
  auto checkRule = [](const QString& text, const QString& background) {
    return QStringLiteral("QCheckBox { %1 padding-left:2px; color:%2; background:%3; }").arg(kSunken, text, background);
  };
  auto groupBox = [](const char* title) {
    return [title](QWidget* parent) -> QWidget* { return new QGroupBox(QString::fromLatin1(title), parent); };
  };
  auto groupRule = [](const QString& text, const QString& background) {
    return QStringLiteral(
               "QGroupBox { border:1px solid #a0a08c; border-radius:2px; margin-top:%1px; }"
               "QGroupBox::title { subcontrol-origin:margin; subcontrol-position:top left; left:%2px;"
               " padding:0px 3px; color:%3; background:%4; }")
        .arg(DluToPixelsY(4))
        .arg(DluToPixelsX(4))
        .arg(text, background);
  };
  auto pushButton = [](bool down) {
    return [down](QWidget* parent) -> QWidget* {
      auto* w = new QPushButton(QStringLiteral("Select"), parent);
      w->setAutoDefault(false);
      // Shows the pressed state without a click, for the pressed cases.
      w->setDown(down);
      return w;
    };
  };
  auto toolButton = [](bool down) {
    return [down](QWidget* parent) -> QWidget* {
      auto* w = new QToolButton(parent);
      w->setIcon(RedSquare());
      w->setIconSize(QSize(12, 12));
      w->setDown(down);
      return w;
    };
  };
  // Turns a rule that takes no colours into the rule signature by discarding the text and
  // background.
  auto fixed = [](const QString& rule) { return [rule](const QString&, const QString&) { return rule; }; };
  const QColor yellow(255, 255, 0), navy(0, 0, 128), blue(0, 0, 255), cream(250, 250, 170);
  // Each case gives a name, the control's size, its text and background colours, the rule and the
  // maker. Two optional flags follow, formStyle and focused; when left out they stay true and
  // false.
  return {
      {"label", {120, 17}, yellow, navy, labelRule, label(" Company")},
      {"dark label, text to the edge", {40, 17}, yellow, QColor(128, 0, 0), labelRule, label("Realtor's resume")},
      {"label of two lines at the top",
       {150, 32},
       QColor(255, 0, 0),
       QColor(20, 50, 195),
       labelRule,
       topLabel("First line\nand the second")},
      {"label without an edge",
       {150, 32},
       yellow,
       QColor(20, 50, 195),
       [](const QString& t, const QString& b) {
         return QStringLiteral("QLabel { border:none; padding:0px; color:%1; background:%2; }").arg(t, b);
       },
       topLabel("First line\nand the second"),
       false},
      {"box, black on white",
       {200, 17},
       Qt::black,
       Qt::white,
       [](const QString& t, const QString& b) { return BoxRule("QLineEdit", t, b); },
       lineEdit("some text", Qt::AlignLeft | Qt::AlignVCenter)},
      {"coloured box, centred",
       {120, 17},
       blue,
       cream,
       [](const QString& t, const QString& b) { return BoxRule("QLineEdit", t, b); },
       lineEdit("centred", Qt::AlignCenter)},
      {"multi-line box with its scroll bar",
       {220, 60},
       Qt::black,
       Qt::white,
       [](const QString& t, const QString& b) { return BoxRule("QPlainTextEdit", t, b); },
       textEdit},
      {"check box", {180, 19}, blue, cream, checkRule, checkBox(false)},
      {"ticked check box", {180, 19}, blue, cream, checkRule, checkBox(true)},
      {"check box with the focus", {180, 19}, blue, cream, checkRule, checkBox(false), true, true},
      {"box with the focus",
       {120, 17},
       blue,
       cream,
       [](const QString& t, const QString& b) { return BoxRule("QLineEdit", t, b); },
       lineEdit("typing", Qt::AlignLeft | Qt::AlignVCenter),
       true,
       true},
      {"group box", {200, 90}, yellow, QColor(255, 0, 0), groupRule, groupBox("Rialtor")},
      {"group box, longer title", {200, 90}, yellow, QColor(255, 0, 0), groupRule, groupBox("Object of the sale")},
      {"button", {110, 17}, Qt::black, kBackground, fixed(kButtonRule), pushButton(false)},
      {"pressed button", {110, 17}, Qt::black, kBackground, fixed(kButtonRule), pushButton(true)},
      {"tool button", {30, 30}, Qt::black, kBackground, fixed(kToolRule), toolButton(false)},
      {"pressed tool button", {30, 30}, Qt::black, kBackground, fixed(kToolRule), toolButton(true)},
  };
}

// A piece of form: the form's background, with the control at (4, 4).
std::unique_ptr<QWidget> Form(const LookCase& c) {
  auto form = std::make_unique<QWidget>();
  // The control sits at (4, 4) with 4 pixels to spare on each side. A 120 by 17 label, for
  // example, gets a 128 by 25 form.
  form->setFixedSize(c.size + QSize(8, 8));
  form->setAutoFillBackground(true);
  QPalette pal = form->palette();
  pal.setColor(QPalette::Window, kBackground);
  // The form sets its own text colour, so a control that inherits it gets the same colour in both
  // forms.
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  form->setPalette(pal);
  return form;
}

QImage Shot(QWidget& form, QWidget* control, bool focused) {
  // Showing the form polishes it, which applies the sheet, before the grab. Hiding it afterwards
  // means the next form is shot on its own.
  form.show();
  form.ensurePolished();
  if (focused) {
    form.activateWindow();
    // The control can take the keyboard focus only in an active window. The checks report a
    // failure, but the picture is still taken.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    control->setFocus();
    EXPECT_TRUE(control->hasFocus());
  }
  // Converted to one pixel format, so the two grabs can be compared value for value.
  QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  form.hide();
  return image;
}

using FormLook = ::testing::TestWithParam<LookCase>;

TEST_P(FormLook, IsWhatTheStyleSheetDrew) {
  const LookCase& c = GetParam();
  SCOPED_TRACE(c.name);
  // The group box spacing in pixels, matching groupRule: 4 dialog units down for the margin above
  // the frame, and 4 across for the title's left offset. The style has to outlive the control it
  // draws.
  FormStyle style({DluToPixelsY(4), DluToPixelsX(4)});  // outlives the control it draws
  auto sheeted = Form(c);
  QWidget* before = c.make(sheeted.get());
  before->setGeometry(QRect(QPoint(4, 4), c.size));
  // The rule is set on the form and reaches the control by cascading, with the colours written as
  // rgb() strings.
  sheeted->setStyleSheet(c.rule(Rgb(c.text), Rgb(c.background)));

  auto styled = Form(c);
  QWidget* after = c.make(styled.get());
  after->setGeometry(QRect(QPoint(4, 4), c.size));
  // The styled control gets its colours from its palette alone. FormStyle is set only for cases
  // that ask for it; the label without an edge is drawn by the default style.
  SetFormColours(after, c.text, c.background);
  if (c.formStyle) after->setStyle(&style);

  const QImage want = Shot(*sheeted, before, c.focused), got = Shot(*styled, after, c.focused);
  ASSERT_EQ(want.size(), got.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (want.pixel(x, y) != got.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
  if (differing > 0) {  // both pictures, to look at
    // Both pictures are saved in the temporary folder under the case name, with spaces turned into
    // underscores, e.g. form_look_pressed_button_sheet.png and form_look_pressed_button_style.png.
    const QString stem = QDir::temp().filePath(
        QStringLiteral("form_look_%1").arg(QString::fromLatin1(c.name)).replace(QLatin1Char(' '), QLatin1Char('_')));
    want.save(stem + QStringLiteral("_sheet.png"));
    got.save(stem + QStringLiteral("_style.png"));
  }
  // The streamed message is built only when the check fails, and then first holds a real pixel
  // rather than (-1, -1).
  EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y() << ": sheet "
                          << QColor(want.pixel(first)).name().toStdString() << ", style "
                          << QColor(got.pixel(first)).name().toStdString();
  // The control draws something of its own: the comparison is not between two empty forms.
  int notBackground = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) notBackground += QColor(got.pixel(x, y)) != kBackground;
  // More non-background pixels are required than the control is wide, e.g. more than 120 for the
  // first label case.
  EXPECT_GT(notBackground, c.size.width());
}

INSTANTIATE_TEST_SUITE_P(Controls, FormLook, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                           std::string name;
                           // A test name keeps only the letters and digits of the case name, so
                           // "dark label, text to the edge" becomes "darklabeltexttotheedge".
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// SetFormColours puts the background on the box's Base role and the text on its viewport. Both
// scroll bars must keep the application's button and window colours instead of the form's.
TEST(FormColours, ABoxKeepsTheApplicationsColoursOnItsScrollBars) {
  QPlainTextEdit box;
  SetFormColours(&box, Qt::yellow, QColor(0, 0, 128));
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(0, 0, 128));
  EXPECT_EQ(box.viewport()->palette().color(QPalette::Text), QColor(Qt::yellow));
  for (QScrollBar* bar : {box.verticalScrollBar(), box.horizontalScrollBar()}) {
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::ButtonText}) {
      SCOPED_TRACE(role);
      EXPECT_EQ(bar->palette().color(role), QApplication::palette(bar).color(role));
    }
  }
}

// Controls that share a palette made once get the palette each would get on its own: for kinds
// that paint with different roles, the same colours on different kinds, and different colours on
// one kind, in one form.
TEST(FormColours, SharedPalettesAreEachControlsOwn) {
  struct Case {
    std::function<QWidget*(QWidget*)> make;
    QColor text, background;
  };
  auto label = [](QWidget* parent) -> QWidget* { return new QLabel(QStringLiteral("Price"), parent); };
  auto box = [](QWidget* parent) -> QWidget* { return new TextBox(parent); };
  auto button = [](QWidget* parent) -> QWidget* { return new QPushButton(QStringLiteral("Go"), parent); };
  auto lines = [](QWidget* parent) -> QWidget* { return new MultiLineBox(parent); };
  const QColor navy(0, 0, 128), pale(250, 250, 170);
  // Repeated pairs reuse palettes made earlier: yellow on navy for a label and then for boxes, and
  // the same button twice. Boxes, labels and multi-line boxes also appear with differing colours.
  const Case cases[] = {
      {label, Qt::yellow, navy},        {box, Qt::yellow, navy},          {box, Qt::blue, pale},
      {label, Qt::blue, pale},          {button, Qt::black, kBackground}, {box, Qt::black, Qt::white},
      {lines, Qt::blue, pale},          {box, Qt::yellow, navy},          {lines, Qt::black, Qt::white},
      {button, Qt::black, kBackground}, {label, Qt::blue, navy},          {box, Qt::green, navy},
  };
  // A parent with the same colours as Form, but without a fixed size.
  auto Parent = [] {
    auto form = std::make_unique<QWidget>();
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    form->setPalette(pal);
    return form;
  };
  // Controls in shared take their palettes through one FormColours. Controls in single are each
  // coloured by SetFormColours, which is the reference.
  auto shared = Parent(), single = Parent();
  // Kept across the loop, so later cases may be served palettes that earlier ones made.
  FormColours palettes;
  for (const Case& c : cases) {
    QWidget* got = c.make(shared.get());
    QWidget* want = c.make(single.get());
    SCOPED_TRACE(std::string(got->metaObject()->className()) + " " + c.text.name().toStdString() + " on " +
                 c.background.name().toStdString());
    palettes.Set(got, c.text, c.background);
    SetFormColours(want, c.text, c.background);
    // Compares every role in every colour group, not just the roles the control paints with.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto g = static_cast<QPalette::ColorGroup>(group);
        const auto r = static_cast<QPalette::ColorRole>(role);
        EXPECT_EQ(got->palette().color(g, r), want->palette().color(g, r)) << "group " << group << ", role " << role;
      }
    // Whatever roles a kind paints with, its background role must carry the background and its
    // foreground role the text.
    EXPECT_EQ(got->palette().color(got->backgroundRole()), c.background);
    EXPECT_EQ(got->palette().color(got->foregroundRole()), c.text);
  }
}

using MainWindowLook = AppTest;

TEST_F(MainWindowLook, NoControlIsStyledByASheet) {
  int controls = 0;
  // Walks every descendant widget of the main window, not only the direct children.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_TRUE(w->styleSheet().isEmpty());
    // Qt draws a widget with a sheet through a style of this class, so the class name shows
    // whether any sheet is in force.
    EXPECT_STRNE(w->style()->metaObject()->className(), "QStyleSheetStyle");
    // Counts one for each widget whose style is a FormStyle.
    controls += qobject_cast<FormStyle*>(w->style()) != nullptr;
  }
  // Every control of the form but the toolbar's strip, and every tool button, is drawn by the form's
  // style.
  int expected = 0;
  // The expected count is every form control that is not a strip, plus every toolbar entry whose
  // id is not None.
  for (const window_tables::ControlSpec& c : window_tables::kForm) expected += c.kind != window_tables::Kind::Strip;
  for (const window_tables::ToolSpec& t : window_tables::kToolbar) expected += t.id != ControlId::None;
  EXPECT_EQ(controls, expected);
}

}  // namespace
}  // namespace domicra::testing
