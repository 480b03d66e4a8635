/*
 * Wraps the platform's file and folder dialogs for the commands. ChooseFile fills a
 * FileDialogRequest and returns the dialog's answer, and the other two add checks on top.
 * ChooseHtmlFile turns the chosen name into the site's main page, refuses a folder that does not
 * exist and records the output folder in the session. ChooseFolder keeps its result ending in one
 * separator.
 */
#include "commands/choosers.h"

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "site/generate_site.h"

namespace domicra {

std::optional<std::string> ChooseFile(Platform& platform, const std::string& title, const std::string& filter,
                                      const std::string& startFolder, FileDialogKind kind) {
  FileDialogRequest request;
  request.title = title;
  request.filter = filter;
  // An empty start falls back to the platform's current folder, so callers may pass a session
  // folder that was never set.
  request.startFolder = startFolder.empty() ? platform.CurrentFolder() : startFolder;
  request.kind = kind;
  return platform.ChooseFileDialog(request);
}

std::string ChooseHtmlFile(Session& session, Platform& platform) {
  auto chosen = ChooseFile(platform, "Save Domicra project", "Html Web Page (*.Html)| *.Html|", session.saveFolder,
                           FileDialogKind::Save);
  if (!chosen || Trim(*chosen).empty()) return {};
  std::string mainPage = site::MainPageOfPath(*chosen);
  std::string folder = FolderOf(mainPage);
  // The site is written into an existing folder only; a typed name of a missing one is refused.
  if (!fs::IsFolder(folder.empty() ? std::string(".") : folder)) {
    platform.ShowMessage("The folder\r\n" + folder + "\r\ndoes not exist. Choose an existing folder for the web site.",
                         "Error", MessageIcon::Error, MessageButtons::Ok);
    return {};
  }
  session.htmlOutputFolder = folder;
  return mainPage;
}

std::string ChooseFolder(Platform& platform, const std::string& startFolder) {
  std::string start = StripTrailingSeparators(startFolder);
  auto chosen = platform.ChooseFolderDialog(start);
  return WithOneTrailingSeparator(chosen ? *chosen : start);
}

}  // namespace domicra
