// One site run: site::Generate makes the site of a listing in one style, classic or modern. Both
// styles write through one SiteWriter (site/site_writer.h): every file is staged under a temporary
// name and all are renamed into place at the end, with the site record last. Nothing is shown: the
// result lists the problems in order for the command that ran it (commands/site_commands.h).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "listing/listing.h"
#include "pictures/web_pictures.h"
#include "platform/fs.h"
#include "platform/problem.h"
#include "site/copy_digests.h"
#include "site/sha256.h"

namespace domicra::site {

// A file of the site that could not be made, with the system's reason.
struct SiteFailure {
  std::string path;
  std::string reason;
};

// problems: what the caller is to show, in order: missing pictures, a stop's reason, the files not
// written. cancelled: the user stopped the picture work, and nothing was replaced.
struct SiteRunResult : RunReport {
  bool stopped = false;  // a missing data folder, fixed image, agent photo or title picture; or cancelled
  int pagesWritten = 0;
  bool mainPageWritten = false;
  // A file could not be written completely under its temporary name, so no file of the site was
  // replaced: the site is as the previous run left it.
  bool nothingReplaced = false;
  std::vector<SiteFailure> failures;
  bool ranToEnd = false;        // neither stopped nor given up early: success may be reported
  bool mainPageToOpen = false;  // the run ended with a main page worth opening
  // Values the classic run changed in its copy of the listing, as the window is to show them too:
  // a missing additional picture emptied, a blank label given its default by the main page.
  std::vector<std::pair<FieldId, std::string>> listingChanges;
  bool Complete() const { return !stopped && failures.empty(); }
};

// The summary both styles give when files could not be written: "The web site was not written:
// ..." when nothing of the site was replaced, else "The web site is incomplete: ...".
std::string FailureSummary(std::size_t failures, bool nothingReplaced);
// Adds that summary to the problems as an Error, the files with their reasons in its details.
void AddFailureProblem(SiteRunResult& result);

// What a cancelled run says it kept.
inline constexpr char kCancelledRunText[] = "Cancelled: the previous site was left as it was.";

// What a run needs to know of the data folder: whether it holds an ordinary file, and the first
// of the fixed site images (kFixedSiteImages) that is missing, -1 when none is.
struct DataFolderCheck {
  bool hasOrdinaryFile = false;
  int firstMissingImage = -1;
};

// The fixed site images a batch shares between its sites by hard links: the first run's copy of
// each, once in place, with the stamp and digest it had then.
class FixedImageLinks {
 public:
  struct Shared {
    std::string path;
    fs::ContentStamp stamp;
    FileDigest digest;
  };
  std::optional<Shared> Find(const std::string& name) const;
  // Kept unless one is known already; with replace (the known one can take no more links) always.
  void Offer(const std::string& name, Shared shared, bool replace);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Shared> shared_;
};

// Where a run writes and reads: program paths (Windows-1252).
struct SiteTarget {
  std::string mainPage;       // the main page, inside folder
  std::string folder;         // the site's folder, ending in a separator
  std::string programFolder;  // holds Domicra_Images, ending in a separator
  std::string currentFolder;  // relative picture paths resolve against it (named in messages)
};

// The picture work of a modern run, given the progress and cancel it should use.
using PictureWork = std::function<std::vector<pictures::WebPicture>(const pictures::WebPictureOptions&)>;
// Runs the picture work and returns its results: the window under its progress window with
// Cancel, the command-line tool with a progress line. Empty: at once on the calling thread.
using PictureRunner = std::function<std::vector<pictures::WebPicture>(const PictureWork&)>;

// How a run is made: the listing's site settings and the caller's ways of running it.
struct SiteOptions {
  bool modern = false;       // the listing's style (ModernStyleChosen)
  int colourIndex = 0;       // page background colour, 0..6
  std::string siteAddress;   // modern: the site's public address
  bool unbranded = false;    // modern: the agent is left out
  std::string currency;      // modern: the price's currency setting
  PictureRunner pictureRunner;
  // The data folder as found once for many runs (a batch); null: the run looks itself.
  const DataFolderCheck* dataFolder = nullptr;
  // The fixed images shared by links within a batch; null: each run copies them.
  FixedImageLinks* fixedImages = nullptr;
  // The digests of picture copies by their sources, kept between runs; null: every copy is hashed.
  CopyDigests* copyDigests = nullptr;
};

// Makes the site of listing in target, in the style options choose. Relative picture paths
// resolve against the process's current folder.
SiteRunResult Generate(const Listing& listing, const SiteTarget& target, const SiteOptions& options);

// Runs work through the options' picture runner, or at once without one.
std::vector<pictures::WebPicture> RunPictureWork(const SiteOptions& options, const PictureWork& work);

}  // namespace domicra::site
