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

site::SiteRunResult WriteSite(Program& p, const site::SiteRunOptions& options) {
  site::SiteRunResult result = site::RunSite(p, options);
  ShowProblems(*p.platform, result.problems);
  if (result.ranToEnd && result.failures.empty() && options.reportSuccess)
    p.platform->ShowMessage("See the full package at:\r\n" + fs::PathForMessage(p.session.htmlOutputFolder),
                            "Web cite is created successfully !", MessageIcon::Information, MessageButtons::Ok);
  if (options.openMainPage && result.mainPageToOpen) p.platform->OpenWithShell(p.session.htmlOutputPath);
  return result;
}

std::string MainPageTargetProblem(const Program& p, const std::string& mainPage, const std::string& projectPath) {
  std::string problem = site::MainPageProblem(p, mainPage, projectPath);
  return problem.empty() ? fs::OutputTargetProblem(mainPage) : problem;
}

namespace {

// Refuses a main page that would replace one of the run's inputs or another file of the site,
// or that names something other than a file.
bool MainPageAccepted(Program& p) {
  std::string problem = MainPageTargetProblem(p, p.session.htmlOutputPath, p.session.projectPath);
  if (problem.empty()) return true;
  p.platform->ShowMessage("The main page cannot be written to\r\n" + p.session.htmlOutputPath + "\r\n" + problem,
                          "Error", MessageIcon::Error, MessageButtons::Ok);
  return false;
}

}  // namespace

void GenerateSite(Program& p) {
  p.session.htmlOutputPath = ChooseHtmlFile(p);
  p.platform->SetCurrentFolder(p.session.startupFolder);
  if (Trim(p.session.htmlOutputPath).empty()) return;
  if (!MainPageAccepted(p)) return;
  // The site is made from the listing the file holds: after a refused value or a failed write
  // (read-only file, file changed on disk, full disk) the window's values are in no file, and a
  // site made from them would not be the saved listing. A cancelled name chooser saves nothing
  // and leaves the listing as it was read or saved.
  SaveOutcome saved = SaveProjectFor(p, false);
  if (saved == SaveOutcome::Refused || saved == SaveOutcome::WriteFailed) return;
  // A project saved for the first time may have been given the main page's name just now.
  if (!MainPageAccepted(p)) return;
  WriteSite(p);
}

}  // namespace domicra
