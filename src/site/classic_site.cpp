#include "site/classic_site.h"

#include <iterator>
#include <optional>

#include "platform/fs.h"
#include "platform/paths.h"
#include "site/pages.h"
#include "site/presenting_gif.h"
#include "site/site_record.h"
#include "site/site_rules.h"
#include "site/site_writer.h"

namespace domicra::site {

const char* const kFixedSiteImages[11] = {
    "m_gallery.gif", "m_calculator.gif", "m_realtor.gif", "m_virtual_tour.gif", "m_plan.gif",  "m_area.gif",
    "qv_head.gif",   "qv_calc.gif",      "qv_home.gif",   "qv_logo.gif",        "qv_prop.gif",
};

namespace {

constexpr char kCrLf[] = "\r\n";

void AddError(SiteRunResult& result, std::string text) {
  result.problems.push_back({Severity::Error, std::move(text), {}});
}

// The copy of a picture in the image folder: the stem ("agent.") and the picture's extension.
std::string PictureTarget(const std::string& imageFolder, std::string_view stem, std::string_view path) {
  std::string target = imageFolder;
  target += kPathSeparator;
  target += stem;
  target += PictureExt(path);
  return target;
}

}  // namespace

DataFolderCheck CheckDataFolder(const std::string& programFolder) {
  DataFolderCheck check;
  check.hasOrdinaryFile = fs::HasOrdinaryFile(programFolder);
  if (!check.hasOrdinaryFile) return check;
  const std::string images =
      StripTrailingSeparators(programFolder) + kPathSeparator + "Domicra_Images" + kPathSeparator;
  for (int i = 0; i < static_cast<int>(std::size(kFixedSiteImages)); ++i) {
    if (!PictureExists(images + kFixedSiteImages[i])) {
      check.firstMissingImage = i;
      break;
    }
  }
  return check;
}

namespace {

// The main page's name as the pages link it.
std::string PageLinkOfName(std::string_view name) {
  if (auto text = fs::ProjectTextOfPath(name)) return *text;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && byte != '%') {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

}  // namespace

void StageClassicPages(Listing& l, const SiteTarget& target, const SiteOptions& options, SiteWriter& writer,
                       const std::array<bool, 9>* present) {
  // Every page asks about the area and plan pictures, the gallery about the others too: each is
  // looked for once per run.
  std::array<bool, 9> found{};
  if (!present) {
    for (size_t i = 0; i < kImageSlotFields.size(); ++i)
      found[i] = PictureExists(fs::PathOfProjectText(l[kImageSlotFields[i]]));
    present = &found;
  }
  // One buffer serves every page of every run on this thread.
  static thread_local std::string page;
  page.clear();
  PageValues values;
  values.pageBgColor = PageBgColor(options.colourIndex);
  // The pages are Windows-1252: the main page's name as it reads there, or, when the code page
  // cannot hold it, its UTF-8 bytes escaped as a browser takes them.
  static thread_local std::string mainPageLink;
  mainPageLink = PageLinkOfName(MainPageName(target.mainPage));
  values.mainPageName = mainPageLink;
  values.picturesPresent = present;
  MainPageText(page, l, values);
  writer.WritePage(target.mainPage, page, true);

  auto subPage = [&](const char* name, void (*text)(std::string&, const Listing&, const PageValues&)) {
    page.clear();
    text(page, l, values);
    writer.WritePage(target.folder + name, page);
  };
  subPage("_calculator.html", CalculatorPageText);
  subPage("_realtor.html", RealtorPageText);
  subPage("_gallery.html", GalleryPageText);
  if ((*present)[1])
    subPage("_area.html", [](std::string& o, const Listing& x, const PageValues& v) {
      PicturePageText(o, x, v, PicturePage::Area);
    });
  if ((*present)[3])
    subPage("_plan.html", [](std::string& o, const Listing& x, const PageValues& v) {
      PicturePageText(o, x, v, PicturePage::Plan);
    });
}

SiteRunResult RunClassicSite(const Listing& listing, const SiteTarget& target, const SiteOptions& options) {
  SiteRunResult result;
  SiteRecorder recorder(target.folder, kClassicStyle, target.mainPage);
  SiteWriter run(result, &recorder, options.copyDigests);
  const Listing& l = listing;
  const std::string imageFolder = ImageFolder(target.folder);

  // A link planted as the image folder would send the copies elsewhere: it is replaced by a folder.
  if (fs::IsSymbolicLink(imageFolder)) fs::RemoveFile(imageFolder);
  bool haveImageFolder = fs::IsFolder(imageFolder);
  if (!haveImageFolder) {
    std::string reason;
    haveImageFolder = fs::CreateFolder(imageFolder, &reason);
    // Without it no picture can be staged; the pages are still written.
    if (!haveImageFolder) result.failures.push_back({imageFolder, reason});
  }
  auto copy = [&](const std::string& source, fs::SourceFile& file, const std::string& to) {
    if (haveImageFolder) run.Copy(source, file, to);
    file.Close();
  };
  auto write = [&](const std::string& to, std::string_view bytes) {
    if (haveImageFolder) run.Write(to, bytes);
  };
  // A stop keeps what was written before it, as long as all of that was written completely.
  auto stop = [&] {
    run.Finish();
    run.FinishRecord(false);
    result.stopped = true;
    if (!result.failures.empty()) AddFailureProblem(result);
    return result;
  };

  // Without a check made beforehand each fixed image is opened once, here: the test of its first
  // bytes and its copy read the same file, and the first one missing stops the run as the check's
  // answer would.
  const bool checked = options.dataFolder != nullptr;
  const bool hasOrdinaryFile = checked ? options.dataFolder->hasOrdinaryFile : fs::HasOrdinaryFile(target.programFolder);
  if (!hasOrdinaryFile) {
    AddError(result, target.programFolder + kCrLf + "Folder not found!");
    return stop();
  }

  const std::string dataFolder = StripTrailingSeparators(target.programFolder);
  for (int i = 0; i < static_cast<int>(std::size(kFixedSiteImages)); ++i) {
    const char* name = kFixedSiteImages[i];
    std::string relative = std::string(1, kPathSeparator) + "Domicra_Images" + kPathSeparator + name;
    const std::string source = dataFolder + relative;
    fs::SourceFile file;
    if (checked ? i == options.dataFolder->firstMissingImage : !OpenPicture(source, file)) {
      AddError(result, "File not found!" + std::string(kCrLf) + relative);
      return stop();
    }
    if (haveImageFolder) run.LinkOrCopy(options.fixedImages, name, source, file, imageFolder + kPathSeparator + name);
    file.Close();
  }

  // Each picture is looked for once, and a picture found stays open for its copy; the copies and
  // the pages go by what was found.
  std::array<bool, 9> present{};
  std::array<fs::SourceFile, 9> pictures;
  for (size_t i = 0; i < kImageSlotFields.size(); ++i)
    present[i] = OpenPicture(fs::PathOfProjectText(l[kImageSlotFields[i]]), pictures[i]);
  auto slot = [&](FieldId field) {
    size_t i = 0;
    while (i + 1 < kImageSlotFields.size() && kImageSlotFields[i] != field) ++i;
    return i;
  };
  auto exists = [&](FieldId field) { return present[slot(field)]; };
  auto copyPicture = [&](FieldId field, std::string_view stem) {
    const std::string path = fs::PathOfProjectText(l[field]);
    copy(path, pictures[slot(field)], PictureTarget(imageFolder, stem, path));
  };

  const std::string& photo = l[RE_AGENT_PHOTO];
  if (!exists(RE_AGENT_PHOTO)) {
    result.problems.push_back({Severity::Note, photo + "\r" + fs::PathForMessage(target.currentFolder), {}});
    AddError(result, "File not found!\r\nRealtor image");
    return stop();
  }
  copyPicture(RE_AGENT_PHOTO, "agent.");

  static const std::string kLineGif(50, '\0');
  write(imageFolder + kPathSeparator + "line.gif", kLineGif);
  write(imageFolder + kPathSeparator + "presenting.gif", PresentingGif());

  if (!exists(RE_OBJECT_TITLEIMAGE)) {
    AddError(result, "File not found!\r\nTitle image");
    return stop();
  }
  copyPicture(RE_OBJECT_TITLEIMAGE, "title.");

  if (exists(RE_OBJECT_AREA))
    copyPicture(RE_OBJECT_AREA, "area.");
  else
    AddError(result, "File not found!\r\nMap image");

  if (exists(RE_OBJECT_PLAN))
    copyPicture(RE_OBJECT_PLAN, "plan.");
  else
    AddError(result, "File not found!\r\nPlan image");

  // The pages leave out an additional picture that is missing, as if its box were empty, and the
  // main page fills blank labels: they work on a copy, and the caller learns what changed.
  static constexpr std::string_view kAdditionalStems[] = {"add_1.", "add_2.", "add_3.", "add_4.", "add_5."};
  Listing shown = listing;
  for (int n = 1; n <= 5; ++n) {
    if (exists(AdditionalPicture(n)))
      copyPicture(AdditionalPicture(n), kAdditionalStems[n - 1]);
    else
      shown[AdditionalPicture(n)].clear();
  }

  StageClassicPages(shown, target, options, run, &present);
  for (int i = 0; i < kFieldCount; ++i) {
    const auto field = static_cast<FieldId>(i);
    if (shown[field] != listing[field]) result.listingChanges.emplace_back(field, shown[field]);
  }
  run.Finish(true);
  run.FinishRecord(result.failures.empty());

  if (!result.failures.empty()) AddFailureProblem(result);
  result.ranToEnd = true;
  // A main page that was not written is not opened (an older one may still lie there).
  result.mainPageToOpen = result.mainPageWritten;
  return result;
}

}  // namespace domicra::site
