#include "commands/flyer_command.h"

#include "commands/choosers.h"
#include "flyer/flyer.h"
#include "listing/text.h"
#include "project/form_sync.h"

namespace domicra::flyer {

std::string CreateFlyerCommand(Program& p) {
  auto chosen = ChooseFile(p, kFlyerChooserTitle, kFlyerChooserFilter, p.state.SaveFolder, FileDialogKind::Save);
  // The chooser may have moved the current folder; relative picture paths count from the program's.
  p.platform->SetCurrentFolder(p.state.StartupFolder);
  if (!chosen || Trim(*chosen).empty()) return {};
  std::string path = *chosen;
  std::string lower = AsciiLower(path);
  if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".pdf") != 0) path += ".pdf";

  // What the window shows now, saved or not.
  Listing listing = p.listing;
  if (p.form) CaptureWindow(p, listing);
  FlyerResult result = WriteFlyer(listing, FlyerOptions{}, path);
  if (!result.ok) {
    p.platform->ShowMessage(result.error, "Create flyer", MessageIcon::Error, MessageButtons::Ok);
    return {};
  }
  if (!result.problems.empty()) {
    std::string text = "The flyer was made without these pictures:";
    for (const auto& problem : result.problems) text += "\r\n" + problem;
    p.platform->ShowMessage(text, "Create flyer", MessageIcon::Exclamation, MessageButtons::Ok);
  }
  p.platform->OpenWithShell(path);
  return path;
}

}  // namespace domicra::flyer
