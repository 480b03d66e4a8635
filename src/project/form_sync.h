// Keeping the main window and the listing in step.
#pragma once

#include "project/app_state.h"

namespace domicra {

// The 57 fields that a text box of the main window shows, in file order.
bool IsBoxField(FieldId id);
// The 41 value boxes (text, multi-line text and picture fields).
bool IsValueBoxField(FieldId id);

// Copies the window into target: the 57 boxes, the virtual tour check box and HtmlColorIndex.
// The five comment fields of target are not touched.
void CaptureWindow(Program& p, Listing& target);

// Copies the listing into the window: boxes, colour check marks, HtmlColorIndex, check box.
void ShowListing(Program& p);

}  // namespace domicra
