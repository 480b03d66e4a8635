// The life of the desktop program, from the single-instance guard to the settings written at
// the end.
#pragma once

#include <QString>
#include <QStringList>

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

// The desktop program's command line: domicra [--help | --version] [[--] PROJECT.qvt].
struct CommandLine {
  enum class Kind { Run, Help, Version, UsageError };
  Kind kind = Kind::Run;
  QString project;  // the project to open after Start, as given; empty for none
  QString error;    // what is wrong, for UsageError
};

// Reads the arguments after the program's name. --help wins over --version, and both over any
// mistake, wherever they stand before "--", so they answer even among the toolkit's own options.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help.
QString CommandLineHelp();

// Runs the program. --help and --version print and return 0 without a display; a usage error
// returns 2. Then the guard: a second copy without a project ends at once, silently (0); with a
// project it hands the project to the running copy and ends (0), or says in a box that Domicra
// already runs and returns 1. The first copy runs RunFirstCopy with the Qt platform; 0.
int ProgramMain(int argc, char** argv);

// The run of the copy that holds the guard: listens for the projects of later starts on
// socketPath, queues project (absolute; empty for none) to be opened after Start, then
// RunProgram.
void RunFirstCopy(AppShell& shell, const QString& project, const QString& socketPath);

// Steps of a run after the guard, for a shell whose program has its platform: start-up folder,
// settings, default labels, start window, main window, settings written.
void RunProgram(AppShell& shell);

}  // namespace domicra
