/*
 * Splits the site's scanned files against the destination's manifest into files to upload, files
 * left unchanged and paths to remove.
 */
#include "publish/planner.h"

namespace domicra::publish {

Plan MakePlan(const SiteScan& site, const Manifest& destination) {
  Plan plan;
  Manifest left = destination;
  for (const SiteFile& file : site.files) {
    auto it = left.find(file.path);
    if (it != left.end() && it->second.SameBytes(file.entry)) {
      plan.unchanged.push_back(file.path);
    } else {
      plan.upload.push_back(file);
      plan.uploadBytes += file.entry.size;
    }
    // The entry is erased even when the file changed, so only paths the site no longer has remain
    // in left to be removed.
    if (it != left.end()) left.erase(it);
  }
  for (const auto& [path, entry] : left) plan.remove.push_back(path);
  return plan;
}

}  // namespace domicra::publish
