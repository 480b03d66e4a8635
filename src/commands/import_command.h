// The window's File > Import listing… command: one listing of a RESO JSON or CSV file into the
// window, as a new project that no file holds yet.
#pragma once

#include "project/app_state.h"

namespace domicra {

inline constexpr char kImportChooserTitle[] = "Import listing";
inline constexpr char kImportChooserFilter[] = "Listings (*.json *.csv)| *.json *.csv|";

// After the change check, asks for the file, and when it holds several listings, which one. A
// listing with values a project cannot hold is not opened; the values are listed. Pictures at
// http(s) addresses are downloaded into the folder "pictures" beside the file; those that cannot
// be are listed after the listing is shown. True when a listing was opened.
bool ImportListingCommand(Program& p);

}  // namespace domicra
