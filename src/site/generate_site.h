// The site run as the commands start it from the document and the session: the target and options taken from the
// listing's settings, the main page's checks. The run itself is site::Generate (site/site_run.h).
#pragma once

#include <string>

#include "platform/platform.h"
#include "project/listing_document.h"
#include "project/session.h"
#include "site/classic_site.h"
#include "site/site_run.h"

namespace domicra::site {

// How the command that runs a site reports it (the first two), and what it hands the run.
struct SiteRunOptions {
  bool reportSuccess = true;  // show "See the full package at:" when every file was written
  bool openMainPage = true;   // hand the main page to the shell at the end
  // The data folder as found once for many runs (a batch); null: the run looks itself.
  const DataFolderCheck* dataFolder = nullptr;
  // The fixed images shared by links within a batch; null: copied.
  FixedImageLinks* fixedImages = nullptr;
  // The digests of picture copies a batch keeps for all its runs; null: those of the session's
  // copyDigestsFile, read before the run and written back after it.
  CopyDigests* copyDigests = nullptr;
  // Runs a modern run's pictures; empty: through the program's platform (RunLongWork).
  PictureRunner pictureRunner;
};

// Where the session's run writes: its main page in its folder, the data folder in the program
// folder, relative paths against the platform's current folder.
SiteTarget TargetOf(const Session& session, Platform& platform);
// The listing's site settings (style, colour, address, unbranded, currency) and the runner; with
// no runner in options, the pictures run under the platform's long work (none without a platform).
SiteOptions OptionsOf(const Listing& listing, Platform* platform, const SiteRunOptions& options = {});

// The run for a main page already chosen: Generate with TargetOf and OptionsOf; the values the
// run changed (SiteRunResult::listingChanges) are changed in the listing too.
SiteRunResult RunSite(ListingDocument& document, const Session& session, Platform& platform,
                      const SiteRunOptions& options = {});

// A main page given as a folder (an existing folder, or a path ending in a separator) means
// FOLDER/index.html; any other path is kept.
std::string MainPageOfPath(const std::string& path);

// Why the run must not write its main page at mainPage, or "" when it may: the name is one of the
// site's own pages or its image folder (in any case), or the file is one of the run's inputs (the
// project file, a picture of the listing, a fixed site image). Relative picture paths count from
// StartupFolder.
std::string MainPageProblem(const ListingDocument& document, const Session& session, const std::string& mainPage,
                            const std::string& projectPath);

}  // namespace domicra::site
