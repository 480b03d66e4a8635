// The publish dialog, offscreen: a local-folder destination, the remembered destination, Cancel,
// the host-key question against a real SSH server, and the File menu item that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>

#include "app/publish_dialog.h"
#include "publish/manifest.h"
#include "support/address_cases.h"
#include "support/app_fixture.h"
#include "support/run_process.h"
#include "support/ssh_server.h"
#include "support/temp_dir.h"

namespace domicra {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempDir;
namespace sfs = std::filesystem;

const std::string kStage = DOMICRA_STAGE;

std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> tree;
  if (!sfs::is_directory(folder)) return tree;
  for (auto& e : sfs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) tree[sfs::relative(e.path(), folder).generic_string()] = ReadBytes(e.path().string());
  return tree;
}

class PublishDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = dir / "site";
    auto gen = RunProcess({kStage + "/domicra-site", "generate", "examples/Sample.qvt", site + "/index.html"}, kStage);
    ASSERT_EQ(gen.status, 0) << gen.err;
    p.state.HtmlOutputFolder = site + "/";
  }

  // Clicks Publish and waits for the worker to finish.
  bool PublishAndWait(PublishDialog& dialog) {
    QSignalSpy done(&dialog, &PublishDialog::finishedPublishing);
    QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.running());
    EXPECT_TRUE(done.wait(60000));
    return !done.isEmpty() && done.first().first().toBool();
  }

  TempDir dir;
  std::string site;
  Program p;
};

TEST_F(PublishDialogTest, PublishesToAFolderAndRemembersTheDestination) {
  PublishDialog dialog(p);
  dialog.show();
  EXPECT_EQ(dialog.siteFolderBox()->text().toStdString(), site);
  std::string out = dir / "www";
  dialog.destinationBox()->setText(QString::fromStdString(out));
  ASSERT_TRUE(PublishAndWait(dialog)) << dialog.statusLabel()->text().toStdString();
  EXPECT_FALSE(dialog.running());
  EXPECT_EQ(Tree(out).size(), Tree(site).size() + 1);
  EXPECT_TRUE(sfs::exists(out + "/" + publish::kManifestName));
  EXPECT_EQ(dialog.progressBar()->value(), dialog.progressBar()->maximum());
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Published: " + QString::number(Tree(site).size()) + " uploaded"))
      << dialog.statusLabel()->text().toStdString();
  EXPECT_EQ(p.state.Extensions[static_cast<int>(Extension::PublishTo)], out);
  sfs::create_directories(DOMICRA_SCREENSHOTS);
  ASSERT_TRUE(dialog.grab().save(QStringLiteral(DOMICRA_SCREENSHOTS "/publish-dialog.png")));

  // Again: nothing travels.
  ASSERT_TRUE(PublishAndWait(dialog));
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Published: 0 uploaded (0.0 MB)"))
      << dialog.statusLabel()->text().toStdString();
}

TEST_F(PublishDialogTest, RemembersTheAddressWithTheUserButNeverThePassword) {
  int closedPort = testing::FreeLoopbackPort();
  p.state.Extensions[static_cast<int>(Extension::PublishTo)] =
      "sftp://anna@127.0.0.1:" + std::to_string(closedPort) + "/var/www/house";
  PublishDialog dialog(p);
  EXPECT_EQ(dialog.userBox()->text(), QStringLiteral("anna"));
  EXPECT_EQ(dialog.destinationBox()->text().toStdString(),
            "sftp://127.0.0.1:" + std::to_string(closedPort) + "/var/www/house");
  dialog.userBox()->setText(QStringLiteral("bert"));
  dialog.passwordBox()->setText(QStringLiteral("s3cret-word"));
  EXPECT_FALSE(PublishAndWait(dialog));
  std::string remembered = p.state.Extensions[static_cast<int>(Extension::PublishTo)];
  EXPECT_EQ(remembered, "sftp://bert@127.0.0.1:" + std::to_string(closedPort) + "/var/www/house");
  EXPECT_EQ(remembered.find("s3cret"), std::string::npos);
  EXPECT_TRUE(dialog.statusLabel()->text().contains("cannot connect")) << dialog.statusLabel()->text().toStdString();
}

// The window reads a destination as the command line does: what the shared table refuses is
// refused with the parser's reason, nothing starts and nothing is remembered.
TEST_F(PublishDialogTest, RefusesTheTableAddressesTheParserRefusesAndRemembersNothing) {
  const std::string before = "sftp://anna@127.0.0.1/kept";
  p.state.Extensions[static_cast<int>(Extension::PublishTo)] = before;
  PublishDialog dialog(p);
  dialog.show();
  for (const auto& c : testing::AddressTable()) {
    if (c.dest != testing::AddressCase::Dest::Refused || c.text.find_first_not_of(' ') == std::string::npos)
      continue;
    SCOPED_TRACE(c.text);
    dialog.destinationBox()->setText(QString::fromStdString(c.text));
    QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.running());
    const std::string status = dialog.statusLabel()->text().toStdString();
    EXPECT_NE(status.find("cannot be used"), std::string::npos) << status;
    EXPECT_NE(status.find(c.destWhy), std::string::npos) << status;
    EXPECT_EQ(status.find(testing::kTablePassword), std::string::npos) << status;
    EXPECT_EQ(p.state.Extensions[static_cast<int>(Extension::PublishTo)], before);
  }
  // Nor does a password slip in through the user box.
  dialog.destinationBox()->setText(QStringLiteral("sftp://127.0.0.1/www"));
  dialog.userBox()->setText(QString::fromStdString("anna:" + testing::kTablePassword));
  QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.running());
  const std::string status = dialog.statusLabel()->text().toStdString();
  EXPECT_NE(status.find("Password box"), std::string::npos) << status;
  EXPECT_EQ(status.find(testing::kTablePassword), std::string::npos) << status;
  EXPECT_EQ(p.state.Extensions[static_cast<int>(Extension::PublishTo)], before);
}

// An escape is decoded once: the address shown and remembered is the one used, publish after
// publish, and a password remembered by an older version is never shown.
TEST_F(PublishDialogTest, TheAddressShownIsTheOneUsed) {
  const std::string port = std::to_string(testing::FreeLoopbackPort());
  const std::string typed = "SFTP://Anna@127.0.0.1:" + port + "/pct%2541/my%20house/";
  PublishDialog dialog(p);
  dialog.destinationBox()->setText(QString::fromStdString(typed));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(PublishAndWait(dialog));
    EXPECT_EQ(dialog.destinationBox()->text().toStdString(), "sftp://127.0.0.1:" + port + "/pct%2541/my house");
    EXPECT_EQ(dialog.userBox()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(p.state.Extensions[static_cast<int>(Extension::PublishTo)],
              "sftp://Anna@127.0.0.1:" + port + "/pct%2541/my house");
    EXPECT_NE(dialog.statusLabel()->text().toStdString().find("cannot connect"), std::string::npos)
        << dialog.statusLabel()->text().toStdString();
  }
  PublishDialog reopened(p);
  EXPECT_EQ(reopened.destinationBox()->text(), dialog.destinationBox()->text());

  p.state.Extensions[static_cast<int>(Extension::PublishTo)] = "sftp://anna:Secr3tPW@127.0.0.1:" + port + "/www";
  PublishDialog old(p);
  EXPECT_EQ(old.destinationBox()->text().toStdString(), "sftp://anna:***@127.0.0.1:" + port + "/www");
  EXPECT_FALSE(old.userBox()->text().contains(QStringLiteral("Secr3tPW")));
  EXPECT_FALSE(old.passwordBox()->text().contains(QStringLiteral("Secr3tPW")));
}

TEST_F(PublishDialogTest, CancelStopsTheUploadAndKeepsTheDialogOpen) {
  for (int n = 1; n <= 5; ++n)
    testing::WriteBytes(site + "/big" + std::to_string(n) + ".bin", std::string(20 << 20, 'x'));
  PublishDialog dialog(p);
  dialog.show();
  std::string out = dir / "www";
  dialog.destinationBox()->setText(QString::fromStdString(out));
  QSignalSpy done(&dialog, &PublishDialog::finishedPublishing);
  QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(done.wait(60000));
  EXPECT_FALSE(done.first().first().toBool());
  EXPECT_TRUE(dialog.lastReport().cancelled);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Cancelled")) << dialog.statusLabel()->text().toStdString();
  // Whatever arrived is whole.
  auto local = Tree(site);
  for (const auto& [path, bytes] : Tree(out)) {
    if (path[0] == '.') continue;
    EXPECT_EQ(bytes, local[path]) << path;
  }
}

TEST_F(PublishDialogTest, UnknownServerKeyIsAskedWithItsFingerprintAndRecorded) {
  testing::SshServer server;
  std::string problem = server.Start();
  if (!problem.empty()) GTEST_SKIP() << "no SSH server: " << problem;
  // The default known-hosts file lies under HOME.
  std::string home = dir / "home";
  sfs::create_directories(home);
  QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(home));
  ::unsetenv("SSH_AUTH_SOCK");
  PublishDialog dialog(p);
  dialog.show();
  std::string out = dir / "remote";
  dialog.destinationBox()->setText(QString::fromStdString("sftp://127.0.0.1:" + std::to_string(server.port()) + out));
  dialog.userBox()->setText(QString::fromStdString(testing::CurrentUser()));
  dialog.keyFileBox()->setText(QString::fromStdString(server.dir() / "user_key"));
  // The question box: its text, a picture of it, then Yes.
  QString asked;
  bool onWindowThread = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QStringLiteral("hostKeyQuestion")) return;
    answer.stop();
    asked = box->text();
    onWindowThread = QThread::currentThread() == qApp->thread();
    box->grab().save(QStringLiteral(DOMICRA_SCREENSHOTS "/publish-host-key.png"));
    box->button(QMessageBox::Yes)->click();
  });
  answer.start(20);
  bool ok = PublishAndWait(dialog);
  qputenv("HOME", oldHome);
  ASSERT_TRUE(ok) << dialog.statusLabel()->text().toStdString();
  std::string print = testing::KeygenFingerprint(server.dir() / "host_key.pub");
  ASSERT_FALSE(print.empty());
  EXPECT_TRUE(asked.contains(QString::fromStdString(print))) << asked.toStdString();
  EXPECT_TRUE(onWindowThread);
  EXPECT_NE(ReadBytes(home + "/.ssh/known_hosts").find(std::to_string(server.port())), std::string::npos);
  EXPECT_EQ(Tree(out).size(), Tree(site).size() + 1);
}

}  // namespace
}  // namespace domicra

namespace domicra::testing {
namespace {

using PublishMenu = AppTest;

// File > Publish web site opens the dialog over the window, with the last site folder and the
// listing's destination; a destination typed there is kept for the next project save.
TEST_F(PublishMenu, OpensTheDialogWithTheLastSiteAndTheRememberedDestination) {
  program().state.HtmlOutputFolder = dir.path() + "/site/";
  program().state.Extensions[static_cast<int>(Extension::PublishTo)] = "sftp://anna@host.example/www";
  QAction* item = window->MenuItem(ControlId::PublishSite);
  ASSERT_NE(item, nullptr);
  QString site, destination, user;
  WhenReady([&] {
    auto* dialog = qobject_cast<PublishDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    site = dialog->siteFolderBox()->text();
    destination = dialog->destinationBox()->text();
    user = dialog->userBox()->text();
    dialog->cancelButton()->click();
    return true;
  });
  item->trigger();
  EXPECT_EQ(site.toStdString(), dir.path() + "/site");
  EXPECT_EQ(destination, QStringLiteral("sftp://host.example/www"));
  EXPECT_EQ(user, QStringLiteral("anna"));
}

}  // namespace
}  // namespace domicra::testing
