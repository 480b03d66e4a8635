/*
 * Wraps the platform's file and folder dialogs. ChooseFile falls back to the platform's current
 * folder when no start folder is given. ChooseHtmlFile turns a cancelled or blank choice into an
 * empty path.
 */
#include "project/choosers.h"

#include "listing/text.h"

namespace domicra {

std::optional<std::string> ChooseFile(Program& p, const std::string& title, const std::string& filter,
                                      const std::string& startFolder, FileDialogKind kind) {
  FileDialogRequest request;
  request.title = title;
  request.filter = filter;
  request.startFolder = startFolder.empty() ? p.platform->CurrentFolder() : startFolder;
  request.kind = kind;
  return p.platform->ChooseFileDialog(request);
}

std::string ChooseHtmlFile(Program& p) {
  auto chosen = ChooseFile(p, "Save Domicra project", "Html Web Page (*.Html)| *.Html|", p.state.SaveFolder,
                           FileDialogKind::Save);
  if (!chosen || Trim(*chosen).empty()) return {};
  p.state.HtmlOutputFolder = FolderOf(*chosen);
  return *chosen;
}

std::string ChooseFolder(Program& p, const std::string& startFolder) {
  std::string start = StripTrailingSeparators(startFolder);
  auto chosen = p.platform->ChooseFolderDialog(start);
  // A cancelled folder dialog returns the start folder, so the result always ends with exactly one
  // separator.
  return WithOneTrailingSeparator(chosen ? *chosen : start);
}

}  // namespace domicra
