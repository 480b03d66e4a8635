/*
 * Carries the File menu's project commands between the window, the ListingDocument and the
 * Session. CheckUnsavedChanges captures the window and asks before a command replaces the listing.
 * SaveProjectFor picks the target and refuses values the format would not give back, then writes
 * under a SaveLock with the last known file stamp. OpenProjectFile reads a file into a copy of the
 * saved listing and accepts it only after size checks. The session's projectPath and projectStamp
 * track which file, in which state, the window belongs to.
 */
#include "commands/project_commands.h"

#include "commands/choosers.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "project/form_sync.h"
#include "project/project_file.h"

namespace domicra {

std::string BadProjectFileText(const std::string& path, const std::string& reason) {
  return "Bad file mode\r\n" + fs::PathForMessage(path) + "\r\n" + reason;
}

std::string SaveFailedText(const std::string& path) {
  return "The project could not be saved to\r\n" + fs::PathForMessage(path);
}

bool CheckUnsavedChanges(ListingDocument& document, Platform& platform, FormWindow* form) {
  // The window is captured first, so typing not yet in the listing counts as a change.
  if (form) CaptureWindow(document, *form);
  if (!document.Changed()) return true;
  MessageAnswer a = platform.ShowMessage("Do you will save current changes ?", "Warning", MessageIcon::Exclamation,
                                         MessageButtons::OkCancel);
  // Ok stops the caller and leaves the listing as it is; any other answer clears unsaved and lets
  // the caller go on.
  if (a == MessageAnswer::Ok) return false;
  document.unsaved = false;  // the user chose to drop the unsaved values
  return true;
}

namespace {

// How the window names the box of a field in a message: its caption and its key.
std::string BoxNameOf(FormWindow* form, const ValueProblem& problem) {
  std::string caption;
  if (problem.field && form) {
    if (ControlId control = BoxOf(*problem.field); control != ControlId::None) {
      caption = form->BoxName(control);
    } else {
      // Additional comments have no box of their own, so they are named after the text in the
      // matching name box.
      for (int n = 1; n <= 5; ++n)
        if (*problem.field == AdditionalComment(n))
          caption = "Comment of " + Trim(form->BoxText(BoxOf(AdditionalName(n))));
    }
  }
  // With caption Price and key K the name reads "Price" (K); without a caption only the key is
  // shown.
  return caption.empty() ? problem.key : "\"" + caption + "\" (" + problem.key + ")";
}

}  // namespace

SaveOutcome SaveProjectFor(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                           bool saveAs) {
  std::string target;
  // Save As, or a blank project path, goes through the chooser; otherwise the file already
  // attached is written again.
  const bool attached = !saveAs && !Trim(session.projectPath).empty();
  if (attached) {
    target = session.projectPath;
  } else {
    auto chosen = ChooseFile(platform, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", session.saveFolder,
                             FileDialogKind::Save);
    if (!chosen || Trim(*chosen).empty()) return SaveOutcome::Cancelled;
    target = *chosen;
  }
  // Values the file would not give back are refused before anything is written.
  if (form) CaptureWindow(document, *form);
  if (auto problems = CheckProjectValues(document.listing); !problems.empty()) {
    std::string text = SaveFailedText(target);
    for (const auto& problem : problems) text += "\r\n" + BoxNameOf(form, problem) + ": " + problem.reason;
    text += "\r\nNothing was written.";
    platform.ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return SaveOutcome::Refused;
  }

  // The session moves to the target before writing, so after a failed write the next Save aims at
  // the same file.
  session.saveFolder = FolderOf(target);
  session.projectPath = target;
  if (form) form->SetCaption(session.projectPath);

  // The file as it was read or last saved here: another program's change to it is not overwritten.
  std::optional<fs::FileStamp> expected = attached ? session.projectStamp : std::nullopt;
  // Only a Save to the attached file passes an expected stamp; a file picked in the chooser has
  // nothing to compare against.
  fs::FileStamp written;
  std::string reason;
  fs::SaveLock lock(target);
  bool saved = false;
  if (lock.Busy())
    reason = "another program is saving in this folder";
  else
    saved = WriteProjectFile(target, document.listing, platform.Today(), &reason, expected ? &*expected : nullptr,
                             &written);
  if (!saved) {
    // The window's values are not in any file: the change check asks before they are dropped.
    document.unsaved = true;
    // The old stamp belongs to another file, so it is dropped when a new target fails.
    if (!attached) session.projectStamp.reset();
    std::string text = SaveFailedText(target) + "\r\n" + reason;
    if (reason == fs::kChangedOnDiskReason) text += "\r\nSave Project As keeps your changes in another file.";
    platform.ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return SaveOutcome::WriteFailed;
  }
  document.MarkSaved();
  // The stamp of the written file is what the next Save of this file will expect.
  session.projectStamp = written;
  return SaveOutcome::Saved;
}

bool SaveProject(ListingDocument& document, Session& session, Platform& platform, FormWindow* form, bool saveAs) {
  return SaveProjectFor(document, session, platform, form, saveAs) == SaveOutcome::Saved;
}

bool OpenProjectFile(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                     const std::string& path) {
  session.openFolder = FolderOf(path);
  auto refuse = [&](const std::string& why) {
    platform.ShowMessage("The project cannot be opened:\r\n" + path + "\r\n" + why, "Error", MessageIcon::Error,
                         MessageButtons::Ok);
  };
  // A size that cannot be read skips this check and leaves the file to LoadProjectFile; the limit
  // shows in MB by shifting 20 bits, so 4194304 reads 4.
  if (auto size = fs::FileSize(path); size && *size > kMaxProjectFileSize) {
    refuse("The file holds " + std::to_string(*size) + " bytes; a project file holds at most " +
           std::to_string(kMaxProjectFileSize >> 20) + " MB.");
    return false;
  }
  // A key the file lacks keeps the value of the listing last read or saved.
  Listing loaded = document.saved;
  std::string reason;
  fs::FileStamp stamp;
  if (!LoadProjectFile(path, loaded, &reason, &stamp)) {
    platform.ShowMessage(BadProjectFileText(path, reason), "Error", MessageIcon::Error, MessageButtons::Ok);
    return false;
  }
  // A line box would cut a longer value (its rest lost at the next save), and a multi-line box
  // with millions of characters takes seconds for each keystroke.
  for (int i = 0; i < kFieldCount; ++i) {
    const std::string& value = loaded.values[static_cast<size_t>(i)];
    if (value.size() > kMaxBoxChars) {
      refuse("The value of " + std::string(kFields[static_cast<size_t>(i)].key) + " holds " +
             std::to_string(value.size()) + " characters; a box holds at most " + std::to_string(kMaxBoxChars) + ".");
      return false;
    }
  }
  // Only now, with every check passed, do the document and the session change.
  document.Reset(std::move(loaded));
  session.projectPath = path;
  session.projectStamp = stamp;
  if (form) {
    form->SetCaption(session.projectPath);
    ShowListing(document, *form);
  }
  return true;
}

void LoadProject(ListingDocument& document, Session& session, Platform& platform, FormWindow* form) {
  if (!CheckUnsavedChanges(document, platform, form)) return;
  // The path is cleared before the chooser, so cancelling it leaves no file attached and the next
  // Save asks for a name.
  session.projectPath.clear();
  auto chosen = ChooseFile(platform, "Load Domicra project", "QVT Files (*.QVT)| *.QVT|", session.openFolder,
                           FileDialogKind::Open);
  if (!chosen || Trim(*chosen).empty()) return;
  OpenProjectFile(document, session, platform, form, *chosen);
}

bool OpenNamedProject(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                      const std::string& path) {
  if (!CheckUnsavedChanges(document, platform, form)) return false;
  return OpenProjectFile(document, session, platform, form, path);
}

}  // namespace domicra
