// The desktop program's side of the program-wide state: the Program record the commands work on,
// the window that is showing and the cursor its buttons use.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "project/program.h"

namespace domicra {

struct AppShell {
  Program program;
  QPointer<QWidget> mainWindow;  // the start window while it is shown, then the main window
  QCursor handCursor;            // loaded when a window first needs it
  // Opens the image slot dialog for program.session.currentImageSlot; empty while the program
  // has no picture dialog.
  std::function<void(Program&, QWidget*, const std::string&)> openImageSlot;
};

// The image slot dialog of the program, when it is built in; empty otherwise.
std::function<void(Program&, QWidget*, const std::string&)> DefaultImageSlotOpener();

}  // namespace domicra
