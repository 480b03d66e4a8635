// What a publish has to do: compares the site's files with the destination's manifest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "publish/manifest.h"
#include "publish/site_files.h"

namespace domicra::publish {

struct Plan {
  std::vector<SiteFile> upload;        // new or changed, in path order
  std::vector<std::string> unchanged;  // same size and SHA-256 as the manifest says (stamps aside)
  std::vector<std::string> remove;     // in the manifest, no longer in the site
  std::uint64_t uploadBytes = 0;
  // True when anything at the destination has to change (the manifest included).
  bool HasWork() const { return !upload.empty() || !remove.empty(); }
};

Plan MakePlan(const SiteScan& site, const Manifest& destination);

}  // namespace domicra::publish
