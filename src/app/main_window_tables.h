// The main window's tables: the controls of the form, the toolbar, the tooltips, the picture
// buttons and the menus. MainWindow builds itself from them.
#pragma once

#include <span>

#include "platform/control_ids.h"

namespace domicra::window_tables {

enum class Kind { Label, TextBox, LabelBox, Button, CheckBox, Frame, Strip };

enum Style : unsigned {
  kPlain = 0,
  kHScroll = 1,    // the text scrolls; without it the box takes only what fits its width
  kLowerCase = 2,  // typed letters arrive in lower case
  kCentred = 4,
  kMultiLine = 8,
};

struct ControlSpec {
  ControlId id;
  Kind kind;
  const char* text;
  int x, y, width, height;
  unsigned style;
  char colours;  // 0: the platform's
  int max;       // 0: the platform's default
};

struct ToolSpec {
  ControlId id;  // None: a vertical rule
  const char* resource;
  int x, y, width, height;
  bool scaled;  // scaled to the button, else at its natural size
};

struct TooltipSpec {
  ControlId control;
  const char* text;
};

// The picture buttons of the form: slot, button, fixed title (null: "Load " and the label box).
struct SlotButton {
  ControlId button;
  int slot;
  const char* title;
  ControlId labelBox;
};

struct MenuSpec {
  ControlId id;      // None: separator
  const char* text;  // item text, a tab and the shortcut text
};

// The form in the order of creation, which is also the tab order.
extern const std::span<const ControlSpec> kForm;
extern const std::span<const ToolSpec> kToolbar;
// In the order the tooltip requests are answered.
extern const std::span<const TooltipSpec> kTooltips;
extern const std::span<const SlotButton> kSlotButtons;
extern const std::span<const MenuSpec> kFileMenu;
extern const std::span<const MenuSpec> kEditMenu;
extern const std::span<const MenuSpec> kColourMenu;
extern const std::span<const MenuSpec> kHelpMenu;

}  // namespace domicra::window_tables
