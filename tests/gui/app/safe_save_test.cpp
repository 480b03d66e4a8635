// Save and New Project in the real main window: a value that would not read back names its box,
// and New Project detaches the project file.
#include "commands/project_commands.h"
#include "listing/text.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

using SafeSave = AppTest;

TEST_F(SafeSave, BoxesAreNamedByTheirCaptions) {
  struct Case {
    ControlId control;
    const char* name;
  } cases[] = {
      {ControlId::Company, "Company"},
      {ControlId::AgentInformation, "Realtor's resume"},
      {ControlId::AgentInfoTitle, "Title of the resume"},
      {ControlId::Comments, "Real Estate comments"},
      {ControlId::Mls, "MLS ID"},
      {ControlId::AgentPhoto, "Realtor's photo"},
      {ControlId::Area, "Area"},
      {ControlId::Additional1, "Add.1"},
      {ControlId::Additional5, "Add.5"},
      {ControlId::SqftName, "name SQFT"},
  };
  for (const auto& c : cases) EXPECT_EQ(window->BoxName(c.control), c.name) << ToInt(c.control);
  // A name box shows the user's own name, and so does the box it names.
  window->SetBoxText(ControlId::Additional1Name, "  Kitchen ");
  EXPECT_EQ(window->BoxName(ControlId::Additional1), "Kitchen");
}

TEST_F(SafeSave, ValueThatWouldNotReadBackNamesTheBoxAndWritesNothing) {
  const std::string path = dir / "house.qvt";
  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Acme"));
  fake.fileChoices = {path};
  window->RunCommand(ControlId::SaveProject);
  ASSERT_TRUE(fake.messages.empty());
  const std::string saved = ReadBytes(path);
  const Listing listing = program().listing;

  QTest::keyClicks(MultiBox(ControlId::Comments), QStringLiteral("Sunny"));
  QTest::keyClick(MultiBox(ControlId::Comments), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(MultiBox(ControlId::Comments), QStringLiteral("##RE_OBJECT_PRICE = 1"));
  window->RunCommand(ControlId::SaveProject);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].title, "Error");
  EXPECT_EQ(fake.messages[0].text, SaveFailedText(path) +
                                       "\r\n\"Real Estate comments\" (RE_OBJECT_COMMENTS): line 2 would read as the "
                                       "key line of ##RE_OBJECT_PRICE\r\nNothing was written.");
  EXPECT_EQ(ReadBytes(path), saved);
  EXPECT_EQ(program().listing, listing);
  EXPECT_EQ(window->BoxText(ControlId::Comments), "Sunny\r\n##RE_OBJECT_PRICE = 1") << "the box keeps what was typed";
}

TEST_F(SafeSave, NewProjectDetachesTheFileAndRestoresTheTitle) {
  const std::string path = dir / "previous.qvt";
  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Previous"));
  fake.fileChoices = {path};
  window->RunCommand(ControlId::SaveProject);
  ASSERT_EQ(window->windowTitle().toStdString(), path);
  const std::string previous = ReadBytes(path);

  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window->windowTitle().toStdString(), kMainWindowTitle);
  EXPECT_EQ(program().state.ProjectPath, "");

  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Another house"));
  fake.fileChoices = {};  // the name chooser is cancelled
  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(fake.fileDialogs.size(), 2u);
  EXPECT_EQ(fake.fileDialogs[1].title, "Save Domicra project");
  EXPECT_EQ(ReadBytes(path), previous);
}

}  // namespace
}  // namespace domicra::testing
