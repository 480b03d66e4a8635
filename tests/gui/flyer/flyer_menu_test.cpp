// File > Create flyer (PDF)…: the save chooser, the flyer of what the window shows, the viewer;
// the question before an existing file is replaced, the refusal of anything but a file, and the
// progress window with Cancel while the flyer is made off the window's thread.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QImageWriter>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <cstring>
#include <filesystem>

#include "commands/flyer_command.h"
#include "support/app_fixture.h"
#include "support/run_process.h"

namespace domicra::testing {
namespace {

using FlyerMenu = AppTest;

// Runs pdftotext with UTF-8 output and "-" as the output name, so the text arrives on standard
// output; only that output is returned, so an unreadable or missing PDF yields empty text and the
// find checks below fail instead of crashing.
std::string PdfText(const std::string& pdf) {
  return RunProcess({"/usr/bin/pdftotext", "-enc", "UTF-8", pdf, "-"}).out;
}

// Looks only in the first top-level menu and matches the whole action text exactly, ampersand and
// tab-separated shortcut included; any change to that text makes it return nullptr.
QAction* FlyerItem(MainWindow& window) {
  for (QAction* a : window.menuBar()->actions().at(0)->menu()->actions())
    if (a->text() == QStringLiteral("Create &flyer (PDF)\u2026\tCtrl+Shift+F")) return a;
  return nullptr;
}

TEST_F(FlyerMenu, MakesTheFlyerOfTheWindowAndOpensIt) {
  // Typed into the window, never saved: the flyer shows the boxes, not the stored listing.
  window->SetBoxText(ControlId::ObjectName, "Stone barn with a view");
  window->SetBoxText(ControlId::Price, "275,000");
  window->SetBoxText(ControlId::AgentName, "Robin Hale");
  program().document.listing[Extension::SiteAddress] = "https://example.org/barn";
  // The chooser's answer has no ending, and the command appends ".pdf", so the file made and
  // opened is target + ".pdf".
  const std::string target = dir / "barn";  // the ending is added
  fake.fileChoices = {target};

  QAction* item = FlyerItem(*window);
  ASSERT_TRUE(item);
  item->trigger();

  // Exactly one chooser is shown: a save chooser with the flyer's own title and filter, starting
  // in the session's save folder.
  ASSERT_EQ(fake.fileDialogs.size(), 1u);
  EXPECT_EQ(fake.fileDialogs[0].title, flyer::kFlyerChooserTitle);
  EXPECT_EQ(fake.fileDialogs[0].filter, flyer::kFlyerChooserFilter);
  EXPECT_EQ(fake.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(fake.fileDialogs[0].startFolder, program().session.saveFolder);
  EXPECT_EQ(fake.opened, std::vector<std::string>{target + ".pdf"});
  // No message of any kind is shown on the successful path.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  std::string text = PdfText(target + ".pdf");
  EXPECT_NE(text.find("Stone barn with a view"), std::string::npos) << text;
  EXPECT_NE(text.find("275,000"), std::string::npos);
  EXPECT_NE(text.find("Robin Hale"), std::string::npos);
  EXPECT_NE(text.find("https://example.org/barn"), std::string::npos);
  // Making a flyer is not a save: the saved copy stays as it was, and the typed price is still an
  // unsaved change of the listing.
  EXPECT_EQ(program().document.saved[RE_OBJECT_PRICE], "");
  // The typed price reaches the listing while the saved copy stays empty, so the document still
  // counts as changed.
  EXPECT_EQ(program().document.listing[RE_OBJECT_PRICE], "275,000");
  EXPECT_TRUE(program().document.Changed());
}

// No file choice is queued on the fake, so the chooser gives nothing back, and the command must
// stop there.
TEST_F(FlyerMenu, CancelledChooserMakesNothing) {
  window->SetBoxText(ControlId::Price, "275,000");
  FlyerItem(*window)->trigger();
  EXPECT_EQ(fake.fileDialogs.size(), 1u);
  EXPECT_TRUE(fake.opened.empty());
  EXPECT_TRUE(fake.messages.empty());
  // The test folder stays empty, so no flyer file and no leftover file of any kind is written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The title picture's path lies in a folder that does not exist; the command reports that path
// once with an exclamation icon, yet it still writes and opens the flyer.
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

// A mailto address is refused as "not a web address" with an error icon; nothing is opened, and no
// file is left at the target.
TEST_F(FlyerMenu, FailureIsShownAndNothingOpens) {
  program().document.listing[Extension::SiteAddress] = "mailto:someone@example.org";
  fake.fileChoices = {dir / "flyer.pdf"};
  FlyerItem(*window)->trigger();
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(fake.messages[0].text.find("not a web address"), std::string::npos) << fake.messages[0].text;
  EXPECT_TRUE(fake.opened.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "flyer.pdf"));
}

// What a target is, links not followed; 0 when nothing is there.
mode_t TypeAt(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so the "link to a device" case reports S_IFLNK rather than the
  // character device of /dev/null. Masking with S_IFMT keeps only the type bits, so the before and
  // after values compare file kinds, not permissions.
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Counts the entries whose names start with a dot; the tests expect 0 after each run, so any
// hidden file the flyer command leaves behind fails them.
int HiddenFiles(const std::string& folder) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') ++n;
  return n;
}

TEST_F(FlyerMenu, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* name;
    std::deque<MessageAnswer> answers;
    std::vector<std::string> choices;  // names in the case's folder, as typed (the ending is added)
    std::string written;               // the file made and opened; empty: none
  };
  // The answers queue holds the replies to the replace question, and the choices queue holds the
  // chooser's results. "no, then cancel" has a single choice, so the second chooser gets nothing
  // back and no file is written. "no, then another name" gets "new", which becomes new.pdf.
  const Case cases[] = {
      {"yes", {MessageAnswer::Yes}, {"old"}, "old.pdf"},
      {"no, then cancel", {MessageAnswer::No}, {"old"}, ""},
      {"no, then another name", {MessageAnswer::No}, {"old", "new"}, "new.pdf"},
  };
  window->SetBoxText(ControlId::ObjectName, "Stone barn with a view");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works in its own folder, named after the case, with a fresh old.pdf, and the
    // fake's records are cleared; this keeps one case's files and answers from leaking into the
    // next.
    const std::string folder = dir / c.name;
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "/old.pdf", "last week's flyer");
    fake.messages.clear();
    fake.opened.clear();
    fake.fileDialogs.clear();
    fake.answers = c.answers;
    fake.fileChoices.clear();
    for (const std::string& name : c.choices) fake.fileChoices.push_back(folder + "/" + name);

    FlyerItem(*window)->trigger();

    // One question, about the existing file; No opens the chooser again in its folder.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, flyer::FlyerReplaceQuestion(folder + "/old.pdf"));
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::Exclamation);
    // After No, the chooser is opened a second time, and it starts in the existing file's folder,
    // given with a trailing slash.
    const bool no = c.answers.front() == MessageAnswer::No;
    ASSERT_EQ(fake.fileDialogs.size(), no ? 2u : 1u);
    if (no) {
      EXPECT_EQ(fake.fileDialogs[1].startFolder, folder + "/");
    }
    const bool replaced = c.written == "old.pdf";
    // old.pdf keeps its original bytes in every case except "yes".
    EXPECT_EQ(ReadBytes(folder + "/old.pdf") == "last week's flyer", !replaced);
    if (c.written.empty()) {
      EXPECT_TRUE(fake.opened.empty());
    } else {
      EXPECT_EQ(fake.opened, std::vector<std::string>{folder + "/" + c.written});
      EXPECT_NE(PdfText(folder + "/" + c.written).find("Stone barn with a view"), std::string::npos);
    }
    EXPECT_EQ(HiddenFiles(folder), 0);
  }
}

// Each case puts something other than a regular file at the target. The command must refuse with
// an error naming what it found, and TypeAt confirms the thing is still there unchanged.
TEST_F(FlyerMenu, OnlyAFileIsReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* what;
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "a folder"},
      {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "a FIFO"},
      {"socket",
       [](const std::string& p) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // Copies the path together with its terminating zero, capped one byte short of sun_path,
         // so the zero-initialised last byte always ends the string.
         std::memcpy(address.sun_path, p.c_str(), std::min(p.size() + 1, sizeof address.sun_path - 1));
         // The socket is closed right after bind; the socket file it created stays on disk, and
         // that file is all this case needs.
         int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
         ::close(s);
       },
       "a socket"},
      {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); }, "a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir / (std::string(c.name) + ".pdf");
    c.make(target);
    const mode_t before = TypeAt(target);
    // A nonzero type proves the make step really created something at the target.
    ASSERT_NE(before, 0u);
    fake.messages.clear();
    fake.opened.clear();
    fake.fileChoices = {target};
    FlyerItem(*window)->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              "The flyer " + target + " cannot be written: it is " + std::string(c.what) + ", not a regular file");
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_EQ(TypeAt(target), before);
  }
  // Across all the refused targets, no hidden file was left in the test folder.
  EXPECT_EQ(HiddenFiles(dir.path()), 0);
}

// Six large pictures take the flyer long enough for its progress window to show; its Cancel stops
// the flyer, and the window went on handling its events meanwhile.
TEST_F(FlyerMenu, ProgressWindowShowsAndCancelWritesNothing) {
  // A 6000 by 4500 picture saved with low compression is large enough that making the flyer takes
  // time. Hard links give the six boxes six distinct paths that share one file on disk.
  QImage picture(6000, 4500, QImage::Format_RGB32);
  picture.fill(QColor(120, 160, 200));
  QImageWriter writer(QString::fromStdString(dir / "big.png"), "png");
  writer.setCompression(1);
  ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
  const ControlId boxes[] = {ControlId::AgentPhoto,  ControlId::TitleImage,  ControlId::Additional1,
                             ControlId::Additional2, ControlId::Additional3, ControlId::Additional4};
  for (size_t i = 0; i < std::size(boxes); ++i) {
    const std::string path = dir / ("big" + std::to_string(i) + ".png");
    std::filesystem::create_hard_link(dir / "big.png", path);
    window->SetBoxText(boxes[i], path);
  }
  window->SetBoxText(ControlId::ObjectName, "Stone barn with a view");
  const std::string target = dir / "flyer.pdf";
  fake.fileChoices = {target};

  // The helper triggers the flyer item and reports whether the progress window named flyerProgress
  // appeared, its title and label, and a tick count; the expectations below read those fields.
  const CancelledProgress seen = CancelProgressOnceShown(window.get(), QStringLiteral("flyerProgress"),
                                                          [this] { FlyerItem(*window)->trigger(); });

  ASSERT_TRUE(seen.shown) << "the flyer was made before its progress window showed";
  EXPECT_EQ(seen.title.toStdString(), flyer::kFlyerChooserTitle);
  EXPECT_EQ(seen.label, QStringLiteral("Making the flyer\u2026"));
  // At least 10 ticks show that the window's event loop kept running while the flyer was being
  // made off its thread.
  EXPECT_GE(seen.ticks, 10) << "the window's events were handled while the flyer was made";
  // After Cancel there is no target, no hidden file, no message and no viewer, and the progress
  // window has been removed from the window.
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(HiddenFiles(dir.path()), 0);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_TRUE(fake.opened.empty());
  EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("flyerProgress")), nullptr);
}

}  // namespace
}  // namespace domicra::testing
