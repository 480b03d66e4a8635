// The unsaved-changes check through the real window.
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

using ChangeCheck = AppTest;

// A project file with some data, as the program writes it.
std::string ProjectWith(const std::string& colourValue) {
  Listing l;
  SetDefaultLabels(l);
  l[RE_COMPANY] = "Acme Realty";
  l[RE_OBJECT_NAME] = "Maple House";
  l[RE_OBJECT_SQFT_NAME] = "Living area";
  l[RE_VIRTUAL_TOUR] = "0";
  l[RE_HTML_COLOR] = colourValue;
  return ProjectFileText(l, LocalDate{2026, 1, 2});
}

TEST_F(ChangeCheck, NoQuestionAfterStartUp) {
  window->RunCommand(kCmdNewProject);
  window->RunCommand(kCmdOpenProject);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
}

TEST_F(ChangeCheck, ATypedAndDeletedLetterIsNoChange) {
  QTest::keyClicks(Box(1029), QStringLiteral("x"));
  QTest::keyClick(Box(1029), Qt::Key_Backspace);
  QTest::keyClicks(MultiBox(1088), QStringLiteral("y"));
  QTest::keyClick(MultiBox(1088), Qt::Key_Backspace);
  window->RunCommand(kCmdNewProject);
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ChangeCheck, AColourChangeAsksAndOkStopsOpen) {
  window->MenuItem(1307)->trigger();
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(kCmdOpenProject);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, kChangeQuestion);
  EXPECT_EQ(fake.messages[0].title, "Warning");
  EXPECT_EQ(fake.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(fake.fileDialogs.empty());

  fake.answers = {MessageAnswer::Cancel};
  window->RunCommand(kCmdOpenProject);
  EXPECT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
}

TEST_F(ChangeCheck, NewProjectTwiceAfterALoadAsksTheSecondTime) {
  const std::string path = dir / "loaded.qvt";
  WriteBytes(path, ProjectWith("0"));
  fake.fileChoices = {path};
  window->RunCommand(kCmdOpenProject);
  ASSERT_EQ(window->BoxText(1005), "Acme Realty");
  EXPECT_TRUE(fake.messages.empty());

  window->RunCommand(kCmdNewProject);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(window->BoxText(1005), "");
  EXPECT_EQ(window->BoxText(1057), " SQFT");

  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(kCmdNewProject);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
  // The first New detached the loaded file: the program's own title, no project file.
  EXPECT_EQ(window->windowTitle().toStdString(), kMainWindowTitle);
  EXPECT_EQ(program().state.ProjectPath, "");
}

TEST_F(ChangeCheck, ALoadedColourOf03ChecksLightOrangeAndReportsAChange) {
  const std::string path = dir / "orange.qvt";
  WriteBytes(path, ProjectWith("03"));
  fake.fileChoices = {path};
  window->RunCommand(kCmdOpenProject);
  for (int id = 1305; id <= 1311; ++id) EXPECT_EQ(window->MenuItem(id)->isChecked(), id == 1308) << id;
  EXPECT_EQ(program().state.HtmlColorIndex, 3);
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(kCmdNewProject);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
}

TEST_F(ChangeCheck, ResetNamesAfterALoadIsAChangeButClearFieldsKeepsTheRest) {
  const std::string path = dir / "loaded.qvt";
  WriteBytes(path, ProjectWith("2"));
  fake.fileChoices = {path};
  window->RunCommand(kCmdOpenProject);
  window->SetCheckState(1706, 1);
  program().listing[RE_VIRTUAL_TOUR] = "1";
  window->RunCommand(kCmdResetFieldNames);
  EXPECT_EQ(window->BoxText(1057), " SQFT");
  EXPECT_EQ(program().listing[RE_OBJECT_SQFT_NAME], "Living area");
  window->RunCommand(kCmdClearFields);
  EXPECT_EQ(window->CheckState(1706), 1);
  EXPECT_TRUE(window->MenuItem(1307)->isChecked());
  EXPECT_EQ(program().state.HtmlColorIndex, 2);
  EXPECT_TRUE(fake.messages.empty());
  fake.answers = {MessageAnswer::Ok};
  window->RunCommand(kCmdNewProject);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
}

}  // namespace
}  // namespace domicra::testing
