// The site run of the classic style: the fixed images and the listing's pictures copied into
// ImagexOut, the main page and its sub-pages.
#pragma once

#include <array>
#include <string>

#include "site/site_run.h"

namespace domicra::site {

class SiteWriter;

// The names of the fixed site images in Domicra_Images, in the order they are copied.
extern const char* const kFixedSiteImages[11];

// Looks at ProgramFolder (ending in a separator) and its Domicra_Images as a run does.
DataFolderCheck CheckDataFolder(const std::string& programFolder);

// The classic run (site::Generate chooses it). A missing data folder, fixed image, agent photo or
// title picture stops it, keeping what was staged before.
SiteRunResult RunClassicSite(const Listing& listing, const SiteTarget& target, const SiteOptions& options);

// The pages alone, staged into writer: the main page (filling the blank labels of listing), the calculator,
// realtor and gallery pages, and the area and plan pages when their pictures exist. present says
// which of the nine pictures exist (kImageSlotFields order); null: each is looked for.
void StageClassicPages(Listing& listing, const SiteTarget& target, const SiteOptions& options,
                       SiteWriter& writer, const std::array<bool, 9>* present = nullptr);

}  // namespace domicra::site
