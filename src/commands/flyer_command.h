// The window's File > Create flyer (PDF)… command: no Qt, so the tests drive it with a fake platform.
#pragma once

#include <string>

#include "project/app_state.h"

namespace domicra::flyer {

// Title and filter of the save chooser.
inline constexpr char kFlyerChooserTitle[] = "Create flyer (PDF)";
inline constexpr char kFlyerChooserFilter[] = "PDF Files (*.pdf)| *.pdf|";

// Asks where to save the flyer, makes it from what the window shows (letter paper) and opens it
// with the desktop's viewer. Missing pictures are listed in one message after the flyer is made;
// a failure is shown and nothing is opened. The path written, empty when cancelled or failed.
std::string CreateFlyerCommand(Program& p);

}  // namespace domicra::flyer
