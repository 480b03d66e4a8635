// Save and New Project in the real main window: a value that would not read back names its box,
// and New Project detaches the project file.
#include "support/app_fixture.h"
#include "listing/text.h"

namespace domicra::testing {
namespace {

using SafeSave = AppTest;

TEST_F(SafeSave, BoxesAreNamedByTheirCaptions) {
  struct Case {
    int control;
    const char* name;
  } cases[] = {
      {1005, "Company"},           {1025, "Realtor's resume"}, {1023, "Title of the resume"},
      {1088, "Real Estate comments"}, {1048, "MLS ID"},        {1011, "Realtor's photo"},
      {1090, "Area"},              {1096, "Add.1"},            {1705, "Add.5"},
      {1057, "name SQFT"},
  };
  for (const auto& c : cases) EXPECT_EQ(window->BoxName(c.control), c.name) << c.control;
  // A name box shows the user's own name, and so does the box it names.
  window->SetBoxText(1095, "  Kitchen ");
  EXPECT_EQ(window->BoxName(1096), "Kitchen");
}

TEST_F(SafeSave, ValueThatWouldNotReadBackNamesTheBoxAndWritesNothing) {
  const std::string path = dir / "house.qvt";
  QTest::keyClicks(Box(1005), QStringLiteral("Acme"));
  fake.fileChoices = {path};
  window->RunCommand(kCmdSaveProject);
  ASSERT_TRUE(fake.messages.empty());
  const std::string saved = ReadBytes(path);
  const Listing listing = program().listing;

  QTest::keyClicks(MultiBox(1088), QStringLiteral("Sunny"));
  QTest::keyClick(MultiBox(1088), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(MultiBox(1088), QStringLiteral("##RE_OBJECT_PRICE = 1"));
  window->RunCommand(kCmdSaveProject);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].title, "Error");
  EXPECT_EQ(fake.messages[0].text, SaveFailedText(path) +
                                       "\r\n\"Real Estate comments\" (RE_OBJECT_COMMENTS): line 2 would read as the "
                                       "key line of ##RE_OBJECT_PRICE\r\nNothing was written.");
  EXPECT_EQ(ReadBytes(path), saved);
  EXPECT_EQ(program().listing, listing);
  EXPECT_EQ(window->BoxText(1088), "Sunny\r\n##RE_OBJECT_PRICE = 1") << "the box keeps what was typed";
}

TEST_F(SafeSave, NewProjectDetachesTheFileAndRestoresTheTitle) {
  const std::string path = dir / "previous.qvt";
  QTest::keyClicks(Box(1005), QStringLiteral("Previous"));
  fake.fileChoices = {path};
  window->RunCommand(kCmdSaveProject);
  ASSERT_EQ(window->windowTitle().toStdString(), path);
  const std::string previous = ReadBytes(path);

  QTest::keyClick(window->Control(1005), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window->windowTitle().toStdString(), kMainWindowTitle);
  EXPECT_EQ(program().state.ProjectPath, "");

  QTest::keyClicks(Box(1005), QStringLiteral("Another house"));
  fake.fileChoices = {};  // the name chooser is cancelled
  QTest::keyClick(window->Control(1005), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(fake.fileDialogs.size(), 2u);
  EXPECT_EQ(fake.fileDialogs[1].title, "Save Domicra project");
  EXPECT_EQ(ReadBytes(path), previous);
}

}  // namespace
}  // namespace domicra::testing
