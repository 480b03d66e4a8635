/*
 * Opens the manual and the maker's web site by handing a path or address to the platform's shell.
 */
#include "commands/help_commands.h"

#include "commands/maker.h"
#include "platform/paths.h"

namespace domicra {

void OpenManual(const Session& session, Platform& platform) {
  platform.OpenWithShell(session.manualFolder + kPathSeparator + kManualFileName);
}

void OpenWebSite(Platform& platform) { platform.OpenWithShell(kMakerWebSite); }

}  // namespace domicra
