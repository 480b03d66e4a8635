// generate: one project's web site, as the desktop program's Create Html Web Page writes it.
#include <iostream>

#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "cli/site_style_options.h"
#include "commands/project_commands.h"
#include "commands/site_commands.h"
#include "listing/cp1252.h"
#include "listing/text.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "project/project_file.h"
#include "site/data_folder.h"
#include "site/generate_site.h"

namespace domicra::cli {

bool LoadProjectForSite(const std::string& projectPath, Program& p, std::string* reason) {
  SetDefaultLabels(p.listing);
  if (!LoadProjectFile(projectPath, p.listing, reason)) return false;
  for (int n = 1; n <= 5; ++n) p.state.ImageComment[static_cast<std::size_t>(n - 1)] = p.listing[AdditionalComment(n)];
  p.state.Extensions = p.listing.extensions;
  std::int64_t colour = DecimalValue(p.listing[RE_HTML_COLOR]);
  // Any index outside 0..6 gives an empty page colour; keep it outside when narrowing.
  p.state.HtmlColorIndex = colour < 0 || colour > 6 ? -1 : static_cast<int>(colour);
  return true;
}

void SetSiteTarget(Program& p, const std::string& mainPage, const std::string& dataFolder) {
  std::string path = mainPage;
  if (path.empty() || !IsPathSeparator(path[0])) path = WithOneTrailingSeparator(p.state.StartupFolder) + path;
  path = site::MainPageOfPath(path);
  p.state.HtmlOutputPath = path;
  p.state.HtmlOutputFolder = FolderOf(path);
  p.state.ProgramFolder = WithOneTrailingSeparator(dataFolder);
}

std::optional<std::string> DataFolderArgument(const std::vector<std::string>& args, size_t& i, std::string* error) {
  if (i + 1 >= args.size()) {
    *error = args[i] + " needs a folder";
    return std::nullopt;
  }
  auto folder = Utf8ToCp1252(args[++i]);
  if (!folder) *error = "the folder " + args[i] + " holds a character that Windows-1252 cannot hold";
  return folder;
}

int RunGenerate(const Args& args) {
  std::optional<std::string> dataFolder;
  bool open = false;
  std::vector<std::string> positional;
  StyleChoice style;
  std::string styleError;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-folder") {
      std::string error;
      dataFolder = DataFolderArgument(args, i, &error);
      if (!dataFolder) return UsageError(error);
    } else if (a == "--open") {
      open = true;
    } else if (int taken = StyleOption(args, i, style, &styleError); taken != 0) {
      if (taken < 0) return UsageError(styleError);
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("generate: unknown option '" + a + "'");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return UsageError("generate takes a project file and a main page file");
  auto project = Utf8ToCp1252(positional[0]);
  auto mainPage = Utf8ToCp1252(positional[1]);
  if (!project || !mainPage) return UsageError("a path holds a character that Windows-1252 cannot hold");
  // A blank main page is no choice at all, as a cancelled chooser in the window.
  if (Trim(*mainPage).empty()) return UsageError("generate: the main page file is blank");

  ConsolePlatform platform;
  Program p;
  p.platform = &platform;
  auto startup = fs::CurrentFolder();
  if (!startup) {
    std::cerr << "Error: the current folder's name cannot be held in Windows-1252\n";
    return kExitFailed;
  }
  p.state.StartupFolder = *startup;
  if (std::string reason; !LoadProjectForSite(*project, p, &reason)) {
    std::cerr << ConsoleMessageLine(BadProjectFileText(*project, reason), "Error") << '\n';
    return kExitFailed;
  }
  ApplyStyleChoice(style, p);
  ShowPictureProgressOnTerminal();
  SetSiteTarget(p, *mainPage, dataFolder ? *dataFolder : site::DefaultDataFolder());
  if (std::string problem = site::MainPageProblem(p, p.state.HtmlOutputPath, *project); !problem.empty()) {
    std::cerr << ConsoleMessageLine("The main page cannot be written to " + p.state.HtmlOutputPath + ": " + problem,
                                    "Error")
              << '\n';
    return kExitFailed;
  }
  std::string reason;
  if (!fs::IsFolder(p.state.HtmlOutputFolder) && !fs::CreateFolders(p.state.HtmlOutputFolder, &reason)) {
    std::cerr << ConsoleMessageLine("The folder " + p.state.HtmlOutputFolder + " cannot be created: " + reason, "Error")
              << '\n';
    return kExitFailed;
  }
  site::SiteRunOptions options;
  options.openMainPage = open;
  site::SiteRunResult result = WriteSite(p, options);
  return result.Complete() ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
