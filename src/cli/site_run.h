// What generate and batch share: a project read into a Program ready for the site run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/app_state.h"

namespace domicra::cli {

// Reads the project as show does and sets HtmlColorIndex from RE_HTML_COLOR. False when the file
// cannot be read ("Bad file mode"), with the reason in *reason.
bool LoadProjectForSite(const std::string& projectPath, Program& p, std::string* reason = nullptr);

// Points the run at a main page: an absolute path (relative ones are taken from the current
// folder), its folder, and the data folder that holds Domicra_Images.
void SetSiteTarget(Program& p, const std::string& mainPage, const std::string& dataFolder);

// Takes "--data-folder DIR" at args[i] (advancing i); nullopt with a usage error in *error when
// the value is missing or not Windows-1252.
std::optional<std::string> DataFolderArgument(const std::vector<std::string>& args, size_t& i, std::string* error);

}  // namespace domicra::cli
