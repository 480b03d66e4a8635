// The commands that change the main window's boxes: New Project, Reset names, Clear and the
// page colour.
#pragma once

#include "project/program.h"

namespace domicra {

// After the change check: default labels, empty boxes, no project file, no extension settings
// and no picture comments. The page colour and the virtual tour tick stay.
void NewProject(Program& p);
void ResetFieldNames(Program& p);
void ClearFields(Program& p);

// The colour menu choice: checks item (one of kColourItems), unchecks the others, sets the
// listing's RE_HTML_COLOR.
void SetHtmlColor(Program& p, ControlId item);

}  // namespace domicra
