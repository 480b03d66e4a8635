// The open-house flyer: one printable PDF page made from the listing, with a QR code to its site.
// No Qt: the command-line tool makes flyers without a display.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/problem.h"

#include "listing/listing.h"

namespace domicra::flyer {

enum class Paper { Letter, A4 };

struct PaperSize {
  double width;  // points (1/72 inch)
  double height;
};
PaperSize SizeOf(Paper paper);

struct FlyerOptions {
  Paper paper = Paper::Letter;
  // Replaces the listing's site address when set (Windows-1252); empty: no QR code.
  std::optional<std::string> siteAddress;
  // Leaves the agent out even when the listing does not say so.
  bool unbranded = false;
  // Called after each picture is read, with the pictures read and the pictures to read so far;
  // from the flyer's own threads, one call at a time.
  std::function<void(int done, int total)> progress;
  // Set from another thread to stop: no picture is begun after it and no PDF is made.
  const std::atomic<bool>* cancel = nullptr;
};

// problems (Windows-1252): a Note for each picture the flyer left out, with the reason; an Error
// for why no flyer was made. cancelled: stopped by options.cancel, nothing was written.
struct FlyerResult : RunReport {
  bool ok = false;
  std::vector<std::string> missingPictures;  // the listing's paths of pictures left out
  std::string pdf;                           // the document (MakeFlyer only)
};

// The site address the flyer's QR code carries: the option or the listing's, trimmed; empty for none.
std::string FlyerSiteAddress(const Listing& listing, const FlyerOptions& options);

// True when the flyer leaves out the agent's card.
bool FlyerUnbranded(const Listing& listing, const FlyerOptions& options);

// Makes the PDF in memory. Relative picture paths count from the current folder. Fails (ok false,
// error set) on a site address that is not a web address or too long for a QR code; missing or
// unreadable pictures only leave their place out and are listed in problems and missingPictures.
FlyerResult MakeFlyer(const Listing& listing, const FlyerOptions& options);

// MakeFlyer, then writes the PDF to path (Windows-1252) through a temporary file in the same
// folder renamed into place: on any failure no PDF and no temporary file is left.
FlyerResult WriteFlyer(const Listing& listing, const FlyerOptions& options, std::string_view path);

}  // namespace domicra::flyer
