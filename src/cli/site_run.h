// What generate and batch share: a project read into a listing and a session ready for the site run.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/arg_parser.h"
#include "listing/listing.h"
#include "project/session.h"

namespace domicra::cli {

// Reads the project into the document as show does, over the default labels. False when the file
// cannot be read ("Bad file mode"), with the reason in *reason.
bool LoadProjectForSite(const std::string& projectPath, Listing& listing, std::string* reason = nullptr);

// Points the run at a main page: an absolute path (relative ones are taken from the current
// folder), its folder, and the data folder that holds Domicra_Images.
void SetSiteTarget(Session& session, const std::string& mainPage, const std::string& dataFolder);

// Adds an option naming a folder (--data-folder, --out-dir) to a command's options; a missing value
// is a usage error. The folder is the file system's bytes, whatever letters it holds.
CommandParser& AddFolderOption(CommandParser& parser, const std::string& name, std::optional<std::string>* into);

// The folder made absolute against the current folder, with one trailing separator.
std::string AbsoluteFolder(const std::string& folder, const std::string& startup);

}  // namespace domicra::cli

namespace domicra::exchange {
enum class Format;
struct ImportedListing;
}  // namespace domicra::exchange

namespace domicra::cli {

// --format reso|csv of import and export.
CommandParser& AddFormatOption(CommandParser& parser, std::optional<exchange::Format>* into);

// How an imported listing is named in messages: its ListingId, else where it stood in the file.
std::string ListingLabel(const exchange::ImportedListing& item);

// "LABEL: FIELD: REASON" for each of the listing's problems, on err.
void PrintListingProblems(const exchange::ImportedListing& item, std::ostream& err);

}  // namespace domicra::cli
