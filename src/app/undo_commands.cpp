/*
 * Records listing edits as undo steps that each hold two whole snapshots, before and after the
 * change, of the document, project path and stamp. Record captures the window, runs the change,
 * captures again and pushes a step only when something differs. Undo and redo replace the
 * program's state with a snapshot and redraw the window.
 */
#include "app/undo_commands.h"

#include <QUndoCommand>

#include "project/form_sync.h"

namespace domicra {

ListingState CaptureListingState(Program& p) {
  // Capturing first puts edits still only in the window into the snapshot.
  if (p.form) CaptureWindow(p.document, *p.form);
  return {p.document, p.session.projectPath, p.session.projectStamp};
}

void RestoreListingState(Program& p, const ListingState& s) {
  p.document = s.document;
  p.session.projectPath = s.projectPath;
  p.session.projectStamp = s.projectStamp;
  if (p.form) {
    ShowListing(p.document, *p.form);
    p.form->SetCaption(s.projectPath.empty() ? kMainWindowTitle : s.projectPath);
  }
}

namespace {

class StateStep : public QUndoCommand {
 public:
  StateStep(Program& p, const QString& text, ListingState before, ListingState after)
      : QUndoCommand(text), p_(p), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { RestoreListingState(p_, before_); }
  void redo() override {
    // The change has been made already when the step is pushed.
    if (first_) {
      first_ = false;
      return;
    }
    // Only redos after an undo reach this line and put the after snapshot back.
    RestoreListingState(p_, after_);
  }

 private:
  Program& p_;
  ListingState before_, after_;
  bool first_ = true;
};

}  // namespace

void UndoHistory::Record(const QString& text, const std::function<void()>& change) {
  ListingState before = CaptureListingState(p_);
  change();
  ListingState after = CaptureListingState(p_);
  // A blank tick or colour read as "0" is no change.
  ListingDocument changed = after.document;
  // Treating before's listing as the saved one tells whether the listing itself changed.
  changed.saved = before.document.listing;
  changed.unsaved = false;
  // A change to only the saved baseline, the unsaved flag, the path or the stamp still makes a
  // step.
  if (!changed.Changed() && after.document.saved == before.document.saved &&
      after.document.unsaved == before.document.unsaved && after.projectPath == before.projectPath &&
      after.projectStamp == before.projectStamp)
    return;
  stack_.push(new StateStep(p_, text, std::move(before), std::move(after)));
}

}  // namespace domicra
