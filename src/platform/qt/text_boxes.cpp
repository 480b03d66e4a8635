#include "platform/qt/text_boxes.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

namespace domicra {

QString RefusalHint(const QString& character) {
  return QStringLiteral(
             "\u201c%1\u201d cannot be stored: Domicra keeps texts in Windows-1252 "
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

MultiLineBox::MultiLineBox(QWidget* parent, const MultiLineRules& rules) : QPlainTextEdit(parent), rules_(rules) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // lines wrap
  // A narrow margin, so that a box of two lines' height shows two whole lines.
  document()->setDocumentMargin(1);
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!setting_) edited_ = true;
  });
}

std::string MultiLineBox::BoxText() const {
  if (rules_.keepUnedited && !edited_) return set_;
  // The raw text keeps no-break spaces (the plain text would turn them into spaces); blocks are
  // joined by paragraph separators.
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  // Typing and pasting admit only what Windows-1252 holds, so this converts.
  return FromQt(raw).value_or(set_);
}

void MultiLineBox::SetBoxText(const std::string& value) {
  set_ = value;
  QString text = ToQt(value);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setting_ = true;
  setPlainText(text);
  setting_ = false;
  edited_ = false;
}

QString MultiLineBox::Admit(const QString& text) {
  QString kept;
  QString refused;
  ForEachCodePoint(text, [&](char32_t cp, QStringView ch) {
    const bool lineBreak = cp == U'\n' || cp == QChar::LineSeparator || cp == QChar::ParagraphSeparator;
    if (lineBreak || CodePointToCp1252(cp)) {
      kept += ch;
    } else if (refused.isEmpty()) {
      refused = ch.toString();
    }
  });
  const qsizetype whole = StoredLength(document()->toRawText());
  const qsizetype replaced = StoredLength(textCursor().selectedText());
  const qsizetype room = std::max<qsizetype>(0, rules_.maxChars - (whole - replaced));
  const qsizetype keep = FittingPrefix(kept, room);
  const bool cut = keep < kept.size();
  kept.truncate(keep);
  if (!refused.isEmpty()) {
    lastRefused_ = refused;
    if (rules_.refusalTip) ShowHint(this, refused);
    if (!rules_.dropRefused) kept.clear();
  }
  emit InputChecked(refused, cut);
  return kept;
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (event->modifiers() & Qt::ControlModifier) {
      const QString admitted = Admit(QStringLiteral("\n"));
      if (!admitted.isEmpty()) insertPlainText(admitted);
      event->accept();
    } else if (rules_.enterToDialog) {
      event->ignore();
    } else {
      event->accept();  // a plain Enter inserts nothing
    }
    return;
  }
  const QString typed = event->text();
  bool printable = !typed.isEmpty();
  for (QChar c : typed) printable = printable && (c.isPrint() || c.isSurrogate());
  if (printable) {
    const QString admitted = Admit(typed);
    if (admitted != typed) {
      if (!admitted.isEmpty()) insertPlainText(admitted);
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (!committed.isEmpty()) {
    const QString admitted = Admit(committed);
    if (admitted != committed) {
      QInputMethodEvent changed(event->preeditString(), event->attributes());
      changed.setCommitString(admitted, event->replacementStart(), event->replacementLength());
      QPlainTextEdit::inputMethodEvent(&changed);
      return;
    }
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool MultiLineBox::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void MultiLineBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // As much as fits, like a box that reaches its limit.
  const QString admitted = Admit(text);
  if (!admitted.isEmpty()) insertPlainText(admitted);
}

}  // namespace domicra
