// The comment box of an additional picture: several lines of Windows-1252 text, at most 512
// characters with each line break counted as CR LF. Characters that Windows-1252 cannot hold and
// text beyond the limit are refused where they are typed, pasted or dropped; Hint tells why.
#pragma once

#include <QPlainTextEdit>
#include <string>

namespace domicra {

inline constexpr int kCommentLimit = 512;

class CommentBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CommentBox(QWidget* parent = nullptr);

  // The comment with CR LF line breaks. A comment the user has not edited comes back byte for
  // byte as it was set, even where the box cannot show it exactly.
  std::string Comment() const;
  void SetComment(const std::string& text);

  // Length of a text as the comment counts it (each line break two characters).
  static int CountedLength(const QString& text);

 signals:
  // Why something typed or pasted was left out; empty once an input went in whole.
  void Hint(const QString& hint);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;

 private:
  // What of text may replace the selection: the characters Windows-1252 holds, cut to the room
  // left. Emits Hint.
  QString Admit(const QString& text);

  std::string original_;
  bool edited_ = false;
  bool setting_ = false;
};

}  // namespace domicra
