// File > Import listing… in the window: the listing's pictures are downloaded off the window's
// thread, with a progress window whose Cancel leaves the window's listing as it was.
#include <QProgressDialog>
#include <QPushButton>
#include <filesystem>

#include "commands/import_command.h"
#include "project/form_sync.h"
#include "support/app_fixture.h"
#include "support/http_server.h"
#include "support/picture_bytes.h"
#include "support/stalling_server.h"

namespace domicra::testing {
namespace {

using ImportProgress = AppTest;

std::string OneListing(const std::string& firstPicture, const std::string& secondPicture) {
  return R"({"value":[{"ListingId":"OAK-7","ListPrice":412000,"UnparsedAddress":"7 Oak Row",
    "Media":[{"Order":1,"MediaURL":")" + firstPicture + R"("},{"Order":2,"MediaURL":")" + secondPicture + R"("}]}]})";
}

TEST_F(ImportProgress, CancelWhileDownloadingKeepsTheWindowsListing) {
  HttpServer served;
  ASSERT_EQ(served.Start(), "");
  WriteBytes(served.dir() / "front.jpg", PictureBytes("front.jpg", "front"));
  StallingServer stalling("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n0123");
  ASSERT_EQ(stalling.Start(), "");
  // The first picture arrives, the second stalls until Cancel.
  WriteBytes(dir / "one.json", OneListing(served.Url("/front.jpg"), stalling.Url("/kitchen.jpg")));
  window->SetBoxText(ControlId::Price, "$99,000");
  window->SetBoxText(ControlId::ObjectAddress, "1 Elm Court");
  // As the change check leaves them, so that it changes nothing itself.
  program().document.listing[RE_VIRTUAL_TOUR] = "0";
  program().document.listing[RE_HTML_COLOR] = "0";
  // The typed values reach the document when the window is captured, as the change check does.
  CaptureWindow(program().document, *program().form);
  const Listing before = program().document.listing;
  fake.answers.push_back(MessageAnswer::No);  // the change check: keep the typed values unsaved
  fake.fileChoices = {dir / "one.json"};

  const CancelledProgress seen = CancelProgressOnceShown(window.get(), QStringLiteral("importProgress"), [this] {
    window->MenuItem(ControlId::ImportListing)->trigger();
  });

  ASSERT_TRUE(seen.shown) << "the import ended before its progress window showed";
  EXPECT_EQ(seen.title.toStdString(), kImportChooserTitle);
  EXPECT_EQ(seen.label, QStringLiteral("Downloading the pictures\u2026"));
  EXPECT_EQ(seen.maximum, 2);
  EXPECT_GE(seen.ticks, 10) << "the window's events were handled while the pictures were downloaded";
  EXPECT_EQ(stalling.Requests(), 1);
  // Nothing of the listing reached the window; what was typed is still there, unsaved.
  EXPECT_EQ(window->BoxText(ControlId::Price), "$99,000");
  EXPECT_EQ(window->BoxText(ControlId::ObjectAddress), "1 Elm Court");
  EXPECT_EQ(program().document.listing, before);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kChangeQuestion});
  // The picture that came whole is kept for the next import; no partial file of the other.
  EXPECT_EQ(ReadBytes(dir / "pictures/OAK-7-3.jpg"), PictureBytes("front.jpg", "front"));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "pictures")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"OAK-7-3.jpg"});
  EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("importProgress")), nullptr);
}

TEST_F(ImportProgress, DownloadedPicturesAreShownWithTheListing) {
  HttpServer served;
  ASSERT_EQ(served.Start(), "");
  WriteBytes(served.dir() / "front.jpg", PictureBytes("front.jpg", "front"));
  WriteBytes(served.dir() / "kitchen.jpg", PictureBytes("kitchen.jpg", "kitchen"));
  WriteBytes(dir / "one.json", OneListing(served.Url("/front.jpg"), served.Url("/kitchen.jpg")));
  fake.fileChoices = {dir / "one.json"};
  window->MenuItem(ControlId::ImportListing)->trigger();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_EQ(window->BoxText(ControlId::ObjectAddress), "7 Oak Row");
  EXPECT_EQ(window->BoxText(ControlId::TitleImage), dir / "pictures/OAK-7-3.jpg");
  EXPECT_EQ(window->BoxText(ControlId::Additional1), dir / "pictures/OAK-7-5.jpg");
  EXPECT_EQ(ReadBytes(dir / "pictures/OAK-7-5.jpg"), PictureBytes("kitchen.jpg", "kitchen"));
}

}  // namespace
}  // namespace domicra::testing
