/*
 * Joins a listing document and its session to the site builders. RunSite makes the options and
 * target, wraps Generate in a load and save of the session's copy-digest file when the caller gave
 * no digests, and then copies the reported listing changes back into the document. By default,
 * picture work runs as platform long work with cancel and progress. MainPageProblem refuses a main
 * page whose name belongs to the site or whose file is one of the inputs.
 */
#include "site/generate_site.h"

#include <filesystem>
#include <optional>

#include "platform/text.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "site/modern/modern_site.h"
#include "site/site_record.h"
#include "site/site_rules.h"

namespace domicra::site {

namespace {

// A path made absolute against a folder and cleaned of "." and ".." parts, for comparing names.
std::filesystem::path Comparable(const std::string& path, const std::string& base) {
  std::filesystem::path native = fs::ToNative(path);
  // Relative paths are joined to the base folder. lexically_normal then removes . and .. parts
  // from the text alone, without reading the disk, so links are not followed. With base /home/a,
  // out/../index.html becomes /home/a/index.html.
  if (native.is_relative()) native = fs::ToNative(WithOneTrailingSeparator(base)) / native;
  return native.lexically_normal();
}

}  // namespace

std::vector<pictures::WebPicture> RunPictureWork(const SiteOptions& options, const PictureWork& work) {
  // Without a runner, the work runs at once on this thread with default-built WebPictureOptions.
  return options.pictureRunner ? options.pictureRunner(work) : work({});
}

SiteRunResult Generate(const Listing& listing, const SiteTarget& target, const SiteOptions& options) {
  return options.modern ? modern::RunModernSite(listing, target, options)
                        : RunClassicSite(listing, target, options);
}

SiteTarget TargetOf(const Session& session, Platform& platform) {
  SiteTarget target;
  target.mainPage = session.htmlOutputPath;
  target.folder = session.htmlOutputFolder;
  target.programFolder = session.programFolder;
  target.currentFolder = platform.CurrentFolder();
  return target;
}

SiteOptions OptionsOf(const Listing& listing, Platform* platform, const SiteRunOptions& run) {
  SiteOptions options;
  options.modern = ModernStyleChosen(listing);
  options.colourIndex = PageColourIndex(listing);
  options.siteAddress = listing[Extension::SiteAddress];
  options.unbranded = Unbranded(listing);
  options.currency = listing[Extension::Currency];
  options.dataFolder = run.dataFolder;
  options.fixedImages = run.fixedImages;
  options.copyDigests = run.copyDigests;
  options.pictureRunner = run.pictureRunner;
  // A runner given in the run options wins; the platform wraps the work only when none was given.
  // results is filled inside the callback and returned after RunLongWork, so the pictures come
  // back only when that call runs the work before it returns.
  if (!options.pictureRunner && platform) {
    options.pictureRunner = [platform](const PictureWork& work) {
      std::vector<pictures::WebPicture> results;
      platform->RunLongWork({"Modern web site", "Making the web pictures\u2026", "pictureProgress", "web pictures"},
                            [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                              pictures::WebPictureOptions o;
                              o.cancel = &cancel;
                              o.progress = progress;
                              results = work(o);
                            });
      return results;
    };
  }
  return options;
}

SiteRunResult RunSite(ListingDocument& document, const Session& session, Platform& platform,
                      const SiteRunOptions& options) {
  SiteOptions siteOptions = OptionsOf(document.listing, &platform, options);
  CopyDigests sessionDigests;
  // Digests are loaded and saved here only when the caller passed none and the session names a
  // file. Digests that the caller passed are used as given, with neither file step.
  const bool ownDigests = !siteOptions.copyDigests && !session.copyDigestsFile.empty();
  // The file is a cache: one that cannot be read or written costs only the hashing it would save.
  if (ownDigests) {
    sessionDigests.Load(session.copyDigestsFile);
    siteOptions.copyDigests = &sessionDigests;
  }
  SiteRunResult result = Generate(document.listing, TargetOf(session, platform), siteOptions);
  // Saved after Generate so that digests remembered during the run reach the file.
  if (ownDigests) sessionDigests.Save(session.copyDigestsFile);
  // Generate sees the listing as const; the changes it reports reach the document only here.
  for (auto& [field, value] : result.listingChanges) document.listing[field] = value;
  return result;
}

// Examples: an empty path stays empty; site/ gives site/index.html; an existing folder site gives
// site, a separator and index.html; any other path stays as given.
std::string MainPageOfPath(const std::string& path) {
  if (path.empty()) return path;
  if (IsPathSeparator(path.back())) return path + "index.html";
  if (fs::IsFolder(path)) return path + kPathSeparator + "index.html";
  return path;
}

std::string MainPageProblem(const ListingDocument& document, const Session& session, const std::string& mainPage,
                            const std::string& projectPath) {
  // The name is lowered first, so _Gallery.HTML is refused just as _gallery.html is.
  const std::string name = AsciiLower(MainPageName(mainPage));
  static constexpr std::string_view kSitePages[] = {"_calculator.html", "_realtor.html", "_gallery.html",
                                                    "_area.html",       "_plan.html",    "_virtual_tour.html"};
  for (std::string_view page : kSitePages)
    if (name == page) return "the name " + std::string(page) + " belongs to a page of the site";
  if (name == "imagexout") return "the name ImagexOut belongs to the site's image folder";
  for (std::string_view record : {std::string_view(kSiteRecordName), std::string_view(kUnfinishedRecordName)})
    if (name == record) return "the name " + std::string(record) + " belongs to the site's record";

  const std::string& base = session.startupFolder;
  const std::filesystem::path target = Comparable(mainPage, base);
  // The main page is looked at once; one that does not exist yet is no other file under another
  // name.
  const std::optional<fs::FileStamp> existing = fs::StampOf(mainPage);
  // Equal cleaned paths mean the same file. Failing that, when the main page exists, a matching
  // device and inode catch another spelling of it, such as a link.
  auto same = [&](const std::string& input) {
    if (input.empty()) return false;
    if (Comparable(input, base) == target) return true;
    if (!existing) return false;
    const std::optional<fs::FileStamp> other = fs::StampOf(input);
    return other && other->device == existing->device && other->inode == existing->inode;
  };
  if (same(projectPath)) return "it is the project file " + projectPath;
  for (FieldId slot : kImageSlotFields)
    if (same(fs::PathOfProjectText(document.listing[slot]))) return "it is the picture " + document.listing[slot];
  // The fixed site images are looked for under the session's program folder.
  const std::string images =
      StripTrailingSeparators(session.programFolder) + kPathSeparator + "Domicra_Images" + kPathSeparator;
  for (const char* fixed : kFixedSiteImages)
    if (same(images + fixed)) return "it is the site image " + images + fixed;
  return {};
}

}  // namespace domicra::site
