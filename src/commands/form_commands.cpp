#include "commands/form_commands.h"

#include "commands/project_commands.h"
#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra {

void NewProject(Program& p) {
  if (!CheckUnsavedChanges(p)) return;
  ResetFieldNames(p);
  ClearFields(p);
  // The new listing belongs to no file yet: the next Save asks for a name instead of
  // overwriting the previous project.
  p.session.projectPath.clear();
  p.session.projectStamp.reset();
  // What no box shows goes too: the comments describe the previous listing's pictures, and the
  // site and publish settings are that listing's.
  for (int n = 1; n <= 5; ++n) p.document.listing[AdditionalComment(n)].clear();
  p.document.listing.extensions = {};
  p.document.listing.unknownLines.clear();
  p.form->SetCaption(kMainWindowTitle);
}

void ResetFieldNames(Program& p) {
  for (FieldId id : kLabelFields) p.form->SetBoxText(BoxOf(id), Info(id).defaultLabel);
}

void ClearFields(Program& p) {
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsValueBoxField(id)) p.form->SetBoxText(BoxOf(id), "");
  }
  p.form->FocusControl(ControlId::Company);
}

void SetHtmlColor(Program& p, ControlId item) {
  for (ControlId other : kColourItems) p.form->SetMenuChecked(other, false);
  p.form->SetMenuChecked(item, true);
  p.document.listing[RE_HTML_COLOR] = DecimalForm(ColourIndex(item));
}

}  // namespace domicra
