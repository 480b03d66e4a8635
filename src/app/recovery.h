// The recovery copy: while the listing has unsaved changes, a copy of it is written every two
// minutes into the user's data folder (never beside the project, never over it). A normal end
// removes it; after a crash or a kill the next start offers to restore it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <string>

#include "project/program.h"

namespace domicra {

// True when the window or the listing holds values that no file holds (what the change check
// asks about), without asking.
bool HasUnsavedChanges(Program& p);

class Recovery : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kInterval{std::chrono::minutes(2)};

  // folder: the recovery folder, made (private to the user) when first needed.
  Recovery(Program& p, const QString& folder, std::chrono::milliseconds interval = kInterval,
           QObject* parent = nullptr);

  QString CopyPath() const;  // the recovery copy (a project file)
  QString NotePath() const;  // the project the copy belongs to, one line

  // Writes the copy when the listing has unsaved changes, removes it when it has none. False
  // when a copy was due but could not be written.
  bool Update();
  // Removes the copy (a normal end, or a refused restore).
  void Discard();
  // True when a copy lies there (left by a run that did not end normally).
  bool Pending() const;
  // The project the pending copy was made from; empty for a listing never saved.
  std::string PendingProject() const;

  // Asks whether to restore a pending copy; Yes puts it into the window as unsaved changes of
  // its project, No removes it. True when it was restored.
  bool OfferRestore();
  // Puts the pending copy into the window; false (message shown) when it cannot be read.
  bool Restore();

  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }

 private:
  Program& p_;
  QString folder_;
  QTimer timer_;
};

}  // namespace domicra
