#include "commands/site_commands.h"

#include "commands/choosers.h"
#include "commands/project_commands.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace domicra {

void ShowProblems(Platform& platform, const Problems& problems) {
  for (const Problem& problem : problems) {
    const bool error = problem.severity == Severity::Error;
    const std::string title = error ? "Error" : "";
    const MessageIcon icon = error ? MessageIcon::Error : MessageIcon::None;
    if (problem.details.empty())
      platform.ShowMessage(problem.text, title, icon, MessageButtons::Ok);
    else
      platform.ShowMessageWithDetails(problem.text, problem.details, title, icon, MessageButtons::Ok);
  }
}

site::SiteRunResult WriteSite(ListingDocument& document, Session& session, Platform& platform,
                              const site::SiteRunOptions& options) {
  site::SiteRunResult result = site::RunSite(document, session, platform, options);
  ShowProblems(platform, result.problems);
  if (result.ranToEnd && result.failures.empty() && options.reportSuccess)
    platform.ShowMessage("See the full package at:\r\n" + fs::PathForMessage(session.htmlOutputFolder),
                         "Web cite is created successfully !", MessageIcon::Information, MessageButtons::Ok);
  if (options.openMainPage && result.mainPageToOpen) platform.OpenWithShell(session.htmlOutputPath);
  return result;
}

std::string MainPageTargetProblem(const ListingDocument& document, const Session& session, const std::string& mainPage,
                                  const std::string& projectPath) {
  std::string problem = site::MainPageProblem(document, session, mainPage, projectPath);
  return problem.empty() ? fs::OutputTargetProblem(mainPage) : problem;
}

namespace {

// Refuses a main page that would replace one of the run's inputs or another file of the site,
// or that names something other than a file.
bool MainPageAccepted(const ListingDocument& document, const Session& session, Platform& platform) {
  std::string problem = MainPageTargetProblem(document, session, session.htmlOutputPath, session.projectPath);
  if (problem.empty()) return true;
  platform.ShowMessage("The main page cannot be written to\r\n" + session.htmlOutputPath + "\r\n" + problem, "Error",
                       MessageIcon::Error, MessageButtons::Ok);
  return false;
}

}  // namespace

void GenerateSite(ListingDocument& document, Session& session, Platform& platform, FormWindow* form) {
  session.htmlOutputPath = ChooseHtmlFile(session, platform);
  platform.SetCurrentFolder(session.startupFolder);
  if (Trim(session.htmlOutputPath).empty()) return;
  if (!MainPageAccepted(document, session, platform)) return;
  // The site is made from the listing the file holds: after a refused value or a failed write
  // (read-only file, file changed on disk, full disk) the window's values are in no file, and a
  // site made from them would not be the saved listing. A cancelled name chooser saves nothing
  // and leaves the listing as it was read or saved.
  SaveOutcome saved = SaveProjectFor(document, session, platform, form, false);
  if (saved == SaveOutcome::Refused || saved == SaveOutcome::WriteFailed) return;
  // A project saved for the first time may have been given the main page's name just now.
  if (!MainPageAccepted(document, session, platform)) return;
  WriteSite(document, session, platform);
}

}  // namespace domicra
