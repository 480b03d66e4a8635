// The generation run with the fake platform: stops, go-ons, messages and what lands on disk.
#include <gtest/gtest.h>

#include <functional>

#include "commands/site_commands.h"
#include "site/generate_site.h"
#include "site/presenting_gif.h"
#include "site/site_rules.h"
#include "site_test_support.h"

namespace domicra::testing {
namespace {

// Fixture giving each test its own workspace, program and fake platform. The tests call
// GenerateSite with *p.platform and then read what was shown from platform, so Prepare is expected
// to connect the two.
class SiteRun : public ::testing::Test {
 public:
  SiteWorkspace w;
  Program p;
  FakePlatform platform;

  void SetUp() override {
    // The listing is filled before Prepare, the same order the stop-case loop repeats when it
    // rebuilds the workspace.
    p.document.listing = FullListing(w);
    w.Prepare(p, platform, 4);
  }

  // Every copied or generated picture lands in the ImagexOut subfolder of the output folder, under
  // a fixed target name.
  std::string Image(const std::string& name) const { return w.out + "/ImagexOut/" + name; }
  bool HasImage(const std::string& name) const { return std::filesystem::exists(Image(name)); }
  // True as soon as any one of the six site pages exists in the output folder, so a stop that
  // leaves even one page behind fails the check.
  bool AnyPageWritten() const {
    for (const char* page :
         {"index.html", "_calculator.html", "_realtor.html", "_gallery.html", "_area.html", "_plan.html"})
      if (w.Has(page)) return true;
    return false;
  }
  // ASSERT_LT only returns from this helper, not from the calling test, so the later checks in the
  // caller still run after a missing message. Every message checked here must have only an Ok
  // button.
  void ExpectMessage(size_t i, const std::string& text, const std::string& title, MessageIcon icon) {
    ASSERT_LT(i, platform.messages.size());
    EXPECT_EQ(platform.messages[i].text, text);
    EXPECT_EQ(platform.messages[i].title, title);
    EXPECT_EQ(platform.messages[i].icon, icon);
    EXPECT_EQ(platform.messages[i].buttons, MessageButtons::Ok);
  }
};

TEST_F(SiteRun, CompleteRunCopiesEveryPictureSavesAndReportsTheFolder) {
  // No chooser answer is queued here, so the save path comes from what Prepare set up, which
  // resolves to index.html in w.out.
  GenerateSite(p.document, p.session, *p.platform, p.form);
  // The chooser is the main page's: titled like the project save, starting in SaveFolder.
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0].title, "Save Domicra project");
  EXPECT_EQ(platform.fileDialogs[0].filter, "Html Web Page (*.Html)| *.Html|");
  EXPECT_EQ(platform.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(p.session.htmlOutputPath, w.out + "/index.html");
  // The folder keeps its trailing slash, and later texts and paths are built by appending to it.
  EXPECT_EQ(p.session.htmlOutputFolder, w.out + "/");
  // Exactly one change of current folder, back to the workspace folder, is expected in a complete
  // run.
  EXPECT_EQ(platform.currentFolderChanges, std::vector<std::string>{w.dir.path()});
  EXPECT_TRUE(std::filesystem::exists(w.dir / "house.qvt")) << "the project is saved";

  // The fake fixed images hold "GIF89a " plus their own name, so a byte match proves each file
  // went to the right target.
  for (const char* name : kFixedImageNames) EXPECT_EQ(ReadBytes(Image(name)), std::string("GIF89a ") + name) << name;
  EXPECT_EQ(ReadBytes(Image("agent.jpeg")), SiteWorkspace::Content("agent.jpeg"));
  // The target takes the fixed stem "title" and the source's extension as written: House.JPG gives
  // title.JPG, and the case is kept.
  EXPECT_EQ(ReadBytes(Image("title.JPG")), SiteWorkspace::Content("House.JPG"));
  EXPECT_EQ(ReadBytes(Image("area.PNG")), SiteWorkspace::Content("Area.PNG"));
  EXPECT_EQ(ReadBytes(Image("plan.gif")), SiteWorkspace::Content("plan.gif"));
  // Additional pictures are named by their field number, so kitchen.jpg in the second field
  // becomes add_2.jpg and garden.webp in the fourth becomes add_4.webp.
  EXPECT_EQ(ReadBytes(Image("add_2.jpg")), SiteWorkspace::Content("kitchen.jpg"));
  EXPECT_EQ(ReadBytes(Image("add_4.webp")), SiteWorkspace::Content("garden.webp"));
  // The full listing yields no first additional picture, so no add_1 copy may appear.
  EXPECT_FALSE(HasImage("add_1.jpg"));

  ASSERT_EQ(platform.messages.size(), 1u);
  // Success is reported once, with the folder after a CRLF, and then the main page is opened.
  ExpectMessage(0, "See the full package at:\r\n" + w.out + "/", "Web cite is created successfully !",
                MessageIcon::Information);
  EXPECT_EQ(platform.opened, std::vector<std::string>{w.out + "/index.html"});
}

TEST_F(SiteRun, CancelledOrBlankChooserWritesSavesAndShowsNothing) {
  // Both an empty optional (chooser cancelled) and an all-blank path must end the run in the same
  // way.
  for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("   ")}) {
    SiteWorkspace fresh;
    Program q;
    FakePlatform fake;
    q.document.listing = FullListing(fresh);
    fresh.Prepare(q, fake, 4);
    // A non-empty folder is set so the test can prove a stopped chooser leaves the earlier folder
    // untouched.
    q.session.htmlOutputFolder = "/kept/";
    fake.fileChoices = {answer};
    GenerateSite(q.document, q.session, *q.platform, q.form);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_TRUE(std::filesystem::is_empty(fresh.out));
    EXPECT_FALSE(std::filesystem::exists(fresh.dir / "house.qvt"));
    EXPECT_EQ(q.session.htmlOutputPath, "");
    EXPECT_EQ(q.session.htmlOutputFolder, "/kept/");
    // The current folder is set back before the blank path is noticed.
    EXPECT_EQ(fake.currentFolderChanges, std::vector<std::string>{fresh.dir.path()});
  }
}

// Each case breaks one prerequisite after a full reset and lists the exact messages that must be
// shown, in order, before the run stops.
TEST_F(SiteRun, EveryStopShowsItsMessageAndWritesNoPage) {
  struct Case {
    const char* what;
    std::function<void(SiteRun&)> breakIt;
    std::vector<ShownMessage> messages;
  };
  // The expected texts are built from w's paths. This holds because the loop resets the contents
  // of w but never its paths.
  std::vector<Case> cases = {
      {"empty data folder",
       [](SiteRun& t) { std::filesystem::remove(t.w.data + "/QV_Domicra.PDF"); },
       {{w.data + "/\r\nFolder not found!", "Error", MessageIcon::Error, MessageButtons::Ok}}},
      {"missing data folder",
       [](SiteRun& t) { t.p.session.programFolder = t.w.dir / "nowhere/"; },
       {{w.dir / "nowhere/" + "\r\nFolder not found!", "Error", MessageIcon::Error, MessageButtons::Ok}}},
      {"missing fixed image",
       [](SiteRun& t) { std::filesystem::remove(t.w.data + "/Domicra_Images/qv_head.gif"); },
       {{"File not found!\r\n/Domicra_Images/qv_head.gif", "Error", MessageIcon::Error, MessageButtons::Ok}}},
      {"missing agent photo",
       [](SiteRun& t) {
         // A relative photo name is first shown on its own together with the current folder, and
         // then the realtor error follows.
         t.p.document.listing[RE_AGENT_PHOTO] = "gone.jpg";
         t.platform.currentFolder = "/before/the/chooser";
       },
       // The current folder is the start-up folder again by then.
       {{"gone.jpg\r" + w.dir.path(), "", MessageIcon::None, MessageButtons::Ok},
        {"File not found!\r\nRealtor image", "Error", MessageIcon::Error, MessageButtons::Ok}}},
      {"empty agent photo",
       [](SiteRun& t) { t.p.document.listing[RE_AGENT_PHOTO] = ""; },
       {{"\r" + w.dir.path(), "", MessageIcon::None, MessageButtons::Ok},
        {"File not found!\r\nRealtor image", "Error", MessageIcon::Error, MessageButtons::Ok}}},
      {"missing title picture",
       [](SiteRun& t) { t.p.document.listing[RE_OBJECT_TITLEIMAGE] = t.w.pics + "/gone.JPG"; },
       {{"File not found!\r\nTitle image", "Error", MessageIcon::Error, MessageButtons::Ok}}},
  };
  // Cases run in order on one fixture. Without the reset below, a file deleted by an earlier case
  // would still be missing in the cases after it.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs on a fresh workspace whose paths the expected texts were made from.
    std::filesystem::remove_all(w.out);
    std::filesystem::create_directories(w.out);
    // Restores the manual that the "empty data folder" case deletes.
    WriteBytes(w.data + "/QV_Domicra.PDF", "manual");
    // Restores qv_head.gif, which the "missing fixed image" case deletes.
    for (const char* name : kFixedImageNames)
      WriteBytes(w.data + "/Domicra_Images/" + name, std::string("GIF89a ") + name);
    p.document.listing = FullListing(w);
    platform = FakePlatform();
    w.Prepare(p, platform, 4);
    // The first agent-photo message includes the current folder, so it is pinned to w.dir to match
    // the expected "\r" + w.dir text.
    platform.currentFolder = w.dir.path();
    c.breakIt(*this);
    GenerateSite(p.document, p.session, *p.platform, p.form);
    ASSERT_EQ(platform.messages.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i)
      ExpectMessage(i, c.messages[i].text, c.messages[i].title, c.messages[i].icon);
    // No stop may leave any of the six pages behind or open a main page.
    EXPECT_FALSE(AnyPageWritten());
    EXPECT_TRUE(platform.opened.empty());
  }
}

TEST_F(SiteRun, FilesBeforeAStopStay) {
  // A blank title picture is one of the stops, which gives this test a fixed point partway through
  // the run.
  p.document.listing[RE_OBJECT_TITLEIMAGE] = "";
  GenerateSite(p.document, p.session, *p.platform, p.form);
  // Everything up to the title picture was copied or written.
  EXPECT_TRUE(HasImage("qv_prop.gif"));
  EXPECT_TRUE(HasImage("agent.jpeg"));
  EXPECT_TRUE(HasImage("line.gif"));
  EXPECT_TRUE(HasImage("presenting.gif"));
  // The area picture would be copied after the title picture, so its absence shows the run really
  // stopped there.
  EXPECT_FALSE(HasImage("area.PNG"));
}

TEST_F(SiteRun, MissingAreaAndPlanAreReportedAndTheRunGoesOn) {
  // A stale page from an earlier run makes it visible whether the run rewrites or removes
  // _area.html when its picture is missing.
  WriteBytes(w.out + "/_area.html", "from an earlier run");
  p.document.listing[RE_OBJECT_AREA] = w.pics + "/deleted.png";
  p.document.listing[RE_OBJECT_PLAN] = "";
  GenerateSite(p.document, p.session, *p.platform, p.form);
  // Two errors and the final success report: a missing map or plan is reported but does not stop
  // the run.
  ASSERT_EQ(platform.messages.size(), 3u);
  ExpectMessage(0, "File not found!\r\nMap image", "Error", MessageIcon::Error);
  ExpectMessage(1, "File not found!\r\nPlan image", "Error", MessageIcon::Error);
  EXPECT_EQ(platform.messages[2].title, "Web cite is created successfully !");
  EXPECT_EQ(ReadBytes(w.out + "/_area.html"), "from an earlier run");
  EXPECT_FALSE(w.Has("_plan.html"));
  EXPECT_TRUE(w.Has("_gallery.html"));
  // The source deleted.png would have given area.png, and nothing by that name may appear.
  EXPECT_FALSE(HasImage("area.png"));
  // The main page links to both pages in any case.
  EXPECT_NE(w.Page("index.html").find("_area.html"), std::string::npos);
  EXPECT_NE(w.Page("index.html").find("_plan.html"), std::string::npos);
}

// All five additional-picture fields are filled, and only the third source is then deleted.
TEST_F(SiteRun, MissingAdditionalPictureEmptiesOnlyItsField) {
  for (int n = 1; n <= 5; ++n)
    p.document.listing[AdditionalPicture(n)] = w.Picture("extra" + std::to_string(n) + ".jpg");
  std::filesystem::remove(p.document.listing[RE_OBJECT_DOP3]);
  GenerateSite(p.document, p.session, *p.platform, p.form);
  // The field of the missing picture is cleared in the document itself, not only skipped.
  EXPECT_EQ(p.document.listing[RE_OBJECT_DOP3], "");
  for (int n : {1, 2, 4, 5}) {
    EXPECT_EQ(p.document.listing[AdditionalPicture(n)], w.pics + "/extra" + std::to_string(n) + ".jpg");
    EXPECT_EQ(ReadBytes(Image("add_" + std::to_string(n) + ".jpg")),
              SiteWorkspace::Content("extra" + std::to_string(n) + ".jpg"));
  }
  EXPECT_FALSE(HasImage("add_3.jpg"));
  // The single message is the final report; no error is shown for the missing additional picture.
  ASSERT_EQ(platform.messages.size(), 1u) << "a missing additional picture shows nothing";
}

TEST_F(SiteRun, LineAndPresentingGifsAreWrittenExactly) {
  std::filesystem::create_directories(w.out + "/ImagexOut");
  // A 4000-byte file already in place checks that the 50-byte write truncates rather than
  // overlays.
  WriteBytes(Image("line.gif"), std::string(4000, 'x'));
  GenerateSite(p.document, p.session, *p.platform, p.form);
  EXPECT_EQ(ReadBytes(Image("line.gif")), std::string(50, '\0'));
  std::string presenting = ReadBytes(Image("presenting.gif"));
  EXPECT_EQ(presenting, std::string(site::PresentingGif()));
  // The bytes built into the program must equal the checked-in source GIF.
  EXPECT_EQ(presenting, ReadBytes(std::string(DOMICRA_FIXTURES) + "/../../src/site/presenting.gif"));
  // A GIF of 469 x 77 pixels.
  ASSERT_GE(presenting.size(), 10u);
  EXPECT_EQ(presenting.substr(0, 6), "GIF89a");
  // Reads a little-endian 16-bit value. In a GIF header, offset 6 holds the width and offset 8 the
  // height, so 469 is stored as the bytes 0xD5, 0x01.
  auto u16 = [&](size_t at) {
    return static_cast<unsigned char>(presenting[at]) | static_cast<unsigned char>(presenting[at + 1]) << 8;
  };
  EXPECT_EQ(u16(6), 469);
  EXPECT_EQ(u16(8), 77);
}

// Each target starts at 100000 bytes, far longer than its new content, so any bytes left over
// after the write would show up in the comparisons below.
TEST_F(SiteRun, LongerTargetsAreCutToTheNewLength) {
  std::filesystem::create_directories(w.out + "/ImagexOut");
  WriteBytes(Image("title.JPG"), std::string(100000, 'o'));
  WriteBytes(Image("m_gallery.gif"), std::string(100000, 'o'));
  WriteBytes(w.out + "/index.html", std::string(100000, 'o'));
  WriteBytes(w.out + "/_gallery.html", std::string(100000, 'o'));
  GenerateSite(p.document, p.session, *p.platform, p.form);
  EXPECT_EQ(ReadBytes(Image("title.JPG")), SiteWorkspace::Content("House.JPG"));
  EXPECT_EQ(ReadBytes(Image("m_gallery.gif")), "GIF89a m_gallery.gif");
  EXPECT_EQ(ReadBytes(w.out + "/index.html"), ReadBytes(kSiteFixtures + "/full/index.html"));
  EXPECT_EQ(ReadBytes(w.out + "/_gallery.html"), ReadBytes(kSiteFixtures + "/full/_gallery.html"));
}

// Source and target are the same file here, so the copy must not truncate the target before it
// reads the source.
TEST_F(SiteRun, PictureAlreadyInTheImageFolderKeepsItsBytes) {
  std::filesystem::create_directories(w.out + "/ImagexOut");
  WriteBytes(Image("title.JPG"), PictureBytes("title.JPG", "the only copy"));
  p.document.listing[RE_OBJECT_TITLEIMAGE] = Image("title.JPG");
  GenerateSite(p.document, p.session, *p.platform, p.form);
  EXPECT_EQ(ReadBytes(Image("title.JPG")), PictureBytes("title.JPG", "the only copy"));
}

// Calls WriteSite directly, without the chooser, so the output path and folder are set by hand.
TEST_F(SiteRun, FilesThatCannotBeWrittenAreListedInsteadOfSuccess) {
  // A folder where a page or a picture should go is not replaced by a file, and the run replaces
  // none of the site's files.
  std::filesystem::create_directories(w.out + "/_realtor.html");
  std::filesystem::create_directories(w.out + "/ImagexOut/plan.gif");
  site::SiteRunResult result;
  platform.fileChoices.clear();
  p.session.htmlOutputPath = w.out + "/index.html";
  p.session.htmlOutputFolder = w.out + "/";
  result = WriteSite(p.document, p.session, *p.platform);
  EXPECT_TRUE(result.stopped == false);
  EXPECT_FALSE(result.Complete());
  // One failure for each folder that blocks a file: plan.gif and _realtor.html.
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.pagesWritten, 0);
  ASSERT_EQ(platform.messages.size(), 1u);
  const ShownMessage& m = platform.messages[0];
  EXPECT_EQ(m.title, "Error");
  EXPECT_EQ(m.icon, MessageIcon::Error);
  // A short summary; the files and their reasons, one a line, in the details.
  EXPECT_EQ(m.text, "The web site was not written: 2 files could not be written, so no file of the site was replaced.");
  // One line per failed file, joined by CRLF. A copied picture also names its source in
  // parentheses, while a page does not.
  EXPECT_EQ(m.details, w.out + "/ImagexOut/plan.gif (from " + w.pics +
                           "/plan.gif): it is a folder, not a regular file\r\n" + w.out +
                           "/_realtor.html: it is a folder, not a regular file");
  // No other page is written, the folders stay, and no main page is opened.
  EXPECT_FALSE(w.Has("_gallery.html"));
  EXPECT_FALSE(w.Has("index.html"));
  EXPECT_TRUE(std::filesystem::is_directory(w.out + "/_realtor.html"));
  EXPECT_TRUE(std::filesystem::is_directory(w.out + "/ImagexOut/plan.gif"));
  EXPECT_TRUE(platform.opened.empty());
}

// When the image folder cannot be created, the pages are still written (index.html exists), and
// the final report says "incomplete" instead of success.
TEST_F(SiteRun, ImageFolderThatCannotBeCreatedIsListed) {
  WriteBytes(w.out + "/ImagexOut", "a file in the way");
  GenerateSite(p.document, p.session, *p.platform, p.form);
  ASSERT_FALSE(platform.messages.empty());
  const ShownMessage& last = platform.messages.back();
  EXPECT_EQ(last.title, "Error");
  EXPECT_EQ(last.text, "The web site is incomplete: 1 file could not be written.");
  EXPECT_EQ(last.details, w.out + "/ImagexOut: File exists");
  for (const ShownMessage& m : platform.messages) EXPECT_NE(m.title, "Web cite is created successfully !");
  EXPECT_TRUE(w.Has("index.html"));
}

// PictureExt takes everything after the last dot in the whole path, even across a slash
// ("/pics.old/house" gives "old/house"), and the whole string when there is no dot. ImageFolder
// collapses repeated trailing slashes.
TEST(SiteRules, PictureExtImageFolderAndMainPageName) {
  EXPECT_EQ(site::PictureExt("/pics/House.JPG"), "JPG");
  EXPECT_EQ(site::PictureExt("/pics/photo.final.jpeg"), "jpeg");
  EXPECT_EQ(site::PictureExt("/pics.old/house"), "old/house");
  EXPECT_EQ(site::PictureExt("house"), "house");
  EXPECT_EQ(site::PictureExt(""), "");
  EXPECT_EQ(site::ImageFolder("/srv/site/"), "/srv/site/ImagexOut");
  EXPECT_EQ(site::ImageFolder("/srv/site//"), "/srv/site/ImagexOut");
  EXPECT_EQ(site::ImageFolder("/"), "/ImagexOut");
  EXPECT_EQ(site::MainPageName("/srv/site/Home Page.html"), "Home Page.html");
  EXPECT_EQ(site::MainPageName("page.html"), "page.html");
}

// Only an existing, non-hidden regular file counts: a dot-name, a folder, a missing path and an
// empty path are all rejected.
TEST(SiteRules, PictureExistsOnlyForVisibleOrdinaryFiles) {
  TempDir d;
  WriteBytes(d / "a.jpg", PictureBytes("a.jpg", "x"));
  WriteBytes(d / ".hidden.jpg", PictureBytes("a.jpg", "x"));
  std::filesystem::create_directories(d / "folder.jpg");
  EXPECT_TRUE(site::PictureExists(d / "a.jpg"));
  EXPECT_FALSE(site::PictureExists(d / ".hidden.jpg"));
  EXPECT_FALSE(site::PictureExists(d / "folder.jpg"));
  EXPECT_FALSE(site::PictureExists(d / "none.jpg"));
  EXPECT_FALSE(site::PictureExists(""));
}

TEST_F(SiteRun, AValueThatWouldNotReadBackStopsBeforeTheSite) {
  // A line break in a one-line field: the save refuses it and keeps the listing as saved last,
  // so no site is made from values the window no longer shows.
  p.document.listing[RE_COMPANY] = "Acme\r\nRealty";
  GenerateSite(p.document, p.session, *p.platform, p.form);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].title, "Error");
  EXPECT_NE(platform.messages[0].text.find("Nothing was written."), std::string::npos) << platform.messages[0].text;
  EXPECT_FALSE(AnyPageWritten());
  EXPECT_FALSE(std::filesystem::exists(w.dir / "house.qvt"));
  EXPECT_TRUE(platform.opened.empty());
}

}  // namespace
}  // namespace domicra::testing
