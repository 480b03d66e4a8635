// The Qt platform: message boxes, the file dialogs' filters and overwrite behaviour, the folder
// dialog and the shell's targets.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdlib>
#include <memory>

#include "commands/choosers.h"
#include "platform/qt/qt_platform.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

// A filter is label|pattern pairs ending in "|". A label that already holds a parenthesised
// pattern is kept alone and its pattern after "|" dropped. Otherwise the pattern is appended in
// parentheses, as "Pictures (*.jpg;*.gif)". An empty filter gives no entries.
TEST(QtPlatformEdge, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtNameFilters("QVT Files (*.qvt)| *.QVT|"), QStringList{QStringLiteral("QVT Files (*.qvt)")});
  EXPECT_EQ(QtNameFilters("Html Web Page (*.Html)| *.Html|"), QStringList{QStringLiteral("Html Web Page (*.Html)")});
  EXPECT_EQ(QtNameFilters("Pictures| *.jpg;*.gif|All|*.*|"),
            (QStringList{QStringLiteral("Pictures (*.jpg;*.gif)"), QStringLiteral("All (*.*)")}));
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

// Strings with a scheme become URLs with that scheme or host; an absolute path becomes a
// local-file URL.
TEST(QtPlatformEdge, ShellTargetsAreAddressesOrLocalFiles) {
  EXPECT_EQ(ShellTarget("mailto:info@quorvella.example").scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(ShellTarget("https://quorvella.example").host(), QStringLiteral("quorvella.example"));
  // A path is the file system's bytes (UTF-8), in any letters.
  QUrl file = ShellTarget("/tmp/site/Caf\xC3\xA9 page.html");
  EXPECT_TRUE(file.isLocalFile());
  EXPECT_EQ(file.toLocalFile(), QStringLiteral("/tmp/site/Caf\u00E9 page.html"));
  EXPECT_EQ(ShellTarget("/tmp/東京/Łódź.html").toLocalFile(), QString::fromUtf8("/tmp/東京/Łódź.html"));
}

// Answers the next message box with the button of the given role.
void AnswerMessageBox(QMessageBox::StandardButton button, QString* text, QString* title) {
  // Polls until a message box is the active modal widget, records its text and title through the
  // given pointers, then clicks the asked-for button.
  WhenReady([=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    *text = box->text();
    *title = box->windowTitle();
    box->button(button)->click();
    return true;
  });
}

// Each answer is installed before ShowMessage, because ShowMessage blocks while the box is open
// and the answer runs from inside that wait.
TEST(QtPlatformEdge, MessageBoxesAnswerWithTheButtonPressed) {
  QtPlatform platform;
  QString text, title;
  AnswerMessageBox(QMessageBox::No, &text, &title);
  EXPECT_EQ(platform.ShowMessage("Are you sure?", "Exit Domicra IDE", MessageIcon::Exclamation, MessageButtons::YesNo),
            MessageAnswer::No);
  EXPECT_EQ(title, QStringLiteral("Exit Domicra IDE"));
  AnswerMessageBox(QMessageBox::Ok, &text, &title);
  EXPECT_EQ(
      platform.ShowMessage("See the full package at:\r\n/tmp/x/", "Done", MessageIcon::Information, MessageButtons::Ok),
      MessageAnswer::Ok);
  // The "\r\n" in the message reaches the box as a single "\n".
  EXPECT_EQ(text, QStringLiteral("See the full package at:\n/tmp/x/"));
  AnswerMessageBox(QMessageBox::Cancel, &text, &title);
  EXPECT_EQ(platform.ShowMessage("Do you will save current changes ?", "Warning", MessageIcon::Exclamation,
                                 MessageButtons::OkCancel),
            MessageAnswer::Cancel);
}

// A list of 400 failures joined with "\r\n" goes into the box's details.
TEST(QtPlatformEdge, ALongListGoesIntoTheScrollableDetailsAndTheBoxFitsOnTheScreen) {
  QtPlatform platform;
  std::string details;
  for (int n = 0; n < 400; ++n) {
    if (n) details += "\r\n";
    details += "/srv/sites/listing-" + std::to_string(n) + "/ImagexOut/add_1.jpg: No space left on device";
  }
  QString text, detailed;
  QSize size;
  WhenReady([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    text = box->text();
    detailed = box->detailedText();
    size = box->size();
    // Setting DOMICRA_GRAB_DETAILS_BOX saves a picture of the box to that file before it is
    // answered.
    if (const char* grab = std::getenv("DOMICRA_GRAB_DETAILS_BOX")) box->grab().save(QString::fromLocal8Bit(grab));
    box->button(QMessageBox::Ok)->click();
    return true;
  });
  EXPECT_EQ(platform.ShowMessageWithDetails("The web site is incomplete: 400 files could not be written.", details,
                                            "Error", MessageIcon::Error, MessageButtons::Ok),
            MessageAnswer::Ok);
  EXPECT_EQ(text, QStringLiteral("The web site is incomplete: 400 files could not be written."));
  // 399 line breaks means all 400 lines arrive, each "\r\n" turned into one "\n".
  EXPECT_EQ(detailed.count(QLatin1Char('\n')), 399);
  EXPECT_TRUE(detailed.startsWith(QStringLiteral("/srv/sites/listing-0/ImagexOut/add_1.jpg: No space")));
  // The details, not the main text, hold the list, so the box's height stays under 600 pixels.
  EXPECT_LT(size.height(), 600) << "the box stays small whatever the list's length";
}

// Answers the next file dialog with a name, or cancels it when the name is empty; the answer is
// given again until that dialog has closed.
void AnswerFileDialog(const QString& name, QString* title = nullptr, QString* folder = nullptr, bool* asked = nullptr) {
  // The lambda is copied into WhenReady, so state that must last across polls is shared: the
  // dialog seen, held in a QPointer that turns null when it is destroyed, and whether one was
  // seen.
  auto bound = std::make_shared<QPointer<QFileDialog>>();
  auto seen = std::make_shared<bool>(false);
  WhenReady([=] {
    QWidget* modal = QApplication::activeModalWidget();
    // A message box, such as an overwrite question, is closed and noted, and polling goes on.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {  // an overwrite question would land here
      if (asked) *asked = true;
      box->close();
      return false;
    }
    // Once a dialog has been seen, the answer is repeated on every poll until that dialog is gone
    // or hidden.
    if (*seen) {
      if (bound->isNull() || !(*bound)->isVisible()) return true;
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      *bound = dialog;
      *seen = true;
      if (title) *title = dialog->windowTitle();
      if (folder) *folder = dialog->directory().absolutePath();
    } else {
      return false;
    }
    QFileDialog* dialog = *bound;
    if (name.isEmpty()) {
      // An empty name cancels the dialog.
      dialog->reject();
    } else {
      // Typed into the name box, as a user would; selectFile leaves a focused name box alone.
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      // If the name box cannot be found yet, the next poll tries again.
      if (!edit) return false;
      edit->setText(name);
      QMetaObject::invokeMethod(dialog, "accept");
    }
    // Returning false keeps polling, so a dialog that stays open is answered again and only its
    // closing ends this helper.
    return false;
  });
}

// Choosing an existing file in a save dialog must return it without an overwrite question; a new
// name with a blank and an open dialog follow.
TEST(QtPlatformEdge, SaveDialogTakesNewNamesAndReplacesWithoutAsking) {
  TempDir dir;
  WriteBytes(dir / "old.qvt", "old");
  QtPlatform platform;
  Program p;
  p.platform = &platform;
  QString title, folder;
  bool asked = false;

  AnswerFileDialog(QString::fromStdString(dir / "old.qvt"), &title, &folder, &asked);
  // The start folder is passed with a trailing slash; the dialog must open at that folder without
  // it.
  auto chosen = ChooseFile(*p.platform, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", dir.path() + "/",
                           FileDialogKind::Save);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir / "old.qvt");
  EXPECT_FALSE(asked);
  EXPECT_EQ(title, QStringLiteral("Save Domicra project"));
  EXPECT_EQ(folder, QString::fromStdString(dir.path()));

  AnswerFileDialog(QString::fromStdString(dir / "new house.qvt"), &title, &folder, &asked);
  chosen = ChooseFile(*p.platform, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", dir.path() + "/",
                      FileDialogKind::Save);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir / "new house.qvt");

  AnswerFileDialog(QString::fromStdString(dir / "old.qvt"), &title, &folder, &asked);
  chosen = ChooseFile(*p.platform, "Load Domicra project", "QVT Files (*.QVT)| *.QVT|", dir.path() + "/",
                      FileDialogKind::Open);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir / "old.qvt");
  EXPECT_EQ(title, QStringLiteral("Load Domicra project"));
}

// The choosers hand back the file system's bytes and start in a folder of any letters; the current
// folder may have any letters too.
TEST(QtPlatformEdge, ChoosersAndTheCurrentFolderTakeAnyLetters) {
  TempDir dir;
  const std::string far = dir / "東京";
  // The dialogs start in, and the current folder changes to, folders whose names are not ASCII.
  std::filesystem::create_directories(far + "/łukasz");
  QtPlatform platform;
  Program p;
  p.platform = &platform;
  QString title, folder;
  AnswerFileDialog(QString::fromUtf8((far + "/Łódź.qvt").c_str()), &title, &folder);
  auto chosen =
      ChooseFile(*p.platform, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", far + "/", FileDialogKind::Save);
  ASSERT_TRUE(chosen.has_value());
  // The chosen name comes back as the same UTF-8 bytes.
  EXPECT_EQ(*chosen, far + "/Łódź.qvt");
  EXPECT_EQ(folder, QString::fromUtf8(far.c_str()));
  AnswerFileDialog(QString::fromUtf8((far + "/łukasz").c_str()), &title, &folder);
  // The folder chooser returns the chosen folder with one trailing slash.
  EXPECT_EQ(ChooseFolder(*p.platform, far + "/"), far + "/łukasz/");

  const std::string before = platform.CurrentFolder();
  ASSERT_TRUE(platform.SetCurrentFolder(far + "/łukasz"));
  // CurrentFolder reports the resolved path, so it is compared with the canonical form.
  EXPECT_EQ(platform.CurrentFolder(), std::filesystem::canonical(far + "/łukasz").string());
  // Restoring the folder keeps this change of the process's working folder from reaching other
  // tests.
  ASSERT_TRUE(platform.SetCurrentFolder(before));
}

TEST(QtPlatformEdge, FolderChooserIsTitledBrowseAndEndsInOneSeparator) {
  TempDir dir;
  QDir(QString::fromStdString(dir.path())).mkdir(QStringLiteral("pictures"));
  QtPlatform platform;
  Program p;
  p.platform = &platform;
  QString title, start;
  AnswerFileDialog(QString::fromStdString(dir / "pictures"), &title, &start);
  // A start folder ending in "//" still opens the dialog at the folder itself, and the chosen
  // folder comes back with a single trailing slash.
  EXPECT_EQ(ChooseFolder(*p.platform, dir.path() + "//"), dir / "pictures/");
  EXPECT_EQ(title, QStringLiteral("Browse"));
  EXPECT_EQ(start, QString::fromStdString(dir.path()));

  AnswerFileDialog(QString());
  // Cancelling returns the start folder with its doubled slash reduced to one.
  EXPECT_EQ(ChooseFolder(*p.platform, dir.path() + "//"), dir.path() + "/");
}

TEST(QtPlatformEdge, CurrentFolderAndDate) {
  TempDir dir;
  QtPlatform platform;
  std::string before = platform.CurrentFolder();
  ASSERT_TRUE(platform.SetCurrentFolder(dir.path()));
  // The resolved path is expected, since the temporary folder may sit behind a symbolic link.
  EXPECT_EQ(platform.CurrentFolder(), std::filesystem::canonical(dir.path()).string());
  ASSERT_TRUE(platform.SetCurrentFolder(before));
  LocalDate today = platform.Today();
  EXPECT_EQ(today.year, QDate::currentDate().year());
  // Only the year is pinned to the system date; the month must fall within 1 to 12.
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
}

}  // namespace
}  // namespace domicra::testing
