// The site run of the modern style: web pictures into images/, the page, its style sheet and script.
#pragma once

#include <functional>
#include <vector>

#include "pictures/web_pictures.h"
#include "project/program.h"
#include "site/generate_site.h"

namespace domicra::site::modern {

// The picture work of a run, given the progress and cancel it should use.
using PictureWork = std::function<std::vector<pictures::WebPicture>(const pictures::WebPictureOptions&)>;
// Runs the picture work and returns its results. The default runs it at once on the calling thread;
// the window shows a progress dialog with Cancel, the command-line tool a progress line.
using PictureRunner = std::function<std::vector<pictures::WebPicture>(const PictureWork&)>;
void SetPictureRunner(PictureRunner runner);
// Makes flyer.pdf beside the page in every modern run from now on (generate --with-flyer).
void SetFlyerWithSite(bool on);

// Runs picture work through the current runner.
std::vector<pictures::WebPicture> RunPictureWork(const PictureWork& work);

// The run from the image folder on, for a main page already chosen (as RunSite). Nothing of the
// classic layout is written. A cancelled picture run stops before the page.
SiteRunResult RunModernSite(Program& p);

// The note of a run without a site address: shared links need the picture's full address.
inline constexpr char kNoSiteAddressNote[] =
    "The site has no address (Site style and address, or --site-address): links to it shared in messages "
    "and on social networks show no picture.";

}  // namespace domicra::site::modern
