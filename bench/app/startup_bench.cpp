// The main window as the start window's button brings it up, in a process of its own:
//
//   domicra_startup_bench [--minimal WxH] [--grab FILE]
//
// Starts Qt as the program does, paints a small start window, then builds the main window and
// returns after its first paint; with --minimal an empty Qt main window of WxH instead, the
// reference. Prints the milliseconds from
// the start of building the window to the end of its paint, and the window's size. --grab saves
// the main window as PNG. bench/app/run_startup_bench.py times both as whole processes,
// alternating, and prints the ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStyleFactory>
#include <cstdio>
#include <cstring>

#include "app/app_shell.h"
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

  // Both go through a start window first, a small one with a line of text, painted, as the
  // program's start window is before its button is pressed: Qt's fonts are loaded by then.
  {
    QLabel start(QStringLiteral("Start"));
    start.resize(240, 160);
    PaintWatch watch;
    WaitForPaint(start, watch);
  }

  QElapsedTimer clock;
  PaintWatch watch;
  if (minimalW > 0) {
    clock.start();
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.setFixedSize(minimalW, minimalH);
    WaitForPaint(window, watch);
    std::printf("%.3f %dx%d\n", clock.nsecsElapsed() / 1e6, window.width(), window.height());
    return 0;
  }
  domicra::AppShell shell;
  domicra::QtPlatform platform;
  shell.program.platform = &platform;
  clock.start();
  domicra::MainWindow window(shell);
  WaitForPaint(window, watch);
  const double ms = clock.nsecsElapsed() / 1e6;
  std::printf("%.3f %dx%d\n", ms, window.width(), window.height());
  if (grab) window.grab().save(QString::fromLocal8Bit(grab));
  return 0;
}
