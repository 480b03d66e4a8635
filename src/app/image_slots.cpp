#include "app/app_shell.h"

#ifdef DOMICRA_HAVE_IMAGES
#include "images/image_slot_dialog.h"
#endif

namespace domicra {

std::function<void(Program&, QWidget*, const std::string&)> DefaultImageSlotOpener() {
#ifdef DOMICRA_HAVE_IMAGES
  return [](Program& p, QWidget* owner, const std::string& title) { OpenImageSlotDialog(p, owner, title); };
#else
  return {};
#endif
}

}  // namespace domicra
