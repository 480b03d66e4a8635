// batch: one web site per project, in one process, for brokerages that regenerate many listings.
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <set>

#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "cli/site_style_options.h"
#include "listing/cp1252.h"
#include "listing/text.h"
#include "platform/fs.h"
#include "project/project_file.h"
#include "site/data_folder.h"
#include "site/generate_site.h"

namespace domicra::cli {

namespace {

// The console's messages, each preceded by the listing it belongs to.
class ListingPlatform : public ConsolePlatform {
 public:
  std::string listingName;
  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageIcon,
                            MessageButtons buttons) override {
    ++messagesShown;
    std::string line = Cp1252ToUtf8(listingName) + ": " + ConsoleMessageLine(text, title) + "\n";
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) ? MessageAnswer::Yes
                                                                                        : MessageAnswer::Ok;
  }
};

// The project file's name without its extension.
std::string ListingName(const std::string& projectPath) {
  std::string name = FileNameOf(projectPath);
  size_t dot = name.rfind('.');
  // ".qvt" alone has an empty name; other names beginning with a full stop keep it.
  if (dot != std::string::npos && (dot > 0 || AsciiLower(name) == ".qvt")) name.resize(dot);
  return name;
}

// A listing name that cannot be a folder of its own inside the output folder.
bool UnusableListingName(const std::string& name) { return name.empty() || name == "." || name == ".."; }

struct BatchSettings {
  std::string out;        // the output folder, ending in a separator
  std::string data;       // the data folder with Domicra_Images
  std::string startup;    // the current folder, for relative paths
  StyleChoice style;      // site style options that override each project's own
};

struct ListingOutcome {
  bool ok = false;
  int pages = 0;
};

// One listing's whole work: its project read, its folder made and its site written into
// out/NAME/. Everything it touches is its own, so listings can run side by side.
ListingOutcome RunListing(const std::string& project, const std::string& name, const BatchSettings& settings,
                          ListingPlatform& platform) {
  ListingOutcome outcome;
  auto error = [&](const std::string& text) {
    platform.ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return outcome;
  };
  // A FIFO or a device could block or never end: only regular files are read.
  std::error_code ec;
  auto status = std::filesystem::status(fs::ToNative(project), ec);
  if (!std::filesystem::exists(status))
    return error("The project " + project + " cannot be read: " + fs::ReasonText(ENOENT));
  if (!std::filesystem::is_regular_file(status))
    return error("The project " + project + " is not a regular file; it is not read");
  Program p;
  p.platform = &platform;
  p.state.StartupFolder = settings.startup;
  std::string folder = settings.out + name;
  std::string reason;
  if (!LoadProjectForSite(project, p, &reason)) return error(BadProjectFileText(project, reason));
  ApplyStyleChoice(settings.style, p);
  if (!fs::IsFolder(folder) && !fs::CreateFolder(folder, &reason))
    return error("The folder " + folder + " cannot be created: " + reason);
  SetSiteTarget(p, folder + kPathSeparator + "index.html", settings.data);
  if (std::string problem = site::MainPageProblem(p, p.state.HtmlOutputPath, project); !problem.empty())
    return error("The main page cannot be written to " + p.state.HtmlOutputPath + ": " + problem);
  site::SiteRunOptions options;
  options.reportSuccess = false;
  options.openMainPage = false;
  site::SiteRunResult result = site::WriteSite(p, options);
  outcome.ok = result.Complete();
  outcome.pages = result.pagesWritten;
  return outcome;
}

}  // namespace

int RunBatch(const Args& args) {
  std::optional<std::string> dataFolder, outDir;
  std::vector<std::string> projects;
  StyleChoice style;
  std::string styleError;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string error;
    if (a == "--data-folder") {
      dataFolder = DataFolderArgument(args, i, &error);
      if (!dataFolder) return UsageError(error);
    } else if (a == "--out-dir") {
      outDir = DataFolderArgument(args, i, &error);
      if (!outDir) return UsageError(error);
    } else if (int taken = StyleOption(args, i, style, &styleError); taken != 0) {
      if (taken < 0) return UsageError(styleError);
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("batch: unknown option '" + a + "'");
    } else {
      auto project = Utf8ToCp1252(a);
      if (!project) return UsageError("the path " + a + " holds a character that Windows-1252 cannot hold");
      projects.push_back(*project);
    }
  }
  if (!outDir) return UsageError("batch needs --out-dir DIR");
  if (projects.empty()) return UsageError("batch needs at least one project file");

  auto startup = SystemCurrentFolder();
  if (!startup) {
    std::fprintf(stderr, "Error: the current folder's name cannot be held in Windows-1252\n");
    return kExitFailed;
  }
  std::string out = *outDir;
  if (out.empty() || !IsPathSeparator(out[0])) out = WithOneTrailingSeparator(*startup) + out;
  out = WithOneTrailingSeparator(out);
  std::string reason;
  if (!fs::IsFolder(out) && !fs::CreateFolders(out, &reason)) {
    std::fprintf(stderr, "%s\n", ConsoleMessageLine("The folder " + out + " cannot be created: " + reason, "Error").c_str());
    return kExitFailed;
  }
  const BatchSettings settings{out, dataFolder ? *dataFolder : site::DefaultDataFolder(), *startup, style};

  ListingPlatform platform;
  ShowPictureProgressOnTerminal();
  std::set<std::string> names;
  int written = 0, failed = 0;
  long pages = 0;
  const size_t total = projects.size();
  auto start = std::chrono::steady_clock::now();
  for (size_t k = 0; k < total; ++k) {
    const std::string& project = projects[k];
    std::string name = ListingName(project);
    platform.listingName = name.empty() ? project : name;
    bool ok = false;
    int pagesOfListing = 0;
    if (UnusableListingName(name)) {
      // "...qvt" would write into the output folder's parent, ".qvt" into the output folder itself.
      platform.ShowMessage("The project " + project + " has no usable listing name (\"" + name +
                               "\" cannot name its folder); it is skipped",
                           "Error", MessageIcon::Error, MessageButtons::Ok);
    } else if (!names.insert(name).second) {
      platform.ShowMessage("An earlier project of this batch has the same name; " + project + " is skipped", "Error",
                           MessageIcon::Error, MessageButtons::Ok);
    } else {
      ListingOutcome outcome = RunListing(project, name, settings, platform);
      ok = outcome.ok;
      pagesOfListing = outcome.pages;
    }
    pages += pagesOfListing;
    ok ? ++written : ++failed;
    std::string nameUtf8 = Cp1252ToUtf8(platform.listingName);
    if (ok)
      std::printf("[%zu/%zu] %s: %d pages\n", k + 1, total, nameUtf8.c_str(), pagesOfListing);
    else
      std::printf("[%zu/%zu] %s: FAILED\n", k + 1, total, nameUtf8.c_str());
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds <= 0) seconds = 1e-9;
  std::printf("%zu listings: %d written, %d failed; %ld pages in %.3f s (%.0f listings/s, %.0f pages/s)\n", total,
              written, failed, pages, seconds, total / seconds, pages / seconds);
  std::fflush(stdout);
  return failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
