// The main window's boxes as the form logic sees them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/control_ids.h"

namespace domicra {

// The most characters a text box takes (each line break counted as CR LF): the default limit of
// an edit box. Typing and pasting stop there, and Open Project refuses a file with a longer value,
// since a box laid out with far more text takes seconds for each keystroke.
inline constexpr std::size_t kMaxBoxChars = 32767;

// The main window's caption while no project file is attached.
inline constexpr char kMainWindowTitle[] = "QV_Domicra Real Estate Domicra";

class FormWindow {
 public:
  virtual ~FormWindow() = default;

  // Whole text of a text box (value or label box), as Windows-1252 bytes with CR LF line breaks.
  virtual std::string BoxText(ControlId control) = 0;
  virtual void SetBoxText(ControlId control, const std::string& text) = 0;

  // State of a check box: 0 clear, 1 ticked.
  virtual int CheckState(ControlId control) = 0;
  virtual void SetCheckState(ControlId control, int state) = 0;

  // Check mark of a menu item.
  virtual void SetMenuChecked(ControlId item, bool checked) = 0;

  // The window's title: the project's path (the file system's bytes) or the program's name.
  virtual void SetCaption(const std::string& caption) = 0;
  // How the user knows a box: the caption beside it (a name box's current text); empty when none.
  virtual std::string BoxName(ControlId /*control*/) { return {}; }
  virtual void FocusControl(ControlId control) = 0;
};

}  // namespace domicra
