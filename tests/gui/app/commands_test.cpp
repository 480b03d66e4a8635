// Commands of the main window: accelerators, colours, exit paths, the picture buttons, the
// virtual tour notice, and Save, Open and F9 end to end with scripted choosers.
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <filesystem>

#include "platform/text.h"
#include "support/app_fixture.h"
#include "support/picture_bytes.h"

namespace domicra::testing {
namespace {

using Commands = AppTest;

// Every key is sent to the focused object name box, so each accelerator is shown to work from
// inside a box; each step checks what its command did through the fake platform's records.
TEST_F(Commands, EachAcceleratorReachesItsCommand) {
  QWidget* focus = window->Control(ControlId::ObjectName);
  focus->setFocus();

  // Ctrl+O: Open Project asks for a file.
  QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
  // The Open and Save filters differ in the case of their first pattern ("*.QVT" and "*.qvt"); the
  // test holds each exactly as written.
  ASSERT_EQ(fake.fileDialogs.size(), 1u);
  EXPECT_EQ(fake.fileDialogs[0].title, "Load Domicra project");
  EXPECT_EQ(fake.fileDialogs[0].filter, "QVT Files (*.QVT)| *.QVT|");
  EXPECT_EQ(fake.fileDialogs[0].kind, FileDialogKind::Open);

  // Ctrl+S: Save Project asks for a name, since no file is attached.
  QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(fake.fileDialogs.size(), 2u);
  EXPECT_EQ(fake.fileDialogs[1].title, "Save Domicra project");
  EXPECT_EQ(fake.fileDialogs[1].filter, "QVT Files (*.qvt)| *.QVT|");
  EXPECT_EQ(fake.fileDialogs[1].kind, FileDialogKind::Save);
  // With no project file attached, Save asks for a name and starts the dialog in the session's
  // save folder.
  EXPECT_EQ(fake.fileDialogs[1].startFolder, program().session.saveFolder);

  // F9: the generator asks for the main page.
  QTest::keyClick(focus, Qt::Key_F9);
  ASSERT_EQ(fake.fileDialogs.size(), 3u);
  EXPECT_EQ(fake.fileDialogs[2].filter, "Html Web Page (*.Html)| *.Html|");

  // F1: the manual in the start-up folder.
  QTest::keyClick(focus, Qt::Key_F1);
  ASSERT_EQ(fake.opened.size(), 1u);
  // The manual is looked for in the start-up folder, which here is the fixture's temporary folder.
  EXPECT_EQ(fake.opened[0], dir.path() + "/QV_Domicra.PDF");

  // Ctrl+R empties the value boxes without a question; label boxes keep their text.
  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Acme"));
  // Set directly rather than typed, so the label box differs from its default before the clear.
  window->SetBoxText(ControlId::MlsName, " Listing no.");
  // Clear empties the company value but keeps the changed label, asks nothing, and leaves the
  // focus in the company box.
  QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(window->BoxText(ControlId::Company), "");
  EXPECT_EQ(window->BoxText(ControlId::MlsName), " Listing no.");
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(QApplication::focusWidget(), window->Control(ControlId::Company));

  // Ctrl+N: New Project asks first, since the label box changed; Cancel goes on.
  fake.answers = {MessageAnswer::Cancel};
  // The changed label makes New ask; Cancel drops it, and New puts the default " MLS ID" label
  // back.
  QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
  EXPECT_EQ(window->BoxText(ControlId::MlsName), " MLS ID");

  // Alt+F4: the exit question; No keeps the window.
  fake.messages.clear();
  fake.answers = {MessageAnswer::No};
  // Alt+F4 goes through the exit question with Yes and No buttons; No leaves the window visible
  // and not ended.
  QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kExitQuestion});
  EXPECT_EQ(fake.messages[0].title, "Exit Domicra IDE");
  EXPECT_EQ(fake.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_FALSE(window->Ended());
  EXPECT_TRUE(window->isVisible());
}

// The colour items act as one group: after each trigger only one item is checked, triggering the
// checked item again keeps index 5, and Standard maps to index 0.
TEST_F(Commands, LightBlueMovesTheOnlyCheckMark) {
  window->MenuItem(ControlId::ColourLightBlue)->trigger();
  for (ControlId id : kColourItems)
    EXPECT_EQ(window->MenuItem(id)->isChecked(), id == ControlId::ColourLightBlue) << ToInt(id);
  EXPECT_EQ(PageColourIndex(program().document.listing), 5);
  // Choosing it again changes nothing.
  window->MenuItem(ControlId::ColourLightBlue)->trigger();
  for (ControlId id : kColourItems)
    EXPECT_EQ(window->MenuItem(id)->isChecked(), id == ControlId::ColourLightBlue) << ToInt(id);
  EXPECT_EQ(PageColourIndex(program().document.listing), 5);
  window->MenuItem(ControlId::ColourStandard)->trigger();
  EXPECT_EQ(PageColourIndex(program().document.listing), 0);
  EXPECT_TRUE(window->MenuItem(ControlId::ColourStandard)->isChecked());
  EXPECT_FALSE(window->MenuItem(ControlId::ColourLightBlue)->isChecked());
}

// With nothing changed, Exit asks only the exit question; Yes ends the window and hides it.
TEST_F(Commands, ExitWithNothingChangedAsksOnlyAreYouSure) {
  fake.answers = {MessageAnswer::No};
  window->MenuItem(ControlId::Exit)->trigger();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kExitQuestion});
  EXPECT_FALSE(window->Ended());

  fake.answers = {MessageAnswer::Yes};
  window->MenuItem(ControlId::Exit)->trigger();
  EXPECT_TRUE(window->Ended());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Commands, CloseBoxAsksTheChangeQuestionFirst) {
  // Typing an address makes the window differ from the saved state, so closing asks the change
  // question before the exit question.
  QTest::keyClicks(Box(ControlId::ObjectAddress), QStringLiteral("12 Elm Street"));
  // OK means "I want to save first": the window stays and the exit question is not asked.
  fake.answers = {MessageAnswer::Ok};
  // close() returns false when the close is refused; the fake uses the queued answers in order,
  // one per message.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
  EXPECT_TRUE(window->isVisible());

  // Cancel goes on to the exit question; No keeps the window.
  fake.messages.clear();
  // Two answers are queued because Cancel leads to a second message; the third round answers Yes,
  // which lets close() return true and end the window.
  fake.answers = {MessageAnswer::Cancel, MessageAnswer::No};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kChangeQuestion, kExitQuestion}));
  EXPECT_TRUE(window->isVisible());

  fake.messages.clear();
  fake.answers = {MessageAnswer::Cancel, MessageAnswer::Yes};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kChangeQuestion, kExitQuestion}));
  EXPECT_TRUE(window->Ended());
  // Leaving writes no project.
  EXPECT_TRUE(fake.fileDialogs.empty());
}

TEST_F(Commands, VirtualTourNoticeOnlyWhenTicked) {
  // The click lands at x 8, near the check indicator, so it toggles the box rather than landing on
  // empty space beside its text.
  auto* box = qobject_cast<QCheckBox*>(window->Control(ControlId::VirtualTour));
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  ASSERT_TRUE(box->isChecked());
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].title, "Virtual tour");
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(fake.messages[0].text,
            "You need to copy all items of virtual tour\r\nto root folder of your web page project.\r\n"
            "The name of main link of your virtual tour must be:\r\n"
            "________________________________________\r\n\r\n_virtual_tour.html");
  // Unticking shows no notice, so the count stays at one; Space ticks it again, shows the notice a
  // second time, and the window then reports state 1.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(fake.messages.size(), 1u);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(window->CheckState(ControlId::VirtualTour), 1);
}

TEST_F(Commands, PictureButtonsOpenTheirSlotWithItsTitle) {
  std::vector<std::pair<int, std::string>> opened;
  // Replaces the picture dialog with a recorder of the current slot and the title, so the test
  // sees what each button chose; the owner must be the main window.
  shell.openImageSlot = [&](Program& p, QWidget* owner, const std::string& title) {
    EXPECT_EQ(owner, window.get());
    opened.emplace_back(p.session.currentImageSlot, title);
  };
  // The padding around a slot name is trimmed in the title: "  Kitchen  " gives "Load Kitchen".
  window->SetBoxText(ControlId::Additional1Name, "  Kitchen  ");
  // Text typed after End is in the box but not yet in the listing; the title "Load Add.5 Garden"
  // shows that the button reads the box itself.
  QTest::keyClick(Box(ControlId::Additional5Name), Qt::Key_End);
  // typed after the name, not yet in the listing
  QTest::keyClicks(Box(ControlId::Additional5Name), QStringLiteral(" Garden"));
  // Clicked in this order, the buttons give slots 0 to 8: agent photo, area, title, plan, then the
  // five additional pictures.
  const ControlId buttons[] = {
      ControlId::AgentPhotoButton,  ControlId::AreaButton,        ControlId::TitleImageButton,
      ControlId::PlanButton,        ControlId::Additional1Button, ControlId::Additional2Button,
      ControlId::Additional3Button, ControlId::Additional4Button, ControlId::Additional5Button};
  for (ControlId id : buttons) QTest::mouseClick(window->Control(id), Qt::LeftButton);
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::string>>{{0, "Load photo of a realtor"},
                                                              {1, "Load Area Image"},
                                                              {2, "Load Title Image"},
                                                              {3, "Load Plan Image"},
                                                              {4, "Load Kitchen"},
                                                              {5, "Load Add.2"},
                                                              {6, "Load Add.3"},
                                                              {7, "Load Add.4"},
                                                              {8, "Load Add.5 Garden"}}));
}

TEST_F(Commands, PictureButtonsOpenThePictureDialogOfTheProgram) {
  // Uses the program's own picture dialog opener; a build without it leaves the opener empty and
  // the test is skipped.
  shell.openImageSlot = DefaultImageSlotOpener();
  if (!shell.openImageSlot) GTEST_SKIP() << "built without the picture dialog";
  window->SetBoxText(ControlId::Additional2Name, " Garden ");
  std::vector<std::string> titles;
  // Arms a handler that waits for a modal dialog other than the main window, records its title and
  // closes it; it is armed before each click so it is waiting when the dialog opens.
  auto closeNextDialog = [&] {
    WhenReady([&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == window.get()) return false;
      titles.push_back(modal->windowTitle().toStdString());
      modal->close();
      return true;
    });
  };
  closeNextDialog();
  QTest::mouseClick(window->Control(ControlId::AgentPhotoButton), Qt::LeftButton);
  closeNextDialog();
  QTest::mouseClick(window->Control(ControlId::Additional2Button), Qt::LeftButton);
  EXPECT_EQ(titles, (std::vector<std::string>{"Load photo of a realtor", "Load Garden"}));
  // The last button clicked, Additional 2, leaves the current slot at 5.
  EXPECT_EQ(program().session.currentImageSlot, 5);
}

TEST_F(Commands, HelpMenuOpensTheManualAndTheWebSiteThroughTheShell) {
  // Help from the menu and from its button open the same manual, the web site goes through the
  // same shell call with an https address, and none of them shows a message.
  window->MenuItem(ControlId::Help)->trigger();
  QTest::mouseClick(window->Control(ControlId::Help), Qt::LeftButton);
  window->MenuItem(ControlId::WebSite)->trigger();
  ASSERT_EQ(fake.opened.size(), 3u);
  EXPECT_EQ(fake.opened[0], dir.path() + "/QV_Domicra.PDF");
  EXPECT_EQ(fake.opened[1], fake.opened[0]);
  EXPECT_EQ(fake.opened[2].rfind("https://", 0), 0u);
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Commands, SaveAndOpenThroughTheWindow) {
  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Acme Realty"));
  QTest::keyClicks(Box(ControlId::AgentDirectPhone), QStringLiteral("555-0100 EXT 2"));
  QTest::keyClicks(MultiBox(ControlId::AgentInformation), QStringLiteral("Twenty years"));
  // Ctrl+Return puts a line break inside the multi-line box; the file keeps it as CRLF within the
  // one value.
  QTest::keyClick(MultiBox(ControlId::AgentInformation), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(MultiBox(ControlId::AgentInformation), QStringLiteral("in town"));
  window->SetBoxText(ControlId::SqftName, " Living area");
  window->MenuItem(ControlId::ColourLightGreen)->trigger();
  const std::string path = dir / "house.qvt";
  fake.fileChoices = {path};
  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_S, Qt::ControlModifier);

  std::string file = ReadBytes(path);
  EXPECT_NE(file.find("\r\n##RE_COMPANY            = Acme Realty\r\n"), std::string::npos);
  // The phone extension typed as "EXT" is written as "ext"; the test holds this conversion.
  EXPECT_NE(file.find("\r\n##RE_AGENT_DIRECT_PHONE = 555-0100 ext 2\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n##RE_AGENT_INFORMATION  = Twenty years\r\nin town\r\n"), std::string::npos);
  // The label's own leading space is kept after "= ", so two spaces appear in the file.
  EXPECT_NE(file.find("\r\n##RE_OBJECT_SQFT_NAME   =  Living area\r\n"), std::string::npos);
  // Light green is stored as colour 4.
  EXPECT_NE(file.find("\r\n##RE_HTML_COLOR         = 4\r\n"), std::string::npos);
  // After the save the window title is the project path, and the save folder is the file's folder
  // with a trailing slash.
  EXPECT_EQ(window->windowTitle().toStdString(), path);
  EXPECT_EQ(program().session.saveFolder, dir.path() + "/");

  // A second Save writes to the same file without asking.
  QTest::keyClicks(Box(ControlId::ObjectName), QStringLiteral("Maple House"));
  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_S, Qt::ControlModifier);
  // Still only one file dialog: the second Save reused the attached path.
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
  EXPECT_NE(ReadBytes(path).find("##RE_OBJECT_NAME        = Maple House\r\n"), std::string::npos);

  // Save As asks again; a chosen existing file is replaced.
  const std::string copy = dir / "copy.qvt";
  // The 5000-byte filler is longer than the project text, so equal contents prove the file was
  // replaced, not just overwritten from its start.
  WriteBytes(copy, std::string(5000, 'x'));
  fake.fileChoices = {copy};
  window->MenuItem(ControlId::SaveProjectAs)->trigger();
  EXPECT_EQ(ReadBytes(copy), ReadBytes(path));

  // New Project right after a save asks nothing; the cleared window then differs from the
  // listing, so Open asks, and Cancel goes on to the file.
  window->RunCommand(ControlId::NewProject);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(window->BoxText(ControlId::Company), "");
  // The colour is moved off light green before the load, so the check mark after Open shows that
  // the load itself restored it.
  window->MenuItem(ControlId::ColourStandard)->trigger();
  fake.answers = {MessageAnswer::Cancel};
  fake.fileChoices = {path};
  // Cancel drops the changes and Open loads the chosen file, bringing back every field, the
  // multi-line text with its CRLF, the colour, the title and the open folder.
  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
  EXPECT_EQ(window->BoxText(ControlId::Company), "Acme Realty");
  EXPECT_EQ(window->BoxText(ControlId::ObjectName), "Maple House");
  EXPECT_EQ(window->BoxText(ControlId::AgentInformation), "Twenty years\r\nin town");
  EXPECT_EQ(window->BoxText(ControlId::SqftName), "Living area");  // the reader trims values
  EXPECT_TRUE(window->MenuItem(ControlId::ColourLightGreen)->isChecked());
  EXPECT_EQ(PageColourIndex(program().document.listing), 4);
  EXPECT_EQ(window->windowTitle().toStdString(), path);
  EXPECT_EQ(program().session.openFolder, dir.path() + "/");
}

// F9 needs the site images staged under DOMICRA_STAGE; the program folder is pointed there so the
// generator finds them.
TEST_F(Commands, F9WritesTheSiteAndTheProject) {
  const std::string stage = DOMICRA_STAGE;
  ASSERT_TRUE(std::filesystem::is_directory(stage + "/Domicra_Images")) << "stage the site images first";
  program().session.programFolder = stage + "/";
  WriteBytes(dir / "agent.jpg", PictureBytes("agent.jpg", "photo bytes"));
  WriteBytes(dir / "front.jpg", PictureBytes("front.jpg", "title bytes"));
  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Acme Realty"));
  // The two picture files fill the agent photo and title slots, so the generator has pictures to
  // copy into the site.
  window->SetBoxText(ControlId::AgentPhoto, dir / "agent.jpg");
  window->SetBoxText(ControlId::TitleImage, dir / "front.jpg");
  QTest::keyClicks(Box(ControlId::Price), QStringLiteral("450000"));
  const std::string site = dir / "site";
  std::filesystem::create_directory(site);
  const std::string page = site + "/index.html";
  const std::string project = dir / "listing.qvt";
  // Two scripted choices, used in order: the main page of the site, then the project file that F9
  // also saves.
  fake.fileChoices = {page, project};

  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_F9);

  // Exactly two dialogs, first the HTML chooser and then the project chooser, each with its own
  // filter.
  ASSERT_EQ(fake.fileDialogs.size(), 2u);
  EXPECT_EQ(fake.fileDialogs[0].filter, "Html Web Page (*.Html)| *.Html|");
  EXPECT_EQ(fake.fileDialogs[1].filter, "QVT Files (*.qvt)| *.QVT|");
  EXPECT_NE(ReadBytes(project).find("##RE_OBJECT_PRICE       = 450000\r\n"), std::string::npos);
  for (const char* name : {"index.html", "_calculator.html", "_realtor.html", "_gallery.html"})
    EXPECT_TRUE(std::filesystem::is_regular_file(site + "/" + name)) << name;
  EXPECT_NE(ReadBytes(page).find("Acme Realty"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(site + "/ImagexOut"));
  ASSERT_FALSE(fake.messages.empty());
  // The last message carries the success title; afterwards the main page is opened through the
  // shell, the output folder is remembered with a trailing slash, and the title becomes the
  // project path.
  EXPECT_EQ(fake.messages.back().title, "Web cite is created successfully !");
  ASSERT_EQ(fake.opened.size(), 1u);
  EXPECT_EQ(fake.opened[0], page);
  EXPECT_EQ(program().session.htmlOutputFolder, site + "/");
  EXPECT_EQ(window->windowTitle().toStdString(), project);
}

}  // namespace
}  // namespace domicra::testing
