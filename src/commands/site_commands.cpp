#include "commands/site_commands.h"

#include "commands/choosers.h"
#include "commands/project_commands.h"
#include "listing/text.h"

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
    p.platform->ShowMessage("See the full package at:\r\n" + p.state.HtmlOutputFolder,
                            "Web cite is created successfully !", MessageIcon::Information, MessageButtons::Ok);
  if (options.openMainPage && result.mainPageToOpen) p.platform->OpenWithShell(p.state.HtmlOutputPath);
  return result;
}

namespace {

// Refuses a main page that would replace one of the run's inputs or another file of the site.
bool MainPageAccepted(Program& p) {
  std::string problem = site::MainPageProblem(p, p.state.HtmlOutputPath, p.state.ProjectPath);
  if (problem.empty()) return true;
  p.platform->ShowMessage("The main page cannot be written to\r\n" + p.state.HtmlOutputPath + "\r\n" + problem, "Error",
                          MessageIcon::Error, MessageButtons::Ok);
  return false;
}

}  // namespace

void GenerateSite(Program& p) {
  p.state.HtmlOutputPath = ChooseHtmlFile(p);
  p.platform->SetCurrentFolder(p.state.StartupFolder);
  if (Trim(p.state.HtmlOutputPath).empty()) return;
  if (!MainPageAccepted(p)) return;
  // A refused value leaves the listing as it was saved last: a site made from it would not be
  // what the window shows.
  if (SaveProjectFor(p, false) == SaveOutcome::Refused) return;
  // A project saved for the first time may have been given the main page's name just now.
  if (!MainPageAccepted(p)) return;
  WriteSite(p);
}

}  // namespace domicra
