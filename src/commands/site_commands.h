// The site commands: F9 (Create Html Web Page) in the window, generate and batch in the
// command-line tool. The run itself (site/generate_site.h) shows nothing; these show what it reports.
#pragma once

#include "platform/form_window.h"
#include "platform/platform.h"
#include "platform/problem.h"
#include "project/listing_document.h"
#include "project/session.h"
#include "site/generate_site.h"

namespace domicra {

// Shows each problem in its own box, in order: an error as "Error", a note as a plain box; the
// details of a problem go into the box's details area.
void ShowProblems(Platform& platform, const Problems& problems);

// Runs the site for a main page already chosen (site::RunSite), shows its problems, then, when the
// run went to its end with every file written, "See the full package at:" (unless
// options.reportSuccess is off), and hands the main page to the shell when it was written (unless
// options.openMainPage is off).
site::SiteRunResult WriteSite(ListingDocument& document, Session& session, Platform& platform,
                              const site::SiteRunOptions& options = {});

// Why the site's main page may not be written at mainPage, or "" when it may: one of the run's
// inputs or another page of the site has that name (site::MainPageProblem), or something other
// than a regular file is there (a folder, device, FIFO or socket).
std::string MainPageTargetProblem(const ListingDocument& document, const Session& session, const std::string& mainPage,
                                  const std::string& projectPath);

// The Create Html Web Page command: asks for the main page, saves the project and writes the site;
// a save that is refused or fails stops it.
void GenerateSite(ListingDocument& document, Session& session, Platform& platform, FormWindow* form);

}  // namespace domicra
