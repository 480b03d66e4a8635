#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "listing/text.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "project/form_sync.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

const std::string kFixtures = DOMICRA_FIXTURES;

// A program wired to fakes, started as the program starts: default labels in the listing
// and in the window, empty boxes.
struct TestProgram {
  FakePlatform platform;
  FakeForm form;
  Program p;
  TestProgram() {
    p.platform = &platform;
    p.form = &form;
    SetDefaultLabels(p.listing);
    ShowListing(p);
    p.listing[RE_VIRTUAL_TOUR] = "";
    p.listing[RE_HTML_COLOR] = "";
  }
};

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      out.push_back(bytes.substr(pos));
      break;
    }
    out.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

}  // namespace

TEST(ProjectFileWriter, EmptyProjectMatchesByteForByte) {
  Listing l;
  l[RE_VIRTUAL_TOUR] = "0";
  l[RE_HTML_COLOR] = "0";
  EXPECT_EQ(ProjectFileText(l, {2026, 12, 13}), ReadBytes(kFixtures + "/project/empty.qvt"));
}

TEST(ProjectFileWriter, DateLineAndKeySpacing) {
  Listing l;
  l[RE_COMPANY] = "Acme Realty";
  l[RE_OBJECT_AREA] = "/pics/area.jpg";
  l[RE_OBJECT_BATHROOMS_NAME] = " Baths";
  l[RE_HTML_COLOR] = "5";
  auto lines = Lines(ProjectFileText(l, {2027, 3, 4}));
  ASSERT_EQ(lines.size(), 72u);
  EXPECT_EQ(lines[2], "; 03-04-2027 QVT real estate config file               *");
  EXPECT_EQ(lines[2].size(), 56u);
  EXPECT_EQ(lines[4], "##RE_COMPANY            = Acme Realty");
  EXPECT_EQ(lines[9], "##RE_AGENT_OFFICE_PHONE = ");
  EXPECT_EQ(lines[21], "##RE_OBJECT_INTERESTRATE = ");
  EXPECT_EQ(lines[28], "##RE_OBJECT_BATHROOMS_NAME =  Baths");
  EXPECT_EQ(lines[51], "##RE_OBJECT_AREA         = /pics/area.jpg");
  EXPECT_EQ(lines[70], "##RE_HTML_COLOR         = 5");
  EXPECT_EQ(lines[71], "; ----------- End of data --------------------");
}

TEST(ProjectFileWriter, ValuesAreWrittenAsTheyStand) {
  Listing l;
  l[RE_AGENT_WEBPAGE] = "http://x.example/?a=b&c=d";
  l[RE_AGENT_INFORMATION] = "line one\r\nline two";
  std::string text = ProjectFileText(l, {2026, 1, 2});
  EXPECT_NE(text.find("##RE_AGENT_WEBPAGE      = http://x.example/?a=b&c=d\r\n"), std::string::npos);
  EXPECT_NE(text.find("##RE_AGENT_INFORMATION  = line one\r\nline two\r\n;****"), std::string::npos);
  EXPECT_EQ(Lines(text).size(), 73u);
}

TEST(ProjectFileReader, FullRoundTrip) {
  Listing written;
  for (int i = 0; i < kFieldCount; ++i) written.values[i] = std::string("value of ") + kFields[i].key + " \xE9=x";
  written[RE_AGENT_INFORMATION] = "First line\r\n\r\nThird; with a semicolon\r\n;not a comment of ours";
  written[RE_OBJECT_COMMENTS] = "Sunny\r\n##NOT_A_KEY = still text";
  written[RE_OBJECT_COM3] = "a\r\nb";
  written[RE_OBJECT_COM5] = "last comment\r\nsecond";
  Listing read;
  SetDefaultLabels(read);
  ReadProjectFile(ProjectFileText(written, {2026, 12, 13}), read);
  EXPECT_EQ(read, written);
}

TEST(ProjectFileReader, Rules) {
  struct Case {
    const char* name;
    std::string file;
    FieldId field;
    std::string expected;
  } cases[] = {
      {"value trimmed", "##RE_COMPANY =   Acme  \r\n", RE_COMPANY, "Acme"},
      {"label loses leading space", "##RE_OBJECT_SQFT_NAME   =  SQFT\r\n", RE_OBJECT_SQFT_NAME, "SQFT"},
      {"last line wins", "##RE_COMPANY=A\r\n##RE_COMPANY=B\r\n", RE_COMPANY, "B"},
      {"lone key empties", "##RE_COMPANY\r\n", RE_COMPANY, ""},
      {"further equals belong to the value", "##RE_AGENT_WEBPAGE = a=b=c\r\n", RE_AGENT_WEBPAGE, "a=b=c"},
      {"lower-case key ignored", "##re_company = x\r\n", RE_COMPANY, "before"},
      {"key without ## ignored", "RE_COMPANY = x\r\n", RE_COMPANY, "before"},
      {"tab before = ignored", "##RE_COMPANY\t= x\r\n", RE_COMPANY, "before"},
      {"comment skipped", ";##RE_COMPANY = x\r\n", RE_COMPANY, "before"},
      {"indented comment skipped", "   ;##RE_COMPANY = x\r\n", RE_COMPANY, "before"},
      {"indented key read", "   ##RE_COMPANY = x\r\n", RE_COMPANY, "x"},
      {"reading goes on after the end line", "; ----------- End of data --------------------\r\n##RE_COMPANY = x\r\n",
       RE_COMPANY, "x"},
      {"last line without line end", "##RE_COMPANY = x", RE_COMPANY, "x"},
      {"Ctrl+Z ends the data", "##RE_COMPANY = x\x1A\r\n##RE_COMPANY = y\r\n", RE_COMPANY, "x"},
      {"Ctrl+Z inside a value", "##RE_COMPANY = ab\x1A" "cd\r\n", RE_COMPANY, "ab"},
      {"lone LF is a character", "##RE_COMPANY = a\nb\r\n", RE_COMPANY, "a\nb"},
      {"lone CR ends a line", "##RE_COMPANY = a\r##RE_AGENT_NAME = b\r\n", RE_COMPANY, "a"},
      {"LF-only file ends lines at LF", ";x\n##RE_COMPANY = x\n", RE_COMPANY, "x"},
      {"LF-only file, last line without line end", ";x\n##RE_AGENT_NAME = y\n##RE_COMPANY = x", RE_COMPANY, "x"},
      {"LF-only file, Ctrl+Z ends the data", "##RE_COMPANY = x\x1A\n##RE_COMPANY = y\n", RE_COMPANY, "x"},
      {"one CR anywhere keeps CR line ends", ";x\n##RE_COMPANY = x\n\r\n", RE_COMPANY, "before"},
      {"tabs stay", "##RE_COMPANY = \tx\t\r\n", RE_COMPANY, "\tx\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Listing l;
    l[RE_COMPANY] = "before";
    l[RE_OBJECT_SQFT_NAME] = "before";
    ReadProjectFile(c.file, l);
    EXPECT_EQ(l[c.field], c.expected) << c.name;
  }
}

TEST(ProjectFileReader, MissingKeysKeepTheirValues) {
  Listing l;
  l[RE_OBJECT_DOP5] = "/old/pic5.jpg";
  ReadProjectFile("##RE_OBJECT_DOP1 = /new/pic1.jpg\r\n", l);
  EXPECT_EQ(l[RE_OBJECT_DOP5], "/old/pic5.jpg");
  EXPECT_EQ(l[RE_OBJECT_DOP1], "/new/pic1.jpg");
}

TEST(ProjectFileReader, ContinuationLinesOnlyFollowMultiLineFields) {
  Listing l;
  ReadProjectFile(
      "##RE_COMPANY = Acme\r\nstray line\r\n"
      "##RE_AGENT_INFORMATION = first\r\n  indented second  \r\n"
      ";*******************************************************\r\n"
      "after the rule\r\n",
      l);
  EXPECT_EQ(l[RE_COMPANY], "Acme");
  EXPECT_EQ(l[RE_AGENT_INFORMATION], "first\r\n  indented second  ");
}

TEST(LoadProjectFile, RefusesShortOrMissingFiles) {
  TempDir dir;
  Listing l;
  WriteBytes(dir / "29.qvt", std::string("##RE_COMPANY = 12345678901234"));
  WriteBytes(dir / "30.qvt", std::string("##RE_COMPANY = 123456789012345"));
  EXPECT_FALSE(LoadProjectFile(dir / "29.qvt", l));
  EXPECT_EQ(l[RE_COMPANY], "");
  EXPECT_FALSE(LoadProjectFile(dir / "missing.qvt", l));
  EXPECT_FALSE(LoadProjectFile(dir.path(), l));
  EXPECT_TRUE(LoadProjectFile(dir / "30.qvt", l));
  EXPECT_EQ(l[RE_COMPANY], "123456789012345");
}

// --- Save and Load through the commands, with the fake desktop ---

TEST(SaveProject, SaveAsWritesAndUpdatesState) {
  TempDir dir;
  TestProgram t;
  t.p.state.SaveFolder = dir.path() + "/";
  t.p.state.OpenFolder = "/elsewhere/";
  t.form.boxes[ControlId::Company] = "Acme";
  t.form.checks[ControlId::VirtualTour] = 1;
  t.p.state.HtmlColorIndex = 4;
  t.p.state.ImageComment[1] = "comment two";
  std::string target = dir / "house.qvt";
  t.platform.fileChoices.push_back(target);

  SaveProject(t.p, true);

  ASSERT_EQ(t.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(t.platform.fileDialogs[0].title, "Save Domicra project");
  EXPECT_EQ(t.platform.fileDialogs[0].filter, "QVT Files (*.qvt)| *.QVT|");
  EXPECT_EQ(t.platform.fileDialogs[0].startFolder, dir.path() + "/");
  EXPECT_EQ(t.platform.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(t.p.state.ProjectPath, target);
  EXPECT_EQ(t.form.caption, target);
  EXPECT_EQ(t.p.state.SaveFolder, dir.path() + "/");
  EXPECT_EQ(t.p.state.OpenFolder, "/elsewhere/");
  EXPECT_EQ(t.p.listing[RE_COMPANY], "Acme");
  EXPECT_EQ(t.p.listing[RE_VIRTUAL_TOUR], "1");
  EXPECT_EQ(t.p.listing[RE_HTML_COLOR], "4");
  EXPECT_EQ(t.p.listing[RE_OBJECT_COM2], "comment two");
  EXPECT_EQ(ReadBytes(target), ProjectFileText(t.p.listing, t.platform.today));
  EXPECT_TRUE(t.platform.messages.empty());
  // Nothing to save now.
  EXPECT_TRUE(CheckUnsavedChanges(t.p));
  EXPECT_TRUE(t.platform.messages.empty());
}

TEST(SaveProject, PlainSaveUsesAttachedFileWithoutAsking) {
  TempDir dir;
  TestProgram t;
  std::string target = dir / "attached.qvt";
  t.p.state.ProjectPath = target;
  t.p.state.SaveFolder = "/somewhere/else/";
  SaveProject(t.p, false);
  EXPECT_TRUE(t.platform.fileDialogs.empty());
  EXPECT_EQ(t.p.state.SaveFolder, dir.path() + "/");
  EXPECT_TRUE(fs::IsOrdinaryFile(target));
}

TEST(SaveProject, CancelledOrBlankChoiceChangesNothing) {
  for (std::optional<std::string> choice : {std::optional<std::string>(), std::optional<std::string>("   ")}) {
    TestProgram t;
    t.form.boxes[ControlId::Company] = "typed";
    t.p.state.SaveFolder = "/s/";
    if (choice) t.platform.fileChoices.push_back(choice);
    SaveProject(t.p, false);
    EXPECT_EQ(t.p.listing[RE_COMPANY], "");
    EXPECT_EQ(t.p.state.ProjectPath, "");
    EXPECT_EQ(t.p.state.SaveFolder, "/s/");
    EXPECT_EQ(t.form.caption, "QV_Domicra Real Estate Domicra");
  }
}

TEST(SaveProject, LongPathIsKeptWhole) {
  TempDir dir;
  std::string folder = dir.path();
  while (folder.size() < 300) folder += "/deeper-folder-name";
  std::filesystem::create_directories(folder);
  TestProgram t;
  std::string target = folder + "/project.qvt";
  t.platform.fileChoices.push_back(target);
  SaveProject(t.p, true);
  EXPECT_EQ(t.p.state.ProjectPath, target);
  EXPECT_TRUE(fs::IsOrdinaryFile(target));
}

// Runs f with writes limited to maxBytes per file, as on a nearly full disk.
template <typename F>
void WithFileSizeLimit(rlim_t maxBytes, F f) {
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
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
  t.p.state.ProjectPath = target;
  t.form.boxes[ControlId::Company] = "new";
  WithFileSizeLimit(1000, [&] { SaveProject(t.p, false); });
  EXPECT_EQ(ReadBytes(target), old);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Error");
  EXPECT_EQ(t.platform.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(t.platform.messages[0].text.find(target), std::string::npos);
  EXPECT_NE(t.platform.messages[0].text.find("too large"), std::string::npos) << t.platform.messages[0].text;
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

TEST(SaveProject, UnwritableFolderKeepsOldFileAndReports) {
  TempDir dir;
  std::string target = dir / "locked.qvt";
  std::string old = "##RE_COMPANY = the old content that must survive\r\n";
  WriteBytes(target, old);
  ::chmod(dir.path().c_str(), 0555);
  if (::access(dir.path().c_str(), W_OK) == 0) {
    // A user that ignores folder permissions (root): the file layer refuses creating instead.
    fs::faults::SetHook([&](fs::faults::Op op, std::string_view path, std::size_t*) {
      return op == fs::faults::Op::OpenWrite && path.starts_with(dir.path()) ? EACCES : 0;
    });
  }
  TestProgram t;
  t.p.state.ProjectPath = target;
  SaveProject(t.p, false);
  fs::faults::SetHook({});
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(target), old);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Error");
  EXPECT_NE(t.platform.messages[0].text.find(target), std::string::npos);
  EXPECT_NE(t.platform.messages[0].text.find("Permission denied"), std::string::npos);
}

TEST(SaveProject, FolderThatIsAFileReports) {
  TempDir dir;
  WriteBytes(dir / "plain", "x");
  TestProgram t;
  t.p.state.ProjectPath = dir / "plain/project.qvt";
  SaveProject(t.p, false);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Error");
}

TEST(SaveProject, KilledMidSaveLosesNothing) {
  // A child process saves a big project over and over and is killed at varying moments;
  // the file on disk must always be one complete version.
  TempDir dir;
  std::string target = dir / "project.qvt";
  Listing a, b;
  for (int i = 0; i < kFieldCount; ++i) {
    a.values[i] = std::string(20000, 'a');
    b.values[i] = std::string(20000, 'b');
  }
  const std::string textA = ProjectFileText(a, {2026, 12, 13});
  const std::string textB = ProjectFileText(b, {2026, 12, 13});
  ASSERT_TRUE(WriteProjectFile(target, a, {2026, 12, 13}));
  for (int run = 0; run < 20; ++run) {
    pid_t pid = ::fork();
    if (pid == 0) {
      for (int i = 0;; ++i) WriteProjectFile(target, i % 2 ? a : b, {2026, 12, 13});
    }
    ::usleep(2000 + run * 1500);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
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
    fs::faults::SetHook([](fs::faults::Op op, std::string_view, std::size_t*) {
      if (op == fs::faults::Op::Rename) ::raise(SIGKILL);
      return 0;
    });
    WriteProjectFile(target, Listing{}, {2026, 12, 13});
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(left[0].rfind("house.qvt.~tmp", 0), 0u) << left[0];
  // Files of the user that merely look like temporaries stay.
  const char* users[] = {"house.qvt.~tmp123456", "house.qvt.~tmpnotours", "other.qvt.~tmp42",
                         "house.qvt.~tmp123456-00000000"};
  for (const char* name : users) WriteBytes(dir / name, "keep");
  TestProgram t;
  t.p.state.ProjectPath = target;
  SaveProject(t.p, false);
  EXPECT_TRUE(t.platform.messages.empty());
  EXPECT_TRUE(fs::IsOrdinaryFile(target));
  EXPECT_FALSE(std::filesystem::exists(dir / left[0]));
  for (const char* name : users) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST(LoadProject, ReadsShowsAndUpdatesState) {
  TempDir dir;
  std::string path = dir / "in.qvt";
  WriteBytes(path,
             ";header\r\n##RE_COMPANY = Acme\r\n##RE_OBJECT_COM2 = c2\r\n##RE_HTML_COLOR = 5\r\n"
             "##RE_VIRTUAL_TOUR = 1\r\n##RE_OBJECT_SQFT_NAME = Area\r\n");
  TestProgram t;
  t.p.state.SaveFolder = "/keep/";
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p);
  ASSERT_EQ(t.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(t.platform.fileDialogs[0].title, "Load Domicra project");
  EXPECT_EQ(t.platform.fileDialogs[0].filter, "QVT Files (*.QVT)| *.QVT|");
  EXPECT_EQ(t.platform.fileDialogs[0].kind, FileDialogKind::Open);
  EXPECT_EQ(t.p.state.ProjectPath, path);
  EXPECT_EQ(t.form.caption, path);
  EXPECT_EQ(t.p.state.OpenFolder, dir.path() + "/");
  EXPECT_EQ(t.p.state.SaveFolder, "/keep/");
  EXPECT_EQ(t.form.boxes[ControlId::Company], "Acme");
  EXPECT_EQ(t.form.boxes[ControlId::SqftName], "Area");
  EXPECT_EQ(t.p.state.ImageComment[1], "c2");
  EXPECT_EQ(t.p.state.HtmlColorIndex, 5);
  EXPECT_TRUE(t.form.menuChecks[ControlId::ColourLightBlue]);
  EXPECT_FALSE(t.form.menuChecks[ControlId::ColourStandard]);
  EXPECT_EQ(t.form.checks[ControlId::VirtualTour], 1);
  EXPECT_TRUE(CheckUnsavedChanges(t.p));
}

TEST(LoadProject, RefusedFileShowsBadFileMode) {
  TempDir dir;
  std::string path = dir / "short.qvt";
  WriteBytes(path, "##RE_COMPANY = x");
  TestProgram t;
  t.p.state.ProjectPath = "/previous.qvt";
  t.form.caption = "/previous.qvt";
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text,
            "Bad file mode\r\n" + path + "\r\nthe file holds 16 bytes; a project file holds at least 30");
  EXPECT_EQ(t.platform.messages[0].title, "Error");
  EXPECT_EQ(t.platform.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(t.p.state.ProjectPath, "");
  EXPECT_EQ(t.form.caption, "/previous.qvt");
  EXPECT_EQ(t.p.state.OpenFolder, dir.path() + "/");
  EXPECT_EQ(t.p.listing[RE_COMPANY], "");
}

TEST(LoadProject, CancelEmptiesProjectPathOnly) {
  TestProgram t;
  t.p.state.ProjectPath = "/previous.qvt";
  t.p.state.OpenFolder = "/o/";
  LoadProject(t.p);
  EXPECT_EQ(t.p.state.ProjectPath, "");
  EXPECT_EQ(t.p.state.OpenFolder, "/o/");
}

TEST(LoadProject, StoppedByTheChangeCheck) {
  TestProgram t;
  t.p.state.ProjectPath = "/previous.qvt";
  t.form.boxes[ControlId::Company] = "unsaved";
  t.platform.answers.push_back(MessageAnswer::Ok);  // "save first": stop
  LoadProject(t.p);
  EXPECT_TRUE(t.platform.fileDialogs.empty());
  EXPECT_EQ(t.p.state.ProjectPath, "/previous.qvt");
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text, "Do you will save current changes ?");
}

TEST(LoadProject, FileWithNoKeyLinesIsRefused) {
  TempDir dir;
  std::string path = dir / "nokeys.qvt";
  WriteBytes(path, ";*******************************************************\r\n##re_company = lower case\r\n");
  TestProgram t;
  t.p.state.ProjectPath = "/previous.qvt";
  t.form.caption = "/previous.qvt";
  t.platform.fileChoices.push_back(path);
  LoadProject(t.p);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].text, "Bad file mode\r\n" + path + "\r\nno Domicra fields found");
  EXPECT_EQ(t.p.state.ProjectPath, "");
  EXPECT_EQ(t.form.caption, "/previous.qvt");
  EXPECT_EQ(t.p.listing[RE_COMPANY], "");

  // The same lines with LF line ends load.
  std::string lf = dir / "lf.qvt";
  WriteBytes(lf, ";*******************************************************\n##RE_COMPANY = lf only\n");
  t.platform.fileChoices.push_back(lf);
  LoadProject(t.p);
  EXPECT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.p.state.ProjectPath, lf);
  EXPECT_EQ(t.p.listing[RE_COMPANY], "lf only");
  EXPECT_EQ(t.form.boxes[ControlId::Company], "lf only");
}

TEST(ProjectRoundTrip, SaveThenLoadGivesTheSameWindow) {
  TempDir dir;
  TestProgram t;
  t.form.boxes[ControlId::AgentInformation] = "Resume line 1\r\nResume line 2\r\n";
  t.form.boxes[ControlId::Comments] = "Great house.\r\n\r\nNear the park.";
  t.form.boxes[ControlId::AgentWebPage] = "www.example.com/?q=1";
  t.p.state.ImageComment[4] = "Kitchen\r\nnew";
  std::string path = dir / "r.qvt";
  t.platform.fileChoices.push_back(path);
  SaveProject(t.p, true);

  TestProgram u;
  u.platform.fileChoices.push_back(path);
  LoadProject(u.p);
  EXPECT_EQ(u.form.boxes[ControlId::AgentInformation], "Resume line 1\r\nResume line 2\r\n");
  EXPECT_EQ(u.form.boxes[ControlId::Comments], "Great house.\r\n\r\nNear the park.");
  EXPECT_EQ(u.form.boxes[ControlId::AgentWebPage], "www.example.com/?q=1");
  EXPECT_EQ(u.p.state.ImageComment[4], "Kitchen\r\nnew");
  EXPECT_EQ(u.form.boxes[ControlId::SqftName], "SQFT");  // the default label loses its leading space
}

TEST(ProjectFileExtensions, WrittenOnlyWhenSetBeforeTheEndLine) {
  Listing plain;
  plain[RE_HTML_COLOR] = "5";
  const std::string without = ProjectFileText(plain, {2026, 12, 13});
  EXPECT_EQ(without.find("DOMICRA_"), std::string::npos);

  Listing extended = plain;
  extended[Extension::SiteStyle] = "modern";
  extended[Extension::PublishTo] = "sftp://agent@example.org/www";
  const std::string with = ProjectFileText(extended, {2026, 12, 13});
  const std::string lines =
      "##RE_HTML_COLOR         = 5\r\n"
      "##DOMICRA_SITE_STYLE = modern\r\n"
      "##DOMICRA_PUBLISH_TO = sftp://agent@example.org/www\r\n"
      "; ----------- End of data --------------------\r\n";
  EXPECT_NE(with.find(lines), std::string::npos) << with;
  // Everything before the extension lines is the plain file's text.
  EXPECT_EQ(with.substr(0, without.size() - 48), without.substr(0, without.size() - 48));
}

TEST(ProjectFileExtensions, ReadBackAndEndAMultiLineValue) {
  Listing written;
  written[RE_OBJECT_COMMENTS] = "two\r\nlines";
  written[Extension::SiteStyle] = "modern";
  written[Extension::SiteAddress] = "https://example.org/maple?a=b";
  written[Extension::Unbranded] = "1";
  Listing read;
  ReadProjectFile(ProjectFileText(written, {2026, 12, 13}), read);
  EXPECT_EQ(read, written);

  // An extension line right after a multi-line value is not part of that value.
  Listing l;
  ReadProjectFile("##RE_OBJECT_COMMENTS = a\r\nb\r\n##DOMICRA_SITE_STYLE = classic\r\nc\r\n", l);
  EXPECT_EQ(l[RE_OBJECT_COMMENTS], "a\r\nb");
  EXPECT_EQ(l[Extension::SiteStyle], "classic");
  // Unknown DOMICRA_ keys are skipped like any unknown key.
  ReadProjectFile("##DOMICRA_SOMETHING_NEW = x\r\n", l);
  EXPECT_EQ(l, [&] {
    Listing e;
    e[RE_OBJECT_COMMENTS] = "a\r\nb";
    e[Extension::SiteStyle] = "classic";
    return e;
  }());
}

TEST(ProjectFileExtensions, TakePartInTheChangeCheckAndSurviveSaveAndOpen) {
  TempDir dir;
  const std::string path = dir / "styled.qvt";
  TestProgram t;
  EXPECT_TRUE(CheckUnsavedChanges(t.p));
  t.p.state.Extensions[static_cast<size_t>(Extension::SiteStyle)] = "modern";
  t.platform.answers.push_back(MessageAnswer::Ok);  // "save first": stop
  EXPECT_FALSE(CheckUnsavedChanges(t.p)) << "a changed site style counts as a change";

  t.platform.fileChoices.push_back(path);
  SaveProject(t.p, true);
  EXPECT_TRUE(CheckUnsavedChanges(t.p)) << "saved: no change left";

  TestProgram opened;
  opened.platform.fileChoices.push_back(path);
  LoadProject(opened.p);
  EXPECT_EQ(opened.p.state.Extensions[static_cast<size_t>(Extension::SiteStyle)], "modern");
  EXPECT_EQ(opened.p.listing[Extension::SiteStyle], "modern");
  EXPECT_TRUE(CheckUnsavedChanges(opened.p));
}
