// What the flyer's callers need besides the drawing: paper sizes, the address and branding
// choices, and the made PDF written to its file.
#include <string>

#include "flyer/flyer.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace domicra::flyer {

PaperSize SizeOf(Paper paper) {
  if (paper == Paper::A4) return {595.2756, 841.8898};  // 210 × 297 mm
  return {612, 792};                                    // 8.5 × 11 in
}

std::string FlyerSiteAddress(const Listing& listing, const FlyerOptions& options) {
  return Trim(options.siteAddress ? *options.siteAddress : listing[Extension::SiteAddress]);
}

bool FlyerUnbranded(const Listing& listing, const FlyerOptions& options) {
  return options.unbranded || Unbranded(listing);
}

FlyerResult WriteFlyer(const Listing& listing, const FlyerOptions& options, std::string_view path) {
  FlyerResult result = MakeFlyer(listing, options);
  if (!result.ok) return result;
  std::string reason;
  if (!fs::ReplaceFileSafely(path, result.pdf, &reason)) {
    result.ok = false;
    result.Fail("The flyer " + std::string(path) + " cannot be written: " + reason);
  }
  result.pdf.clear();
  return result;
}

}  // namespace domicra::flyer
