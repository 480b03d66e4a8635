#include "commands/help_commands.h"

#include "commands/maker.h"
#include "platform/paths.h"

namespace domicra {

void OpenManual(Program& p) { p.platform->OpenWithShell(p.session.manualFolder + kPathSeparator + kManualFileName); }

void OpenWebSite(Program& p) { p.platform->OpenWithShell(kMakerWebSite); }

}  // namespace domicra
