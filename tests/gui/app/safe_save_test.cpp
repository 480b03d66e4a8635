// Save and New Project in the real main window: a value that would not read back names its box,
// New Project detaches the project file and drops the picture comments, and F9 makes no site when
// the save before it fails.
#include <sys/stat.h>

#include <filesystem>

#include "commands/project_commands.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "platform/temporary.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/app_fixture.h"
#include "support/picture_bytes.h"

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
  const Listing listing = program().document.saved;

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
  EXPECT_EQ(program().document.saved, listing);
  EXPECT_TRUE(program().document.Changed()) << "the refused value is still to be saved";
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
  EXPECT_EQ(program().session.projectPath, "");

  QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Another house"));
  fake.fileChoices = {};  // the name chooser is cancelled
  QTest::keyClick(window->Control(ControlId::Company), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(fake.fileDialogs.size(), 2u);
  EXPECT_EQ(fake.fileDialogs[1].title, "Save Domicra project");
  EXPECT_EQ(ReadBytes(path), previous);
}

// F9 saves the project before it writes the site; when that save fails for any reason the window's
// values are in no file, and no site is made from them.
TEST_F(SafeSave, F9MakesNoSiteWhenTheSaveBeforeItFails) {
  struct Case {
    const char* name;
    std::function<void(const std::string& project)> spoil;  // makes the next save fail; null: it works
    std::string reason;                                     // the save's reason on the message's last lines
  };
  const std::vector<Case> cases = {
      {"saved", nullptr, ""},
      {"read-only file", [](const std::string& project) { ::chmod(project.c_str(), 0444); }, fs::kReadOnlyReason},
      {"changed on disk",
       [](const std::string& project) { WriteBytes(project, ReadBytes(project) + ";edited elsewhere\r\n"); },
       std::string(fs::kChangedOnDiskReason) + "\r\nSave Project As keeps your changes in another file."},
      {"full disk",
       [](const std::string& project) {
         // The save writes the project's temporary (or the file itself, in place).
         fs::faults::SetHook([project](fs::faults::Op op, std::string_view path, std::size_t*) {
           const bool ours = path == project || fs::IsTemporaryOf(FileNameOf(path), FileNameOf(project));
           return op == fs::faults::Op::Write && ours ? ENOSPC : 0;
         });
       },
       fs::ReasonText(ENOSPC)},
      {"refused value",
       [this](const std::string&) { window->SetBoxText(ControlId::Comments, "Sunny\r\n##RE_OBJECT_PRICE = 1"); },
       "\"Real Estate comments\" (RE_OBJECT_COMMENTS): line 2 would read as the key line of ##RE_OBJECT_PRICE\r\n"
       "Nothing was written."},
  };
  const std::string stage = DOMICRA_STAGE;
  ASSERT_TRUE(std::filesystem::is_directory(stage + "/Domicra_Images")) << "stage the site images first";
  program().session.programFolder = stage + "/";
  WriteBytes(dir / "agent.jpg", PictureBytes("agent.jpg", "photo bytes"));
  WriteBytes(dir / "front.jpg", PictureBytes("front.jpg", "title bytes"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A project saved with one price, then another price typed into the window.
    const std::string project = dir / (std::string(c.name) + ".qvt");
    const std::string site = dir / (std::string(c.name) + " site");
    std::filesystem::create_directory(site);
    window->RunCommand(ControlId::ClearFields);
    window->SetBoxText(ControlId::Comments, "");
    window->SetBoxText(ControlId::AgentPhoto, dir / "agent.jpg");
    window->SetBoxText(ControlId::TitleImage, dir / "front.jpg");
    window->SetBoxText(ControlId::Price, "100,000");
    fake.fileChoices = {project};
    window->RunCommand(ControlId::SaveProjectAs);
    ASSERT_EQ(ReadBytes(project).find("250,000"), std::string::npos);
    window->SetBoxText(ControlId::Price, "250,000");
    if (c.spoil) c.spoil(project);
    const std::string before = ReadBytes(project);
    fake.messages.clear();
    fake.opened.clear();
    fake.fileChoices = {site + "/index.html"};

    window->RunCommand(ControlId::CreateSite);
    fs::faults::SetHook(nullptr);

    if (!c.spoil) {
      EXPECT_NE(ReadBytes(project).find("250,000"), std::string::npos);
      EXPECT_NE(ReadBytes(site + "/index.html").find("250,000"), std::string::npos);
      ASSERT_FALSE(fake.messages.empty());
      EXPECT_EQ(fake.messages.back().title, "Web cite is created successfully !");
      EXPECT_EQ(fake.opened, std::vector<std::string>{site + "/index.html"});
      continue;
    }
    // The save's own message, and nothing after it: no site, no success, nothing opened.
    ASSERT_EQ(MessageTexts().size(), 1u) << ::testing::PrintToString(MessageTexts());
    EXPECT_EQ(fake.messages[0].title, "Error");
    EXPECT_EQ(fake.messages[0].text, SaveFailedText(project) + "\r\n" + c.reason);
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_TRUE(std::filesystem::is_empty(site));
    EXPECT_EQ(ReadBytes(project), before);
    EXPECT_EQ(window->BoxText(ControlId::Price), "250,000") << "the window keeps what was typed";
    ::chmod(project.c_str(), 0644);
  }
}

// New Project drops the picture comments with the rest of the listing; the page colour and the
// virtual tour tick stay, as Clear leaves them.
TEST_F(SafeSave, NewProjectDropsThePictureCommentsAndKeepsColourAndTour) {
  struct Case {
    const char* name;
    bool tour;
    ControlId colour;
  };
  const Case cases[] = {
      {"tour ticked, light blue", true, ControlId::ColourLightBlue},
      {"no tour, standard", false, ControlId::ColourStandard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string previous = dir / (std::string(c.name) + ".qvt");
    QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Previous"));
    for (int n = 1; n <= 5; ++n) program().document.listing[AdditionalComment(n)] = "Comment " + std::to_string(n);
    window->SetCheckState(ControlId::VirtualTour, c.tour ? 1 : 0);
    window->MenuItem(c.colour)->trigger();
    fake.fileChoices = {previous};
    window->RunCommand(ControlId::SaveProject);
    ASSERT_NE(ReadBytes(previous).find("Comment 5"), std::string::npos);

    QTest::keyClick(window->Control(ControlId::Company), Qt::Key_N, Qt::ControlModifier);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(program().document.listing[AdditionalComment(n)], "") << n;
    EXPECT_EQ(window->CheckState(ControlId::VirtualTour), c.tour ? 1 : 0);
    EXPECT_TRUE(window->MenuItem(c.colour)->isChecked());

    // The new listing's file holds none of the previous comments.
    const std::string next = dir / (std::string(c.name) + " next.qvt");
    QTest::keyClicks(Box(ControlId::Company), QStringLiteral("Next"));
    fake.fileChoices = {next};
    window->RunCommand(ControlId::SaveProject);
    const std::string saved = ReadBytes(next);
    ASSERT_NE(saved.find("Next"), std::string::npos);
    EXPECT_EQ(saved.find("Comment "), std::string::npos) << saved;
    EXPECT_NE(ReadBytes(previous).find("Comment 5"), std::string::npos) << "the previous file keeps its comments";
    window->RunCommand(ControlId::NewProject);
  }
}

}  // namespace
}  // namespace domicra::testing
