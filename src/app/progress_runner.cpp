#include "app/progress_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <thread>

#include "commands/flyer_command.h"
#include "commands/import_command.h"
#include "site/modern/modern_site.h"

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

void UsePictureProgressDialog(QWidget* owner) {
  QPointer<QWidget> window(owner);
  site::modern::SetPictureRunner([window](const site::modern::PictureWork& work) {
    std::vector<pictures::WebPicture> results;
    RunWithProgress(window,
                    {QCoreApplication::translate("domicra::Progress", "Modern web site"),
                     QCoreApplication::translate("domicra::Progress", "Making the web pictures…"),
                     QStringLiteral("pictureProgress")},
                    [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                      pictures::WebPictureOptions options;
                      options.cancel = &cancel;
                      options.progress = progress;
                      results = work(options);
                    });
    return results;
  });
}

void UseFlyerProgressDialog(QWidget* owner) {
  QPointer<QWidget> window(owner);
  flyer::SetFlyerRunner([window](const flyer::FlyerWork& work) {
    flyer::FlyerResult result;
    RunWithProgress(window,
                    {QString::fromLatin1(flyer::kFlyerChooserTitle),
                     QCoreApplication::translate("domicra::Progress", "Making the flyer…"),
                     QStringLiteral("flyerProgress")},
                    [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                      result = work(&cancel, progress);
                    });
    return result;
  });
}

ProgressText ImportProgressText() {
  return {QCoreApplication::translate("domicra::Menu", "Import listing"),
          QCoreApplication::translate("domicra::Progress", "Downloading the pictures…"),
          QStringLiteral("importProgress")};
}

void UseImportProgressDialog(QWidget* owner) {
  QPointer<QWidget> window(owner);
  SetImportRunner([window](const ImportWork& work) {
    RunWithProgress(window, ImportProgressText(),
                    [&](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress) {
                      work(&cancel, progress);
                    });
  });
}

}  // namespace domicra
