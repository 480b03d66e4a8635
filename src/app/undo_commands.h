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

#include "project/app_state.h"

namespace domicra {

// What a wide command may change: the listing, the window's boxes and the listing's state.
struct ListingState {
  Listing listing;  // the program's listing (pictures, comments, the change check's base)
  Listing shown;    // the window's boxes, check box and colour
  std::string projectPath;
  std::optional<fs::FileStamp> projectStamp;
  bool listingUnsaved = false;
  std::array<std::string, 5> imageComment;
  std::array<std::string, kExtensionCount> extensions;

  bool operator==(const ListingState&) const = default;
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
