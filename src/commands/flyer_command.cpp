/*
 * Runs the Create flyer command. ChooseFlyerFile loops on a save chooser until it has a writable
 * path ending in .pdf or the user gives up. CreateFlyerCommand then captures the window into the
 * listing, writes the flyer from a copy of it inside the platform's long work, and reports the
 * FlyerResult. Cancel ends quietly, a failure shows its text, and missing pictures are listed
 * before the written file is opened.
 */
#include "commands/flyer_command.h"

#include "commands/choosers.h"
#include "flyer/flyer.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "project/form_sync.h"

namespace domicra::flyer {

namespace {

// Adds .pdf unless the last four characters already read .pdf in any case: "plan" gives
// "plan.pdf", and "Plan.PDF" stays as it is.
std::string WithPdfEnding(std::string path) {
  std::string lower = AsciiLower(path);
  if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".pdf") != 0) path += ".pdf";
  return path;
}

// The file the flyer goes to, empty when the user gave none or it cannot be written.
std::string ChooseFlyerFile(Session& session, Platform& platform) {
  std::string start = session.saveFolder;
  // Each No to the replace question opens the chooser again, in the folder of the refused path.
  for (;;) {
    auto chosen = ChooseFile(platform, kFlyerChooserTitle, kFlyerChooserFilter, start, FileDialogKind::Save);
    // The chooser may have moved the current folder; relative picture paths count from the program's.
    platform.SetCurrentFolder(session.startupFolder);
    if (!chosen || Trim(*chosen).empty()) return {};
    std::string path = WithPdfEnding(*chosen);
    // A target that cannot be written ends the command rather than asking again.
    if (std::string problem = fs::OutputTargetProblem(path); !problem.empty()) {
      platform.ShowMessage("The flyer " + path + " cannot be written: " + problem, "Create flyer", MessageIcon::Error,
                           MessageButtons::Ok);
      return {};
    }
    if (!fs::Exists(path)) return path;
    if (platform.ShowMessage(FlyerReplaceQuestion(path), kFlyerChooserTitle, MessageIcon::Exclamation,
                             MessageButtons::YesNo) == MessageAnswer::Yes)
      return path;
    start = FolderOf(path);
  }
}

}  // namespace

std::string FlyerReplaceQuestion(const std::string& path) {
  return path + " already exists.\r\nDo you want to replace it?";
}

std::string CreateFlyerCommand(ListingDocument& document, Session& session, Platform& platform, FormWindow* form) {
  std::string path = ChooseFlyerFile(session, platform);
  if (path.empty()) return {};

  // What the window shows now, saved or not.
  if (form) CaptureWindow(document, *form);
  // A copy: the work reads this listing, not the document, while it runs.
  const Listing listing = document.listing;
  // The window makes it under its progress window, which Cancel stops.
  FlyerResult result;
  platform.RunLongWork({kFlyerChooserTitle, "Making the flyer\u2026", "flyerProgress", "pictures"},
                       [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                         FlyerOptions options;
                         options.cancel = &cancel;
                         options.progress = progress;
                         result = WriteFlyer(listing, options, path);
                       });
  // Cancellation is checked before ok, so a cancelled run shows no error.
  if (result.cancelled) return {};
  if (!result.ok) {
    platform.ShowMessage(result.ErrorText(), "Create flyer", MessageIcon::Error, MessageButtons::Ok);
    return {};
  }
  if (!result.problems.empty()) {
    std::string text = "The flyer was made without these pictures:";
    for (const Problem& problem : result.problems) text += "\r\n" + problem.text;
    platform.ShowMessage(text, "Create flyer", MessageIcon::Exclamation, MessageButtons::Ok);
  }
  platform.OpenWithShell(path);
  return path;
}

}  // namespace domicra::flyer
