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

bool CheckUnsavedChanges(Program& p) {
  if (p.form) CaptureWindow(p);
  if (!p.document.Changed()) return true;
  MessageAnswer a = p.platform->ShowMessage("Do you will save current changes ?", "Warning", MessageIcon::Exclamation,
                                            MessageButtons::OkCancel);
  if (a == MessageAnswer::Ok) return false;
  p.document.unsaved = false;  // the user chose to drop the unsaved values
  return true;
}

namespace {

// How the window names the box of a field in a message: its caption and its key.
std::string BoxNameOf(Program& p, const ValueProblem& problem) {
  std::string caption;
  if (problem.field && p.form) {
    if (ControlId control = BoxOf(*problem.field); control != ControlId::None) {
      caption = p.form->BoxName(control);
    } else {
      for (int n = 1; n <= 5; ++n)
        if (*problem.field == AdditionalComment(n))
          caption = "Comment of " + Trim(p.form->BoxText(BoxOf(AdditionalName(n))));
    }
  }
  return caption.empty() ? problem.key : "\"" + caption + "\" (" + problem.key + ")";
}

}  // namespace

SaveOutcome SaveProjectFor(Program& p, bool saveAs) {
  std::string target;
  const bool attached = !saveAs && !Trim(p.session.projectPath).empty();
  if (attached) {
    target = p.session.projectPath;
  } else {
    auto chosen =
        ChooseFile(p, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", p.session.saveFolder, FileDialogKind::Save);
    if (!chosen || Trim(*chosen).empty()) return SaveOutcome::Cancelled;
    target = *chosen;
  }
  // Values the file would not give back are refused before anything is written.
  if (p.form) CaptureWindow(p);
  if (auto problems = CheckProjectValues(p.document.listing); !problems.empty()) {
    std::string text = SaveFailedText(target);
    for (const auto& problem : problems) text += "\r\n" + BoxNameOf(p, problem) + ": " + problem.reason;
    text += "\r\nNothing was written.";
    p.platform->ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return SaveOutcome::Refused;
  }

  p.session.saveFolder = FolderOf(target);
  p.session.projectPath = target;
  if (p.form) p.form->SetCaption(p.session.projectPath);

  // The file as it was read or last saved here: another program's change to it is not overwritten.
  std::optional<fs::FileStamp> expected = attached ? p.session.projectStamp : std::nullopt;
  fs::FileStamp written;
  std::string reason;
  fs::SaveLock lock(target);
  bool saved = false;
  if (lock.Busy())
    reason = "another program is saving in this folder";
  else
    saved = WriteProjectFile(target, p.document.listing, p.platform->Today(), &reason, expected ? &*expected : nullptr,
                             &written);
  if (!saved) {
    // The window's values are not in any file: the change check asks before they are dropped.
    p.document.unsaved = true;
    if (!attached) p.session.projectStamp.reset();
    std::string text = SaveFailedText(target) + "\r\n" + reason;
    if (reason == fs::kChangedOnDiskReason) text += "\r\nSave Project As keeps your changes in another file.";
    p.platform->ShowMessage(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    return SaveOutcome::WriteFailed;
  }
  p.document.MarkSaved();
  p.session.projectStamp = written;
  return SaveOutcome::Saved;
}

bool SaveProject(Program& p, bool saveAs) { return SaveProjectFor(p, saveAs) == SaveOutcome::Saved; }

bool OpenProjectFile(Program& p, const std::string& path) {
  p.session.openFolder = FolderOf(path);
  auto refuse = [&](const std::string& why) {
    p.platform->ShowMessage("The project cannot be opened:\r\n" + path + "\r\n" + why, "Error", MessageIcon::Error,
                            MessageButtons::Ok);
  };
  if (auto size = fs::FileSize(path); size && *size > kMaxProjectFileSize) {
    refuse("The file holds " + std::to_string(*size) + " bytes; a project file holds at most " +
           std::to_string(kMaxProjectFileSize >> 20) + " MB.");
    return false;
  }
  // A key the file lacks keeps the value of the listing last read or saved.
  Listing loaded = p.document.saved;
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
  p.document.Reset(std::move(loaded));
  p.session.projectPath = path;
  p.session.projectStamp = stamp;
  if (p.form) {
    p.form->SetCaption(p.session.projectPath);
    ShowListing(p);
  }
  return true;
}

void LoadProject(Program& p) {
  if (!CheckUnsavedChanges(p)) return;
  p.session.projectPath.clear();
  auto chosen =
      ChooseFile(p, "Load Domicra project", "QVT Files (*.QVT)| *.QVT|", p.session.openFolder, FileDialogKind::Open);
  if (!chosen || Trim(*chosen).empty()) return;
  OpenProjectFile(p, *chosen);
}

bool OpenNamedProject(Program& p, const std::string& path) {
  if (!CheckUnsavedChanges(p)) return false;
  return OpenProjectFile(p, path);
}

}  // namespace domicra
