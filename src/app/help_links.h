// The start window and the about box. The Help menu's links are commands/help_commands.h.
#pragma once

#include "app/app_shell.h"

class QDialog;

namespace domicra {

// Control ids of the start window and the about box.
inline constexpr int kInfoTitleLabel = 2001;
inline constexpr int kInfoEmailLabel = 2002;
inline constexpr int kInfoContactLabel = 2003;
inline constexpr int kInfoWebLabel = 2004;
inline constexpr int kInfoEmailCaption = 2005;
inline constexpr int kInfoVelmoraLabel = 2007;
inline constexpr int kInfoStartButton = 2008;

// Builds the start window; ShowStartWindow runs it modally until it is ended.
QDialog* BuildStartWindow(AppShell& shell);
void ShowStartWindow(AppShell& shell);

// Builds the about box owned by the main window; ShowAboutBox runs it modally.
QDialog* BuildAboutBox(AppShell& shell);
void ShowAboutBox(AppShell& shell);

}  // namespace domicra
