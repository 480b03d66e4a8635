// Keeping the main window and the listing in step.
#pragma once

#include "listing/listing.h"
#include "platform/form_window.h"
#include "project/listing_document.h"

namespace domicra {

// The main window's box of a field, ControlId::None when the window has none (the picture
// comments); the virtual tour's is its check box.
ControlId BoxOf(FieldId id);

// The 57 fields that a text box of the main window shows, in file order.
bool IsBoxField(FieldId id);
// The 41 value boxes (text, multi-line text and picture fields).
bool IsValueBoxField(FieldId id);

// Reads the window into the document's listing: the 57 boxes and the virtual tour check box; the
// colour in the form the window shows it. Nothing else is the window's: the picture comments, the
// extension settings and a newer version's lines stay as the document holds them.
void CaptureWindow(ListingDocument& document, FormWindow& form);

// Shows the document's listing in the window: boxes, colour check marks, check box.
void ShowListing(const ListingDocument& document, FormWindow& form);

}  // namespace domicra
