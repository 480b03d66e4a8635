// The main window's boxes as the form logic sees them. Control ids are those of the main window.
#pragma once

#include <cstddef>
#include <string>

namespace domicra {

// The most characters a text box takes (each line break counted as CR LF): the default limit of
// an edit box. Typing and pasting stop there, and Open Project refuses a file with a longer value,
// since a box laid out with far more text takes seconds for each keystroke.
inline constexpr std::size_t kMaxBoxChars = 32767;

class FormWindow {
 public:
  virtual ~FormWindow() = default;

  // Whole text of a text box (value or label box), as Windows-1252 bytes with CR LF line breaks.
  virtual std::string BoxText(int control) = 0;
  virtual void SetBoxText(int control, const std::string& text) = 0;

  // State of a check box: 0 clear, 1 ticked.
  virtual int CheckState(int control) = 0;
  virtual void SetCheckState(int control, int state) = 0;

  // Check mark of a menu item.
  virtual void SetMenuChecked(int item, bool checked) = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  // How the user knows a box: the caption beside it (a name box's current text); empty when none.
  virtual std::string BoxName(int /*control*/) { return {}; }
  virtual void FocusControl(int control) = 0;
};

}  // namespace domicra
