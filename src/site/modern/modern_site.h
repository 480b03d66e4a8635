// The site run of the modern style: web pictures into images/, the page, its style sheet and script.
#pragma once

#include "site/site_run.h"

namespace domicra::site::modern {

// The modern run (site::Generate chooses it). Nothing of the classic layout is written. The
// pictures, page, style sheet and script are staged through one SiteWriter and renamed together;
// a cancelled picture run replaces nothing.
SiteRunResult RunModernSite(const Listing& listing, const SiteTarget& target, const SiteOptions& options);

// Makes flyer.pdf beside the page in every modern run from now on (generate --with-flyer).
void SetFlyerWithSite(bool on);

// The note of a run without a site address: shared links need the picture's full address.
inline constexpr char kNoSiteAddressNote[] =
    "The site has no address (Site style and address, or --site-address): links to it shared in messages "
    "and on social networks show no picture.";

}  // namespace domicra::site::modern
