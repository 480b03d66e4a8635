// The daily flow in the window: recent projects, drops, Arrange pictures, undo of the wide
// commands, the recovery copy (also after kill -9 of a child), the menus' letters and keys.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <chrono>
#include <set>
#include <thread>

#include "app/arrange_pictures_dialog.h"
#include "app/drop_handling.h"
#include "app/recent_projects.h"
#include "app/recovery.h"
#include "app/undo_commands.h"
#include "platform/text.h"
#include "commands/picture_slot_commands.h"
#include "project/form_sync.h"
#include "support/app_fixture.h"
#include "support/program_environment.h"
#include "support/sample_listing.h"

extern char** environ;

namespace domicra::testing {
namespace {

using namespace std::chrono_literals;

// Drops the files on w as a drag from a file manager would: enter, move, drop.
bool DropFiles(QWidget* w, const QStringList& files) {
  // The mime data lives on the stack and both events borrow it; sendEvent delivers each at once,
  // so the data outlives them.
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& f : files) urls << QUrl::fromLocalFile(f);
  data.setUrls(urls);
  // Both events aim at the centre of the widget, which is inside any box or button.
  const QPoint at = w->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  // A refused enter ends the drag, so no drop is sent and the helper reports false.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  return drop.isAccepted();
}

// The settings file and recovery folder are set before the base SetUp runs, so they are in place
// when it does; the recent list and the recovery copy then use this test's own folder.
class DailyFlow : public AppTest {
 protected:
  // A window over the program's own settings file and a recovery folder of this test.
  void SetUp() override {
    shell.ownSettingsFile = QString::fromStdString(dir.path() + "/own/domicra.conf");
    shell.recoveryFolder = QString::fromStdString(dir.path() + "/data/recovery");
    AppTest::SetUp();
  }
  // Path joins a name onto the test's temporary folder; Text reads a box's text through the
  // window.
  std::string Path(const std::string& name) { return dir.path() + "/" + name; }
  std::string Text(ControlId id) { return window->BoxText(id); }
};

// --- Recent projects ---------------------------------------------------------------------

TEST_F(DailyFlow, RecentProjectsKeepTheLastEightOpenedOrSavedAndSurviveARestart) {
  // A fresh list holds one disabled "(none)" entry.
  QMenu* menu = window->Recent().Menu();
  EXPECT_EQ(menu->title(), QStringLiteral("&Recent projects"));
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_FALSE(menu->actions()[0]->isEnabled());  // "(none)"
  // Opening nine projects in turn pushes p1 off the eight-entry list, leaving p9 first and p2
  // last.
  for (int i = 1; i <= 9; ++i) {
    const std::string path = WriteProject(Path("p" + std::to_string(i) + ".qvt"), "Firm " + std::to_string(i));
    fake.fileChoices.push_back(path);
    window->RunCommand(ControlId::OpenProject);
    ASSERT_EQ(program().session.projectPath, path);
  }
  // Newest first, eight at most; the entries carry 1 to 8 as their letters.
  ASSERT_EQ(window->Recent().Paths().size(), 8);
  EXPECT_EQ(window->Recent().Paths().front(), QString::fromStdString(Path("p9.qvt")));
  EXPECT_EQ(window->Recent().Paths().back(), QString::fromStdString(Path("p2.qvt")));
  // The menu numbers its entries from 1, so the first carries "&1 ".
  EXPECT_TRUE(menu->actions()[0]->text().startsWith(QStringLiteral("&1 ")));
  // Saving under another name puts that one on top.
  fake.fileChoices.push_back(Path("saved.qvt"));
  window->RunCommand(ControlId::SaveProjectAs);
  EXPECT_EQ(window->Recent().Paths().front(), QString::fromStdString(Path("saved.qvt")));
  // The list lives in the program's own settings file, not in the settings file of the folder.
  RecentProjects again(shell, new QMenu(window.get()), shell.ownSettingsFile);
  EXPECT_EQ(again.Paths(), window->Recent().Paths());
  EXPECT_FALSE(std::filesystem::exists(Path("QV_Domicra.ini")));
}

TEST_F(DailyFlow, ARecentProjectOpensAfterTheChangeCheckAndAMissingOneIsSaidAndRemoved) {
  const std::string a = WriteProject(Path("a.qvt"), "Alpha"), b = WriteProject(Path("b.qvt"), "Beta");
  // Adding a then b puts b first, so actions()[1] is the entry for a.
  window->Recent().Add(a);
  window->Recent().Add(b);
  // The typed company makes the change check ask on the next open.
  window->SetBoxText(ControlId::Company, "typed, unsaved");
  // The change check: Ok keeps the window's changes.
  fake.answers.push_back(MessageAnswer::Ok);
  window->Recent().Menu()->actions()[1]->trigger();
  EXPECT_EQ(MessageTextsOf(fake), (std::vector<std::string>{kChangeQuestion}));
  EXPECT_EQ(Text(ControlId::Company), "typed, unsaved");
  // Cancel drops the typed change; a opens and moves back to the top of the list.
  fake.answers.push_back(MessageAnswer::Cancel);
  window->Recent().Menu()->actions()[1]->trigger();
  EXPECT_EQ(Text(ControlId::Company), "Alpha");
  EXPECT_EQ(window->Recent().Paths().front(), QString::fromStdString(a));

  // An entry whose file is gone is reported with its path and taken off the list, while the window
  // keeps what it showed.
  std::filesystem::remove(b);
  fake.messages.clear();
  window->Recent().Open(QString::fromStdString(b));
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_NE(fake.messages[0].text.find(b), std::string::npos);
  EXPECT_NE(fake.messages[0].text.find("taken off the list"), std::string::npos);
  EXPECT_EQ(window->Recent().Paths(), QStringList{QString::fromStdString(a)});
  EXPECT_EQ(Text(ControlId::Company), "Alpha");
}

// --- Drops -------------------------------------------------------------------------------

TEST_F(DailyFlow, APictureDroppedOnASlotsBoxOrButtonFillsThatSlot) {
  // The files hold only a few bytes and are still taken, so a slot goes by the file's existence
  // and extension; the upper-case .GIF is taken too.
  const std::string photo = Path("kitchen.jpg"), plan = Path("plan.GIF");
  WriteBytes(photo, "picture");
  WriteBytes(plan, "picture");
  // The slot's comment is set first to show that a drop changes only the picture path.
  program().document.listing[RE_OBJECT_COM2] = "kept comment";
  EXPECT_TRUE(DropFiles(window->Control(ControlId::Additional2), {QString::fromStdString(photo)}));
  EXPECT_EQ(Text(ControlId::Additional2), photo);
  EXPECT_EQ(program().document.listing[AdditionalPicture(2)], photo);
  EXPECT_EQ(program().document.listing[RE_OBJECT_COM2], "kept comment");
  // A drop on the slot's button fills the slot just as a drop on its box does.
  EXPECT_TRUE(DropFiles(window->Control(ControlId::PlanButton), {QString::fromStdString(plan)}));
  EXPECT_EQ(Text(ControlId::Plan), plan);
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(DailyFlow, ADroppedFileNoSlotTakesIsRefusedWithOneMessage) {
  // A text file, a missing file and a folder named like a picture are each refused.
  const std::string text = Path("notes.txt"), missing = Path("gone.jpg"), folder = Path("folder.jpg");
  WriteBytes(text, "notes");
  std::filesystem::create_directory(folder);
  window->SetBoxText(ControlId::TitleImage, "front.jpg");
  struct Case {
    std::string file;
  };
  for (const Case& c : {Case{text}, Case{missing}, Case{folder}}) {
    fake.messages.clear();
    // The refused drop is still accepted as an event, so the drag ends there; one message explains
    // it under the picture dialog's title, and the slot keeps front.jpg.
    EXPECT_TRUE(DropFiles(window->Control(ControlId::TitleImageButton), {QString::fromStdString(c.file)})) << c.file;
    ASSERT_EQ(fake.messages.size(), 1u) << c.file;
    EXPECT_EQ(fake.messages[0].text, RefusedDropText(c.file));
    EXPECT_EQ(fake.messages[0].title, "Load Title Image");  // the picture dialog's title
    EXPECT_EQ(Text(ControlId::TitleImage), "front.jpg");
  }
  // Two files at once are not taken by a slot.
  const std::string a = Path("a.jpg"), b = Path("b.jpg");
  WriteBytes(a, "x");
  WriteBytes(b, "x");
  // With two files the drop is not accepted, and the slot keeps its text.
  EXPECT_FALSE(
      DropFiles(window->Control(ControlId::TitleImage), {QString::fromStdString(a), QString::fromStdString(b)}));
  EXPECT_EQ(Text(ControlId::TitleImage), "front.jpg");
}

TEST_F(DailyFlow, AProjectDroppedOnTheWindowOpensAfterTheChangeCheck) {
  const std::string project = WriteProject(Path("dropped.qvt"), "Dropped Realty");
  // The changed price makes the change check ask on each project drop.
  window->SetBoxText(ControlId::Price, "$5");
  fake.answers.push_back(MessageAnswer::Ok);  // keep the changes
  // A project dropped on a box also goes through the check; Ok keeps the window's changes, so
  // nothing loads and the company stays empty.
  EXPECT_TRUE(DropFiles(window->Control(ControlId::Company), {QString::fromStdString(project)}));
  EXPECT_EQ(Text(ControlId::Company), "");
  fake.answers.push_back(MessageAnswer::Cancel);  // drop them
  // Dropped on the central widget and answered with Cancel, the project opens, becomes the
  // attached path and goes to the top of the recent list.
  EXPECT_TRUE(DropFiles(window->centralWidget(), {QString::fromStdString(project)}));
  EXPECT_EQ(Text(ControlId::Company), "Dropped Realty");
  EXPECT_EQ(program().session.projectPath, project);
  EXPECT_EQ(window->Recent().Paths().front(), QString::fromStdString(project));
  // Another file on an ordinary box is left to the box.
  const std::string other = Path("other.txt");
  WriteBytes(other, "x");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The enter event is ignored first, so the filter's false result shows it left the event to the
  // box instead of taking the drag itself.
  enter.ignore();
  auto* filter = window->findChild<DropHandler*>();
  ASSERT_NE(filter, nullptr);
  EXPECT_FALSE(filter->eventFilter(window->Control(ControlId::Company), &enter));
}

// --- Undo ----------------------------------------------------------------------------------

TEST_F(DailyFlow, UndoTakesBackTheWideCommandsOneStepAtATime) {
  // The values are set before the wide commands so the undo steps have text to restore.
  window->SetBoxText(ControlId::Company, "Maple");
  window->SetBoxText(ControlId::MlsName, "Listing no.");
  QUndoStack& stack = window->Undo().Stack();
  EXPECT_FALSE(window->UndoItem()->isEnabled());

  // Clear Fields and Reset Field Names each push one step, and the undo item's text names the
  // latest one.
  window->RunCommand(ControlId::ClearFields);
  EXPECT_EQ(Text(ControlId::Company), "");
  window->RunCommand(ControlId::ResetFieldNames);
  EXPECT_EQ(Trim(Text(ControlId::MlsName)), "MLS ID");
  EXPECT_EQ(stack.count(), 2);
  EXPECT_EQ(window->UndoItem()->text(), QStringLiteral("&Undo Reset names of Domicra fields\tCtrl+Z"));
  // Nothing changed: no step.
  window->RunCommand(ControlId::ResetFieldNames);
  EXPECT_EQ(stack.count(), 2);

  // Undo goes back in reverse order, names first and then values; once the stack is at the bottom
  // the item is disabled and its text loses the step name.
  window->UndoItem()->trigger();
  EXPECT_EQ(Text(ControlId::MlsName), "Listing no.");
  EXPECT_EQ(Text(ControlId::Company), "");
  window->UndoItem()->trigger();
  EXPECT_EQ(Text(ControlId::Company), "Maple");
  EXPECT_FALSE(window->UndoItem()->isEnabled());
  EXPECT_EQ(window->UndoItem()->text(), QStringLiteral("&Undo\tCtrl+Z"));
}

TEST_F(DailyFlow, UndoOfNewProjectBringsBackTheProjectAndItsComments) {
  const std::string project = WriteProject(Path("house.qvt"), "House Realty");
  fake.fileChoices.push_back(project);
  window->RunCommand(ControlId::OpenProject);
  // Only the listing's comment changes, with no box edited, and the check still counts it as a
  // change.
  program().document.listing[RE_OBJECT_COM1] = "sunny kitchen";
  window->RunCommand(ControlId::NewProject);  // the check's Ok keeps the changes: no step
  EXPECT_EQ(window->Undo().Stack().count(), 0);
  fake.answers.push_back(MessageAnswer::Cancel);  // a changed comment: the check asks
  window->RunCommand(ControlId::NewProject);
  // Cancel lets New run: the file is detached and the title returns to the program's own.
  EXPECT_EQ(program().session.projectPath, "");
  EXPECT_EQ(window->windowTitle(), QString::fromLatin1(kMainWindowTitle));
  // One undo brings back the boxes, the attached path, the title and the comment that lived only
  // in the listing.
  window->Undo().Stack().undo();
  EXPECT_EQ(Text(ControlId::Company), "House Realty");
  EXPECT_EQ(program().session.projectPath, project);
  EXPECT_EQ(program().document.listing[RE_OBJECT_COM1], "sunny kitchen");
  EXPECT_EQ(window->windowTitle(), QString::fromStdString(project));
  // Redo is the step again.
  window->Undo().Stack().redo();
  EXPECT_EQ(Text(ControlId::Company), "");
}

TEST_F(DailyFlow, CtrlZUndoesInTheWindowButABoxWithTheFocusKeepsItsOwnUndo) {
  window->SetBoxText(ControlId::Company, "Maple");
  window->RunCommand(ControlId::ClearFields);
  // The focus is in the company box (ClearFields puts it there): the box's own undo.
  TextBox* company = Box(ControlId::Company);
  ASSERT_TRUE(company->hasFocus());
  // With the focus in the box, Ctrl+Z undoes the box's own typing; the window's stack keeps its
  // one step with index 1, so the clear is still in effect.
  Type(company, QStringLiteral("ab"));
  QTest::keyClick(company, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(ControlId::Company), "");
  EXPECT_EQ(window->Undo().Stack().count(), 1);
  EXPECT_EQ(window->Undo().Stack().index(), 1);
  // No box has the focus: the window's undo.
  company->clearFocus();
  ASSERT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  // With no line edit focused, the same key undoes the window's Clear Fields and brings back
  // "Maple".
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(ControlId::Company), "Maple");
}

TEST_F(DailyFlow, APictureSlotChangeIsOneUndoStep) {
  const std::string photo = Path("front.jpg");
  WriteBytes(photo, "x");
  window->SetBoxText(ControlId::TitleImage, "old.jpg");
  // A drop on a slot is one step, so one undo restores the earlier name.
  ASSERT_TRUE(DropFiles(window->Control(ControlId::TitleImage), {QString::fromStdString(photo)}));
  EXPECT_EQ(Text(ControlId::TitleImage), photo);
  window->Undo().Stack().undo();
  EXPECT_EQ(Text(ControlId::TitleImage), "old.jpg");
  // The slot's dialog is a step too.
  shell.openImageSlot = [](Program& p, QWidget*, const std::string&) {
    p.document.listing[AdditionalPicture(1)] = "dialog.jpg";
    p.document.listing[RE_OBJECT_COM1] = "from the dialog";
    ShowSlotInForm(p.document, p.form, 4);
  };
  window->RunCommand(ControlId::Additional1Button);
  EXPECT_EQ(Text(ControlId::Additional1), "dialog.jpg");
  window->Undo().Stack().undo();
  EXPECT_EQ(Text(ControlId::Additional1), "");
  EXPECT_EQ(program().document.listing[RE_OBJECT_COM1], "");
  EXPECT_EQ(program().document.listing[AdditionalPicture(1)], "");
}

// --- Arrange pictures ----------------------------------------------------------------------

TEST(PictureArrangement, MovesKeepNamesAndCommentsWithTheirPictures) {
  PictureArrangement a;
  // Row 0 is the title place; rows 1 to 5 are the additional pictures, each with a comment.
  a.entries[0].path = "title.jpg";
  for (int row = 1; row <= 5; ++row) {
    a.entries[row].path = "p" + std::to_string(row) + ".jpg";
    a.entries[row].comment = "c" + std::to_string(row);
  }
  a.entries[2].name = "Kitchen";
  // Moves past either end fail; MoveUp(2) swaps rows 1 and 2, carrying the name and comment along
  // with the path.
  EXPECT_FALSE(a.MoveUp(1));  // the title place is reached with MakeTitle only
  EXPECT_FALSE(a.MoveDown(5));
  EXPECT_TRUE(a.MoveUp(2));
  EXPECT_EQ(a.entries[1].path, "p2.jpg");
  EXPECT_EQ(a.entries[1].name, "Kitchen");
  EXPECT_EQ(a.entries[1].comment, "c2");
  EXPECT_EQ(a.entries[2].comment, "c1");
  // MakeTitle swaps a row with the title; the old title lands in row 1 without a name or comment.
  EXPECT_TRUE(a.MakeTitle(1));
  EXPECT_EQ(a.entries[0].path, "p2.jpg");
  EXPECT_EQ(a.entries[1].path, "title.jpg");
  EXPECT_EQ(a.entries[1].name, "");
  EXPECT_EQ(a.entries[1].comment, "");
}

TEST_F(DailyFlow, ArrangePicturesWorksFromTheKeyboardAndIsOneUndoStep) {
  for (const char* name : {"t.jpg", "a.jpg", "b.jpg"}) {
    // Real JPEG files are written so the dialog can draw thumbnails; row 1 must show an icon.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(Path(name)), "JPEG"));
  }
  window->SetBoxText(ControlId::TitleImage, Path("t.jpg"));
  window->SetBoxText(ControlId::Additional1, Path("a.jpg"));
  window->SetBoxText(ControlId::Additional1Name, "Kitchen");
  window->SetBoxText(ControlId::Additional2, Path("b.jpg"));
  program().document.listing[RE_OBJECT_COM1] = "about a";
  program().document.listing[RE_OBJECT_COM2] = "about b";

  // The dialog is modal, so its checks run in a handler armed before the menu item is triggered;
  // seen proves the handler ran.
  bool seen = false;
  WhenReady([&] {
    auto* dialog = qobject_cast<ArrangePicturesDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isActiveWindow()) return false;
    seen = true;
    // Six rows: the title plus the five additional slots, filled or empty.
    EXPECT_EQ(dialog->List()->count(), 6);
    EXPECT_FALSE(dialog->List()->item(1)->icon().isNull());
    EXPECT_TRUE(dialog->List()->hasFocus());
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    EXPECT_TRUE(dialog->OkButton()->isDefault());
    // Saves a picture of the dialog into the screenshots folder.
    QDir().mkpath(QStringLiteral(DOMICRA_SCREENSHOTS));
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(DOMICRA_SCREENSHOTS "/arrange-pictures.png")));
    // Alt+D moves Add.1 down; Up, then Alt+T makes the picture now first the title picture.
    // A button's letter clicks it after a short animation.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(dialog->List()->currentRow(), 2);
    EXPECT_EQ(dialog->Arrangement().entries[2].comment, "about a");
    QTest::keyClick(dialog->List(), Qt::Key_Up);
    QTest::keyClick(dialog->windowHandle(), Qt::Key_T, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(dialog->Arrangement().entries[0].path, Path("b.jpg"));
    // Return on the list accepts the dialog through its default OK button.
    QTest::keyClick(dialog->List(), Qt::Key_Return);
    return true;
  });
  window->ArrangeItem()->trigger();
  ASSERT_TRUE(seen);
  // After accepting, b is the title, the old title is Add.1 with the default name and no comment,
  // and a has moved to Add.2 with its name and comment; one undo restores all of it.
  EXPECT_EQ(Text(ControlId::TitleImage), Path("b.jpg"));
  EXPECT_EQ(Text(ControlId::Additional1), Path("t.jpg"));
  EXPECT_EQ(Trim(Text(ControlId::Additional1Name)), "Add.1");
  EXPECT_EQ(Text(ControlId::Additional2), Path("a.jpg"));
  EXPECT_EQ(Text(ControlId::Additional2Name), "Kitchen");
  EXPECT_EQ(program().document.listing[RE_OBJECT_COM1], "");
  EXPECT_EQ(program().document.listing[RE_OBJECT_COM2], "about a");
  window->Undo().Stack().undo();
  EXPECT_EQ(Text(ControlId::TitleImage), Path("t.jpg"));
  EXPECT_EQ(Text(ControlId::Additional1Name), "Kitchen");
  EXPECT_EQ(program().document.listing[RE_OBJECT_COM1], "about a");
}

// --- Recovery ------------------------------------------------------------------------------

TEST_F(DailyFlow, TheRecoveryCopyIsWrittenOnlyWhileChangesAreUnsavedAndNeverBesideTheProject) {
  Recovery* recovery = window->RecoveryCopy();
  ASSERT_NE(recovery, nullptr);
  const std::string project = WriteProject(Path("house.qvt"), "House");
  fake.fileChoices.push_back(project);
  window->RunCommand(ControlId::OpenProject);
  // Right after the open nothing is unsaved, so Update succeeds without leaving a copy.
  EXPECT_TRUE(recovery->Update());
  EXPECT_FALSE(recovery->Pending());
  window->SetBoxText(ControlId::Price, "$9");
  EXPECT_TRUE(recovery->Update());
  ASSERT_TRUE(recovery->Pending());
  // The copy lives in the recovery folder and records which project it belongs to; the project
  // file itself keeps its old price.
  EXPECT_TRUE(recovery->CopyPath().startsWith(shell.recoveryFolder));
  EXPECT_EQ(recovery->PendingProject(), project);
  EXPECT_EQ(ReadBytes(project).find("$9"), std::string::npos);  // the project is untouched
  // The project's folder holds only the project and folders, so no copy was written beside it.
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path()) == std::filesystem::directory_iterator(), false);
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(e.path().filename() == "house.qvt" || e.is_directory()) << e.path();
  // Saved: the copy goes.
  window->RunCommand(ControlId::SaveProject);
  EXPECT_TRUE(recovery->Update());
  EXPECT_FALSE(recovery->Pending());
  // A normal exit removes it too.
  window->SetBoxText(ControlId::Price, "$10");
  recovery->Update();
  ASSERT_TRUE(recovery->Pending());
  // Exit asks the change question and then the exit question; with Cancel and Yes the window ends
  // and the copy is removed.
  fake.answers = {MessageAnswer::Cancel, MessageAnswer::Yes};  // drop the changes; are you sure: yes
  window->RunCommand(ControlId::Exit);
  EXPECT_TRUE(window->Ended());
  EXPECT_FALSE(recovery->Pending());
}

// The question names the project as every message shows a path, in Windows-1252, whatever the
// bytes of its name on disk.
TEST_F(DailyFlow, TheRecoveryQuestionNamesTheProjectInTheMessagesLetters) {
  Recovery* recovery = window->RecoveryCopy();
  ASSERT_NE(recovery, nullptr);
  // The folder name is written as UTF-8 bytes; the question must show it in Windows-1252, with no
  // UTF-8 lead byte left in the text.
  std::filesystem::create_directory(Path("M\xc3\xbcller"));
  const std::string project = WriteProject(Path("M\xc3\xbcller/house.qvt"), "House");
  fake.fileChoices.push_back(project);
  window->RunCommand(ControlId::OpenProject);
  window->SetBoxText(ControlId::Price, "$9");
  ASSERT_TRUE(recovery->Update());
  ASSERT_TRUE(recovery->Pending());
  fake.messages.clear();
  fake.answers = {MessageAnswer::No};
  // No declines the restore, so OfferRestore returns false.
  EXPECT_FALSE(recovery->OfferRestore());
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_NE(fake.messages[0].text.find("M\xfcller/house.qvt."), std::string::npos) << fake.messages[0].text;
  EXPECT_EQ(fake.messages[0].text.find("\xc3"), std::string::npos) << fake.messages[0].text;
  EXPECT_EQ(fake.messages[0].title, "Recovery");
}

// The child: a window with a recovery copy every 100 ms, a typed change, then it waits to be killed.
TEST(RecoveryChild, DISABLED_WritesACopyAndWaits) {
  // The child reads its recovery folder from the environment that the parent test sets.
  const char* folder = std::getenv("DOMICRA_TEST_RECOVERY_FOLDER");
  ASSERT_NE(folder, nullptr);
  // Builds a bare program: the fake platform, default labels marked as saved, then the window as
  // the form.
  FakePlatform fake;
  AppShell shell;
  shell.program.platform = &fake;
  SetDefaultLabels(shell.program.document.listing);
  shell.program.document.MarkSaved();
  MainWindow window(shell);
  shell.program.form = &window;
  window.show();
  // A copy every 100 ms means the parent needs only a short wait to see one written.
  Recovery recovery(shell.program, QString::fromLocal8Bit(folder), 100ms);
  recovery.Start();
  window.SetBoxText(ControlId::Company, "Typed before the crash");
  window.SetBoxText(ControlId::Price, "$250,000");
  // Spins for up to a minute; the parent kills the child well before that.
  SpinUntil([] { return false; }, 60s);  // killed long before
}

TEST_F(DailyFlow, AfterAKillTheNextStartOffersTheCopyAndRestoresIt) {
  const std::string folder = dir.path() + "/killed-data";
  // The child gets an offscreen program environment plus its own recovery folder.
  std::vector<std::string> env = OffscreenProgramEnvironment(dir.path());
  env.push_back("DOMICRA_TEST_RECOVERY_FOLDER=" + folder);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  // The child is this same test binary, run with a filter for the disabled child test and the flag
  // that lets disabled tests run.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=RecoveryChild.DISABLED_WritesACopyAndWaits";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  const std::string copy = folder + "/recovery.qvt";
  // Waits up to 30 seconds for the copy to contain the typed company, proof that it was written
  // while the child ran.
  const bool written =
      SpinUntil([&] { return ReadBytes(copy).find("Typed before the crash") != std::string::npos; }, 30s);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(written);
  EXPECT_TRUE(WIFSIGNALED(status));

  // The next start: the window offers the copy; Yes restores it as unsaved changes.
  Recovery next(program(), QString::fromStdString(folder));
  ASSERT_TRUE(next.Pending());
  fake.answers.push_back(MessageAnswer::Yes);
  // Yes restores the copy into the window as unsaved changes with no project attached.
  EXPECT_TRUE(next.OfferRestore());
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_NE(fake.messages[0].text.find("did not end normally"), std::string::npos);
  EXPECT_EQ(Text(ControlId::Company), "Typed before the crash");
  EXPECT_EQ(Text(ControlId::Price), "$250,000");
  EXPECT_EQ(program().session.projectPath, "");
  EXPECT_TRUE(HasUnsavedChanges(program()));
  // No: the copy is removed and nothing changes.
  next.Update();
  ASSERT_TRUE(next.Pending());
  window->SetBoxText(ControlId::Company, "");
  fake.answers.push_back(MessageAnswer::No);
  // No removes the copy and leaves the window as it is, with the company box still empty.
  EXPECT_FALSE(next.OfferRestore());
  EXPECT_FALSE(next.Pending());
  EXPECT_EQ(Text(ControlId::Company), "");
}

// --- Menus and keys ------------------------------------------------------------------------

TEST_F(DailyFlow, NewMenuItemsHaveLettersAndKeysThatClashWithNothing) {
  QStringList texts;
  // Walks each menu and its submenus; within one menu the letter after '&' must be unique,
  // compared in lower case.
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    std::set<QChar> letters;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      texts << a->text();
      const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
      if (amp >= 0) {
        EXPECT_TRUE(letters.insert(a->text()[amp + 1].toLower()).second) << a->text().toStdString();
      }
      if (a->menu()) walk(a->menu());
    }
  };
  for (QAction* top : window->menuBar()->actions()) walk(top->menu());
  // Each added item must exist with its exact text, ellipsis and key included.
  for (const char* added : {"&Recent projects", "&Import listing\u2026", "&Publish web site\u2026\tCtrl+Shift+P",
                            "Create &flyer (PDF)\u2026\tCtrl+Shift+F", "&Site style and address\u2026",
                            "&Arrange pictures\u2026", "&Undo\tCtrl+Z"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(added))) << added;
  // Every key of the window is one command's, and none is a box's editing key.
  std::set<QString> keys;
  // Each shortcut key appears only once in the window.
  for (QShortcut* s : window->findChildren<QShortcut*>())
    EXPECT_TRUE(keys.insert(s->key().toString()).second) << s->key().toString().toStdString();
  EXPECT_TRUE(keys.count(QStringLiteral("Ctrl+Shift+P")) && keys.count(QStringLiteral("Ctrl+Shift+F")));
  // No shortcut may take a standard editing key, since the boxes use those keys themselves.
  for (auto standard : {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::SelectAll,
                        QKeySequence::Redo, QKeySequence::Find, QKeySequence::Print, QKeySequence::DeleteStartOfWord,
                        QKeySequence::DeleteEndOfWord, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine})
    for (const QKeySequence& k : QKeySequence::keyBindings(standard))
      EXPECT_EQ(keys.count(k.toString()), 0u) << k.toString().toStdString();
}

TEST_F(DailyFlow, TheNewKeysRunPublishAndCreateFlyer) {
  // The flyer asks for a file first: the scripted chooser is asked, and cancelled.
  fake.fileChoices.push_back(std::nullopt);
  QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(fake.fileChoices.empty());
  bool publishShown = false;
  // Publish opens a modal dialog named PublishDialog; the handler closes it so the key press can
  // return.
  WhenReady([&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QStringLiteral("PublishDialog")) return false;
    publishShown = true;
    modal->close();
    return true;
  });
  QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(publishShown);
}

}  // namespace
}  // namespace domicra::testing
