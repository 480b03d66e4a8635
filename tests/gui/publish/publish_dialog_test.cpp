// The publish dialog, offscreen: a local-folder destination, the remembered destination, Cancel,
// the host-key question against a real SSH server, and the File menu item that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "app/publish_dialog.h"
#include "publish/manifest.h"
#include "site/site_record.h"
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

// Every file under a folder, relative path to bytes; hidden ones (the site's record, the
// destination's manifest) only when asked.
std::map<std::string, std::string> Tree(const std::string& folder, bool hidden = false) {
  std::map<std::string, std::string> tree;
  if (!sfs::is_directory(folder)) return tree;
  for (auto& e : sfs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::string rel = sfs::relative(e.path(), folder).generic_string();
    if (!hidden && (rel[0] == '.' || rel.find("/.") != std::string::npos)) continue;
    tree[rel] = ReadBytes(e.path().string());
  }
  return tree;
}

class PublishDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = dir / "site";
    auto gen = RunProcess({kStage + "/domicra-site", "generate", "examples/Sample.qvt", site + "/index.html"}, kStage);
    ASSERT_EQ(gen.status, 0) << gen.err;
    p.session.htmlOutputFolder = site + "/";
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
  EXPECT_EQ(Tree(out, true).size(), Tree(site).size() + 1);
  EXPECT_TRUE(sfs::exists(out + "/" + publish::kManifestName));
  EXPECT_EQ(dialog.progressBar()->value(), dialog.progressBar()->maximum());
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Published: " + QString::number(Tree(site).size()) + " uploaded"))
      << dialog.statusLabel()->text().toStdString();
  EXPECT_EQ(p.document.listing[Extension::PublishTo], out);
  sfs::create_directories(DOMICRA_SCREENSHOTS);
  ASSERT_TRUE(dialog.grab().save(QStringLiteral(DOMICRA_SCREENSHOTS "/publish-dialog.png")));

  // Again: nothing travels.
  ASSERT_TRUE(PublishAndWait(dialog));
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Published: 0 uploaded (0.0 MB)"))
      << dialog.statusLabel()->text().toStdString();
}

TEST_F(PublishDialogTest, RemembersTheAddressWithTheUserButNeverThePassword) {
  int closedPort = testing::FreeLoopbackPort();
  p.document.listing[Extension::PublishTo] = "sftp://anna@127.0.0.1:" + std::to_string(closedPort) + "/var/www/house";
  PublishDialog dialog(p);
  EXPECT_EQ(dialog.userBox()->text(), QStringLiteral("anna"));
  EXPECT_EQ(dialog.destinationBox()->text().toStdString(),
            "sftp://127.0.0.1:" + std::to_string(closedPort) + "/var/www/house");
  dialog.userBox()->setText(QStringLiteral("bert"));
  dialog.passwordBox()->setText(QStringLiteral("s3cret-word"));
  EXPECT_FALSE(PublishAndWait(dialog));
  std::string remembered = p.document.listing[Extension::PublishTo];
  EXPECT_EQ(remembered, "sftp://bert@127.0.0.1:" + std::to_string(closedPort) + "/var/www/house");
  EXPECT_EQ(remembered.find("s3cret"), std::string::npos);
  EXPECT_TRUE(dialog.statusLabel()->text().contains("cannot connect")) << dialog.statusLabel()->text().toStdString();
}

// The window reads a destination as the command line does: what the shared table refuses is
// refused with the parser's reason, nothing starts and nothing is remembered.
TEST_F(PublishDialogTest, RefusesTheTableAddressesTheParserRefusesAndRemembersNothing) {
  const std::string before = "sftp://anna@127.0.0.1/kept";
  p.document.listing[Extension::PublishTo] = before;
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
    EXPECT_EQ(p.document.listing[Extension::PublishTo], before);
  }
  // Nor does a password slip in through the user box.
  dialog.destinationBox()->setText(QStringLiteral("sftp://127.0.0.1/www"));
  dialog.userBox()->setText(QString::fromStdString("anna:" + testing::kTablePassword));
  QTest::mouseClick(dialog.publishButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.running());
  const std::string status = dialog.statusLabel()->text().toStdString();
  EXPECT_NE(status.find("Password box"), std::string::npos) << status;
  EXPECT_EQ(status.find(testing::kTablePassword), std::string::npos) << status;
  EXPECT_EQ(p.document.listing[Extension::PublishTo], before);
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
    EXPECT_EQ(p.document.listing[Extension::PublishTo], "sftp://Anna@127.0.0.1:" + port + "/pct%2541/my house");
    EXPECT_NE(dialog.statusLabel()->text().toStdString().find("cannot connect"), std::string::npos)
        << dialog.statusLabel()->text().toStdString();
  }
  PublishDialog reopened(p);
  EXPECT_EQ(reopened.destinationBox()->text(), dialog.destinationBox()->text());

  p.document.listing[Extension::PublishTo] = "sftp://anna:Secr3tPW@127.0.0.1:" + port + "/www";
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
  EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("C&ancel"));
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
    EXPECT_EQ(Tree(out, true).size(), 1u) << "something was published";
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

// Check lists what a publish would upload and remove, as plain text, and changes nothing.
TEST_F(PublishDialogTest, CheckListsWhatWouldTravelAndChangesNothing) {
  testing::WriteBytes(site + "/<b>tour &amp; more.html", "the user's page");
  PublishDialog dialog(p);
  dialog.show();
  std::string out = dir / "www";
  dialog.destinationBox()->setText(QString::fromStdString(out));
  QSignalSpy done(&dialog, &PublishDialog::finishedPublishing);
  QTest::mouseClick(dialog.checkButton(), Qt::LeftButton);
  ASSERT_TRUE(done.wait(60000));
  EXPECT_TRUE(done.first().first().toBool());
  const QString status = dialog.statusLabel()->text();
  EXPECT_TRUE(status.startsWith(QStringLiteral("Check: %1 to upload").arg(Tree(site).size()))) << status.toStdString();
  EXPECT_EQ(dialog.statusLabel()->textFormat(), Qt::PlainText);
  ASSERT_TRUE(dialog.detailsBox()->isVisible());
  const QString details = dialog.detailsBox()->toPlainText();
  for (const auto& [path, bytes] : Tree(site))
    EXPECT_TRUE(details.contains(QString::fromStdString("  " + path + "\n"))) << path;
  EXPECT_FALSE(details.contains(QString::fromStdString(site::kSiteRecordName)));
  EXPECT_TRUE(Tree(out, true).empty()) << "a check changes nothing";
}

// An incomplete site is refused, with the reason, before anything travels.
TEST_F(PublishDialogTest, AnIncompleteSiteIsRefusedWithTheReason) {
  testing::WriteBytes(site + "/_calculator.html", "changed by hand");
  PublishDialog dialog(p);
  dialog.show();
  std::string out = dir / "www";
  dialog.destinationBox()->setText(QString::fromStdString(out));
  EXPECT_FALSE(PublishAndWait(dialog));
  const QString status = dialog.statusLabel()->text();
  EXPECT_TRUE(status.startsWith(QStringLiteral("Not published: _calculator.html was changed after the site was made")))
      << status.toStdString();
  EXPECT_TRUE(Tree(out, true).empty());
}

// Before a publish removes a page or more than ten files it asks, listing them; No changes nothing.
TEST_F(PublishDialogTest, AsksBeforeRemovingAPageOrMoreThanTenFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> gone;  // files of the user's, published once, then taken away
    bool asked;
    bool answer;
  };
  std::vector<std::string> eleven, ten;
  for (int n = 0; n < 11; ++n) eleven.push_back("notes/n" + std::to_string(n) + ".txt");
  ten.assign(eleven.begin(), eleven.begin() + 10);
  const std::vector<Case> cases = {
      {"a page, answered No", {"old-offer.html"}, true, false},
      {"a page, answered Yes", {"old-offer.html"}, true, true},
      {"eleven files, answered No", eleven, true, false},
      {"ten files that are no pages", ten, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = dir / ("www-" + std::to_string(&c - cases.data()));
    sfs::create_directories(site + "/notes");
    for (const auto& path : c.gone) testing::WriteBytes(site + "/" + path, path);
    PublishDialog dialog(p);
    dialog.show();
    dialog.destinationBox()->setText(QString::fromStdString(out));
    std::vector<std::vector<std::string>> asked;
    dialog.confirmRemovals = [&](const std::vector<std::string>& removals) {
      asked.push_back(removals);
      return c.answer;
    };
    ASSERT_TRUE(PublishAndWait(dialog)) << dialog.statusLabel()->text().toStdString();
    EXPECT_TRUE(asked.empty()) << "nothing to remove the first time";
    for (const auto& path : c.gone) sfs::remove(site + "/" + path);
    const auto before = Tree(out, true);
    const bool ok = PublishAndWait(dialog);
    std::vector<std::string> expected = c.gone;
    std::sort(expected.begin(), expected.end());
    if (c.asked) {
      ASSERT_EQ(asked.size(), 1u);
      std::sort(asked[0].begin(), asked[0].end());
      EXPECT_EQ(asked[0], expected);
    } else {
      EXPECT_TRUE(asked.empty());
    }
    EXPECT_EQ(ok, c.answer);
    if (c.answer) {
      for (const auto& path : c.gone) EXPECT_FALSE(sfs::exists(out + "/" + path)) << path;
    } else {
      EXPECT_EQ(Tree(out, true), before) << "a question answered No changes nothing";
      EXPECT_TRUE(dialog.statusLabel()->text().startsWith(QStringLiteral("Not published: the removals were not confirmed")))
          << dialog.statusLabel()->text().toStdString();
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
  EXPECT_TRUE(dialog.lastReport().cancelled) << dialog.lastReport().ErrorText();
  EXPECT_TRUE(dialog.statusLabel()->text().startsWith("Cancelled")) << dialog.statusLabel()->text().toStdString();
  EXPECT_FALSE(sfs::exists(dir / "remote"));
}

// The question box shows the names as plain text: a name that looks like markup stays as typed.
TEST_F(PublishDialogTest, TheRemovalQuestionShowsNamesAsPlainText) {
  const std::string page = "<b>old &amp; gone.html";
  testing::WriteBytes(site + "/" + page, "old");
  PublishDialog dialog(p);
  dialog.show();
  std::string out = dir / "www";
  dialog.destinationBox()->setText(QString::fromStdString(out));
  ASSERT_TRUE(PublishAndWait(dialog));
  sfs::remove(site + "/" + page);
  QString asked;
  Qt::TextFormat format = Qt::RichText;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QStringLiteral("removalQuestion")) return;
    answer.stop();
    asked = box->text();
    format = box->textFormat();
    box->button(QMessageBox::No)->click();
  });
  answer.start(20);
  EXPECT_FALSE(PublishAndWait(dialog));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_TRUE(asked.contains(QString::fromStdString(page))) << asked.toStdString();
  EXPECT_TRUE(sfs::exists(out + "/" + page));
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
  EXPECT_EQ(Tree(out, true).size(), Tree(site).size() + 1);
}

}  // namespace
}  // namespace domicra

namespace domicra::testing {
namespace {

using PublishMenu = AppTest;

// File > Publish web site opens the dialog over the window, with the last site folder and the
// listing's destination; a destination typed there is kept for the next project save.
TEST_F(PublishMenu, OpensTheDialogWithTheLastSiteAndTheRememberedDestination) {
  program().session.htmlOutputFolder = dir.path() + "/site/";
  program().document.listing[Extension::PublishTo] = "sftp://anna@host.example/www";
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
