// Edit > Undo for the commands that change many boxes at once: Reset Domicra fields, Reset names,
// New Project's clearing, a picture slot's change and Arrange pictures. Each step keeps the
// listing and the window as they were before and after; the boxes keep their own undo.
#pragma once

#include <QString>
#include <QUndoStack>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "project/program.h"

namespace domicra {

// What a wide command may change: the document (with the window's boxes read into it) and the
// attached file.
struct ListingState {
  ListingDocument document;
  std::string projectPath;
  std::optional<fs::FileStamp> projectStamp;
};

ListingState CaptureListingState(Program& p);
void RestoreListingState(Program& p, const ListingState& state);

class UndoHistory {
 public:
  explicit UndoHistory(Program& p) : p_(p) {}

  // Runs change and, when it changed anything, keeps one step named text.
  void Record(const QString& text, const std::function<void()>& change);

  QUndoStack& Stack() { return stack_; }

 private:
  Program& p_;
  QUndoStack stack_;
};

}  // namespace domicra
