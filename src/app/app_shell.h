// The desktop program's side of the program-wide state: the Program record the commands work on,
// the window that is showing and the cursor its buttons use.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>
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
  // The program's own settings file (recent projects, the publish key file); empty: kept in
  // memory only, as in tests.
  QString ownSettingsFile;
  // Where the recovery copy of unsaved changes is kept; empty: no recovery copy.
  QString recoveryFolder;
};

// The image slot dialog of the program, when it is built in; empty otherwise.
std::function<void(Program&, QWidget*, const std::string&)> DefaultImageSlotOpener();

}  // namespace domicra
