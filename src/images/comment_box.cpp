/*
 * A plain-text box for a listing comment that only ever holds what Windows-1252 can store, up to
 * kCommentLimit stored characters. Typed keys, input-method commits and pastes all pass through
 * Admit, which drops refused characters, cuts the text to the room left and emits Hint to say why.
 * SetComment loads stored text with CRLF shown as LF, and Comment gives it back with CRLF, or
 * gives back the loaded bytes untouched if the user never edited.
 */
#include "images/comment_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <algorithm>

#include "listing/cp1252.h"
#include "platform/qt/qt_text.h"

namespace domicra {

CommentBox::CommentBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // lines wrap
  // SetComment's own setPlainText raises this signal too, and setting_ keeps that from counting as
  // an edit.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!setting_) edited_ = true;
  });
}

int CommentBox::CountedLength(const QString& text) { return static_cast<int>(StoredLength(text)); }

std::string CommentBox::Comment() const {
  // Unedited, the exact loaded bytes come back with no conversion.
  if (!edited_) return original_;
  QString text = document()->toRawText();
  // Both separators become LF here, so the next step turns every line break into CRLF.
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  }
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  // Typing and pasting admit only what Windows-1252 holds, so this always converts.
  return FromQt(text).value_or(original_);
}

void CommentBox::SetComment(const std::string& text) {
  original_ = text;
  QString shown = ToQt(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setting_ = true;
  setPlainText(shown);
  setting_ = false;
  edited_ = false;
}

QString CommentBox::Admit(const QString& text) {
  QString kept;
  QString refusedChar;
  ForEachCodePoint(text, [&](char32_t cp, QStringView ch) {
    const bool lineBreak = cp == U'\n' || cp == 0x2028 || cp == 0x2029;
    if (lineBreak || CodePointToCp1252(cp)) {
      kept += ch;
    } else if (refusedChar.isEmpty()) {
      refusedChar = ch.toString();
    }
  });
  // The selection is about to be replaced, so it does not count against the room: with 10 stored
  // characters, 4 of them selected, the new text may use kCommentLimit minus 6.
  const int whole = CountedLength(document()->toRawText());
  const int replaced = CountedLength(textCursor().selectedText());
  const int room = std::max(0, kCommentLimit - (whole - replaced));
  const qsizetype keep = FittingPrefix(kept, room);
  const bool cut = keep < kept.size();
  kept.truncate(keep);
  // A refused character wins over the length hint, and an empty hint clears any earlier one.
  if (!refusedChar.isEmpty()) {
    emit Hint(tr("\"%1\" cannot be kept in a comment").arg(refusedChar));
  } else if (cut) {
    emit Hint(tr("A comment holds at most %1 characters").arg(kCommentLimit));
  } else {
    emit Hint(QString());
  }
  return kept;
}

void CommentBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // As in a dialog's multi-line box: Enter belongs to the dialog, Ctrl+Enter breaks the line.
    if (!(event->modifiers() & Qt::ControlModifier)) {
      // An ignored key goes on to the parent widgets.
      event->ignore();
      return;
    }
    const QString admitted = Admit(QStringLiteral("\n"));
    if (!admitted.isEmpty()) insertPlainText(admitted);
    return;
  }
  const QString typed = event->text();
  bool printable = !typed.isEmpty();
  for (QChar c : typed) printable = printable && (c.isPrint() || c.isSurrogate());
  if (printable) {
    const QString admitted = Admit(typed);
    // Text that Admit left unchanged goes to the base handler; only altered text is inserted here.
    if (admitted != typed) {
      if (!admitted.isEmpty()) insertPlainText(admitted);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void CommentBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (!committed.isEmpty()) {
    const QString admitted = Admit(committed);
    if (admitted != committed) {
      // The commit is rebuilt with the admitted text, keeping the preedit text and the range it
      // replaces.
      QInputMethodEvent changed(event->preeditString(), event->attributes());
      changed.setCommitString(admitted, event->replacementStart(), event->replacementLength());
      QPlainTextEdit::inputMethodEvent(&changed);
      return;
    }
  }
  QPlainTextEdit::inputMethodEvent(event);
}

bool CommentBox::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void CommentBox::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // CR LF and lone CR become LF, the same break form SetComment shows.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QString admitted = Admit(text);
  if (!admitted.isEmpty()) {
    insertPlainText(admitted);
  }
}

}  // namespace domicra
