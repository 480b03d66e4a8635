// The main window as the start window's button brings it up, in a process of its own:
//
//   domicra_startup_bench [--minimal WxH] [--grab FILE]
//
// Starts Qt as the program does, paints the program's start window and presses its Start button,
// then builds the main window and returns after its first paint; with --minimal an empty Qt main
// window of WxH instead, the reference. Prints the milliseconds from the start of building the
// window to the end of its paint, the window's size, and the moment of the end of the paint
// (the monotonic clock, in nanoseconds). --grab saves the main window as PNG.
// bench/app/run_startup_bench.py runs both, alternating, and prints the ratio.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QStyleFactory>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/app_shell.h"
#include "app/help_links.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_platform.h"

namespace {

// Notes the first paint of the window.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void WaitForPaint(QWidget& window, PaintWatch& watch) {
  window.installEventFilter(&watch);
  window.show();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();  // the rest of the same paint
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  domicra::UseProgramStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(domicra::DialogFont());
  int minimalW = 0, minimalH = 0;
  const char* grab = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minimal") == 0 && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &minimalW, &minimalH);
    else if (std::strcmp(argv[i], "--grab") == 0 && i + 1 < argc)
      grab = argv[++i];
  }

  // Both go through the program's start window first, painted, and its Start button pressed.
  domicra::AppShell shell;
  domicra::QtPlatform platform;
  shell.program.platform = &platform;
  {
    std::unique_ptr<QDialog> start(domicra::BuildStartWindow(shell));
    PaintWatch watch;
    WaitForPaint(*start, watch);
    auto* button = start->findChild<QAbstractButton*>(QString::number(domicra::kInfoStartButton));
    if (!button) return 1;
    button->click();
  }
  // When the window's paint ended, on the clock the caller reads before starting this process.
  auto paintEnded = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };

  QElapsedTimer clock;
  PaintWatch watch;
  if (minimalW > 0) {
    clock.start();
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.setFixedSize(minimalW, minimalH);
    WaitForPaint(window, watch);
    const long long ended = paintEnded();
    std::printf("%.3f %dx%d %lld\n", clock.nsecsElapsed() / 1e6, window.width(), window.height(), ended);
    return 0;
  }
  clock.start();
  domicra::MainWindow window(shell);
  WaitForPaint(window, watch);
  const long long ended = paintEnded();
  const double ms = clock.nsecsElapsed() / 1e6;
  std::printf("%.3f %dx%d %lld\n", ms, window.width(), window.height(), ended);
  if (grab) window.grab().save(QString::fromLocal8Bit(grab));
  return 0;
}
