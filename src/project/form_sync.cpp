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
  // No box shows a newer version's settings: they stay as the listing holds them.
  target.unknownLines = p.listing.unknownLines;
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

}  // namespace domicra
