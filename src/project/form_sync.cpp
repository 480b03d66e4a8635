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

void CaptureWindow(Program& p) {
  Listing& target = p.document.listing;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) target[id] = p.form->BoxText(Info(id).control);
  }
  target[RE_VIRTUAL_TOUR] = DecimalForm(p.form->CheckState(ControlId::VirtualTour));
  // The colour as the window shows it: " 5" is saved as "5".
  target[RE_HTML_COLOR] = DecimalForm(ClampToInt(DecimalValue(target[RE_HTML_COLOR])));
}

void ShowListing(Program& p) {
  const Listing& l = p.document.listing;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) p.form->SetBoxText(Info(id).control, l[id]);
  }
  std::int64_t colour = ClampToInt(DecimalValue(l[RE_HTML_COLOR]));
  for (ControlId item : kColourItems) p.form->SetMenuChecked(item, false);
  if (colour >= 0 && colour < kColourItemCount) p.form->SetMenuChecked(ColourItem(static_cast<int>(colour)), true);
  p.form->SetCheckState(ControlId::VirtualTour, static_cast<int>(ClampToInt(DecimalValue(l[RE_VIRTUAL_TOUR]))));
}

}  // namespace domicra
