// The file and folder choosers, as the program's commands use them.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "project/session.h"

namespace domicra {

// Asks for a file; an empty starting folder means the current folder. nullopt when cancelled.
std::optional<std::string> ChooseFile(Platform& platform, const std::string& title, const std::string& filter,
                                      const std::string& startFolder, FileDialogKind kind);

// Asks for the main page of the web site; empty when cancelled or blank, or (with an Error) when
// its folder does not exist. A chosen folder means its index.html. Sets the session's
// htmlOutputFolder.
std::string ChooseHtmlFile(Session& session, Platform& platform);

// Asks for a folder; the result ends in exactly one separator (the starting folder when cancelled).
std::string ChooseFolder(Platform& platform, const std::string& startFolder);

}  // namespace domicra
