// Takes the manual's pictures of the program's windows: run in the folder the program runs in
// (build/stage/), offscreen, with the folder for the PNG files as its argument. It opens the
// sample listing the way File > Open Project does and grabs the windows as a user sees them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/arrange_pictures_dialog.h"
#include "app/help_links.h"
#include "app/main_window.h"
#include "app/publish_dialog.h"
#include "app/resources.h"
#include "images/image_slot_dialog.h"
#include "listing/text.h"
#include "platform/paths.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"
#include "project/project_file.h"

namespace {

using namespace domicra;

// The desktop platform, except that the open chooser answers with the sample at once.
class SamplePlatform : public QtPlatform {
 public:
  std::string sample;
  std::optional<std::string> ChooseFileDialog(const FileDialogRequest&) override { return sample; }
};

bool Save(QWidget* w, const QString& folder, const QString& name) {
  QPixmap shot = w->grab();
  bool ok = !shot.isNull() && shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
  std::printf("%s %s.png\n", ok ? "wrote" : "FAILED", qPrintable(name));
  return ok;
}

}  // namespace

// Pictures decode on a thread of their own: the grab waits until the picked one is shown.
void WaitForPreview(domicra::ImageSlotDialog& dialog) {
  QElapsedTimer clock;
  clock.start();
  while (dialog.PreviewPending() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: grab_windows OUTPUT_FOLDER   (run it in the program's folder)\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(DialogFont());

  AppShell shell;
  SamplePlatform platform;
  Program& p = shell.program;
  p.platform = &platform;
  AppState& s = p.state;
  s.StartupFolder = platform.CurrentFolder();
  s.ManualFolder = StripTrailingSeparators(s.StartupFolder);
  const std::string folder = WithOneTrailingSeparator(s.StartupFolder);
  s.ProgramFolder = s.SaveFolder = s.OpenFolder = folder;
  s.PictureFolder = folder + "examples" + kPathSeparator + "Sample" + kPathSeparator;
  platform.sample = folder + "examples" + kPathSeparator + "Sample.qvt";
  SetDefaultLabels(p.listing);
  shell.handCursor = HandCursor();
  bool ok = true;

  std::unique_ptr<QDialog> start(BuildStartWindow(shell));
  start->show();
  ok &= Save(start.get(), out, QStringLiteral("start-window"));
  start.reset();

  MainWindow window(shell);
  shell.mainWindow = &window;
  p.form = &window;
  platform.SetDialogOwner(&window);
  window.show();
  ok &= Save(&window, out, QStringLiteral("main-window-empty"));
  window.RunCommand(ControlId::OpenProject);
  QApplication::processEvents();
  ok &= Save(&window, out, QStringLiteral("main-window-sample"));

  for (QAction* top : window.menuBar()->actions()) {
    QMenu* menu = top->menu();
    menu->adjustSize();
    ok &= Save(menu, out, QStringLiteral("menu-") + top->text().toLower());
  }
  if (!window.MenuItem(ControlId::ColourStandard)->associatedObjects().isEmpty()) {
    if (auto* colours = qobject_cast<QMenu*>(window.MenuItem(ControlId::ColourStandard)->associatedObjects().first())) {
      colours->adjustSize();
      ok &= Save(colours, out, QStringLiteral("menu-html-bgcolor"));
    }
  }

  // The picture dialog of the first additional picture, with the kitchen picked, and the
  // realtor's photo dialog.
  s.CurrentImageSlot = 4;
  {
    ImageSlotDialog dialog(p, &window, "Load " + Trim(p.listing[RE_OBJECT_DOP_NAME1]));
    dialog.show();
    dialog.PickPicture(QStringLiteral("kitchen.jpg"));
    WaitForPreview(dialog);
    ok &= Save(&dialog, out, QStringLiteral("picture-dialog"));
  }
  s.CurrentImageSlot = 0;
  {
    ImageSlotDialog dialog(p, &window, "Load photo of a realtor");
    dialog.show();
    dialog.PickPicture(QStringLiteral("agent.jpg"));
    WaitForPreview(dialog);
    ok &= Save(&dialog, out, QStringLiteral("picture-dialog-photo"));
  }

  // Edit > Arrange pictures… with the sample's pictures, the second additional picture chosen.
  {
    ArrangePicturesDialog dialog(p, &window);
    dialog.List()->setCurrentRow(2);
    dialog.show();
    QApplication::processEvents();
    ok &= Save(&dialog, out, QStringLiteral("arrange-pictures"));
  }

  // File > Publish web site, filled in for a web host, and its question about an unknown server.
  {
    std::string remembered = s.Extensions[static_cast<int>(Extension::PublishTo)];
    s.Extensions[static_cast<int>(Extension::PublishTo)] =
        "sftp://anna@www.cedar-hollow.example/var/www/listings/maple-grove";
    s.HtmlOutputFolder = "/home/anna/Sites/maple-grove/";
    PublishDialog dialog(p, &window);
    dialog.keyFileBox()->setText(QStringLiteral("/home/anna/.ssh/id_ed25519"));
    dialog.show();
    QApplication::processEvents();
    ok &= Save(&dialog, out, QStringLiteral("publish-dialog"));
    QTimer::singleShot(0, &dialog, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ok &= Save(box, out, QStringLiteral("publish-host-key"));
        box->button(QMessageBox::No)->click();
      }
    });
    dialog.askHostKey(QStringLiteral("www.cedar-hollow.example"),
                      QStringLiteral("SHA256:q4Yc1mZ7oXW0vB3JtEN8Ls6cRkP2dHfGu9aTi5yVxwU"));
    s.Extensions[static_cast<int>(Extension::PublishTo)] = remembered;
  }

  std::unique_ptr<QDialog> about(BuildAboutBox(shell));
  about->show();
  ok &= Save(about.get(), out, QStringLiteral("about-box"));
  p.form = nullptr;
  return ok ? 0 : 1;
}
