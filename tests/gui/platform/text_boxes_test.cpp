// The multi-line Windows-1252 box under the main window's rules and the picture comment's rules:
// what typing, pasting and an input method leave in it, what it refuses and where it stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <string>

#include "platform/qt/qt_text.h"
#include "platform/qt/text_boxes.h"

namespace domicra {
namespace {

// The main window's rules, with a small limit.
MultiLineRules FormRules() {
  MultiLineRules rules;
  rules.maxChars = 10;
  return rules;
}

// The picture comment's rules, with the same small limit.
MultiLineRules CommentRules() {
  MultiLineRules rules = FormRules();
  rules.enterToDialog = true;
  rules.dropRefused = true;
  rules.refusalTip = false;
  rules.keepUnedited = true;
  return rules;
}

enum class Input { Keys, OneKey, Paste, InputMethod, CtrlEnter, Enter, ShiftEnter };

struct Case {
  const char* name;
  bool comment;       // the comment's rules, else the form's
  std::string start;  // set by the program; the cursor then goes to the end
  bool selectAll;     // the input replaces the whole text
  Input input;
  QString text;
  std::string expected;
  QString refused;  // the first character refused, empty when none was
  bool cut;         // the limit cut some of the input
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Sends text as key presses, one character (a surrogate pair together) at a time.
void Keys(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
    i += n - 1;
  }
}

void WaitForTooltipGone() {
  QToolTip::hideText();
  QElapsedTimer timer;
  timer.start();
  while (QToolTip::isVisible() && timer.elapsed() < 3000) QTest::qWait(20);
}

// clang-format off
const Case kCases[] = {
  {"FormTypesWindows1252",             false, "",          false, Input::Keys,        QStringLiteral("ab\u20AC\u00E9"), "ab\x80\xE9", {}, false},
  {"FormRefusesATypedCharacter",       false, "ok",        false, Input::Keys,        QStringLiteral("\u0416!"),        "ok!",        QStringLiteral("\u0416"), false},
  {"FormRefusesATypedSurrogatePair",   false, "ok",        false, Input::Keys,        QStringLiteral("\U0001F600"),     "ok",         QStringLiteral("\U0001F600"), false},
  {"FormRefusesAKeyTextWhole",         false, "",          false, Input::OneKey,      QStringLiteral("x\u0416y"),       "",           QStringLiteral("\u0416"), false},
  {"FormRefusesAPasteWhole",           false, "ok",        false, Input::Paste,       QStringLiteral("abc\u4E2Ddef"),   "ok",         QStringLiteral("\u4E2D"), false},
  {"FormRefusesACommitWhole",          false, "",          false, Input::InputMethod, QStringLiteral("x\u0416y"),       "",           QStringLiteral("\u0416"), false},
  {"FormTakesACommit",                 false, "",          false, Input::InputMethod, QStringLiteral("\u00E9t\u00E9"),  "\xE9t\xE9",  {}, false},
  {"FormPasteBreaksLinesAsCrLf",       false, "",          false, Input::Paste,       QStringLiteral("a\r\nb\rc\nd"),   "a\r\nb\r\nc\r\nd", {}, false},
  {"FormPastedSeparatorsBreakLines",   false, "",          false, Input::Paste,       QStringLiteral("a\u2029b\u2028c"), "a\r\nb\r\nc", {}, false},
  {"FormPasteStopsAtTheLimit",         false, "",          false, Input::Paste,       QStringLiteral("abcdefghijkl"),   "abcdefghij", {}, true},
  {"FormPasteCountsABreakTwo",         false, "",          false, Input::Paste,       QStringLiteral("abcd\nefghij"),   "abcd\r\nefgh", {}, true},
  {"FormTypingStopsAtTheLimit",        false, "12345678",  false, Input::Keys,        QStringLiteral("9ab"),            "123456789a", {}, true},
  {"FormTypingReplacesTheSelection",   false, "1234567890", true, Input::Keys,        QStringLiteral("xy"),             "xy",         {}, false},
  {"FormCtrlEnterBreaksTheLine",       false, "12345678",  false, Input::CtrlEnter,   {},                               "12345678\r\n", {}, false},
  {"FormCtrlEnterNeedsRoomForTwo",     false, "123456789", false, Input::CtrlEnter,   {},                               "123456789",  {}, true},
  {"FormEnterInsertsNothing",          false, "ab",        false, Input::Enter,       {},                               "ab",         {}, false},
  {"FormShiftEnterInsertsNothing",     false, "ab",        false, Input::ShiftEnter,  {},                               "ab",         {}, false},

  {"CommentTypesWindows1252",          true,  "",          false, Input::Keys,        QStringLiteral("ab\u20AC\u00E9"), "ab\x80\xE9", {}, false},
  {"CommentRefusesATypedCharacter",    true,  "ok",        false, Input::Keys,        QStringLiteral("\u0416!"),        "ok!",        QStringLiteral("\u0416"), false},
  {"CommentRefusesATypedSurrogatePair", true, "ok",        false, Input::Keys,        QStringLiteral("\U0001F600"),     "ok",         QStringLiteral("\U0001F600"), false},
  {"CommentKeepsTheRestOfAKeyText",    true,  "",          false, Input::OneKey,      QStringLiteral("x\u0416y"),       "xy",         QStringLiteral("\u0416"), false},
  {"CommentKeepsTheRestOfAPaste",      true,  "",          false, Input::Paste,       QStringLiteral("a\u4E2Db\r\nc"),  "ab\r\nc",    QStringLiteral("\u4E2D"), false},
  {"CommentKeepsTheRestOfACommit",     true,  "",          false, Input::InputMethod, QStringLiteral("x\u0416y"),       "xy",         QStringLiteral("\u0416"), false},
  {"CommentPastedSeparatorsBreakLines", true, "",          false, Input::Paste,       QStringLiteral("a\u2029b\u2028c"), "a\r\nb\r\nc", {}, false},
  {"CommentPasteStopsAtTheLimit",      true,  "",          false, Input::Paste,       QStringLiteral("abcd\nefghij"),   "abcd\r\nefgh", {}, true},
  {"CommentRefusalAndCutTogether",     true,  "123456789", false, Input::Paste,       QStringLiteral("\u0416ab"),       "123456789a", QStringLiteral("\u0416"), true},
  {"CommentTypingStopsAtTheLimit",     true,  "12345678",  false, Input::Keys,        QStringLiteral("9ab"),            "123456789a", {}, true},
  {"CommentTypingReplacesTheSelection", true, "1234567890", true, Input::Keys,        QStringLiteral("xy"),             "xy",         {}, false},
  {"CommentCtrlEnterBreaksTheLine",    true,  "12345678",  false, Input::CtrlEnter,   {},                               "12345678\r\n", {}, false},
  {"CommentCtrlEnterNeedsRoomForTwo",  true,  "123456789", false, Input::CtrlEnter,   {},                               "123456789",  {}, true},
  {"CommentEnterInsertsNothing",       true,  "ab",        false, Input::Enter,       {},                               "ab",         {}, false},
};
// clang-format on

class MultiLineBoxInput : public ::testing::TestWithParam<Case> {};

TEST_P(MultiLineBoxInput, LeavesTheExpectedTextAndSaysWhatItRefused) {
  const Case& c = GetParam();
  WaitForTooltipGone();
  MultiLineBox box(nullptr, c.comment ? CommentRules() : FormRules());
  box.resize(300, 120);
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.setFocus();
  box.SetBoxText(c.start);
  box.moveCursor(QTextCursor::End);
  if (c.selectAll) box.selectAll();
  int checks = 0;
  QString refused;
  bool cut = false;
  QObject::connect(&box, &MultiLineBox::InputChecked, [&](const QString& r, bool c) {
    ++checks;
    if (refused.isEmpty()) refused = r;
    cut = cut || c;
  });

  switch (c.input) {
    case Input::Keys: Keys(&box, c.text); break;
    case Input::OneKey: QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, c.text, Qt::NoModifier); break;
    case Input::Paste:
      QApplication::clipboard()->setText(c.text);
      box.paste();
      break;
    case Input::InputMethod: {
      QInputMethodEvent event;
      event.setCommitString(c.text);
      QApplication::sendEvent(&box, &event);
      break;
    }
    case Input::CtrlEnter: QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier); break;
    case Input::Enter:
      QTest::keyClick(&box, Qt::Key_Return);
      QTest::keyClick(&box, Qt::Key_Enter);
      break;
    case Input::ShiftEnter: QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier); break;
  }

  EXPECT_EQ(box.BoxText(), c.expected);
  EXPECT_EQ(StoredLength(box.toPlainText()), static_cast<qsizetype>(c.expected.size()));
  EXPECT_EQ(box.LastRefused(), c.refused);
  const bool enter = c.input == Input::Enter || c.input == Input::ShiftEnter;
  EXPECT_EQ(checks > 0, !enter) << "a plain Enter is no input";
  EXPECT_EQ(refused, c.refused);
  EXPECT_EQ(cut, c.cut);
  // The form's boxes name a refused character in a tooltip; the comment leaves that to its dialog.
  const bool tip = QToolTip::isVisible() && !c.refused.isEmpty() && QToolTip::text().contains(c.refused);
  EXPECT_EQ(tip, !c.comment && !c.refused.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, MultiLineBoxInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A plain Enter in the comment reaches the dialog's default button; in a form box it stops there.
TEST(MultiLineBoxEnter, GoesToTheDialogOnlyUnderTheCommentRules) {
  struct Row {
    bool comment;
    bool dialogAccepts;
  };
  for (const Row row : {Row{true, true}, Row{false, false}}) {
    SCOPED_TRACE(row.comment ? "comment" : "form");
    QDialog dialog;
    auto* box = new MultiLineBox(&dialog, row.comment ? CommentRules() : FormRules());
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(ok);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);  // never leaves the box
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->BoxText(), "ab\r\n");
    EXPECT_EQ(dialog.result() == QDialog::Accepted, row.dialogAccepts);
    EXPECT_EQ(dialog.isVisible(), !row.dialogAccepts);
  }
}

// What the program set comes back as it was while the user has not touched it, where the comment
// asks for that; a lone CR cannot be shown and otherwise comes back as a line break.
TEST(MultiLineBoxSetText, UneditedTextComesBackAsSetUnderTheCommentRules) {
  struct Row {
    bool comment;
    std::string set;
    std::string unedited;
    std::string edited;  // after "!" typed at the end
  };
  const Row rows[] = {
      {true, "odd\rtext \x81 end", "odd\rtext \x81 end", "odd\r\ntext \x81 end!"},
      {false, "odd\rtext \x81 end", "odd\r\ntext \x81 end", "odd\r\ntext \x81 end!"},
      {true, "first\r\n\r\nthird\xA0line  \r\n", "first\r\n\r\nthird\xA0line  \r\n",
       "first\r\n\r\nthird\xA0line  \r\n!"},
      {false, "first\r\n\r\nthird\xA0line  \r\n", "first\r\n\r\nthird\xA0line  \r\n",
       "first\r\n\r\nthird\xA0line  \r\n!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << (row.comment ? "comment " : "form ") << ::testing::PrintToString(row.set));
    MultiLineRules rules = row.comment ? CommentRules() : FormRules();
    rules.maxChars = 100;  // room for the typed letter
    MultiLineBox box(nullptr, rules);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.SetBoxText(row.set);
    EXPECT_EQ(box.BoxText(), row.unedited);
    box.SetBoxText(row.set);  // setting again is not an edit
    EXPECT_EQ(box.BoxText(), row.unedited);
    box.moveCursor(QTextCursor::End);
    Keys(&box, QStringLiteral("!"));
    EXPECT_EQ(box.BoxText(), row.edited);
  }
}

}  // namespace
}  // namespace domicra
