#include "site/generate_site.h"

#include "listing/text.h"
#include "platform/fs.h"
#include "project/choosers.h"
#include "project/project_file.h"
#include "site/modern/modern_site.h"
#include "site/pages.h"
#include "site/presenting_gif.h"
#include "site/site_rules.h"

namespace domicra {

namespace site {

const char* const kFixedSiteImages[11] = {
    "m_gallery.gif", "m_calculator.gif", "m_realtor.gif", "m_virtual_tour.gif", "m_plan.gif", "m_area.gif",
    "qv_head.gif",   "qv_calc.gif",      "qv_home.gif",   "qv_logo.gif",        "qv_prop.gif",
};

namespace {

constexpr char kCrLf[] = "\r\n";

void ShowError(Program& p, const std::string& text) {
  p.platform->ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
}

class SiteRun {
 public:
  explicit SiteRun(SiteRunResult& result) : result_(result) {}

  void Copy(const std::string& source, const std::string& target) {
    std::string reason;
    if (!CopyWhole(source, target, &reason)) result_.failures.push_back({target + " (from " + source + ")", reason});
  }

  void Write(const std::string& path, std::string_view bytes) {
    std::string reason;
    if (!fs::WriteWholeFile(path, bytes, &reason)) result_.failures.push_back({path, reason});
  }

  void WritePage(const std::string& path, std::string_view bytes) {
    std::string reason;
    if (fs::WriteWholeFile(path, bytes, &reason))
      ++result_.pagesWritten;
    else
      result_.failures.push_back({path, reason});
  }

 private:
  SiteRunResult& result_;
};

// The copy of a picture in the image folder: the stem ("agent.") and the picture's extension.
std::string PictureTarget(const std::string& imageFolder, std::string_view stem, std::string_view path) {
  std::string target = imageFolder;
  target += kPathSeparator;
  target += stem;
  target += PictureExt(path);
  return target;
}

}  // namespace

void WriteSitePages(Program& p, SiteRunResult& result) {
  SiteRun run(result);
  Listing& l = p.listing;
  const AppState& s = p.state;
  // One buffer serves every page of every run on this thread.
  static thread_local std::string page;
  page.clear();
  PageValues values;
  values.pageBgColor = PageBgColor(s.HtmlColorIndex);
  values.mainPageName = MainPageName(s.HtmlOutputPath);
  MainPageText(page, l, values);
  run.WritePage(s.HtmlOutputPath, page);

  auto subPage = [&](const char* name, void (*text)(std::string&, const Listing&, const PageValues&)) {
    page.clear();
    text(page, l, values);
    run.WritePage(s.HtmlOutputFolder + name, page);
  };
  subPage("_calculator.html", CalculatorPageText);
  subPage("_realtor.html", RealtorPageText);
  subPage("_gallery.html", GalleryPageText);
  if (PictureExists(l[RE_OBJECT_AREA])) subPage("_area.html", AreaPageText);
  if (PictureExists(l[RE_OBJECT_PLAN])) subPage("_plan.html", PlanPageText);
}

SiteRunResult WriteSite(Program& p, const SiteRunOptions& options) {
  if (modern::ModernChosen(p.state)) return modern::WriteModernSite(p, options);
  SiteRunResult result;
  SiteRun run(result);
  Listing& l = p.listing;
  const AppState& s = p.state;
  const std::string imageFolder = ImageFolder(s.HtmlOutputFolder);

  if (!fs::IsFolder(imageFolder)) {
    std::string reason;
    if (!fs::CreateFolder(imageFolder, &reason)) result.failures.push_back({imageFolder, reason});
  }

  if (!fs::HasOrdinaryFile(s.ProgramFolder)) {
    ShowError(p, s.ProgramFolder + kCrLf + "Folder not found!");
    result.stopped = true;
    return result;
  }

  const std::string dataFolder = StripTrailingSeparators(s.ProgramFolder);
  for (const char* name : kFixedSiteImages) {
    std::string relative = std::string(1, kPathSeparator) + "Domicra_Images" + kPathSeparator + name;
    std::string source = dataFolder + relative;
    if (!PictureExists(source)) {
      ShowError(p, "File not found!" + std::string(kCrLf) + relative);
      result.stopped = true;
      return result;
    }
    run.Copy(source, imageFolder + kPathSeparator + name);
  }

  const std::string& photo = l[RE_AGENT_PHOTO];
  if (!PictureExists(photo)) {
    p.platform->ShowMessage(photo + "\r" + p.platform->CurrentFolder(), "", MessageIcon::None, MessageButtons::Ok);
    ShowError(p, "File not found!\r\nRealtor image");
    result.stopped = true;
    return result;
  }
  run.Copy(photo, PictureTarget(imageFolder, "agent.", photo));

  static const std::string kLineGif(50, '\0');
  run.Write(imageFolder + kPathSeparator + "line.gif", kLineGif);
  run.Write(imageFolder + kPathSeparator + "presenting.gif", PresentingGif());

  const std::string& title = l[RE_OBJECT_TITLEIMAGE];
  if (!PictureExists(title)) {
    ShowError(p, "File not found!\r\nTitle image");
    result.stopped = true;
    return result;
  }
  run.Copy(title, PictureTarget(imageFolder, "title.", title));

  if (PictureExists(l[RE_OBJECT_AREA]))
    run.Copy(l[RE_OBJECT_AREA], PictureTarget(imageFolder, "area.", l[RE_OBJECT_AREA]));
  else
    ShowError(p, "File not found!\r\nMap image");

  if (PictureExists(l[RE_OBJECT_PLAN]))
    run.Copy(l[RE_OBJECT_PLAN], PictureTarget(imageFolder, "plan.", l[RE_OBJECT_PLAN]));
  else
    ShowError(p, "File not found!\r\nPlan image");

  static constexpr std::string_view kAdditionalStems[] = {"add_1.", "add_2.", "add_3.", "add_4.", "add_5."};
  for (int n = 1; n <= 5; ++n) {
    std::string& path = l[AdditionalPicture(n)];
    if (PictureExists(path))
      run.Copy(path, PictureTarget(imageFolder, kAdditionalStems[n - 1], path));
    else
      path.clear();
  }

  WriteSitePages(p, result);

  if (!result.failures.empty()) {
    std::string text = "The web site is incomplete. These files could not be written:";
    for (const SiteFailure& f : result.failures) text += kCrLf + f.path + ": " + f.reason;
    ShowError(p, text);
  } else if (options.reportSuccess) {
    p.platform->ShowMessage("See the full package at:" + std::string(kCrLf) + s.HtmlOutputFolder,
                            "Web cite is created successfully !", MessageIcon::Information, MessageButtons::Ok);
  }
  if (options.openMainPage) p.platform->OpenWithShell(s.HtmlOutputPath);
  return result;
}

}  // namespace site

void GenerateSite(Program& p) {
  p.state.HtmlOutputPath = ChooseHtmlFile(p);
  p.platform->SetCurrentFolder(p.state.StartupFolder);
  if (Trim(p.state.HtmlOutputPath).empty()) return;
  SaveProject(p, false);
  site::WriteSite(p);
}

}  // namespace domicra
