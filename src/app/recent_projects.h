// File > Recent projects: the last eight projects opened or saved, kept in the program's own
// settings file (never in the settings file beside the program).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/app_shell.h"

class QMenu;

namespace domicra {

class RecentProjects : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxProjects = 8;

  // settingsFile empty: the list lives in memory only.
  RecentProjects(AppShell& shell, QMenu* menu, const QString& settingsFile, QObject* parent = nullptr);

  // Puts a project (the program's text of its path) at the top of the list.
  void Add(const std::string& path);
  void Remove(const QString& path);
  const QStringList& Paths() const { return paths_; }

  // Opens the list's entry as Open Project would, after the change check; a file that is no
  // longer there is said and taken off the list.
  void Open(const QString& path);

  QMenu* Menu() const { return menu_; }

 private:
  void Rebuild();
  void Store();

  AppShell& shell_;
  QMenu* menu_;
  QString file_;
  QStringList paths_;
};

}  // namespace domicra
