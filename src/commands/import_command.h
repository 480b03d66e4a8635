// The window's File > Import listing… command: one listing of a RESO JSON or CSV file into the
// window, as a new project that no file holds yet.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/listing_document.h"
#include "project/session.h"

namespace domicra {

inline constexpr char kImportChooserTitle[] = "Import listing";
inline constexpr char kImportChooserFilter[] = "Listings (*.json *.csv)| *.json *.csv|";

// A modal list to pick one of several items (title, prompt, items): the index chosen, or nullopt
// when cancelled.
using ListChooser = std::function<std::optional<std::size_t>(const std::string& title, const std::string& prompt,
                                                             const std::vector<std::string>& items)>;

// After the change check, asks for the file, and when it holds several listings, which one. A
// listing with values a project cannot hold is not opened; the values are listed. Pictures at
// http(s) addresses are downloaded into the folder "pictures" beside the file; those that cannot
// be are listed after the listing is shown. A cancelled download leaves the window's listing as it
// was (pictures downloaded whole by then stay in the folder). True when a listing was opened.
// The window passes its list dialog as chooseListing; texts are Windows-1252.
bool ImportListingCommand(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                          const ListChooser& chooseListing);

}  // namespace domicra
