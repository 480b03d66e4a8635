#include "project/form_sync.h"

#include "listing/text.h"

#include <climits>

namespace domicra {

namespace {
std::int64_t ClampToInt(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v; }
}  // namespace

bool IsBoxField(FieldId id) {
  const FieldInfo& f = Info(id);
  return f.control != ControlId::None && f.kind != FieldKind::Flag;
}

bool IsValueBoxField(FieldId id) {
  FieldKind k = Info(id).kind;
  return k == FieldKind::Text || k == FieldKind::MultiLine || k == FieldKind::Picture;
}

void CaptureWindow(Program& p, Listing& target) {
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) target[id] = p.form->BoxText(Info(id).control);
  }
  target[RE_VIRTUAL_TOUR] = DecimalForm(p.form->CheckState(ControlId::VirtualTour));
  target[RE_HTML_COLOR] = DecimalForm(p.state.HtmlColorIndex);
  target.extensions = p.state.Extensions;
}

void ShowListing(Program& p) {
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) p.form->SetBoxText(Info(id).control, p.listing[id]);
  }
  p.state.Extensions = p.listing.extensions;
  std::int64_t colour = ClampToInt(DecimalValue(p.listing[RE_HTML_COLOR]));
  for (ControlId item : kColourItems) p.form->SetMenuChecked(item, false);
  if (colour >= 0 && colour < kColourItemCount) p.form->SetMenuChecked(ColourItem(static_cast<int>(colour)), true);
  p.state.HtmlColorIndex = static_cast<int>(colour);
  p.form->SetCheckState(ControlId::VirtualTour, static_cast<int>(ClampToInt(DecimalValue(p.listing[RE_VIRTUAL_TOUR]))));
}

bool CheckUnsavedChanges(Program& p) {
  FormSnapshot& snap = p.snapshot;
  CaptureWindow(p, snap);
  for (int n = 1; n <= 5; ++n) snap[AdditionalComment(n)] = p.state.ImageComment[static_cast<std::size_t>(n - 1)];

  auto zeroWhenBlank = [](std::string& s) {
    if (Trim(s).empty()) s = "0";
  };
  zeroWhenBlank(snap[RE_VIRTUAL_TOUR]);
  zeroWhenBlank(p.listing[RE_VIRTUAL_TOUR]);
  zeroWhenBlank(snap[RE_HTML_COLOR]);
  zeroWhenBlank(p.listing[RE_HTML_COLOR]);

  if (snap == p.listing && !p.state.ListingUnsaved) return true;
  MessageAnswer a = p.platform->ShowMessage("Do you will save current changes ?", "Warning", MessageIcon::Exclamation,
                                            MessageButtons::OkCancel);
  if (a == MessageAnswer::Ok) return false;
  p.state.ListingUnsaved = false;  // the user chose to drop the unsaved values
  return true;
}

void NewProject(Program& p) {
  if (!CheckUnsavedChanges(p)) return;
  ResetFieldNames(p);
  ClearFields(p);
  // The new listing belongs to no file yet: the next Save asks for a name instead of
  // overwriting the previous project.
  p.state.ProjectPath.clear();
  p.state.ProjectStamp.reset();
  p.state.Extensions = {};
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
