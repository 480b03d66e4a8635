#include "platform/qt/text_boxes.h"

#include <algorithm>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QToolTip>
#include <QValidator>

#include "platform/form_window.h"
#include "platform/qt/qt_text.h"

namespace domicra {

QString RefusalHint(const QString& character) {
  return QStringLiteral("\u201c%1\u201d cannot be stored: Domicra keeps texts in Windows-1252 "
                        "(Western European), which has no such character.")
      .arg(character);
}

namespace {

void ShowHint(QWidget* box, const QString& character) {
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), RefusalHint(character), box);
}

}  // namespace

// Checks every edit of a TextBox: what the edit inserts must be Windows-1252 text, is made
// lower case where the box asks for it, and is cut to what the length limit and, for a box that
// does not scroll, the width allow.
class BoxValidator : public QValidator {
 public:
  explicit BoxValidator(TextBox* box) : QValidator(box), box_(box) {}

  State validate(QString& input, int& pos) const override {
    if (box_->settingText_) return Acceptable;
    const QString& old = box_->accepted_;
    if (input == old) return Acceptable;

    // The edit keeps a head and a tail of the old text and inserts what lies between the head
    // and the cursor.
    qsizetype tail = input.size() - pos;
    if (tail < 0 || tail > old.size() || QStringView(input).mid(pos) != QStringView(old).right(tail)) return Acceptable;
    qsizetype head = 0;
    qsizetype headMax = std::min<qsizetype>(pos, old.size() - tail);
    while (head < headMax && input[head] == old[head]) ++head;
    QString inserted = input.mid(head, pos - head);
    if (inserted.isEmpty()) return Acceptable;  // deleting is always allowed

    QString bad = FirstUnencodable(inserted);
    if (!bad.isEmpty()) {
      box_->Refuse(bad);
      return Invalid;
    }
    if (box_->lowerCase_) inserted = inserted.toLower();

    const QString before = input.left(head), after = input.mid(pos);
    const int oldWidth = box_->fitWidth_ ? box_->TextWidth(old) : 0;
    auto allowed = [&](const QString& text) {
      if (text.size() > box_->maxChars_ && text.size() > old.size()) return false;
      if (box_->fitWidth_) {
        int w = box_->TextWidth(text);
        if (w > box_->TextRoom() && w > oldWidth) return false;
      }
      return true;
    };
    qsizetype keep = inserted.size();
    while (keep > 0 && !allowed(before + inserted.left(keep) + after)) --keep;
    if (keep == 0) return Invalid;
    input = before + inserted.left(keep) + after;
    pos = static_cast<int>(head + keep);
    return Acceptable;
  }

 private:
  TextBox* box_;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  setValidator(new BoxValidator(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

void TextBox::SetMaxChars(int chars) { maxChars_ = chars; }

int TextBox::TextRoom() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  r = r.marginsRemoved(textMargins());
  // QLineEdit keeps two pixels free at each side, and the cursor needs one more.
  return r.width() - 2 * 2 - 1;
}

int TextBox::TextWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }

std::string TextBox::BoxText() const { return FromQt(text()).value_or(std::string()); }

void TextBox::SetBoxText(const std::string& value) {
  settingText_ = true;
  setText(ToQt(value));
  setCursorPosition(0);  // a set text shows its beginning, as a freshly filled box does
  settingText_ = false;
}

void TextBox::Refuse(const QString& character) {
  lastRefused_ = character;
  ShowHint(this, character);
}

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A narrow margin, so that a box of two lines' height shows two whole lines.
  document()->setDocumentMargin(1);
}

std::string MultiLineBox::BoxText() const {
  // The raw text keeps no-break spaces (the plain text would turn them into spaces); blocks are
  // joined by paragraph separators.
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return FromQt(raw).value_or(std::string());
}

void MultiLineBox::SetBoxText(const std::string& value) {
  QString text = ToQt(value);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(text);
}

qsizetype MultiLineBox::Room() const {
  const qsizetype whole = document()->characterCount() - 1 + document()->blockCount() - 1;
  const qsizetype selected = StoredLength(textCursor().selectedText());
  return std::max<qsizetype>(0, static_cast<qsizetype>(kMaxBoxChars) - (whole - selected));
}

bool MultiLineBox::Accepts(const QString& text) {
  QString bad = FirstUnencodable(text);
  if (bad.isEmpty()) return true;
  lastRefused_ = bad;
  ShowHint(this, bad);
  return false;
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if ((event->modifiers() & Qt::ControlModifier) && Room() >= 2) insertPlainText(QStringLiteral("\n"));
    event->accept();  // a plain Enter inserts nothing
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.at(0).isPrint() && (!Accepts(typed) || StoredLength(typed) > Room())) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() &&
      (!Accepts(event->commitString()) || StoredLength(event->commitString()) > Room())) {
    event->accept();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void MultiLineBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  QString text = source->text();
  if (!Accepts(text)) return;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // As much as fits, like a box that reaches its limit.
  const qsizetype keep = FittingPrefix(text, Room());
  if (keep == 0) return;
  insertPlainText(text.left(keep));
}

}  // namespace domicra
