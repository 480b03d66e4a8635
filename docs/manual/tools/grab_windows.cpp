// Takes the manual's pictures of the program's windows: run in the folder the program runs in
// (build/stage/), offscreen, with the folder for the PNG files as its argument. It opens the
// sample listing the way File > Open Project does and grabs the windows as a user sees them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/arrange_pictures_dialog.h"
#include "app/help_links.h"
#include "app/main_window.h"
#include "app/publish_dialog.h"
#include "app/resources.h"
#include "app/site_style_dialog.h"
#include "app/translations.h"
#include "commands/import_command.h"
#include "images/image_slot_dialog.h"
#include "platform/paths.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "project/project_file.h"

namespace {

using namespace domicra;

// The desktop platform, except that the open chooser answers at once: with the sample, or for
// File > Import listing… with a file of listings.
class SamplePlatform : public QtPlatform {
 public:
  std::string sample, listings;
  std::optional<std::string> ChooseFileDialog(const FileDialogRequest& request) override {
    return request.title == kImportChooserTitle ? listings : sample;
  }
};

// Three listings as an MLS exports them, for the import's list.
constexpr char kListings[] = R"({"value":[
  {"ListingId":"MG-2041","UnparsedAddress":"14 Willow Lane, Brookfield","ListPrice":450000},
  {"ListingId":"MG-2047","UnparsedAddress":"3 Cedar Hollow Road, Brookfield","ListPrice":615000},
  {"ListingId":"MG-2052","UnparsedAddress":"88 Mill Street, Unit 4, Ashby","ListPrice":289000}]})";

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
  // With DOMICRA_LANG=de or es only the pictures of that language are taken, named so.
  QString language = InstallTranslations(app, ChosenLanguage(), {QDir::current().filePath(QStringLiteral("translations"))});
  if (language == QLatin1String("en")) language.clear();

  AppShell shell;
  SamplePlatform platform;
  Program& p = shell.program;
  p.platform = &platform;
  Session& s = p.session;
  s.startupFolder = platform.CurrentFolder();
  s.manualFolder = StripTrailingSeparators(s.startupFolder);
  const std::string folder = WithOneTrailingSeparator(s.startupFolder);
  s.programFolder = s.saveFolder = s.openFolder = folder;
  s.pictureFolder = folder + "examples" + kPathSeparator + "Sample" + kPathSeparator;
  platform.sample = folder + "examples" + kPathSeparator + "Sample.qvt";
  SetDefaultLabels(p.document.listing);
  p.document.MarkSaved();
  shell.handCursor = HandCursor();
  bool ok = true;

  if (language.isEmpty()) {
    std::unique_ptr<QDialog> start(BuildStartWindow(shell));
    start->show();
    ok &= Save(start.get(), out, QStringLiteral("start-window"));
  }

  MainWindow window(shell);
  shell.mainWindow = &window;
  p.form = &window;
  platform.SetDialogOwner(&window);
  window.show();
  if (language.isEmpty()) ok &= Save(&window, out, QStringLiteral("main-window-empty"));
  window.RunCommand(ControlId::OpenProject);
  QApplication::processEvents();
  if (!language.isEmpty()) {
    // Another language: the window with the sample, its File menu and the Site style dialog.
    ok &= Save(&window, out, QStringLiteral("main-window-") + language);
    QMenu* file = window.menuBar()->actions().at(0)->menu();
    file->adjustSize();
    ok &= Save(file, out, QStringLiteral("menu-file-") + language);
    SiteStyleDialog style(p.document.listing, &window);
    style.show();
    QApplication::processEvents();
    ok &= Save(&style, out, QStringLiteral("site-style-") + language);
    p.form = nullptr;
    return ok ? 0 : 1;
  }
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
  s.currentImageSlot = 4;
  {
    ImageSlotDialog dialog(p, &window, "Load " + Trim(p.document.listing[RE_OBJECT_DOP_NAME1]));
    dialog.show();
    dialog.PickPicture(QStringLiteral("kitchen.jpg"));
    WaitForPreview(dialog);
    ok &= Save(&dialog, out, QStringLiteral("picture-dialog"));
  }
  s.currentImageSlot = 0;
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
    std::string remembered = p.document.listing[Extension::PublishTo];
    p.document.listing[Extension::PublishTo] =
        "sftp://anna@www.cedar-hollow.example/var/www/listings/maple-grove";
    s.htmlOutputFolder = "/home/anna/Sites/maple-grove/";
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
    p.document.listing[Extension::PublishTo] = remembered;
  }

  // File > Import listing… with a file of three listings: the list to choose from, then the
  // progress window of the pictures' downloads (here a stand-in download that waits for Cancel).
  {
    QTemporaryDir temp;
    platform.listings = temp.filePath(QStringLiteral("mls-export.json")).toStdString();
    QFile file(QString::fromStdString(platform.listings));
    ok &= file.open(QIODevice::WriteOnly) && file.write(kListings) == qint64(sizeof kListings - 1);
    file.close();
    QTimer chooser;
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
      if (auto* list = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        chooser.stop();
        list->setTextValue(list->comboBoxItems().value(1));
        QApplication::processEvents();
        ok &= Save(list, out, QStringLiteral("import-choose-listing"));
        list->reject();
      }
    });
    chooser.start();
    window.RunCommand(ControlId::ImportListing);
    chooser.stop();
    QTimer progress;
    progress.setInterval(20);
    QObject::connect(&progress, &QTimer::timeout, [&] {
      auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("importProgress"));
      if (dialog && dialog->isVisible() && dialog->value() == 2) {
        progress.stop();
        ok &= Save(dialog, out, QStringLiteral("import-progress"));
        dialog->findChild<QPushButton*>()->click();
      }
    });
    progress.start();
    // The window's own long-work runner, with the import's texts.
    p.platform->RunLongWork({kImportChooserTitle, "Downloading the pictures\u2026", "importProgress", "downloads"},
                            [](const std::atomic<bool>& cancel, const std::function<void(int, int)>& report) {
                              report(2, 5);
                              while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            });
    progress.stop();
  }

  std::unique_ptr<QDialog> about(BuildAboutBox(shell));
  about->show();
  ok &= Save(about.get(), out, QStringLiteral("about-box"));
  p.form = nullptr;
  return ok ? 0 : 1;
}
