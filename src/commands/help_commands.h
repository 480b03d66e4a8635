// The Help menu's commands: the manual and the maker's web site, handed to the desktop's shell.
#pragma once

#include "platform/platform.h"
#include "project/session.h"

namespace domicra {

// The name of the manual in the start-up folder.
inline constexpr char kManualFileName[] = "QV_Domicra.PDF";

// Hands the manual in the start-up folder to the shell.
void OpenManual(const Session& session, Platform& platform);
// Hands the maker's web site to the shell.
void OpenWebSite(Platform& platform);

}  // namespace domicra
