#include "commands/form_commands.h"

#include "commands/project_commands.h"
#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra {

void NewProject(ListingDocument& document, Session& session, Platform& platform, FormWindow& form) {
  if (!CheckUnsavedChanges(document, platform, &form)) return;
  ResetFieldNames(form);
  ClearFields(form);
  // The new listing belongs to no file yet: the next Save asks for a name instead of
  // overwriting the previous project.
  session.projectPath.clear();
  session.projectStamp.reset();
  // What no box shows goes too: the comments describe the previous listing's pictures, and the
  // site and publish settings are that listing's.
  for (int n = 1; n <= 5; ++n) document.listing[AdditionalComment(n)].clear();
  document.listing.extensions = {};
  document.listing.unknownLines.clear();
  form.SetCaption(kMainWindowTitle);
}

void ResetFieldNames(FormWindow& form) {
  for (FieldId id : kLabelFields) form.SetBoxText(BoxOf(id), Info(id).defaultLabel);
}

void ClearFields(FormWindow& form) {
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsValueBoxField(id)) form.SetBoxText(BoxOf(id), "");
  }
  form.FocusControl(ControlId::Company);
}

void SetHtmlColor(ListingDocument& document, FormWindow& form, ControlId item) {
  for (ControlId other : kColourItems) form.SetMenuChecked(other, false);
  form.SetMenuChecked(item, true);
  document.listing[RE_HTML_COLOR] = DecimalForm(ColourIndex(item));
}

}  // namespace domicra
