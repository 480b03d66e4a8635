// The publish dialog from the keyboard: Enter retries after a failure, the Tab order, the
// shortcut letters, and the site folder and key file remembered per listing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "app/publish_dialog.h"
#include "support/temp_dir.h"

namespace domicra {
namespace {

using testing::TempDir;
using testing::WriteBytes;

class PublishKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    site = dir.path() + "/site";
    std::filesystem::create_directories(site);
    WriteBytes(site + "/index.html", "<html></html>");
    p.session.htmlOutputFolder = site + "/";
  }
  TempDir dir;
  std::string site;
  Program p;
};

TEST_F(PublishKeyboard, AfterAFailedAttemptEnterPublishesAgain) {
  PublishDialog dialog(p);
  // A destination below a file: the publish fails.
  const std::string blocker = dir.path() + "/blocker";
  WriteBytes(blocker, "x");
  dialog.destinationBox()->setText(QString::fromStdString(blocker + "/www"));
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.destinationBox()->setFocus();
  QSignalSpy done(&dialog, &PublishDialog::finishedPublishing);
  QTest::keyClick(dialog.destinationBox(), Qt::Key_Return);
  ASSERT_TRUE(dialog.running());
  ASSERT_TRUE(done.wait(30000));
  EXPECT_FALSE(done.first().first().toBool());
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith(QStringLiteral("Not published")))
      << dialog.statusLabel()->text().toStdString();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.publishButton()->isDefault());
  EXPECT_FALSE(dialog.cancelButton()->isDefault());
  // Enter where the focus now is: a second attempt, not Close.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(focus, dialog.cancelButton());
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_TRUE(dialog.running() || done.size() == 2);
  ASSERT_TRUE(done.size() == 2 || done.wait(30000));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PublishKeyboard, TabGoesDownTheBoxesWithEachBrowseButtonAfterItsBox) {
  PublishDialog dialog(p);
  dialog.show();
  std::vector<QString> order;
  QWidget* w = dialog.siteFolderBox();
  for (int i = 0; i < 10; ++i) {
    order.push_back(w->objectName());
    w = w->nextInFocusChain();
    while (w != dialog.siteFolderBox() && !(w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&dialog)))
      w = w->nextInFocusChain();
  }
  EXPECT_EQ(order, (std::vector<QString>{"siteFolder", "browseSite", "destination", "user", "keyFile", "browseKey",
                                         "password", "checkButton", "publishButton", "cancelButton"}));
}

TEST_F(PublishKeyboard, EveryLabelAndButtonHasItsOwnShortcutLetter) {
  PublishDialog dialog(p);
  std::set<QChar> letters;
  auto letterOf = [&](const QString& text) {
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    EXPECT_GE(amp, 0) << text.toStdString();
    if (amp < 0) return;
    EXPECT_TRUE(letters.insert(text[amp + 1].toLower()).second) << text.toStdString();
  };
  int labels = 0;
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label == dialog.statusLabel()) continue;
    letterOf(label->text());
    EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    ++labels;
  }
  EXPECT_EQ(labels, 5);
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) letterOf(button->text());
  // Alt+K goes to the key file's box.
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(dialog.windowHandle(), Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), dialog.keyFileBox());
}

TEST_F(PublishKeyboard, SiteFolderAndKeyFileAreRememberedPerListingButNoPassword) {
  const QString settings = QString::fromStdString(dir.path() + "/own.conf");
  const std::string out = dir.path() + "/www";
  p.session.projectPath = dir.path() + "/house.qvt";
  {
    PublishDialog dialog(p);
    dialog.RememberIn(settings);
    dialog.destinationBox()->setText(QString::fromStdString(out));
    dialog.keyFileBox()->setText(QStringLiteral("/home/anna/.ssh/house_key"));
    dialog.passwordBox()->setText(QStringLiteral("s3cret-word"));
    QSignalSpy done(&dialog, &PublishDialog::finishedPublishing);
    QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
    ASSERT_TRUE(done.wait(30000));
  }
  // Another run: no F9 yet, so the remembered site folder is offered with the key file.
  p.session.htmlOutputFolder.clear();
  {
    PublishDialog dialog(p);
    dialog.RememberIn(settings);
    EXPECT_EQ(dialog.siteFolderBox()->text().toStdString(), site);
    EXPECT_EQ(dialog.keyFileBox()->text(), QStringLiteral("/home/anna/.ssh/house_key"));
    EXPECT_TRUE(dialog.passwordBox()->text().isEmpty());
  }
  // Another listing remembers nothing of this one's.
  p.session.projectPath = dir.path() + "/other.qvt";
  {
    PublishDialog dialog(p);
    dialog.RememberIn(settings);
    EXPECT_TRUE(dialog.siteFolderBox()->text().isEmpty());
    EXPECT_TRUE(dialog.keyFileBox()->text().isEmpty());
  }
  EXPECT_EQ(testing::ReadBytes(settings.toStdString()).find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace domicra
