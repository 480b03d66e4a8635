// The start window, the about box and the program's run from start to shut-down.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "app/help_links.h"
#include "app/program_main.h"
#include "app/resources.h"
#include "commands/maker.h"
#include "platform/qt/dialog_units.h"
#include "project/settings.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

// Builds the start window and the about box straight from an AppShell, with no main window, so
// each test checks one window alone.
class InfoWindows : public ::testing::Test {
 protected:
  // Runs before each test builds a window, so the window sees the fake platform and the hand
  // cursor from the start; fake.opened then records every address a click hands to the platform.
  void SetUp() override {
    shell.program.platform = &fake;
    shell.handCursor = HandCursor();
  }
  // Controls are named by their numeric ids, so id 2004 finds the widget whose objectName is
  // "2004"; this gives null when no child has that name.
  QWidget* Child(QWidget* window, int id) { return window->findChild<QWidget*>(QString::number(id)); }

  // Declared before shell, so it is destroyed after it; shell.program.platform points here for the
  // shell's whole life.
  FakePlatform fake;
  AppShell shell;
};

TEST_F(InfoWindows, StartWindowLinksGoThroughTheShellAndStartEndsIt) {
  std::unique_ptr<QDialog> start(BuildStartWindow(shell));
  EXPECT_EQ(start->windowTitle(), QStringLiteral("RE TOOLS"));
  // DluSize turns dialog units into pixels, as the window is laid out in those units.
  EXPECT_EQ(start->size(), DluSize(210, 155));
  EXPECT_FALSE(start->windowFlags() & Qt::WindowMinimizeButtonHint);
  auto* title = qobject_cast<QLabel*>(Child(start.get(), 2001));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Real Estate Domicra\n%1\nVer 5.00").arg(QLatin1String(kMakerLine)));
  EXPECT_EQ(qobject_cast<QLabel*>(Child(start.get(), 2003))->text(), QStringLiteral("\u00D1ontact info:"));
  EXPECT_EQ(Child(start.get(), 2004)->geometry(), DluRect(105, 105, 100, 10));

  start->show();
  // Clicks on the title, the contact caption and the other plain controls must open nothing; only
  // 2002 and 2004 are links.
  for (int id : {2001, 2003, 2005, 2007}) QTest::mouseClick(Child(start.get(), id), Qt::LeftButton);
  EXPECT_TRUE(fake.opened.empty());
  QTest::mouseClick(Child(start.get(), 2002), Qt::LeftButton);
  QTest::mouseClick(Child(start.get(), 2004), Qt::LeftButton);
  // fake.opened keeps the clicks in order: 2002 was clicked first and gives the mail address, 2004
  // gives the web site.
  EXPECT_EQ(fake.opened, (std::vector<std::string>{std::string("mailto:") + kMakerEmail, kMakerWebSite}));
  EXPECT_TRUE(start->isVisible());

  // The hand cursor shows over the two links and the Start button only.
  for (int id : {2002, 2004, 2008}) EXPECT_EQ(Child(start.get(), id)->cursor().shape(), Qt::BitmapCursor) << id;
  for (int id : {2001, 2003, 2005, 2007}) EXPECT_NE(Child(start.get(), id)->cursor().shape(), Qt::BitmapCursor) << id;

  // Escape does not end the window; the Start button does.
  QTest::keyClick(start.get(), Qt::Key_Escape);
  EXPECT_TRUE(start->isVisible());
  QTest::mouseClick(Child(start.get(), 2008), Qt::LeftButton);
  EXPECT_FALSE(start->isVisible());
  // Start ends the window with result 0, the same value a rejected QDialog returns.
  EXPECT_EQ(start->result(), 0);
}

TEST_F(InfoWindows, AboutBoxLinksAndCloseBox) {
  std::unique_ptr<QDialog> about(BuildAboutBox(shell));
  EXPECT_EQ(about->windowTitle(), QStringLiteral("QV TOOLS"));
  EXPECT_EQ(about->size(), DluSize(210, 220));
  about->show();
  // In this box 2003 is plain text, while 2004 is the web link and 2002 the mail link, clicked in
  // that order.
  QTest::mouseClick(Child(about.get(), 2003), Qt::LeftButton);
  EXPECT_TRUE(fake.opened.empty());
  QTest::mouseClick(Child(about.get(), 2004), Qt::LeftButton);
  QTest::mouseClick(Child(about.get(), 2002), Qt::LeftButton);
  EXPECT_EQ(fake.opened, (std::vector<std::string>{kMakerWebSite, std::string("mailto:") + kMakerEmail}));
  auto* web = qobject_cast<QLabel*>(Child(about.get(), 2004));
  EXPECT_EQ(web->text(), QStringLiteral("web page:   %1").arg(QLatin1String(kMakerWebSite)));
  // Escape leaves the box open here too; only close() ends it.
  QTest::keyClick(about.get(), Qt::Key_Escape);
  EXPECT_TRUE(about->isVisible());
  about->close();
  EXPECT_FALSE(about->isVisible());
}

TEST_F(InfoWindows, AboutCommandRunsTheBoxOverTheMainWindowAndReturns) {
  TempDir dir;
  fake.currentFolder = dir.path();
  shell.program.session.startupFolder = shell.program.session.manualFolder = dir.path();
  // Default labels and MarkSaved make the document start unchanged before the main window reads
  // it.
  SetDefaultLabels(shell.program.document.listing);
  shell.program.document.MarkSaved();
  MainWindow window(shell);
  shell.mainWindow = &window;
  shell.program.form = &window;
  window.show();
  window.SetBoxText(ControlId::Company, "kept");
  bool seen = false;
  // The callback runs once the modal box is up; returning false keeps waiting, and true ends the
  // wait once the AboutBox has been checked and closed, which lets RunCommand return.
  WhenReady([&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QStringLiteral("AboutBox")) return false;
    seen = box->parentWidget() == &window;
    box->close();
    return true;
  });
  window.RunCommand(ControlId::About);
  EXPECT_TRUE(seen);
  // Running the box leaves the form's typed text as it was.
  EXPECT_EQ(window.BoxText(ControlId::Company), "kept");
  // The program holds a raw pointer to the window, which is destroyed when the test ends, so it is
  // cleared first.
  shell.program.form = nullptr;
}

// The whole run: start window, main window, exit, settings written into the start-up folder.
TEST_F(InfoWindows, RunProgramEndsThroughExitAndWritesTheSettings) {
  TempDir dir;
  fake.currentFolder = dir.path();
  // The two exit questions take these answers in turn: No the first time, Yes the second.
  fake.answers = {MessageAnswer::No, MessageAnswer::Yes};
  std::vector<std::string> steps;
  // The outer wait ends at the start window; closing it leads on to the main window, which the
  // inner wait, registered only then, looks for among the visible top-level widgets.
  WhenReady([&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QStringLiteral("StartWindow")) return false;
    steps.push_back("start window");
    modal->close();  // the close box leads on to the main window like Start does
    WhenReady([&] {
      MainWindow* main = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w); m && m->isVisible()) main = m;
      if (!main) return false;
      steps.push_back("main window");
      EXPECT_EQ(main->BoxText(ControlId::MlsName), " MLS ID");
      main->MenuItem(ControlId::Exit)->trigger();  // No: the program goes on
      steps.push_back(main->Ended() ? "ended" : "still running");
      main->MenuItem(ControlId::Exit)->trigger();  // Yes
      return true;
    });
    return true;
  });
  RunProgram(shell);
  // "ended" cannot appear: after No the program still runs, and the callback records nothing after
  // the second Exit.
  EXPECT_EQ(steps, (std::vector<std::string>{"start window", "main window", "still running"}));
  EXPECT_EQ(MessageTextsOf(fake), (std::vector<std::string>{kExitQuestion, kExitQuestion}));
  const Session& s = shell.program.session;
  EXPECT_EQ(s.startupFolder, dir.path());
  EXPECT_EQ(s.programFolder, dir.path() + "/");
  std::string settings = ReadBytes(dir / "QV_Domicra.INI");
  // The settings file has a fixed size of 1048 bytes: 8 zero bytes, then a 260-byte field holding
  // the folder with its slash and padded with spaces; for a 20-character folder that is 240
  // spaces.
  ASSERT_EQ(settings.size(), 1048u);
  EXPECT_EQ(settings.substr(0, 8), std::string(8, '\0'));
  std::string folder = dir.path() + "/";
  EXPECT_EQ(settings.substr(8, 260), folder + std::string(260 - folder.size(), ' '));
}

}  // namespace
}  // namespace domicra::testing
