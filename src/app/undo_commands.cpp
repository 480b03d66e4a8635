#include "app/undo_commands.h"

#include <QUndoCommand>

#include "listing/text.h"
#include "project/form_sync.h"

namespace domicra {

namespace {

// The change check writes "0" into a blank tick or colour; that is no change of the listing.
void ZeroWhenBlank(Listing& l) {
  for (FieldId id : {RE_VIRTUAL_TOUR, RE_HTML_COLOR})
    if (Trim(l[id]).empty()) l[id].assign(1, '0');
}

}  // namespace

ListingState CaptureListingState(Program& p) {
  ListingState s;
  s.listing = p.listing;
  s.shown = p.listing;
  if (p.form) CaptureWindow(p, s.shown);
  s.projectPath = p.state.ProjectPath;
  s.projectStamp = p.state.ProjectStamp;
  s.listingUnsaved = p.state.ListingUnsaved;
  s.imageComment = p.state.ImageComment;
  s.extensions = p.state.Extensions;
  return s;
}

void RestoreListingState(Program& p, const ListingState& s) {
  if (p.form) {
    p.listing = s.shown;
    ShowListing(p);
    p.form->SetCaption(s.projectPath.empty() ? kMainWindowTitle : s.projectPath);
  }
  p.listing = s.listing;
  p.state.ProjectPath = s.projectPath;
  p.state.ProjectStamp = s.projectStamp;
  p.state.ListingUnsaved = s.listingUnsaved;
  p.state.ImageComment = s.imageComment;
  p.state.Extensions = s.extensions;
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
  ListingState a = after, b = before;
  for (ListingState* s : {&a, &b}) {
    ZeroWhenBlank(s->listing);
    ZeroWhenBlank(s->shown);
  }
  if (a == b) return;
  stack_.push(new StateStep(p_, text, std::move(before), std::move(after)));
}

}  // namespace domicra
