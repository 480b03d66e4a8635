// Text boxes for the program's Windows-1252 texts. A character that Windows-1252 cannot hold is
// refused where it is typed or pasted, and a hint beside the box names it; nothing is replaced.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "platform/form_window.h"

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

// How a MultiLineBox takes what is typed, pasted or dropped into it. The defaults suit the main
// window's form.
struct MultiLineRules {
  // Most characters typing and pasting may bring the text to, each line break counted two (CR LF).
  qsizetype maxChars = static_cast<qsizetype>(kMaxBoxChars);
  // A plain Enter goes on to the dialog (its default button); otherwise it inserts nothing.
  bool enterToDialog = false;
  // An input holding characters Windows-1252 cannot hold goes in without them; otherwise it is
  // refused whole.
  bool dropRefused = false;
  // A tooltip below the box names a refused character.
  bool refusalTip = true;
  // A text the user has not edited comes back byte for byte as it was set, even where the box
  // cannot show it exactly (a lone CR).
  bool keepUnedited = false;
};

// A multi-line box for Windows-1252 text that wraps long lines. Ctrl+Enter inserts a line break;
// the program's text holds CR LF line breaks. Typed, pasted and dropped text is checked: what
// Windows-1252 cannot hold is refused (never replaced) and the text stops at the limit. Text set
// by the program is taken whole.
class MultiLineBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineBox(QWidget* parent = nullptr, const MultiLineRules& rules = {});

  const MultiLineRules& Rules() const { return rules_; }

  std::string BoxText() const;
  void SetBoxText(const std::string& text);
  // The last character refused, for the hint; empty when none was.
  QString LastRefused() const { return lastRefused_; }

 signals:
  // After each typed, pasted or dropped input: the first character refused (empty when none
  // was) and whether the limit cut the input.
  void InputChecked(const QString& refused, bool cut);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // What of text may replace the selection under the rules. Emits InputChecked.
  QString Admit(const QString& text);

  MultiLineRules rules_;
  std::string set_;  // the text last given by SetBoxText
  bool edited_ = false;
  bool setting_ = false;
  QString lastRefused_;
};

}  // namespace domicra
