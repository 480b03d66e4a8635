// Long work off the window's thread: a progress window with Cancel while it runs, so the window
// keeps painting and the user can stop it. The modern site's pictures (F9) and the flyer use it.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QWidget;

namespace domicra {

// What the progress window shows.
struct ProgressText {
  QString title;       // the window's title
  QString label;       // the line above the bar
  QString objectName;  // for tests and accessibility
};

// The work gets a flag that Cancel sets and a function to report progress with (pictures done,
// pictures in all); it may call that from any thread.
using ProgressWork =
    std::function<void(const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress)>;

// Runs work on a worker thread and returns when it has returned. The progress window, modal to
// owner, appears once the work has taken half a second or its progress says it will; until then
// the window takes no clicks or keys (a second command must not start while the first runs).
void RunWithProgress(QWidget* owner, const ProgressText& text, const ProgressWork& work);

// Makes the modern style's picture work and the flyer run under RunWithProgress, owned by owner.
void UsePictureProgressDialog(QWidget* owner);
void UseFlyerProgressDialog(QWidget* owner);
// And the downloads of File > Import listing…, with this text.
void UseImportProgressDialog(QWidget* owner);
ProgressText ImportProgressText();

}  // namespace domicra
