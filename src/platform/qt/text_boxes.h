// Text boxes for the program's Windows-1252 texts. A character that Windows-1252 cannot hold is
// refused where it is typed or pasted, and a hint beside the box names it; nothing is replaced.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

namespace domicra {

// The hint shown beside a box that refused a character.
QString RefusalHint(const QString& character);

// A single-line box. Typed and pasted text is checked against the box's rules; text set by the
// program (SetBoxText) is taken as it is, as the form's loading expects.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);

  // Most characters that typing may bring the text to.
  void SetMaxChars(int chars);
  // Letters typed or pasted arrive in lower case.
  void SetLowerCase(bool on) { lowerCase_ = on; }
  // The box does not scroll: typing stops when the text would no longer fit its width.
  void SetFitWidth(bool on) { fitWidth_ = on; }

  // The room the text may take when the box does not scroll, in pixels.
  int TextRoom() const;
  int TextWidth(const QString& text) const;

  // The program's text (Windows-1252 bytes).
  std::string BoxText() const;
  void SetBoxText(const std::string& text);

  // The last character refused, for the hint; empty when none was.
  QString LastRefused() const { return lastRefused_; }

 private:
  friend class BoxValidator;
  void Refuse(const QString& character);

  int maxChars_ = 32767;
  bool lowerCase_ = false;
  bool fitWidth_ = false;
  bool settingText_ = false;
  QString accepted_;  // the text before the edit that is being checked
  QString lastRefused_;
};

// A multi-line box that wraps long lines. Enter inserts nothing; Ctrl+Enter inserts a line
// break. The program's text holds CR LF line breaks. Typing and pasting stop at kMaxBoxChars
// (line breaks counted as CR LF); text set by the program is taken whole.
class MultiLineBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineBox(QWidget* parent = nullptr);

  std::string BoxText() const;
  void SetBoxText(const std::string& text);
  QString LastRefused() const { return lastRefused_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool Accepts(const QString& text);
  // How many characters of the program's text may still be typed over the selection.
  qsizetype Room() const;
  QString lastRefused_;
};

}  // namespace domicra
