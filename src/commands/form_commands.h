// The commands that change the main window's boxes: New Project, Reset names, Clear and the
// page colour.
#pragma once

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/listing_document.h"
#include "project/session.h"

namespace domicra {

// After the change check: default labels, empty boxes, no project file, no extension settings
// and no picture comments. The page colour and the virtual tour tick stay.
void NewProject(ListingDocument& document, Session& session, Platform& platform, FormWindow& form);
void ResetFieldNames(FormWindow& form);
void ClearFields(FormWindow& form);

// The colour menu choice: checks item (one of kColourItems), unchecks the others, sets the
// listing's RE_HTML_COLOR.
void SetHtmlColor(ListingDocument& document, FormWindow& form, ControlId item);

}  // namespace domicra
