// File > Create flyer (PDF)…: the save chooser, the flyer of what the window shows, the viewer.
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

#include "commands/flyer_command.h"
#include "support/app_fixture.h"
#include "support/run_process.h"

namespace domicra::testing {
namespace {

using FlyerMenu = AppTest;

std::string PdfText(const std::string& pdf) {
  return RunProcess({"/usr/bin/pdftotext", "-enc", "UTF-8", pdf, "-"}).out;
}

QAction* FlyerItem(MainWindow& window) {
  for (QAction* a : window.menuBar()->actions().at(0)->menu()->actions())
    if (a->text() == QStringLiteral("Create flyer (PDF)\u2026")) return a;
  return nullptr;
}

TEST_F(FlyerMenu, MakesTheFlyerOfTheWindowAndOpensIt) {
  // Typed into the window, never saved: the flyer shows the boxes, not the stored listing.
  window->SetBoxText(ControlId::ObjectName, "Stone barn with a view");
  window->SetBoxText(ControlId::Price, "275,000");
  window->SetBoxText(ControlId::AgentName, "Robin Hale");
  program().state.Extensions[static_cast<int>(Extension::SiteAddress)] = "https://example.org/barn";
  const std::string target = dir / "barn";  // the ending is added
  fake.fileChoices = {target};

  QAction* item = FlyerItem(*window);
  ASSERT_TRUE(item);
  item->trigger();

  ASSERT_EQ(fake.fileDialogs.size(), 1u);
  EXPECT_EQ(fake.fileDialogs[0].title, flyer::kFlyerChooserTitle);
  EXPECT_EQ(fake.fileDialogs[0].filter, flyer::kFlyerChooserFilter);
  EXPECT_EQ(fake.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(fake.fileDialogs[0].startFolder, program().state.SaveFolder);
  EXPECT_EQ(fake.opened, std::vector<std::string>{target + ".pdf"});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  std::string text = PdfText(target + ".pdf");
  EXPECT_NE(text.find("Stone barn with a view"), std::string::npos) << text;
  EXPECT_NE(text.find("275,000"), std::string::npos);
  EXPECT_NE(text.find("Robin Hale"), std::string::npos);
  EXPECT_NE(text.find("https://example.org/barn"), std::string::npos);
  // The listing itself stays as it was: making a flyer is not an edit.
  EXPECT_EQ(program().listing[RE_OBJECT_PRICE], "");
}

TEST_F(FlyerMenu, CancelledChooserMakesNothing) {
  window->SetBoxText(ControlId::Price, "275,000");
  FlyerItem(*window)->trigger();
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
  EXPECT_TRUE(fake.opened.empty());
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(FlyerMenu, MissingPictureIsNamedAndTheFlyerStillOpens) {
  window->SetBoxText(ControlId::Price, "275,000");
  window->SetBoxText(ControlId::TitleImage, dir / "gone/title.jpg");
  fake.fileChoices = {dir / "flyer.pdf"};
  FlyerItem(*window)->trigger();
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_NE(fake.messages[0].text.find(dir / "gone/title.jpg"), std::string::npos) << fake.messages[0].text;
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(fake.opened, std::vector<std::string>{dir / "flyer.pdf"});
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "flyer.pdf"));
}

TEST_F(FlyerMenu, FailureIsShownAndNothingOpens) {
  program().state.Extensions[static_cast<int>(Extension::SiteAddress)] = "mailto:someone@example.org";
  fake.fileChoices = {dir / "flyer.pdf"};
  FlyerItem(*window)->trigger();
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(fake.messages[0].text.find("not a web address"), std::string::npos) << fake.messages[0].text;
  EXPECT_TRUE(fake.opened.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "flyer.pdf"));
}

}  // namespace
}  // namespace domicra::testing
