/*
 * Gives the shell an image slot opener that opens the image slot dialog.
 */
#include "app/app_shell.h"
#include "images/image_slot_dialog.h"

namespace domicra {

std::function<void(Program&, QWidget*, const std::string&)> DefaultImageSlotOpener() {
  return [](Program& p, QWidget* owner, const std::string& title) { OpenImageSlotDialog(p, owner, title); };
}

}  // namespace domicra
