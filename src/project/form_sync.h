// Keeping the main window and the listing in step.
#pragma once

#include "project/program.h"

namespace domicra {

// The main window's box of a field, ControlId::None when the window has none (the picture
// comments); the virtual tour's is its check box.
ControlId BoxOf(FieldId id);

// The field a box of the main window shows.
std::optional<FieldId> FieldByControl(ControlId control);

// The 57 fields that a text box of the main window shows, in file order.
bool IsBoxField(FieldId id);
// The 41 value boxes (text, multi-line text and picture fields).
bool IsValueBoxField(FieldId id);

// Reads the window into the document's listing: the 57 boxes and the virtual tour check box; the
// colour in the form the window shows it. Nothing else is the window's: the picture comments, the
// extension settings and a newer version's lines stay as the document holds them.
void CaptureWindow(Program& p);

// Shows the document's listing in the window: boxes, colour check marks, check box.
void ShowListing(Program& p);

}  // namespace domicra
