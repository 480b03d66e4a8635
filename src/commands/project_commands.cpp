#include "commands/project_commands.h"

#include "commands/choosers.h"
#include "listing/text.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "project/form_sync.h"
#include "project/project_file.h"

namespace domicra {

std::string BadProjectFileText(const std::string& path, const std::string& reason) {
  return "Bad file mode\r\n" + fs::PathForMessage(path) + "\r\n" + reason;
}

std::string SaveFailedText(const std::string& path) {
  return "The project could not be saved to\r\n" + fs::PathForMessage(path);
}

bool CheckUnsavedChanges(Program& p) {
  FormSnapshot& snap = p.snapshot;
  CaptureWindow(p, snap);
  for (int n = 1; n <= 5; ++n) snap[AdditionalComment(n)] = p.state.ImageComment[static_cast<std::size_t>(n - 1)];

  auto zeroWhenBlank = [](std::string& s) {
    if (Trim(s).empty()) s = "0";
  };
  zeroWhenBlank(snap[RE_VIRTUAL_TOUR]);
  zeroWhenBlank(p.listing[RE_VIRTUAL_TOUR]);
  zeroWhenBlank(snap[RE_HTML_COLOR]);
  zeroWhenBlank(p.listing[RE_HTML_COLOR]);

  if (snap == p.listing && !p.state.ListingUnsaved) return true;
  MessageAnswer a = p.platform->ShowMessage("Do you will save current changes ?", "Warning", MessageIcon::Exclamation,
                                            MessageButtons::OkCancel);
  if (a == MessageAnswer::Ok) return false;
  p.state.ListingUnsaved = false;  // the user chose to drop the unsaved values
  return true;
}

namespace {

// How the window names the box of a field in a message: its caption and its key.
std::string BoxNameOf(Program& p, const ValueProblem& problem) {
  std::string caption;
  if (problem.field && p.form) {
    if (ControlId control = Info(*problem.field).control; control != ControlId::None) {
      caption = p.form->BoxName(control);
    } else {
      for (int n = 1; n <= 5; ++n)
        if (*problem.field == AdditionalComment(n))
          caption = "Comment of " + Trim(p.form->BoxText(Info(AdditionalName(n)).control));
    }
  }
  return caption.empty() ? problem.key : "\"" + caption + "\" (" + problem.key + ")";
}

}  // namespace

SaveOutcome SaveProjectFor(Program& p, bool saveAs) {
  std::string target;
  const bool attached = !saveAs && !Trim(p.state.ProjectPath).empty();
  if (attached) {
    target = p.state.ProjectPath;
  } else {
    auto chosen =
        ChooseFile(p, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", p.state.SaveFolder, FileDialogKind::Save);
    if (!chosen || Trim(*chosen).empty()) return SaveOutcome::Cancelled;
    target = *chosen;
  }
  // Values the file would not give back are refused before anything changes.
  Listing captured = p.listing;
  if (p.form) CaptureWindow(p, captured);
  for (int n = 1; n <= 5; ++n) captured[AdditionalComment(n)] = p.state.ImageComment[static_cast<std::size_t>(n - 1)];
  if (auto problems = CheckProjectValues(captured); !problems.empty()) {
    std::string text = SaveFailedText(target);
    for (const auto& problem : problems) text += "\r\n" + BoxNameOf(p, problem) + ": " + problem.reason;
    text += "\r\nNothing was written.";
    p.platform->ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return SaveOutcome::Refused;
  }

  p.state.SaveFolder = FolderOf(target);
  p.state.ProjectPath = target;
  if (p.form) p.form->SetCaption(p.state.ProjectPath);
  p.listing = std::move(captured);

  // The file as it was read or last saved here: another program's change to it is not overwritten.
  std::optional<fs::FileStamp> expected = attached ? p.state.ProjectStamp : std::nullopt;
  fs::FileStamp written;
  std::string reason;
  fs::SaveLock lock(target);
  bool saved = false;
  if (lock.Busy())
    reason = "another program is saving in this folder";
  else
    saved =
        WriteProjectFile(target, p.listing, p.platform->Today(), &reason, expected ? &*expected : nullptr, &written);
  if (!saved) {
    // The window's values are not in any file: the change check asks before they are dropped.
    p.state.ListingUnsaved = true;
    if (!attached) p.state.ProjectStamp.reset();
    std::string text = SaveFailedText(target) + "\r\n" + reason;
    if (reason == fs::kChangedOnDiskReason) text += "\r\nSave Project As keeps your changes in another file.";
    p.platform->ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return SaveOutcome::WriteFailed;
  }
  p.state.ListingUnsaved = false;
  p.state.ProjectStamp = written;
  return SaveOutcome::Saved;
}

bool SaveProject(Program& p, bool saveAs) { return SaveProjectFor(p, saveAs) == SaveOutcome::Saved; }

bool OpenProjectFile(Program& p, const std::string& path) {
  p.state.OpenFolder = FolderOf(path);
  auto refuse = [&](const std::string& why) {
    p.platform->ShowMessage("The project cannot be opened:\r\n" + path + "\r\n" + why, "Error", MessageIcon::Error,
                            MessageButtons::Ok);
  };
  if (auto size = fs::FileSize(path); size && *size > kMaxProjectFileSize) {
    refuse("The file holds " + std::to_string(*size) + " bytes; a project file holds at most " +
           std::to_string(kMaxProjectFileSize >> 20) + " MB.");
    return false;
  }
  Listing loaded = p.listing;
  std::string reason;
  fs::FileStamp stamp;
  if (!LoadProjectFile(path, loaded, &reason, &stamp)) {
    p.platform->ShowMessage(BadProjectFileText(path, reason), "Error", MessageIcon::Error, MessageButtons::Ok);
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
  p.listing = std::move(loaded);
  for (int n = 1; n <= 5; ++n) p.state.ImageComment[static_cast<std::size_t>(n - 1)] = p.listing[AdditionalComment(n)];
  p.state.Extensions = p.listing.extensions;
  p.state.ProjectPath = path;
  p.state.ProjectStamp = stamp;
  p.state.ListingUnsaved = false;
  if (p.form) {
    p.form->SetCaption(p.state.ProjectPath);
    ShowListing(p);
  }
  return true;
}

void LoadProject(Program& p) {
  if (!CheckUnsavedChanges(p)) return;
  p.state.ProjectPath.clear();
  auto chosen =
      ChooseFile(p, "Load Domicra project", "QVT Files (*.QVT)| *.QVT|", p.state.OpenFolder, FileDialogKind::Open);
  if (!chosen || Trim(*chosen).empty()) return;
  OpenProjectFile(p, *chosen);
}

bool OpenNamedProject(Program& p, const std::string& path) {
  if (!CheckUnsavedChanges(p)) return false;
  return OpenProjectFile(p, path);
}

}  // namespace domicra
