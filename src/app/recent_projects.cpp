/*
 * Keeps the recent-projects list in memory, mirrors it into an INI settings file and rebuilds the
 * menu from it after every change. The constructor loads at most kMaxProjects distinct entries.
 * Add and Remove edit the list, then Store writes it and Rebuild redraws the menu, in that order.
 * Each menu item calls Open with its own path. Open either opens the project and moves it to the
 * top through Add, or tells the user the file is gone and calls Remove.
 */
#include "app/recent_projects.h"

#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "commands/project_commands.h"
#include "platform/text.h"
#include "platform/fs.h"
#include "platform/qt/qt_text.h"

namespace domicra {

namespace {
// The whole list is stored under this one key as a string list, so reading and writing must use
// the same key.
constexpr char kKey[] = "recentProjects";
}

RecentProjects::RecentProjects(AppShell& shell, QMenu* menu, const QString& settingsFile, QObject* parent)
    : QObject(parent), shell_(shell), menu_(menu), file_(settingsFile) {
  if (!file_.isEmpty()) {
    QSettings settings(file_, QSettings::IniFormat);
    for (const QString& path : settings.value(QLatin1String(kKey)).toStringList()) {
      // A hand-edited file may hold anything: only bounded, distinct entries are taken.
      if (path.isEmpty() || path.size() > 4096 || paths_.contains(path)) continue;
      paths_ << path;
      if (paths_.size() == kMaxProjects) break;
    }
  }
  // Rebuild runs even when nothing was loaded, so the menu shows the disabled "(none)" item from
  // the start.
  Rebuild();
}

void RecentProjects::Add(const std::string& path) {
  // A blank or whitespace-only path is ignored and leaves the list and the file untouched.
  if (Trim(path).empty()) return;
  const QString shown = PathToQt(path);
  paths_.removeAll(shown);
  // Removing before prepending keeps entries distinct. For example, adding the entry that is third
  // moves it to the top without doubling it; with nine entries, the trim below drops the last.
  paths_.prepend(shown);
  while (paths_.size() > kMaxProjects) paths_.removeLast();
  Store();
  Rebuild();
}

void RecentProjects::Remove(const QString& path) {
  paths_.removeAll(path);
  Store();
  Rebuild();
}

void RecentProjects::Open(const QString& path) {
  Program& p = shell_.program;
  const std::string file = PathFromQt(path);
  if (!QFileInfo(path).isFile()) {
    p.platform->ShowMessage(WithPlaceholders(tr("The project is no longer there:")) + "\r\n" +
                                fs::PathForMessage(file) + "\r\n" +
                                WithPlaceholders(tr("It has been taken off the list of recent projects.")),
                            WithPlaceholders(tr("Recent projects")), MessageIcon::Exclamation, MessageButtons::Ok);
    Remove(path);
    return;
  }
  // Add runs only after a successful open, so a project that fails to load keeps its place in the
  // list.
  if (OpenNamedProject(p.document, p.session, *p.platform, p.form, file)) Add(file);
}

void RecentProjects::Store() {
  if (file_.isEmpty()) return;
  QSettings settings(file_, QSettings::IniFormat);
  settings.setValue(QLatin1String(kKey), paths_);
  settings.sync();
}

void RecentProjects::Rebuild() {
  menu_->clear();
  if (paths_.isEmpty()) {
    menu_->addAction(tr("(none)"))->setEnabled(false);
    return;
  }
  for (qsizetype i = 0; i < paths_.size(); ++i) {
    const QString path = paths_[i];
    QString label = path;
    // A single & would turn the next character into a mnemonic; doubling it shows the ampersand as
    // written.
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // 1 to 8 are the entries' shortcut letters.
    QAction* item = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label));
    item->setObjectName(QStringLiteral("recentProject%1").arg(i + 1));
    item->setData(path);
    // The path is captured by value, so each item opens the entry it was built for even after
    // paths_ changes.
    connect(item, &QAction::triggered, this, [this, path] { Open(path); });
  }
}

}  // namespace domicra
