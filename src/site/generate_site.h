// The web site generator: the main page, its sub-pages and the ImagexOut folder.
#pragma once

#include "project/app_state.h"

namespace domicra {

// The Create Html Web Page command: asks for the main page, saves the project and writes the site.
void GenerateSite(Program& p);

}  // namespace domicra
