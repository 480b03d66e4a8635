// The image slot dialog: attaches a picture (and, for additional pictures, a comment) to the
// slot p.state.CurrentImageSlot.
#pragma once

#include <string>

#include "project/app_state.h"

class QWidget;

namespace domicra {

// Builds and runs the dialog modally over owner; returns when it has closed. Afterwards the
// slot's path box in the main window (through p.form) shows the slot's listing field.
void OpenImageSlotDialog(Program& p, QWidget* owner, const std::string& title);

}  // namespace domicra
