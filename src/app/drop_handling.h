// Drag and drop on the main window: a picture file dropped on a picture slot's box or button
// fills that slot; a project file (.qvt) dropped anywhere else on the window opens it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "project/program.h"

class QMimeData;
class QWidget;

namespace domicra {

class DropHandler : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void(int slot, const QString& file)> dropPicture;
    std::function<void(const QString& file)> openProject;
  };

  explicit DropHandler(Hooks hooks, QObject* parent = nullptr) : QObject(parent), hooks_(std::move(hooks)) {}

  // Drops on w go to the slot; any other watched widget takes only project files.
  void WatchSlot(QWidget* w, int slot);
  void Watch(QWidget* w);

  // The one local file a drop carries; empty when it carries none or several.
  static QString DroppedFile(const QMimeData* data);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Hooks hooks_;
  std::map<QObject*, int> slots_;
};

// The message of a dropped file that no slot takes.
std::string RefusedDropText(const std::string& file);

// Fills the slot with a dropped picture file, with the picture dialog's checks; a file that is
// missing or no picture is refused with a message titled title. True when the slot was filled.
bool DropPictureOnSlot(Program& p, int slot, const std::string& title, const QString& file);

// True for a name ending in .qvt (any case).
bool IsProjectFileName(const QString& file);

}  // namespace domicra
