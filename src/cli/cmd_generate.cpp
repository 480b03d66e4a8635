// generate: one project's web site, as the desktop program's Create Html Web Page writes it.
#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_run.h"
#include "cli/site_style_options.h"
#include "commands/project_commands.h"
#include "commands/site_commands.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "project/project_file.h"
#include "site/data_folder.h"
#include "site/generate_site.h"

namespace domicra::cli {

// Default labels are set first and the project is loaded over them; on failure reason receives the
// loader's explanation and false is returned.
bool LoadProjectForSite(const std::string& projectPath, Listing& listing, std::string* reason) {
  SetDefaultLabels(listing);
  return LoadProjectFile(projectPath, listing, reason);
}

// A main page not starting with a separator is taken as relative to the startup folder, so
// "site/index.html" started in "/home/u" becomes "/home/u/site/index.html"; an empty name resolves
// to the startup folder itself. The output folder is the folder of the resolved path, and the data
// folder always ends with exactly one separator.
void SetSiteTarget(Session& session, const std::string& mainPage, const std::string& dataFolder) {
  std::string path = mainPage;
  if (path.empty() || !IsPathSeparator(path[0])) path = WithOneTrailingSeparator(session.startupFolder) + path;
  path = site::MainPageOfPath(path);
  session.htmlOutputPath = path;
  session.htmlOutputFolder = FolderOf(path);
  session.programFolder = WithOneTrailingSeparator(dataFolder);
}

// The value is stored as given, with no check. The parser is returned so the caller can chain
// Help; import uses this for its folder options too.
CommandParser& AddFolderOption(CommandParser& parser, const std::string& name, std::optional<std::string>* into) {
  return parser.Value(
      name, name + " needs a folder", [into](const std::string& value) { *into = value; });
}

int RunGenerate(const Args& args, Console& io) {
  std::optional<std::string> dataFolder;
  bool open = false;
  std::vector<std::string> positional;
  StyleChoice style;
  CommandParser parser("generate");
  AddFolderOption(parser, "--data-folder", &dataFolder)
      .Help("DIR", "the folder that holds Domicra_Images/; by default this program's folder when "
                   "Domicra_Images/ lies beside it, else the installed data folder");
  parser.Flag("--open", &open).Help("", "show the main page in the default browser");
  AddStyleOptions(parser, style);
  if (auto done = ParseCommandLine(parser, args, &positional, io)) return *done;
  if (positional.size() != 2) return UsageError(io, "generate takes a project file and a main page file");
  // Paths are the file system's bytes, whatever letters they hold.
  const std::string &project = positional[0], &mainPage = positional[1];
  // A blank main page is no choice at all, as a cancelled chooser in the window.
  if (Trim(mainPage).empty()) return UsageError(io, "generate: the main page file is blank");

  ConsolePlatform platform(io.err);
  ListingDocument document;
  Session session;
  // The startup folder is read before SetSiteTarget, which needs it to resolve a relative main
  // page.
  auto startup = fs::CurrentFolder();
  if (!startup) {
    io.err << "Error: the current folder cannot be read\n";
    return kExitFailed;
  }
  session.startupFolder = *startup;
  session.copyDigestsFile = site::CopyDigests::UserFile();
  if (std::string reason; !LoadProjectForSite(project, document.listing, &reason)) {
    io.err << ConsoleMessageLine(BadProjectFileText(project, reason), "Error") << '\n';
    return kExitFailed;
  }
  // The style chosen on the command line is applied after loading, so it overrides what the
  // project holds.
  ApplyStyleChoice(style, document.listing);
  SetSiteTarget(session, mainPage, dataFolder ? *dataFolder : site::DefaultDataFolder());
  // The checks run in order: the main page target, then its folder, then the folder is created if
  // it is missing. Any failure returns kExitFailed before WriteSite writes anything.
  if (std::string problem = MainPageTargetProblem(document, session, session.htmlOutputPath, project);
      !problem.empty()) {
    io.err << ConsoleMessageLine(
                  "The main page cannot be written to " + fs::PathForMessage(session.htmlOutputPath) + ": " + problem,
                  "Error")
           << '\n';
    return kExitFailed;
  }
  std::string reason;
  if (std::string problem = fs::OutputFolderProblem(session.htmlOutputFolder); !problem.empty()) {
    io.err << ConsoleMessageLine(
                  "The folder " + fs::PathForMessage(session.htmlOutputFolder) + " cannot be used: " + problem, "Error")
           << '\n';
    return kExitFailed;
  }
  // Folders are created only when the path is not already a folder; a problem found by
  // OutputFolderProblem has already ended the command above.
  if (!fs::IsFolder(session.htmlOutputFolder) && !fs::CreateFolders(session.htmlOutputFolder, &reason)) {
    io.err << ConsoleMessageLine(
                  "The folder " + fs::PathForMessage(session.htmlOutputFolder) + " cannot be created: " + reason,
                  "Error")
           << '\n';
    return kExitFailed;
  }
  site::SiteRunOptions options;
  options.openMainPage = open;
  site::SiteRunResult result = WriteSite(document, session, platform, options);
  // Only a complete run counts as success; a site written in part still gives kExitFailed.
  return result.Complete() ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
