// Long work off the window's thread, the one way the window runs it: either under a progress
// window with Cancel that the caller waits for (QtPlatform::RunLongWork: the modern site's
// pictures on F9, the flyer, an import's downloads), or started in the background for a window
// that shows its own progress (the publish dialog) or none (the picture dialog's previews).
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/platform.h"

class QObject;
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

// Background work returns what the window's thread does with its result.
using BackgroundWork = std::function<std::function<void()>()>;

enum class BackgroundPriority {
  Normal,
  Low,  // below the window's thread: the window gets the processor first on a busy machine
};

// One background work, for waiting on it.
class BackgroundTask {
 public:
  // Blocks until the work has returned and what it held is destroyed; at once when there is none.
  // What it returned for the window's thread is not run here.
  void Wait() const;

  struct State;
  std::shared_ptr<State> state;
};

// Starts work on a background thread and returns at once. What the work returns runs on the
// window's thread afterwards, unless receiver has been destroyed by then.
BackgroundTask RunInBackground(QObject* receiver, BackgroundPriority priority, BackgroundWork work);

// Blocks until every background work started so far has returned.
void WaitForBackgroundWork();

}  // namespace domicra
