#include "app/program_main.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleFactory>

#include "app/help_links.h"
#include "app/main_window.h"
#include "app/resources.h"
#include "listing/text.h"
#include "platform/paths.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_platform.h"
#include "project/settings.h"

namespace domicra {

QString InstanceLockPath() {
  QString name;
  for (QChar c : QString::fromLatin1(kInstanceMutexName))
    name += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
  return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

void RunProgram(AppShell& shell) {
  Program& p = shell.program;
  AppState& s = p.state;
  s.StartupFolder = p.platform->CurrentFolder();
  s.ManualFolder = StripTrailingSeparators(s.StartupFolder).substr(0, 255);
  ReadSettings(s);
  SetDefaultLabels(p.listing);
  ShowStartWindow(shell);
  BuildMainWindow(shell);
  WriteSettings(s);
}

namespace {

class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) return QIcon();
    return QProxyStyle::standardIcon(icon, option, widget);
  }
};

}  // namespace

void UseProgramStyle() { QApplication::setStyle(new ProgramStyle); }

int ProgramMain(int argc, char** argv) {
  QApplication app(argc, argv);
  UseProgramStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(DialogFont());

  // The lock is held until the process ends; a copy that crashed leaves a lock whose owner is
  // gone, which the next start takes over.
  QLockFile guard(InstanceLockPath());
  guard.setStaleLockTime(0);
  if (!guard.tryLock(0)) return 0;

  AppShell shell;
  QtPlatform platform;
  shell.program.platform = &platform;
  shell.openImageSlot = DefaultImageSlotOpener();
  RunProgram(shell);
  return 0;
}

}  // namespace domicra
