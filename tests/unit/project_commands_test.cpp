/*
 * Tests the project commands (save, save as, load, new project and the change check) on a program
 * wired to fakes, with real files in a temporary folder. SaveProject takes the window's boxes into
 * the listing, writes the file and updates the session's project path, save folder and the window
 * caption. LoadProject runs the change check first, then the file dialog, then reads the file and
 * shows it in the window. The failure tests shrink the file size limit, take away write
 * permission, install a file-layer fault hook or kill a forked child mid-save, and check that the
 * old file survives whole and no temporary is left. Later tests follow the DOMICRA_ extension
 * lines and a newer version's unknown lines through the window.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "commands/form_commands.h"
#include "commands/project_commands.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "platform/temporary.h"
#include "platform/text.h"
#include "project/form_sync.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

// A program wired to fakes, started as the program starts: default labels in the listing
// and in the window, empty boxes.
struct TestProgram : FakeProgram {
  // Starts like the program: default labels go into the listing and are shown in the window, and
  // the two fields are then emptied in the listing only. MarkSaved makes this the state the change
  // check compares against.
  TestProgram() {
    SetDefaultLabels(p.document.listing);
    ShowListing(p.document, *p.form);
    p.document.listing[RE_VIRTUAL_TOUR] = "";
    p.document.listing[RE_HTML_COLOR] = "";
    p.document.MarkSaved();
  }
};

}  // namespace

TEST(SaveProject, SaveAsWritesAndUpdatesState) {
  TempDir dir;
  TestProgram t;
  // The save dialog starts in saveFolder; openFolder is set elsewhere to show that Save As leaves
  // it alone.
  t.p.session.saveFolder = dir.path() + "/";
  t.p.session.openFolder = "/elsewhere/";
  // Window values that reach the listing only when the save reads the window; the virtual-tour
  // check becomes the text "1".
  t.form.boxes[ControlId::Company] = "Acme";
  t.form.checks[ControlId::VirtualTour] = 1;
  // Listing-only fields with no box in the window, which the save must keep as they are.
  t.p.document.listing[RE_HTML_COLOR] = DecimalForm(4);
  t.p.document.listing[RE_OBJECT_COM2] = "comment two";
  std::string target = dir / "house.qvt";
  t.platform.fileChoices.push_back(target);

  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, true);

  ASSERT_EQ(t.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(t.platform.fileDialogs[0].title, "Save Domicra project");
  EXPECT_EQ(t.platform.fileDialogs[0].filter, "QVT Files (*.qvt)| *.QVT|");
  EXPECT_EQ(t.platform.fileDialogs[0].startFolder, dir.path() + "/");
  EXPECT_EQ(t.platform.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(t.p.session.projectPath, target);
  EXPECT_EQ(t.form.caption, target);
  EXPECT_EQ(t.p.session.saveFolder, dir.path() + "/");
  EXPECT_EQ(t.p.session.openFolder, "/elsewhere/");
  EXPECT_EQ(t.p.document.listing[RE_COMPANY], "Acme");
  EXPECT_EQ(t.p.document.listing[RE_VIRTUAL_TOUR], "1");
  EXPECT_EQ(t.p.document.listing[RE_HTML_COLOR], "4");
  EXPECT_EQ(t.p.document.listing[RE_OBJECT_COM2], "comment two");
  // The bytes on disk are exactly the writer's text for the listing and the fake platform's today.
  EXPECT_EQ(ReadBytes(target), ProjectFileText(t.p.document.listing, t.platform.today));
  EXPECT_TRUE(t.platform.messages.empty());
  // Nothing to save now.
  EXPECT_TRUE(CheckUnsavedChanges(t.p.document, *t.p.platform, t.p.form));
  EXPECT_TRUE(t.platform.messages.empty());
}

TEST(SaveProject, PlainSaveUsesAttachedFileWithoutAsking) {
  TempDir dir;
  TestProgram t;
  std::string target = dir / "attached.qvt";
  t.p.session.projectPath = target;
  t.p.session.saveFolder = "/somewhere/else/";
  // With a project path attached, Save writes there without a dialog, and saveFolder follows that
  // file's folder with a trailing slash.
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false);
  EXPECT_TRUE(t.platform.fileDialogs.empty());
  EXPECT_EQ(t.p.session.saveFolder, dir.path() + "/");
  EXPECT_TRUE(fs::IsOrdinaryFile(target));
}

// Neither a cancelled dialog nor a blank name changes anything: the window is not read into the
// listing, no path is attached and the caption stays the default one.
TEST(SaveProject, CancelledOrBlankChoiceChangesNothing) {
  for (std::optional<std::string> choice : {std::optional<std::string>(), std::optional<std::string>("   ")}) {
    TestProgram t;
    t.form.boxes[ControlId::Company] = "typed";
    t.p.session.saveFolder = "/s/";
    // With nothing queued the fake dialog stands for a cancelled one; the other choice holds
    // spaces only.
    if (choice) t.platform.fileChoices.push_back(choice);
    SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false);
    EXPECT_EQ(t.p.document.listing[RE_COMPANY], "");
    EXPECT_EQ(t.p.session.projectPath, "");
    EXPECT_EQ(t.p.session.saveFolder, "/s/");
    EXPECT_EQ(t.form.caption, "QV_Domicra Real Estate Domicra");
  }
}

TEST(SaveProject, LongPathIsKeptWhole) {
  TempDir dir;
  // Folder names are appended until the path reaches at least 300 characters, and projectPath must
  // come back with all of it.
  std::string folder = dir.path();
  while (folder.size() < 300) folder += "/deeper-folder-name";
  std::filesystem::create_directories(folder);
  TestProgram t;
  std::string target = folder + "/project.qvt";
  t.platform.fileChoices.push_back(target);
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, true);
  EXPECT_EQ(t.p.session.projectPath, target);
  EXPECT_TRUE(fs::IsOrdinaryFile(target));
}

// Runs f with writes limited to maxBytes per file, as on a nearly full disk.
template <typename F>
void WithFileSizeLimit(rlim_t maxBytes, F f) {
  // Lowers the soft RLIMIT_FSIZE so that a write past maxBytes fails. SIGXFSZ is ignored first, so
  // the process is not killed and the write fails with EFBIG instead. The limit and then the
  // handler are put back after f.
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit changes; the hard limit stays, so raising the soft limit back afterwards
  // is allowed.
  small.rlim_cur = maxBytes;
  ::setrlimit(RLIMIT_FSIZE, &small);
  f();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}

TEST(SaveProject, FullDiskKeepsOldFileAndReports) {
  TempDir dir;
  std::string target = dir / "full.qvt";
  std::string old = "##RE_COMPANY = the old content that must survive\r\n";
  WriteBytes(target, old);
  TestProgram t;
  t.p.session.projectPath = target;
  t.form.boxes[ControlId::Company] = "new";
  // Only the save runs under the limit, so the test's own writes and reads are not affected.
  WithFileSizeLimit(1000, [&] { SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false); });
  // The old content is still there byte for byte, so the failed save did not leave the target cut
  // short.
  EXPECT_EQ(ReadBytes(target), old);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Error");
  EXPECT_EQ(t.platform.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(t.platform.messages[0].text.find(target), std::string::npos);
  // "too large" is the standard error text for EFBIG, carried into the message.
  EXPECT_NE(t.platform.messages[0].text.find("too large"), std::string::npos) << t.platform.messages[0].text;
  int files = 0;
  // Counting regular files shows that the save removed its temporary and only the target remains.
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

TEST(SaveProject, UnwritableFolderKeepsOldFileAndReports) {
  TempDir dir;
  std::string target = dir / "locked.qvt";
  std::string old = "##RE_COMPANY = the old content that must survive\r\n";
  WriteBytes(target, old);
  ::chmod(dir.path().c_str(), 0555);
  // With the folder at read and execute only, no file can be created in it. If access still grants
  // W_OK, the user ignores permissions, so the hook makes every write-open under the folder fail
  // with EACCES instead.
  if (::access(dir.path().c_str(), W_OK) == 0) {
    // A user that ignores folder permissions (root): the file layer refuses creating instead.
    fs::faults::SetHook([&](fs::faults::Op op, std::string_view path, std::size_t*) {
      return op == fs::faults::Op::OpenWrite && path.starts_with(dir.path()) ? EACCES : 0;
    });
  }
  TestProgram t;
  t.p.session.projectPath = target;
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false);
  // The hook is cleared and the permission restored before any assertion can return early, so
  // later tests and the removal of the folder are unaffected.
  fs::faults::SetHook({});
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(target), old);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Error");
  EXPECT_NE(t.platform.messages[0].text.find(target), std::string::npos);
  // "Permission denied" is the standard error text for EACCES.
  EXPECT_NE(t.platform.messages[0].text.find("Permission denied"), std::string::npos);
}

TEST(SaveProject, FolderThatIsAFileReports) {
  TempDir dir;
  WriteBytes(dir / "plain", "x");
  TestProgram t;
  // The project's folder is an ordinary file, so the save cannot create anything there.
  t.p.session.projectPath = dir / "plain/project.qvt";
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Error");
}

TEST(SaveProject, KilledMidSaveLosesNothing) {
  // A child process saves a big project over and over and is killed at varying moments;
  // the file on disk must always be one complete version.
  TempDir dir;
  std::string target = dir / "project.qvt";
  Listing a, b;
  // Every field holds 20000 equal characters, so each save writes a large file.
  for (int i = 0; i < kFieldCount; ++i) {
    a.values[i] = std::string(20000, 'a');
    b.values[i] = std::string(20000, 'b');
  }
  const std::string textA = ProjectFileText(a, {2026, 12, 13});
  const std::string textB = ProjectFileText(b, {2026, 12, 13});
  // The file must exist as a complete version before the first kill.
  ASSERT_TRUE(WriteProjectFile(target, a, {2026, 12, 13}));
  for (int run = 0; run < 20; ++run) {
    pid_t pid = ::fork();
    if (pid == 0) {
      // The child saves forever, alternating b and a, until it is killed; it never returns into
      // the test.
      for (int i = 0;; ++i) WriteProjectFile(target, i % 2 ? a : b, {2026, 12, 13});
    }
    ::usleep(2000 + run * 1500);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The wait before each kill grows by 1.5 ms per run, from 2 ms in the first run to 30.5 ms in
    // the twentieth, so kills fall at different points of a save. Any mix of the two texts or a
    // cut-off file fails the check.
    std::string now = ReadBytes(target);
    ASSERT_TRUE(now == textA || now == textB) << "run " << run << ": " << now.size() << " bytes";
  }
}

TEST(SaveProject, RemovesTemporariesOfInterruptedSavesOnly) {
  TempDir dir;
  std::string target = dir / "house.qvt";
  // A save killed between writing its temporary and the rename leaves the temporary behind.
  pid_t pid = ::fork();
  if (pid == 0) {
    // In the child, the hook kills the process at the rename, after the temporary is written but
    // before it replaces the target.
    fs::faults::SetHook([](fs::faults::Op op, std::string_view, std::size_t*) {
      if (op == fs::faults::Op::Rename) ::raise(SIGKILL);
      return 0;
    });
    WriteProjectFile(target, Listing{}, {2026, 12, 13});
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The child must have died by the signal; _exit(0) is reached only if no rename was attempted.
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  ASSERT_EQ(left.size(), 1u);
  // The only file left is the temporary of house.qvt, because the target itself was never created.
  ASSERT_TRUE(fs::IsTemporaryOf(left[0], "house.qvt")) << left[0];
  // Files of the user that merely look like temporaries, and another file's temporary, stay.
  std::string wrongCheck = fs::TemporaryName("house.qvt", 0x123456);
  // Flips the last character between '0' and '1', so the name differs from a real temporary name
  // in that character only.
  wrongCheck.back() = wrongCheck.back() == '0' ? '1' : '0';
  // Names that merely resemble temporaries, a temporary of another file, and the target's name
  // with a suffix; the save must leave them all.
  const std::string users[] = {".~123456", wrongCheck, fs::TemporaryName("other.qvt", 0x123456),
                               "house.qvt.~tmp123456-00000000", ".~12345600000G"};
  for (const std::string& name : users) WriteBytes(dir / name, "keep");
  TestProgram t;
  t.p.session.projectPath = target;
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false);
  EXPECT_TRUE(t.platform.messages.empty());
  EXPECT_TRUE(fs::IsOrdinaryFile(target));
  // The save removed the interrupted save's temporary while writing the target.
  EXPECT_FALSE(std::filesystem::exists(dir / left[0]));
  for (const std::string& name : users) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST(LoadProject, ReadsShowsAndUpdatesState) {
  TempDir dir;
  std::string path = dir / "in.qvt";
  // The leading line starts with ';' and is skipped as a comment; each following line sets one
  // field.
  WriteBytes(path,
             ";header\r\n##RE_COMPANY = Acme\r\n##RE_OBJECT_COM2 = c2\r\n##RE_HTML_COLOR = 5\r\n"
             "##RE_VIRTUAL_TOUR = 1\r\n##RE_OBJECT_SQFT_NAME = Area\r\n");
  TestProgram t;
  // Load sets openFolder to the loaded file's folder and must keep saveFolder.
  t.p.session.saveFolder = "/keep/";
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  ASSERT_EQ(t.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(t.platform.fileDialogs[0].title, "Load Domicra project");
  EXPECT_EQ(t.platform.fileDialogs[0].filter, "QVT Files (*.QVT)| *.QVT|");
  EXPECT_EQ(t.platform.fileDialogs[0].kind, FileDialogKind::Open);
  EXPECT_EQ(t.p.session.projectPath, path);
  EXPECT_EQ(t.form.caption, path);
  EXPECT_EQ(t.p.session.openFolder, dir.path() + "/");
  EXPECT_EQ(t.p.session.saveFolder, "/keep/");
  EXPECT_EQ(t.form.boxes[ControlId::Company], "Acme");
  EXPECT_EQ(t.form.boxes[ControlId::SqftName], "Area");
  EXPECT_EQ(t.p.document.listing[RE_OBJECT_COM2], "c2");
  // Colour index 5 moves the menu check to the light-blue entry and off the standard one.
  EXPECT_EQ(PageColourIndex(t.p.document.listing), 5);
  EXPECT_TRUE(t.form.menuChecks[ControlId::ColourLightBlue]);
  EXPECT_FALSE(t.form.menuChecks[ControlId::ColourStandard]);
  EXPECT_EQ(t.form.checks[ControlId::VirtualTour], 1);
  // Straight after loading, the window matches the listing, so the change check asks nothing.
  EXPECT_TRUE(CheckUnsavedChanges(t.p.document, *t.p.platform, t.p.form));
}

TEST(LoadProject, RefusedFileShowsBadFileMode) {
  TempDir dir;
  std::string path = dir / "short.qvt";
  // These 16 bytes are below the 30-byte minimum that the message reports.
  WriteBytes(path, "##RE_COMPANY = x");
  TestProgram t;
  t.p.session.projectPath = "/previous.qvt";
  t.form.caption = "/previous.qvt";
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text,
            "Bad file mode\r\n" + path + "\r\nthe file holds 16 bytes; a project file holds at least 30");
  EXPECT_EQ(t.platform.messages[0].title, "Error");
  EXPECT_EQ(t.platform.messages[0].icon, MessageIcon::Error);
  // The refused load empties projectPath yet keeps the previous caption; openFolder still follows
  // the chosen file, and the listing is untouched.
  EXPECT_EQ(t.p.session.projectPath, "");
  EXPECT_EQ(t.form.caption, "/previous.qvt");
  EXPECT_EQ(t.p.session.openFolder, dir.path() + "/");
  EXPECT_EQ(t.p.document.listing[RE_COMPANY], "");
}

TEST(LoadProject, CancelEmptiesProjectPathOnly) {
  TestProgram t;
  t.p.session.projectPath = "/previous.qvt";
  t.p.session.openFolder = "/o/";
  // No file choice is queued, so the dialog is cancelled, which only detaches the project.
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  EXPECT_EQ(t.p.session.projectPath, "");
  EXPECT_EQ(t.p.session.openFolder, "/o/");
}

TEST(LoadProject, StoppedByTheChangeCheck) {
  TestProgram t;
  t.p.session.projectPath = "/previous.qvt";
  t.form.boxes[ControlId::Company] = "unsaved";
  // The changed box makes the change check ask first, and answering Ok stops the load before any
  // dialog opens.
  t.platform.answers.push_back(MessageAnswer::Ok);  // "save first": stop
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  EXPECT_TRUE(t.platform.fileDialogs.empty());
  EXPECT_EQ(t.p.session.projectPath, "/previous.qvt");
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text, "Do you will save current changes ?");
}

TEST(LoadProject, FileWithNoKeyLinesIsRefused) {
  TempDir dir;
  std::string path = dir / "nokeys.qvt";
  // The file is long enough, but its only key is in lower case, so no field is recognised.
  WriteBytes(path, ";*******************************************************\r\n##re_company = lower case\r\n");
  TestProgram t;
  t.p.session.projectPath = "/previous.qvt";
  t.form.caption = "/previous.qvt";
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text, "Bad file mode\r\n" + path + "\r\nno Domicra fields found");
  EXPECT_EQ(t.p.session.projectPath, "");
  EXPECT_EQ(t.form.caption, "/previous.qvt");
  EXPECT_EQ(t.p.document.listing[RE_COMPANY], "");

  // The same lines with LF line ends load.
  std::string lf = dir / "lf.qvt";
  WriteBytes(lf, ";*******************************************************\n##RE_COMPANY = lf only\n");
  t.platform.fileChoices.push_back(lf);
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  // The second load adds no further message.
  EXPECT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.p.session.projectPath, lf);
  EXPECT_EQ(t.p.document.listing[RE_COMPANY], "lf only");
  EXPECT_EQ(t.form.boxes[ControlId::Company], "lf only");
}

TEST(ProjectRoundTrip, SaveThenLoadGivesTheSameWindow) {
  TempDir dir;
  TestProgram t;
  // Multi-line box texts with CRLF and a web address holding ? and = must come back unchanged.
  t.form.boxes[ControlId::AgentInformation] = "Resume line 1\r\nResume line 2\r\n";
  t.form.boxes[ControlId::Comments] = "Great house.\r\n\r\nNear the park.";
  t.form.boxes[ControlId::AgentWebPage] = "www.example.com/?q=1";
  t.p.document.listing[RE_OBJECT_COM5] = "Kitchen\r\nnew";
  std::string path = dir / "r.qvt";
  t.platform.fileChoices.push_back(path);
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, true);

  TestProgram u;
  u.platform.fileChoices.push_back(path);
  LoadProject(u.p.document, u.p.session, *u.p.platform, u.p.form);
  EXPECT_EQ(u.form.boxes[ControlId::AgentInformation], "Resume line 1\r\nResume line 2\r\n");
  EXPECT_EQ(u.form.boxes[ControlId::Comments], "Great house.\r\n\r\nNear the park.");
  EXPECT_EQ(u.form.boxes[ControlId::AgentWebPage], "www.example.com/?q=1");
  EXPECT_EQ(u.p.document.listing[RE_OBJECT_COM5], "Kitchen\r\nnew");
  // The default label was saved with its leading space, and reading trims it.
  EXPECT_EQ(u.form.boxes[ControlId::SqftName], "SQFT");  // the default label loses its leading space
}

TEST(ProjectFileExtensions, TakePartInTheChangeCheckAndSurviveSaveAndOpen) {
  TempDir dir;
  const std::string path = dir / "styled.qvt";
  TestProgram t;
  EXPECT_TRUE(CheckUnsavedChanges(t.p.document, *t.p.platform, t.p.form));
  // An extension setting has no box, yet changing it in the listing makes the change check ask.
  t.p.document.listing[Extension::SiteStyle] = "modern";
  t.platform.answers.push_back(MessageAnswer::Ok);  // "save first": stop
  EXPECT_FALSE(CheckUnsavedChanges(t.p.document, *t.p.platform, t.p.form)) << "a changed site style counts as a change";

  t.platform.fileChoices.push_back(path);
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, true);
  EXPECT_TRUE(CheckUnsavedChanges(t.p.document, *t.p.platform, t.p.form)) << "saved: no change left";

  TestProgram opened;
  opened.platform.fileChoices.push_back(path);
  LoadProject(opened.p.document, opened.p.session, *opened.p.platform, opened.p.form);
  EXPECT_EQ(opened.p.document.listing[Extension::SiteStyle], "modern");
  EXPECT_EQ(opened.p.document.listing[Extension::SiteStyle], "modern");
  EXPECT_TRUE(CheckUnsavedChanges(opened.p.document, *opened.p.platform, opened.p.form));
}

// The window's Save keeps a newer version's settings where they were, and they are no change to
// ask about; New Project does not carry them into the next listing.
TEST(ProjectFileExtensions, TheWindowKeepsANewerVersionsLines) {
  TempDir dir;
  const std::string path = dir / "newer.qvt";
  Listing written;
  SetDefaultLabels(written);
  written[RE_COMPANY] = "Acme";
  written[RE_VIRTUAL_TOUR] = "0";
  written[RE_HTML_COLOR] = "3";
  written[Extension::SiteStyle] = "modern";
  std::string bytes = ProjectFileText(written, {2026, 12, 13});
  const std::string newer = "##DOMICRA_FROM_A_NEWER_VERSION = keep me \r\n";
  // The unknown line goes right before the end line, after the SITE_STYLE line, which the writer
  // places last here.
  bytes.insert(bytes.find("; -----------"), newer);
  WriteBytes(path, bytes);

  TestProgram t;
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p.document, t.p.session, *t.p.platform, t.p.form);
  ASSERT_EQ(t.p.session.projectPath, path);
  EXPECT_TRUE(CheckUnsavedChanges(t.p.document, *t.p.platform, t.p.form)) << "nothing changed";
  t.form.boxes[ControlId::Company] = "Other";
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, false);
  const std::string saved = ReadBytes(path);
  // The saved file keeps the unknown line verbatim, trailing space included, in the place it was
  // read from, while the company change is written too.
  EXPECT_NE(saved.find("##DOMICRA_SITE_STYLE = modern\r\n" + newer + "; -----------"), std::string::npos) << saved;
  EXPECT_NE(saved.find("= Other\r\n"), std::string::npos);

  // NewProject starts a fresh listing, so the Save As after it writes no unknown line.
  NewProject(t.p.document, t.p.session, *t.p.platform, *t.p.form);
  t.platform.fileChoices.push_back(dir / "fresh.qvt");
  SaveProject(t.p.document, t.p.session, *t.p.platform, t.p.form, true);
  EXPECT_EQ(ReadBytes(dir / "fresh.qvt").find("FROM_A_NEWER_VERSION"), std::string::npos);
}
