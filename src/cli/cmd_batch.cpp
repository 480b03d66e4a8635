// batch: one web site per project, in one process, for brokerages that regenerate many listings.
#include <chrono>
#include <cstdio>
#include <set>

#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "cli/site_style_options.h"
#include "listing/cp1252.h"
#include "listing/text.h"
#include "platform/fs.h"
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
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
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
  const std::string data = dataFolder ? *dataFolder : site::DefaultDataFolder();

  ListingPlatform platform;
  ShowPictureProgressOnTerminal();
  site::SiteRunOptions options;
  options.reportSuccess = false;
  options.openMainPage = false;
  std::set<std::string> names;
  int written = 0, failed = 0;
  long pages = 0;
  const size_t total = projects.size();
  auto start = std::chrono::steady_clock::now();
  for (size_t k = 0; k < total; ++k) {
    const std::string& project = projects[k];
    std::string name = ListingName(project);
    platform.listingName = name;
    bool ok = false;
    int pagesOfListing = 0;
    if (!names.insert(name).second) {
      platform.ShowMessage("An earlier project of this batch has the same name; " + project + " is skipped", "Error",
                           MessageIcon::Error, MessageButtons::Ok);
    } else {
      Program p;
      p.platform = &platform;
      p.state.StartupFolder = *startup;
      std::string folder = out + name;
      bool loaded = LoadProjectForSite(project, p);
      if (loaded) ApplyStyleChoice(style, p);
      if (!loaded) {
        platform.ShowMessage("Bad file mode", "Error", MessageIcon::Error, MessageButtons::Ok);
      } else if (!fs::IsFolder(folder) && !fs::CreateFolder(folder, &reason)) {
        platform.ShowMessage("The folder " + folder + " cannot be created: " + reason, "Error", MessageIcon::Error,
                             MessageButtons::Ok);
      } else {
        SetSiteTarget(p, folder + kPathSeparator + "index.html", data);
        site::SiteRunResult result = site::WriteSite(p, options);
        ok = result.Complete();
        pagesOfListing = result.pagesWritten;
      }
    }
    pages += pagesOfListing;
    ok ? ++written : ++failed;
    std::string nameUtf8 = Cp1252ToUtf8(name);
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
