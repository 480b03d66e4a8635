// The unsaved-changes check through the real window.
#include "support/app_fixture.h"
#include "support/sample_listing.h"

namespace domicra::testing {
namespace {

using ChangeCheck = AppTest;

// A project file with some data, as the program writes it.
std::string ProjectWith(const std::string& colourValue) {
  // Builds a listing with a company, an object name, a custom area label, the tour flag off and
  // the given page colour value, so a load fills both value and label boxes with text that differs
  // from the defaults.
  const Listing l = ListingWith({{RE_COMPANY, "Acme Realty"},
                                 {RE_OBJECT_NAME, "Maple House"},
                                 {RE_OBJECT_SQFT_NAME, "Living area"},
                                 {RE_VIRTUAL_TOUR, "0"},
                                 {RE_HTML_COLOR, colourValue}});
  // Renders the listing as project file text; the fixed date makes the written file the same on
  // every run.
  return ProjectFileText(l, LocalDate{2026, 1, 2});
}

// Right after start-up the window matches the saved state, so neither New nor Open asks anything,
// and Open goes straight to its one file dialog.
TEST_F(ChangeCheck, NoQuestionAfterStartUp) {
  window->RunCommand(ControlId::NewProject);
  window->RunCommand(ControlId::OpenProject);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
}

// A letter typed and then erased leaves the box equal to the saved text, so the check compares
// contents rather than counting edits; both a one-line and a multi-line box are tried.
TEST_F(ChangeCheck, ATypedAndDeletedLetterIsNoChange) {
  QTest::keyClicks(Box(ControlId::ObjectName), QStringLiteral("x"));
  QTest::keyClick(Box(ControlId::ObjectName), Qt::Key_Backspace);
  QTest::keyClicks(MultiBox(ControlId::Comments), QStringLiteral("y"));
  QTest::keyClick(MultiBox(ControlId::Comments), Qt::Key_Backspace);
  window->RunCommand(ControlId::NewProject);
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ChangeCheck, AColourChangeAsksAndOkStopsOpen) {
  // Choosing a colour from the menu is enough on its own to count as a change.
  window->MenuItem(ControlId::ColourLightSilver)->trigger();
  // Ok keeps the unsaved changes, so Open stops after the question and no file dialog appears.
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(ControlId::OpenProject);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, kChangeQuestion);
  EXPECT_EQ(fake.messages[0].title, "Warning");
  EXPECT_EQ(fake.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(fake.fileDialogs.empty());

  // Cancel drops the changes, so Open goes on: a second message, then the file dialog.
  fake.answers = {MessageAnswer::Cancel};
  window->RunCommand(ControlId::OpenProject);
  EXPECT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
}

TEST_F(ChangeCheck, NewProjectTwiceAfterALoadAsksTheSecondTime) {
  const std::string path = dir / "loaded.qvt";
  WriteBytes(path, ProjectWith("0"));
  fake.fileChoices = {path};
  window->RunCommand(ControlId::OpenProject);
  ASSERT_EQ(window->BoxText(ControlId::Company), "Acme Realty");
  EXPECT_TRUE(fake.messages.empty());

  // The first New after a load asks nothing because the window still matches the file; it empties
  // the values and puts back default labels such as " SQFT".
  window->RunCommand(ControlId::NewProject);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(window->BoxText(ControlId::Company), "");
  EXPECT_EQ(window->BoxText(ControlId::SqftName), " SQFT");

  // The cleared boxes now differ from the loaded project's contents, so this second New asks; Ok
  // stops it there.
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(ControlId::NewProject);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
  // The first New detached the loaded file: the program's own title, no project file.
  EXPECT_EQ(window->windowTitle().toStdString(), kMainWindowTitle);
  EXPECT_EQ(program().session.projectPath, "");
}

// The stored colour text "03" is read as index 3, so only light orange is checked, and a later New
// still asks, so the loaded colour counts as a change.
TEST_F(ChangeCheck, ALoadedColourOf03ChecksLightOrangeAndReportsAChange) {
  const std::string path = dir / "orange.qvt";
  WriteBytes(path, ProjectWith("03"));
  fake.fileChoices = {path};
  window->RunCommand(ControlId::OpenProject);
  for (ControlId id : kColourItems)
    EXPECT_EQ(window->MenuItem(id)->isChecked(), id == ControlId::ColourLightOrange) << ToInt(id);
  EXPECT_EQ(PageColourIndex(program().document.listing), 3);
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(ControlId::NewProject);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
}

TEST_F(ChangeCheck, ResetNamesAfterALoadIsAChangeButClearFieldsKeepsTheRest) {
  const std::string path = dir / "loaded.qvt";
  WriteBytes(path, ProjectWith("2"));
  fake.fileChoices = {path};
  window->RunCommand(ControlId::OpenProject);
  // Ticks the tour box and sets the listing field to match, so the box and the listing agree
  // before the wide commands run.
  window->SetCheckState(ControlId::VirtualTour, 1);
  program().document.listing[RE_VIRTUAL_TOUR] = "1";
  // Reset Field Names puts the default " SQFT" label in the window while the saved copy keeps
  // "Living area", which makes the change New reports later.
  window->RunCommand(ControlId::ResetFieldNames);
  EXPECT_EQ(window->BoxText(ControlId::SqftName), " SQFT");
  EXPECT_EQ(program().document.saved[RE_OBJECT_SQFT_NAME], "Living area");
  // Clear Fields empties the value boxes but leaves the tour tick and the colour (index 2, light
  // silver) as they were, and asks nothing.
  window->RunCommand(ControlId::ClearFields);
  EXPECT_EQ(window->CheckState(ControlId::VirtualTour), 1);
  EXPECT_TRUE(window->MenuItem(ControlId::ColourLightSilver)->isChecked());
  EXPECT_EQ(PageColourIndex(program().document.listing), 2);
  EXPECT_TRUE(fake.messages.empty());
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(ControlId::NewProject);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
}

}  // namespace
}  // namespace domicra::testing
