// The web site generator: the main page, its sub-pages and the ImagexOut folder.
#pragma once

#include <string>
#include <vector>

#include "project/app_state.h"

namespace domicra {

// The Create Html Web Page command: asks for the main page, saves the project and writes the site.
void GenerateSite(Program& p);

namespace site {

// A file of the site that could not be made, with the system's reason.
struct SiteFailure {
  std::string path;
  std::string reason;
};

struct SiteRunResult {
  bool stopped = false;  // a missing data folder, fixed image, agent photo or title picture
  int pagesWritten = 0;
  std::vector<SiteFailure> failures;
  bool Complete() const { return !stopped && failures.empty(); }
};

struct SiteRunOptions {
  bool reportSuccess = true;  // show "See the full package at:" when every file was written
  bool openMainPage = true;   // hand the main page to the shell at the end
};

// The run from the image folder on, for a main page already chosen: HtmlOutputPath and
// HtmlOutputFolder are set, relative picture paths resolve against the current folder, and
// ProgramFolder holds Domicra_Images. Shows the run's messages; when files could not be written it
// shows an "Error" listing them instead of the success message.
SiteRunResult WriteSite(Program& p, const SiteRunOptions& options = {});

// The pages alone: the main page (filling the blank labels), the calculator, realtor and gallery
// pages, and the area and plan pages when their pictures exist. Adds to result.
void WriteSitePages(Program& p, SiteRunResult& result);

// The names of the fixed site images in Domicra_Images, in the order they are copied.
extern const char* const kFixedSiteImages[11];

}  // namespace site
}  // namespace domicra
