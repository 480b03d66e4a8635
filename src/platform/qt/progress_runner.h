// Long work off the window's thread: a progress window with Cancel while it runs, so the window
// keeps painting and the user can stop it. The window runs all its long work this one way
// (QtPlatform::RunLongWork): the modern site's pictures (F9), the flyer, a publish.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "platform/platform.h"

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
using ProgressWork = LongWork;

// Runs work on a worker thread and returns when it has returned. The progress window, modal to
// owner, appears once the work has taken half a second or its progress says it will; until then
// the window takes no clicks or keys (a second command must not start while the first runs).
void RunWithProgress(QWidget* owner, const ProgressText& text, const ProgressWork& work);

}  // namespace domicra
