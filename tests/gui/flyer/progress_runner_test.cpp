// The progress window that the flyer and the modern site's pictures share: it shows while long
// work runs, follows the work's progress, and its Cancel reaches the work on its thread.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <thread>

#include "platform/qt/progress_runner.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

TEST(ProgressRunner, ShowsTheWorksProgressAndCancelReachesIt) {
  QWidget owner;
  owner.show();
  constexpr int kSteps = 1000;  // ten seconds at most
  struct Seen {
    bool shown = false;
    int value = 0, maximum = 0;
    QString title, label;
  } seen;
  WhenReady([&] {
    auto* dialog = owner.findChild<QProgressDialog*>(QStringLiteral("testProgress"));
    if (!dialog || !dialog->isVisible() || dialog->value() < 1) return false;
    seen = {true, dialog->value(), dialog->maximum(), dialog->windowTitle(), dialog->labelText()};
    dialog->findChild<QPushButton*>()->click();
    return true;
  });
  int steps = 0;
  bool cancelled = false;
  std::thread::id workThread;
  RunWithProgress(&owner, {QStringLiteral("Working"), QStringLiteral("Counting\u2026"), QStringLiteral("testProgress")},
                  [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                    workThread = std::this_thread::get_id();
                    for (int i = 1; i <= kSteps && !cancel; ++i) {
                      progress(i, kSteps);
                      steps = i;
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    cancelled = cancel;
                  });
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.maximum, kSteps);
  EXPECT_GE(seen.value, 1);
  EXPECT_LT(seen.value, kSteps) << "shown while the work ran";
  EXPECT_EQ(seen.title, QStringLiteral("Working"));
  EXPECT_EQ(seen.label, QStringLiteral("Counting\u2026"));
  EXPECT_TRUE(cancelled);
  EXPECT_LT(steps, kSteps);
  EXPECT_NE(workThread, std::this_thread::get_id()) << "the work runs off the window's thread";
  EXPECT_EQ(owner.findChild<QProgressDialog*>(QStringLiteral("testProgress")), nullptr);
}

TEST(ProgressRunner, ShortWorkEndsWithoutTheWindow) {
  QWidget owner;
  owner.show();
  bool everShown = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = owner.findChild<QProgressDialog*>(QStringLiteral("quick"));
    everShown = everShown || (dialog && dialog->isVisible());
  });
  watch.start();
  int result = 0;
  RunWithProgress(&owner, {QStringLiteral("Quick"), QStringLiteral("Quick"), QStringLiteral("quick")},
                  [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                    progress(1, 1);
                    result = cancel ? -1 : 42;
                  });
  watch.stop();
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(everShown);
}

// A waiter (a dialog's destructor) may free what the work's captures point at as soon as Wait()
// returns, so those captures must be gone by then: here one that takes a while to close, as a
// publish destination closing its connection does.
TEST(BackgroundWork, WhatTheWorkHeldIsGoneWhenWaitReturns) {
  QObject receiver;
  for (int round = 0; round < 3; ++round) {
    auto closed = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<int> held(new int(7), [closed](int* p) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      delete p;
      closed->store(true);
    });
    BackgroundTask task = RunInBackground(&receiver, BackgroundPriority::Normal,
                                          [held = std::move(held)] { return std::function<void()>(); });
    task.Wait();
    EXPECT_TRUE(closed->load()) << "round " << round;
  }
  WaitForBackgroundWork();
}

}  // namespace
}  // namespace domicra::testing
