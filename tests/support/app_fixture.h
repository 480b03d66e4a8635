// A main window over the scripted platform, as the program builds it after the start window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "platform/qt/text_boxes.h"
#include "project/project_file.h"
#include "platform/qt/qt_platform.h"
#include "support/fakes.h"
#include "support/sample_listing.h"
#include "support/temp_dir.h"

namespace domicra::testing {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.program.platform = &fake;
    fake.currentFolder = dir.path();
    Session& s = shell.program.session;
    s.startupFolder = dir.path();
    s.manualFolder = dir.path();
    s.programFolder = s.pictureFolder = s.saveFolder = s.openFolder = dir.path() + "/";
    SetDefaultLabels(shell.program.document.listing);
    shell.program.document.MarkSaved();  // as the program starts: nothing to save
    window = std::make_unique<MainWindow>(shell);
    // Long work goes to the progress window the program's platform shows.
    qt.SetDialogOwner(window.get());
    fake.longWork = [this](const LongWorkText& text, const LongWork& work) { qt.RunLongWork(text, work); };
    shell.mainWindow = window.get();
    shell.program.form = window.get();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->FocusControl(ControlId::Company);
  }
  void TearDown() override {
    shell.program.form = nullptr;
    window.reset();
  }

  TextBox* Box(ControlId id) { return qobject_cast<TextBox*>(window->Control(id)); }
  MultiLineBox* MultiBox(ControlId id) { return qobject_cast<MultiLineBox*>(window->Control(id)); }
  Program& program() { return shell.program; }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : fake.messages) texts.push_back(m.text);
    return texts;
  }

  TempDir dir;
  FakePlatform fake;
  QtPlatform qt;
  AppShell shell;
  std::unique_ptr<MainWindow> window;
};

inline std::vector<std::string> MessageTextsOf(const FakePlatform& fake) {
  std::vector<std::string> texts;
  for (const auto& m : fake.messages) texts.push_back(m.text);
  return texts;
}

// Types text as a keyboard would, including characters QTest::keyClicks cannot (beyond Latin-1).
inline void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

inline constexpr char kChangeQuestion[] = "Do you will save current changes ?";
inline constexpr char kExitQuestion[] = "Are you sure?";

// Calls step on the event loop every few milliseconds until it returns true (for modal windows
// that a test has to answer while they run).
inline void WhenReady(std::function<bool()> step) {
  auto* timer = new QTimer(qApp);  // owned by the application, so none outlives the test program
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    if (step()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

// Runs the event loop until done() or the limit; true when done.
inline bool SpinUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Writes a project with the company name given, as the program saves one.
inline std::string WriteProject(const std::string& path, const std::string& company) {
  Listing l = ListingWith({{RE_COMPANY, company}, {RE_OBJECT_PRICE, "$100"}});
  EXPECT_TRUE(WriteProjectFile(path, l, {2026, 12, 13})) << path;
  return path;
}

// What a progress window showed before its Cancel was clicked, and how often a 20 ms timer ticked
// on the window's thread meanwhile.
struct CancelledProgress {
  bool shown = false;
  QString title, label;
  int maximum = -1;
  int ticks = 0;
};

// Runs start (a command with long work) and clicks Cancel in the progress window named
// objectName, a child of owner, as soon as it shows.
inline CancelledProgress CancelProgressOnceShown(QWidget* owner, const QString& objectName,
                                                 const std::function<void()>& start) {
  // Shared with the waiting step, which outlives this call when the window never shows.
  auto seen = std::make_shared<CancelledProgress>();
  WhenReady([seen, owner = QPointer<QWidget>(owner), objectName] {
    auto* progress = owner ? owner->findChild<QProgressDialog*>(objectName) : nullptr;
    if (!progress || !progress->isVisible()) return false;
    seen->shown = true;
    seen->title = progress->windowTitle();
    seen->label = progress->labelText();
    seen->maximum = progress->maximum();
    progress->findChild<QPushButton*>()->click();
    return true;
  });
  QTimer ticker;
  ticker.setInterval(20);
  QObject::connect(&ticker, &QTimer::timeout, [seen] { ++seen->ticks; });
  ticker.start();
  start();
  ticker.stop();
  return *seen;
}

}  // namespace domicra::testing
