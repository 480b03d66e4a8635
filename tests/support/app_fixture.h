// A main window over the scripted platform, as the program builds it after the start window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "platform/qt/text_boxes.h"
#include "project/project_file.h"
#include "platform/qt/qt_platform.h"
#include "support/fakes.h"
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

}  // namespace domicra::testing
