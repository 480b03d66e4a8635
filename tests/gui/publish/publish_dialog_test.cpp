// The publish dialog, offscreen: a local-folder destination, the remembered destination, Cancel,
// the host-key question against a real SSH server, and the File menu item that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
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

// Text from the destination (here a manifest's file names) is shown as it is, never as markup,
// and its control characters are escaped.
TEST_F(PublishDialogTest, ManifestTextIsShownAsPlainText) {
  std::string out = dir / "www";
  sfs::create_directories(out);
  const struct {
    const char* name;
    std::string manifest;
    QString shown;
  } cases[] = {
      {"markup and a bell in a name",
       R"({"format":"domicra-publish","version":1,"files":{"<h1><font color=green>Published</font></h1>\u0007":)"
       R"({"size":1,"sha256":""}}})",
       QStringLiteral("<h1><font color=green>Published</font></h1>\\x07")},
      {"escape sequence in a name",
       R"({"format":"domicra-publish","version":1,"files":{"\u001b[32m<b>ok</b>":{"size":1,"sha256":""}}})",
       QStringLiteral("\\x1B[32m<b>ok</b>")},
  };
  PublishDialog dialog(p);
  dialog.show();
  dialog.destinationBox()->setText(QString::fromStdString(out));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteBytes(out + "/" + publish::kManifestName, c.manifest);
    EXPECT_FALSE(PublishAndWait(dialog));
    QString status = dialog.statusLabel()->text();
    EXPECT_EQ(dialog.statusLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Not published: "))) << status.toStdString();
    EXPECT_TRUE(status.contains(c.shown)) << status.toStdString();
    for (QChar ch : status) EXPECT_FALSE(ch.unicode() < 0x20) << status.toStdString();
    EXPECT_EQ(Tree(out).size(), 1u) << "something was published";
  }
}

// Files at the destination that a publish did not put there are replaced only after a yes.
TEST_F(PublishDialogTest, ForeignFilesAreReplacedOnlyAfterAYes) {
  std::string out = dir / "www";
  const struct {
    const char* name;
    bool yes;
  } cases[] = {{"no", false}, {"yes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sfs::remove_all(out);
    sfs::create_directories(out);
    testing::WriteBytes(out + "/index.html", "the host's page");
    PublishDialog dialog(p);
    dialog.show();
    dialog.destinationBox()->setText(QString::fromStdString(out));
    QStringList asked;
    bool onWindowThread = false;
    dialog.askReplaceForeign = [&](const QStringList& paths) {
      asked = paths;
      onWindowThread = QThread::currentThread() == qApp->thread();
      return c.yes;
    };
    EXPECT_EQ(PublishAndWait(dialog), c.yes) << dialog.statusLabel()->text().toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("index.html")});
    EXPECT_TRUE(onWindowThread);
    if (c.yes) {
      EXPECT_EQ(ReadBytes(out + "/index.html"), ReadBytes(site + "/index.html"));
    } else {
      EXPECT_EQ(ReadBytes(out + "/index.html"), "the host's page");
      EXPECT_TRUE(dialog.statusLabel()->text().contains(QStringLiteral("index.html")))
          << dialog.statusLabel()->text().toStdString();
      EXPECT_FALSE(sfs::exists(out + "/" + publish::kManifestName));
    }
  }
}

// Cancel while the server has taken the connection but never answers: the dialog stops within
// two seconds and says so.
TEST_F(PublishDialogTest, CancelWhileConnectingToASilentServerStopsWithinTwoSeconds) {
  // A listener that the kernel completes connections for and that never says a word.
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length), 0);
  PublishDialog dialog(p);
  dialog.show();
  dialog.destinationBox()->setText(
      QString::fromStdString("sftp://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + (dir / "remote")));
  dialog.userBox()->setText(QString::fromStdString(testing::CurrentUser()));
  QSignalSpy done(&dialog, &PublishDialog::finishedPublishing);
  QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
  QTest::qWait(500);
  ASSERT_TRUE(dialog.running());
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(done.wait(10000));
  EXPECT_LT(clock.elapsed(), 2000);
  ::close(listener);
  EXPECT_TRUE(dialog.lastReport().cancelled) << dialog.lastReport().error;
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Cancelled")) << dialog.statusLabel()->text().toStdString();
  EXPECT_FALSE(sfs::exists(dir / "remote"));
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
