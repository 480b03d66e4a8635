#include "platform/qt/progress_runner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QProgressDialog>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace domicra {

void RunWithProgress(QWidget* owner, const ProgressText& text, const ProgressWork& work) {
  std::atomic<bool> cancel{false};
  QProgressDialog dialog(text.label, QProgressDialog::tr("Cancel"), 0, 1, owner);
  dialog.setObjectName(text.objectName);
  dialog.setWindowTitle(text.title);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(500);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);
  // Wide enough for its title (in the bold face window titles often use) beside the frame's buttons.
  QFont titleFont = dialog.font();
  titleFont.setBold(true);
  dialog.setMinimumWidth(std::max(dialog.sizeHint().width(), QFontMetrics(titleFont).horizontalAdvance(text.title) + 160));
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel = true; });

  // Progress arrives on the worker threads; the dialog is updated on its own thread, in order,
  // before the loop's end, which is posted last.
  auto progress = [&dialog](int done, int total) {
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, done, total] {
          dialog.setMaximum(total);
          dialog.setValue(done);
        },
        Qt::QueuedConnection);
  };
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    work(cancel, progress);
    finished = true;
    QMetaObject::invokeMethod(
        &dialog, [] {}, Qt::QueuedConnection);  // wakes the loop below
  });
  // Until the dialog shows, the window takes no input (a second F9 must not start a second run);
  // its clicks and keys wait. Once shown, the dialog is window-modal and its Cancel works.
  while (!finished) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!dialog.isVisible()) flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
  }
  worker.join();
}

struct BackgroundTask::State {
  mutable std::mutex mutex;
  mutable std::condition_variable returned;
  bool running = true;
};

void BackgroundTask::Wait() const {
  if (!state) return;
  std::unique_lock lock(state->mutex);
  state->returned.wait(lock, [this] { return !state->running; });
}

namespace {

// Separate pools: a thread's lowered priority cannot be raised again without privileges.
QThreadPool& Pool(BackgroundPriority priority) {
  static QThreadPool normal, low;
  // A thread ends when its work is done, as a thread of its own would: one kept waiting for more
  // outlives OpenSSL's clean-up at exit, which then cannot free that thread's state.
  [[maybe_unused]] static const bool endWhenDone = (normal.setExpiryTimeout(0), low.setExpiryTimeout(0), true);
  return priority == BackgroundPriority::Low ? low : normal;
}

}  // namespace

BackgroundTask RunInBackground(QObject* receiver, BackgroundPriority priority, BackgroundWork work) {
  BackgroundTask task{std::make_shared<BackgroundTask::State>()};
  Pool(priority).start([state = task.state, priority, work = std::move(work),
                        guard = QPointer<QObject>(receiver)]() mutable {
    if (priority == BackgroundPriority::Low) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    std::function<void()> then = work();
    // What the work holds (a publish destination that closes its connection and reads the
    // dialog's cancel flag as it goes) is let go before a waiter hears that the work is done:
    // the waiter may be the dialog's destructor.
    work = nullptr;
    {
      std::lock_guard lock(state->mutex);
      state->running = false;
    }
    state->returned.notify_all();
    // The application outlives every window; the receiver is looked at on the window's thread,
    // where it is destroyed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, then = std::move(then)] {
          if (guard && then) then();
        },
        Qt::QueuedConnection);
  });
  return task;
}

void WaitForBackgroundWork() {
  Pool(BackgroundPriority::Normal).waitForDone();
  Pool(BackgroundPriority::Low).waitForDone();
}

}  // namespace domicra
