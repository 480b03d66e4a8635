/*
 * Carries the desktop program from its arguments to its end. The command line is read twice: once
 * before any display, so --help and --version need none, and again after QApplication has removed
 * its own options. A lock file then decides which copy runs. A later copy with a project hands it
 * over a local socket and exits. The copy holding the lock listens on that socket, queues the
 * project and runs RunProgram, while the lock and the AppShell stay on ProgramMain's stack for the
 * whole run.
 */
#include "app/program_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleFactory>
#include <cstdio>

#include "app/help_links.h"
#include "app/main_window.h"
#include "app/project_handoff.h"
#include "app/translations.h"
#include "domicra_config.h"
#include "platform/paths.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_platform.h"
#include "project/settings.h"
#include "site/copy_digests.h"

namespace domicra {

// Keeps letters, digits, '_' and '-' of the guard's name and turns every other character, spaces
// included, into '_', so the result is one plain file name.
QString InstanceLockPath() {
  QString name;
  for (QChar c : QString::fromLatin1(kInstanceMutexName))
    name += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // When the runtime folder is unset or missing, the temporary folder is used, so a path is still
  // returned.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
  return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

void RunProgram(AppShell& shell) {
  Program& p = shell.program;
  Session& s = p.session;
  s.startupFolder = p.platform->CurrentFolder();
  // The manual folder is the start-up folder without trailing separators, cut to its first 255
  // characters.
  s.manualFolder = StripTrailingSeparators(s.startupFolder).substr(0, 255);
  // The settings are read once here and written back only after BuildMainWindow returns, so
  // changes made during the run reach the file at the end.
  ReadSettings(s);
  s.copyDigestsFile = site::CopyDigests::UserFile();
  Listing start;
  SetDefaultLabels(start);
  // The document starts from a listing that holds only the default labels, before the start window
  // shows.
  p.document.Reset(std::move(start));
  ShowStartWindow(shell);
  BuildMainWindow(shell);
  WriteSettings(s);
}

namespace {

class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    // Both toolbar extension buttons get an empty icon; every other icon comes from Fusion
    // unchanged.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) return QIcon();
    return QProxyStyle::standardIcon(icon, option, widget);
  }
};

}  // namespace

// QApplication::setStyle takes ownership of the style, so it is not deleted here.
void UseProgramStyle() { QApplication::setStyle(new ProgramStyle); }

// Scans the arguments once. After "--" every argument is a project, even "--help" or "-x". Help
// and Version are returned before any error is looked at, so ["-x", "--help"] gives Help, while
// ["a.qvt", "b.qvt"] gives UsageError "one project at a time".
CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  bool help = false, version = false, optionsEnded = false;
  QStringList projects;
  for (const QString& a : arguments) {
    if (!optionsEnded && a == QStringLiteral("--")) {
      optionsEnded = true;
    } else if (!optionsEnded && (a == QStringLiteral("--help") || a == QStringLiteral("-h"))) {
      help = true;
    } else if (!optionsEnded && a == QStringLiteral("--version")) {
      version = true;
    } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      // Only the first unknown option is recorded; later ones are skipped without a message.
      if (line.error.isEmpty()) line.error = QStringLiteral("unknown option %1").arg(a);
    } else {
      // A lone "-" fails the size test, so it is taken as a project name.
      projects << a;
    }
  }
  if (help) return {CommandLine::Kind::Help, {}, {}};
  if (version) return {CommandLine::Kind::Version, {}, {}};
  // Each check runs only while error is empty, so an unknown option is reported in preference to
  // too many projects.
  if (line.error.isEmpty() && projects.size() > 1) line.error = QStringLiteral("one project at a time");
  // An empty argument is an error rather than meaning "no project".
  if (line.error.isEmpty() && projects.size() == 1 && projects.first().isEmpty())
    line.error = QStringLiteral("the project's name is empty");
  if (!line.error.isEmpty()) {
    line.kind = CommandLine::Kind::UsageError;
    return line;
  }
  if (!projects.isEmpty()) line.project = projects.first();
  return line;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Usage: domicra [PROJECT.qvt]\n"
      "       domicra --help | --version\n"
      "\n"
      "Starts Domicra in the current folder, which holds its settings file and the\n"
      "site images (Domicra_Images/). With PROJECT.qvt the project is opened once\n"
      "Start is pressed. When Domicra already runs, the project is handed to the\n"
      "running window; without a project a second start ends at once.\n"
      "\n"
      "Exit status: 0 success, 1 the running copy did not take the project,\n"
      "2 usage error.\n");
}

namespace {

// A later start with a project: the running copy opens it, or the user is told why not.
int HandProjectOver(const QString& project) {
  // Waits at most five seconds. Refused and NoAnswer each choose their own message, and both
  // return 1.
  HandoffResult result = HandOffProject(HandoffSocketPath(), project, std::chrono::seconds(5));
  if (result == HandoffResult::Taken) return 0;
  QString text = result == HandoffResult::Refused
                     ? QCoreApplication::translate("domicra::Handoff",
                                                   "Domicra already runs and did not take the project:\n%1\n\n"
                                                   "Open it there with File > Open Project.")
                     : QCoreApplication::translate(
                           "domicra::Handoff",
                           "Domicra already runs but does not answer, so it did not open the project:\n"
                           "%1\n\nOpen it there with File > Open Project.");
  text = text.arg(project);
  std::fprintf(stderr, "domicra: %s\n", qUtf8Printable(text));
  QMessageBox box(QMessageBox::Information, QStringLiteral("Domicra"), text, QMessageBox::Ok);
  box.exec();
  return 1;
}

}  // namespace

void RunFirstCopy(AppShell& shell, const QString& project, const QString& socketPath) {
  ProjectQueue queue(shell);
  // The taker's bool becomes the reply to the later start. The queue is declared before the
  // server, so the server, whose taker refers to the queue, is destroyed first.
  HandoffServer server([&queue](const QString& path) { return queue.Add(path); });
  // Without the socket later starts say that Domicra runs; the program itself runs as usual.
  server.Listen(socketPath);
  // This copy's own project goes through the same queue, so it opens only when the main window can
  // take it.
  if (!project.isEmpty()) queue.Add(project);
  RunProgram(shell);
}

int ProgramMain(int argc, char** argv) {
  // --help and --version answer without a display.
  QStringList raw;
  // argv[0] is skipped, and the arguments are decoded with the local 8-bit encoding.
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  // Only Help and Version are acted on from this parse. An error here may come from a toolkit
  // option, so it is left to the parse after QApplication.
  const CommandLine early = ParseCommandLine(raw);
  if (early.kind == CommandLine::Kind::Help) {
    std::fputs(qUtf8Printable(CommandLineHelp()), stdout);
    return 0;
  }
  if (early.kind == CommandLine::Kind::Version) {
    std::printf("domicra %s\n", DOMICRA_VERSION);
    return 0;
  }

  QApplication app(argc, argv);
  // The toolkit has taken its own options (-style, -platform, ...) out of the arguments.
  const CommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
  if (line.kind == CommandLine::Kind::UsageError) {
    std::fprintf(stderr, "domicra: %s\n%s", qUtf8Printable(line.error), qUtf8Printable(CommandLineHelp()));
    return 2;
  }
  // The project is made absolute against this process's current folder, because the running copy
  // has its own folder and HandOffProject refuses any path not starting with '/'.
  const QString project = line.project.isEmpty() ? QString() : QFileInfo(line.project).absoluteFilePath();

  InstallTranslations(app, ChosenLanguage());
  UseProgramStyle();
  // Closing a window, such as the start window before the main window is built, does not end the
  // application by itself.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(DialogFont());

  // The lock is held until the process ends; a copy that crashed leaves a lock whose owner is
  // gone, which the next start takes over.
  QLockFile guard(InstanceLockPath());
  // Age alone never makes the lock stale, so a copy that runs for a long time keeps it.
  guard.setStaleLockTime(0);
  // tryLock(0) does not wait. A second copy without a project ends with 0 and shows nothing.
  if (!guard.tryLock(0)) return project.isEmpty() ? 0 : HandProjectOver(project);

  AppShell shell;
  // The program's own settings and the recovery copy live in the user's folders, never beside the
  // program or a project.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Each path stays empty when the system reports no such location.
  if (!config.isEmpty()) shell.ownSettingsFile = QDir(config).filePath(QStringLiteral("domicra/domicra.conf"));
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) shell.recoveryFolder = QDir(data).filePath(QStringLiteral("domicra/recovery"));
  // The platform lives on this frame, so shell.program.platform is valid only while RunFirstCopy
  // runs.
  QtPlatform platform;
  shell.program.platform = &platform;
  shell.openImageSlot = DefaultImageSlotOpener();
  RunFirstCopy(shell, project, HandoffSocketPath());
  return 0;
}

}  // namespace domicra
