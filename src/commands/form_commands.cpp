#include "commands/form_commands.h"

#include "commands/project_commands.h"
#include "project/form_sync.h"

namespace domicra {

void NewProject(Program& p) {
  if (!CheckUnsavedChanges(p)) return;
  ResetFieldNames(p);
  ClearFields(p);
  // The new listing belongs to no file yet: the next Save asks for a name instead of
  // overwriting the previous project.
  p.state.ProjectPath.clear();
  p.state.ProjectStamp.reset();
  p.state.Extensions = {};
  // The comments describe the previous listing's pictures, which the new one does not have.
  p.state.ImageComment = {};
  p.listing.unknownLines.clear();
  p.form->SetCaption(kMainWindowTitle);
}

void ResetFieldNames(Program& p) {
  for (FieldId id : kLabelFields) p.form->SetBoxText(Info(id).control, Info(id).defaultLabel);
}

void ClearFields(Program& p) {
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsValueBoxField(id)) p.form->SetBoxText(Info(id).control, "");
  }
  p.form->FocusControl(ControlId::Company);
}

void SetHtmlColor(Program& p, ControlId item) {
  for (ControlId other : kColourItems) p.form->SetMenuChecked(other, false);
  p.form->SetMenuChecked(item, true);
  p.state.HtmlColorIndex = ColourIndex(item);
}

}  // namespace domicra
