#include "site/modern/modern_site.h"

#include <algorithm>
#include <charconv>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "flyer/flyer.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "site/modern/extras.h"
#include "site/modern/modern_page.h"
#include "site/modern/page_words.h"
#include "site/site_record.h"
#include "site/site_rules.h"
#include "site/site_writer.h"

namespace domicra::site::modern {

namespace {

std::atomic<bool> flyerWithSite{false};

void AddError(SiteRunResult& result, std::string text) {
  result.problems.push_back({Severity::Error, std::move(text), {}});
}

PagePicture PictureOf(const pictures::WebPictureJob& job, const pictures::WebPicture& made) {
  PagePicture pic;
  pic.stem = job.stem;
  pic.width = made.width;
  pic.height = made.height;
  pic.widths = made.widths;
  return pic;
}

// Removes the picture files the page no longer uses: those of a photo taken out of the listing and
// widths of an earlier, larger version, so they are not published with the site by mistake.
void RemoveStalePictures(const std::string& images, const std::map<std::string, std::vector<int>>& current) {
  static const std::set<std::string> kStems = {"title",   "photo-1", "photo-2", "photo-3", "photo-4",
                                               "photo-5", "area",    "plan",    "agent"};
  for (const fs::FolderEntry& entry : fs::ListOrdinaryFiles(images)) {
    const std::string& name = entry.name;
    size_t dash = name.rfind('-'), dot = name.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot < dash + 2) continue;
    const std::string stem = name.substr(0, dash), width = name.substr(dash + 1, dot - dash - 1);
    const std::string ext = name.substr(dot + 1);
    if (!kStems.count(stem) || (ext != "webp" && ext != "jpg") ||
        width.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // Digits too many for a width are no width this run made.
    int number = -1;
    std::from_chars(width.data(), width.data() + width.size(), number);
    auto kept = current.find(stem);
    if (kept != current.end() && std::find(kept->second.begin(), kept->second.end(), number) != kept->second.end())
      continue;
    std::error_code ignored;
    std::filesystem::remove(entry.native, ignored);
  }
}

// Now in UTC as a calendar's DTSTAMP.
std::string CalendarStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

}  // namespace

void SetFlyerWithSite(bool on) { flyerWithSite = on; }

SiteRunResult RunModernSite(const Listing& l, const SiteTarget& target, const SiteOptions& options) {
  SiteRunResult result;
  const bool unbranded = options.unbranded;
  const std::string folder = WithOneTrailingSeparator(target.folder);
  const std::string images = folder + kPictureFolder;

  if (!PictureExists(fs::PathOfProjectText(l[RE_OBJECT_TITLEIMAGE]))) {
    AddError(result, "File not found!\r\nTitle image");
    result.stopped = true;
    return result;
  }
  std::string reason;
  SiteRecorder recorder(target.folder, kModernStyle, target.mainPage);
  if (!fs::IsFolder(images) && !fs::CreateFolder(images, &reason)) {
    // Nothing of the site was touched.
    result.failures.push_back({images, reason});
    result.nothingReplaced = true;
    AddFailureProblem(result);
    return result;
  }
  SiteWriter writer(result, &recorder);
  // The pictures that exist, in page order; the agent's photo only when the agent is shown.
  std::vector<pictures::WebPictureJob> jobs;
  std::vector<int> additionalOf;  // additional picture number of each job, 0 for the others
  auto add = [&](const std::string& projectText, std::string stem, int additional, int maxWidth) {
    const std::string path = fs::PathOfProjectText(projectText);
    if (!PictureExists(path)) return;
    jobs.push_back({path, std::move(stem), maxWidth});
    additionalOf.push_back(additional);
  };
  add(l[RE_OBJECT_TITLEIMAGE], "title", 0, pictures::kWebWidths.back());
  for (int n = 1; n <= 5; ++n)
    add(l[AdditionalPicture(n)], "photo-" + std::to_string(n), n, pictures::kWebWidths.back());
  add(l[RE_OBJECT_AREA], "area", 0, pictures::kWebWidths.back());
  add(l[RE_OBJECT_PLAN], "plan", 0, pictures::kWebWidths.back());
  if (!unbranded) add(l[RE_AGENT_PHOTO], "agent", 0, 480);

  // The pictures and their cache are staged with the page: all replace the old ones together.
  const std::string manifest = images + kPathSeparator + pictures::kWebPictureManifest;
  bool manifestStaged = false;
  PictureWork work = [&](const pictures::WebPictureOptions& given) {
    pictures::WebPictureOptions o = given;
    o.write = [&](const std::string& path, std::string_view bytes, std::string* why) {
      if (path != manifest) return writer.WriteFile(path, bytes, why);
      manifestStaged = true;
      writer.WritePrivate(path, bytes);
      return true;
    };
    return pictures::MakeWebPictures(jobs, images, o);
  };
  std::vector<pictures::WebPicture> made = RunPictureWork(options, work);
  if (made.size() != jobs.size()) made.resize(jobs.size());
  for (const auto& m : made) {
    if (m.cancelled) {
      writer.Discard();
      result.stopped = result.cancelled = true;
      // Nothing was replaced: the previous site stays whole.
      result.Note(kCancelledRunText);
      return result;
    }
  }
  // Pictures the cache found made stay as they are, and are the run's too.
  for (size_t k = 0; k < jobs.size(); ++k) {
    if (!made[k].ok || !made[k].fromCache) continue;
    for (int width : made[k].widths)
      for (bool webp : {true, false})
        writer.Keep(images + kPathSeparator + pictures::WebPictureName(jobs[k].stem, width, webp));
  }
  if (!manifestStaged) writer.Keep(manifest, RecordedRole::Private);

  PageInput input;
  input.htmlColorIndex = options.colourIndex;
  input.mainPageName = std::string(MainPageName(target.mainPage));
  input.siteAddress = options.siteAddress;
  input.unbranded = unbranded;
  input.currency = CurrencyCode(options.currency);
  input.defaultCurrency = DefaultCurrency();
  int number = 1;
  for (size_t k = 0; k < jobs.size(); ++k) {
    if (!made[k].ok) {
      result.failures.push_back({jobs[k].source, made[k].reason});
      continue;
    }
    PagePicture pic = PictureOf(jobs[k], made[k]);
    const std::string& stem = jobs[k].stem;
    if (stem == "title") {
      pic.number = number++;
      input.title = pic;
    } else if (additionalOf[k] > 0) {
      pic.number = number++;
      input.additional.emplace_back(additionalOf[k], pic);
    } else if (stem == "area") {
      input.area = pic;
    } else if (stem == "plan") {
      input.plan = pic;
    } else if (stem == "agent") {
      input.agent = pic;
    }
  }

  // The flyer beside the page, when asked for: the page links it only when it was made.
  if (flyerWithSite) {
    flyer::FlyerOptions flyerOptions;
    flyerOptions.unbranded = unbranded;
    flyer::FlyerResult sheet = flyer::MakeFlyer(l, flyerOptions);
    if (sheet.ok) {
      input.flyer = writer.WriteFile(folder + kFlyerName, sheet.pdf, nullptr);
    } else {
      result.problems.push_back({Severity::Note, "No flyer was made: " + sheet.ErrorText(), {}});
    }
  }
  // A calendar file per open house; those of dates taken out are removed once the site is in place.
  const std::vector<OpenHouse> houses = OpenHousesOf(l);
  const std::string pageAddress = SiteFolderAddress(input.siteAddress);
  const std::string name = Cp1252ToUtf8(Trim(l[RE_OBJECT_NAME])), where = Cp1252ToUtf8(Trim(l[RE_OBJECT_ADDRESS]));
  const Words& w = WordsFor(LanguageOf(l));
  for (int n = 1; n <= std::min(kMaxOpenHouses, static_cast<int>(houses.size())); ++n) {
    const OpenHouse& h = houses[static_cast<size_t>(n - 1)];
    CalendarEvent event;
    event.summary = std::string(w.openHouse) + ": " + (name.empty() ? (where.empty() ? std::string(w.propertyForSale) : where) : name);
    event.location = where;
    event.url = pageAddress.empty() ? std::string() : pageAddress + (input.mainPageName == "index.html" ? "" : input.mainPageName);
    event.description = event.url;
    event.uid = Sha256Hex(name + "\n" + where + "\n" + StartText(h)).substr(0, 32) + "@domicra";
    event.stamp = CalendarStamp();
    writer.Write(folder + CalendarFileName(n), CalendarText(h, event));
  }
  writer.Write(folder + kStyleSheetName, StyleSheetText());
  writer.Write(folder + kScriptName, ScriptText());
  writer.WritePage(target.mainPage, PageText(l, input), true);
  const bool replaced = writer.Finish(result.failures.empty());
  // Picture files the page no longer uses go once the new ones are in place.
  if (replaced) {
    std::map<std::string, std::vector<int>> current;
    for (size_t k = 0; k < jobs.size(); ++k)
      if (made[k].ok) current[jobs[k].stem] = made[k].widths;
    RemoveStalePictures(images, current);
    for (int n = static_cast<int>(houses.size()) + 1; n <= kMaxOpenHouses; ++n) {
      const std::string path = folder + CalendarFileName(n);
      if (fs::IsOrdinaryFile(path)) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
      }
    }
  }
  // Last, the record: complete only when every file was written.
  writer.FinishRecord(result.failures.empty());

  if (pageAddress.empty())
    result.problems.push_back({Severity::Note, std::string(kNoSiteAddressNote), {}});

  if (!result.failures.empty()) AddFailureProblem(result);
  result.ranToEnd = true;
  result.mainPageToOpen = result.mainPageWritten;
  return result;
}

}  // namespace domicra::site::modern
