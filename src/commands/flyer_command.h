// The window's File > Create flyer (PDF)… command: no Qt, so the tests drive it with a fake platform.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/listing_document.h"
#include "project/session.h"

namespace domicra::flyer {

// Title and filter of the save chooser.
inline constexpr char kFlyerChooserTitle[] = "Create flyer (PDF)";
inline constexpr char kFlyerChooserFilter[] = "PDF Files (*.pdf)| *.pdf|";

// The question asked when the chosen file exists.
std::string FlyerReplaceQuestion(const std::string& path);

// Asks where to save the flyer (a file that exists is replaced only when the user says so; No
// asks again; a folder, device, FIFO or socket is refused), makes it from what the window shows
// (letter paper) under the platform's long work (the window's progress window with Cancel) and
// opens it with the desktop's viewer. Missing pictures are listed in one
// message after the flyer is made; a failure is shown and nothing is opened; a cancelled run
// writes and shows nothing. The path written, empty when cancelled or failed.
std::string CreateFlyerCommand(ListingDocument& document, Session& session, Platform& platform, FormWindow* form);

}  // namespace domicra::flyer
