// The life of the desktop program, from the single-instance guard to the settings written at
// the end.
#pragma once

#include <QString>

#include "app/app_shell.h"

namespace domicra {

// The name of the guard that keeps the program single.
inline constexpr char kInstanceMutexName[] = "QV inc. QV_Domicra 0ENS748259";

// The lock file that keeps a second copy from starting: the guard's name made safe for a file
// name, in the user's runtime folder (the temporary folder when there is none).
QString InstanceLockPath();

// The program's widget style: Fusion, without the menu bar's overflow arrow, which the fixed-size
// main window never shows (making it would load every picture-format plugin at start-up).
void UseProgramStyle();

// Runs the program: takes the guard (a second copy ends at once, silently), then RunProgram
// with the Qt platform. Returns 0 in every case.
int ProgramMain(int argc, char** argv);

// Steps of a run after the guard, for a shell whose program has its platform: start-up folder,
// settings, default labels, start window, main window, settings written.
void RunProgram(AppShell& shell);

}  // namespace domicra
