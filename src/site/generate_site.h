// The web site generator: the main page, its sub-pages and the ImagexOut folder.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/problem.h"
#include "project/program.h"
#include "site/sha256.h"

namespace domicra::site {

// A file of the site that could not be made, with the system's reason.
struct SiteFailure {
  std::string path;
  std::string reason;
};

struct SiteRunResult {
  bool stopped = false;  // a missing data folder, fixed image, agent photo or title picture
  int pagesWritten = 0;
  bool mainPageWritten = false;
  // A file could not be written completely under its temporary name, so no file of the site was
  // replaced: the site is as the previous run left it.
  bool nothingReplaced = false;
  std::vector<SiteFailure> failures;
  // What the caller is to show, in order: missing pictures, a stop's reason, the files not written.
  Problems problems;
  bool ranToEnd = false;        // neither stopped nor given up early: success may be reported
  bool mainPageToOpen = false;  // the run ended with a main page worth opening
  bool Complete() const { return !stopped && failures.empty(); }
};

// The summary both styles give when files could not be written: "The web site was not written:
// ..." when nothing of the site was replaced, else "The web site is incomplete: ...".
std::string FailureSummary(std::size_t failures, bool nothingReplaced);

// What a cancelled run says it kept.
inline constexpr char kCancelledRunText[] = "Cancelled: the previous site was left as it was.";

// What a run needs to know of the data folder: whether it holds an ordinary file, and the first
// of the fixed site images (kFixedSiteImages) that is missing, -1 when none is.
struct DataFolderCheck {
  bool hasOrdinaryFile = false;
  int firstMissingImage = -1;
};

// Looks at ProgramFolder (ending in a separator) and its Domicra_Images as a run does.
DataFolderCheck CheckDataFolder(const std::string& programFolder);

// How a run is made (dataFolder) and how the command that runs it reports it (the others).
// The fixed site images of many runs (a batch) kept as one file each: the first run's copy is
// offered here once it is in place, and later runs make their image a hard link to it (under a
// temporary name, renamed into place like a copy) as long as it is still the file offered.
// Safe to use from several runs at once.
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

struct SiteRunOptions {
  bool reportSuccess = true;  // show "See the full package at:" when every file was written
  bool openMainPage = true;   // hand the main page to the shell at the end
  // The data folder as found once for many runs (a batch); null: the run looks itself.
  const DataFolderCheck* dataFolder = nullptr;
  // Fixed site images shared with the other runs of a batch; null: each is copied.
  FixedImageLinks* fixedImages = nullptr;
};

// The run from the image folder on, for a main page already chosen: HtmlOutputPath and
// HtmlOutputFolder are set, relative picture paths resolve against the current folder, and
// ProgramFolder holds Domicra_Images. Every file is first written under a temporary name; only
// when all of them were written are they renamed into place, so a full disk leaves the previous
// site as it was. Nothing is shown: the result lists the problems in order (when files could not be
// written, last, an "Error" with a summary and the files in its details) and says whether the main
// page was written. The command that shows them is WriteSite (commands/site_commands.h).
SiteRunResult RunSite(Program& p, const SiteRunOptions& options = {});

// The pages alone: the main page (filling the blank labels), the calculator, realtor and gallery
// pages, and the area and plan pages when their pictures exist; replaced only when all were
// written. Adds to result.
void WriteSitePages(Program& p, SiteRunResult& result);

// A main page given as a folder (an existing folder, or a path ending in a separator) means
// FOLDER/index.html; any other path is kept.
std::string MainPageOfPath(const std::string& path);

// Why the run must not write its main page at mainPage, or "" when it may: the name is one of the
// site's own pages or its image folder (in any case), or the file is one of the run's inputs (the
// project file, a picture of the listing, a fixed site image). Relative picture paths count from
// StartupFolder.
std::string MainPageProblem(const Program& p, const std::string& mainPage, const std::string& projectPath);

// The names of the fixed site images in Domicra_Images, in the order they are copied.
extern const char* const kFixedSiteImages[11];

}  // namespace domicra::site
