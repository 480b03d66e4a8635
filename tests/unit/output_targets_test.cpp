// Outputs go only where a regular file may be: a device, FIFO, socket or folder at a target (the
// flyer, the main page, a page or picture of the site, set --output, a batch listing's folder) is
// refused with the reason and left as it was; a regular file is replaced and a missing one made.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "commands/site_commands.h"
#include "platform/fs.h"
#include "site_test_support.h"
#include "site/site_record.h"
#include "support/run_process.h"

namespace domicra::testing {
namespace {

// Tests that each way the tool writes output accepts only a regular file or a missing name. A
// folder, FIFO, socket, character device, or link to a device at the target is refused with a
// message naming it and left as it was. Every test loops over kTargets and builds each kind with
// Make in a fresh TempDir. It records the kind with TypeAt, then drives the fs layer directly, the
// built tool through RunProcess, or GenerateSite on a FakeProgram. Most cases end with HiddenFiles
// to check no dot-named temporary remains. Device rows are skipped where mknod fails.
const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";

// LinkToDevice checks that refusal looks through a symbolic link: TypeAt sees the link itself, yet
// the expected reason names the device.
enum class Kind { Missing, Ordinary, Folder, Fifo, Socket, Device, LinkToDevice };

struct Target {
  const char* name;
  Kind kind;
  const char* what;  // what is there, as a refusal names it; null where nothing is refused
};

// Missing and ordinary file are the only rows whose what is null, so they are the only targets a
// file writer must accept; as a folder to write into, Missing and Folder are accepted instead.
const Target kTargets[] = {
    {"missing", Kind::Missing, nullptr},
    {"ordinary file", Kind::Ordinary, nullptr},
    {"folder", Kind::Folder, "a folder"},
    {"FIFO", Kind::Fifo, "a FIFO"},
    {"socket", Kind::Socket, "a socket"},
    {"device", Kind::Device, "a device"},
    {"link to a device", Kind::LinkToDevice, "a device"},
};

// Tries mknod once in a scratch folder, since making character devices commonly needs privileges a
// test runner lacks; the result decides whether Device rows run.
bool CanMakeDevices() {
  TempDir d;
  return ::mknod((d / "dev").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Contents of a pre-existing ordinary file, compared later to prove that a refused batch left the
// file untouched.
constexpr char kOldBytes[] = "the user's own file";

// Puts a thing of the kind at path; false when this system cannot make it.
bool Make(Kind kind, const std::string& path) {
  switch (kind) {
    case Kind::Missing: return true;
    case Kind::Ordinary: WriteBytes(path, kOldBytes); return true;
    case Kind::Folder: return std::filesystem::create_directory(path);
    case Kind::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    case Kind::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // sun_path must hold the path with its terminating zero, hence the strict comparison.
      if (path.size() >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      bool bound = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      // The bound name stays in the file system after the descriptor closes, which is all the test
      // needs.
      if (s >= 0) ::close(s);
      return bound;
    }
    case Kind::Device: return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Kind::LinkToDevice: std::filesystem::create_symlink("/dev/null", path); return true;
  }
  return false;
}

// The file type at path (links not followed), 0 when nothing is there.
mode_t TypeAt(const std::string& path) {
  struct stat st;
  // lstat reports a link as S_IFLNK rather than its target's type, so comparing before and after
  // proves a refused write did not replace the link itself.
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

bool Skipped(const Target& t) {
  // Static, so the mknod probe runs only once per test process.
  static const bool devices = CanMakeDevices();
  return t.kind == Kind::Device && !devices;
}

// The files of a folder whose names begin with a full stop (the temporaries of a write); the
// site's record, which a finished run leaves on purpose, does not count.
int HiddenFiles(const std::string& folder) {
  int n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    // The walk covers subfolders such as ImagexOut, where the site also writes.
    if (name[0] == '.' && name != site::kSiteRecordName) ++n;
  }
  return n;
}

// A project whose pictures are named relative to dir.
void WriteProject(const TempDir& dir) {
  // Pictures and project file both live in dir, so a run with dir as its working folder resolves
  // the pics/ names in the project.
  std::filesystem::create_directories(dir / "pics");
  for (const char* name : {"agent.jpg", "house.jpg"}) WriteBytes(dir / "pics/" + name, PictureBytes(name, name));
  // The project is made with the tool's own set command, so it has the form that flyer, generate
  // and batch read.
  ProcessResult r = RunProcess({kTool, "set", dir / "house.qvt", "RE_AGENT_PHOTO=pics/agent.jpg",
                                "RE_OBJECT_TITLEIMAGE=pics/house.jpg", "RE_OBJECT_NAME=Maple Grove"});
  ASSERT_EQ(r.status, 0) << r.err;
}

TEST(OutputTargets, TheFileLayerNamesWhatIsThere) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    if (Skipped(t)) continue;
    TempDir dir;
    const std::string path = dir / "target";
    ASSERT_TRUE(Make(t.kind, path));
    // Worked case: a FIFO gives "it is a FIFO, not a regular file", while an empty string means
    // the path may be written.
    EXPECT_EQ(fs::OutputTargetProblem(path), t.what ? std::string("it is ") + t.what + ", not a regular file" : "");
    // As a folder to write into: a folder or nothing is fine, anything else is named.
    const bool folderFine = t.kind == Kind::Missing || t.kind == Kind::Folder;
    // For the folder check, an ordinary file is itself named ("it is a regular file, not a
    // folder"); Missing gets an empty kind, which is never used since it is accepted.
    const std::string kind = t.kind == Kind::Ordinary ? "a regular file" : t.what ? t.what : "";
    EXPECT_EQ(fs::OutputFolderProblem(path), folderFine ? "" : "it is " + kind + ", not a folder");
    // The verdict must not depend on a trailing slash.
    EXPECT_EQ(fs::OutputFolderProblem(path + "/"), fs::OutputFolderProblem(path));

    // The writers refuse the same targets, write nothing and leave what is there.
    const mode_t before = TypeAt(path);
    std::string reason;
    EXPECT_EQ(fs::ReplaceFileSafely(path, "new", &reason), t.what == nullptr) << reason;
    if (t.what) {
      // The writer's reason must match the checker's text word for word, so both report a refused
      // target alike.
      EXPECT_EQ(reason, fs::OutputTargetProblem(path));
      EXPECT_EQ(TypeAt(path), before);
    } else {
      EXPECT_EQ(ReadBytes(path), "new");
    }
    // Even a refused write must leave no temporary beside the target.
    EXPECT_EQ(HiddenFiles(dir.path()), 0);
  }
}

TEST(OutputTargets, StagedFilesAreNotRenamedOverAnythingButAFile) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    if (Skipped(t)) continue;
    TempDir dir;
    const std::string path = dir / "page.html";
    ASSERT_TRUE(Make(t.kind, path));
    const mode_t before = TypeAt(path);
    std::string temp, reason;
    // On success temp receives the name of the staged file, which RenameOver later moves onto
    // path.
    const bool staged = fs::WriteTemporary(path, "page", temp, &reason);
    EXPECT_EQ(staged, t.what == nullptr) << reason;
    if (staged) {
      // Something else takes the name between the write and the rename: the rename is refused.
      std::filesystem::remove(path);
      ASSERT_TRUE(Make(Kind::Fifo, path));
      EXPECT_FALSE(fs::RenameOver(temp, path, &reason));
      EXPECT_EQ(reason, "it is a FIFO, not a regular file");
      EXPECT_EQ(TypeAt(path), S_IFIFO);
    } else {
      EXPECT_EQ(reason, "it is " + std::string(t.what) + ", not a regular file");
      EXPECT_EQ(TypeAt(path), before);
    }
    // Both branches must end with no staged file, so a refused RenameOver also discards temp.
    EXPECT_EQ(HiddenFiles(dir.path()), 0);
  }
}

TEST(OutputTargets, FlyerIsWrittenOnlyToAFile) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    if (Skipped(t)) continue;
    TempDir dir;
    WriteProject(dir);
    const std::string target = dir / "out.pdf";
    ASSERT_TRUE(Make(t.kind, target));
    const mode_t before = TypeAt(target);
    // Runs with dir as working folder, so the messages show the relative name out.pdf as it was
    // given.
    ProcessResult r = RunProcess({kTool, "flyer", "house.qvt", "out.pdf"}, dir.path());
    if (t.what) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "Error: The flyer out.pdf cannot be written: it is " + std::string(t.what) + ", not a regular file\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(TypeAt(target), before);
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "Flyer written: out.pdf\n");
      // The flyer is checked only by the header bytes of a PDF.
      EXPECT_EQ(ReadBytes(target).substr(0, 5), "%PDF-");
    }
    EXPECT_EQ(HiddenFiles(dir.path()), 0);
  }
}

TEST(OutputTargets, MainPageIsWrittenOnlyToAFileAndAFolderMeansItsIndex) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    if (Skipped(t)) continue;
    TempDir dir;
    WriteProject(dir);
    std::filesystem::create_directory(dir / "out");
    const std::string target = dir / "out/home.html";
    ASSERT_TRUE(Make(t.kind, target));
    const mode_t before = TypeAt(target);
    ProcessResult r = RunProcess({kTool, "generate", "house.qvt", "out/home.html"}, dir.path());
    // Folder is the one refused kind that generate accepts here: the site goes inside it, as the
    // next two checks show.
    if (t.kind == Kind::Folder) {
      // An existing folder named as the main page holds the site, as its index.html.
      EXPECT_TRUE(std::filesystem::is_regular_file(target + "/index.html")) << r.err;
      EXPECT_TRUE(std::filesystem::is_regular_file(target + "/_realtor.html"));
    } else if (t.what) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "Error: The main page cannot be written to " + target + ": it is " + t.what + ", not a regular file\n");
      EXPECT_EQ(TypeAt(target), before);
      // The target must be the only entry in out, so a refused run wrote no page or picture beside
      // it.
      EXPECT_EQ(std::filesystem::directory_iterator(dir / "out")->path(), target) << "nothing else in the folder";
    } else {
      EXPECT_NE(ReadBytes(target).find("Maple Grove"), std::string::npos) << r.err;
      EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out/_realtor.html"));
    }
    EXPECT_EQ(HiddenFiles(dir.path()), 0);
  }
}

TEST(OutputTargets, APageOrPictureOfTheSiteInTheWayStopsTheRunBeforeAnyFileIsReplaced) {
  // Two targets inside the site: a page, and a picture in the ImagexOut subfolder, which is
  // created first so Make can put things in it.
  for (const char* name : {"_realtor.html", "ImagexOut/title.jpg"}) {
    for (const Target& t : kTargets) {
      SCOPED_TRACE(std::string(name) + ", " + t.name);
      if (Skipped(t)) continue;
      TempDir dir;
      WriteProject(dir);
      std::filesystem::create_directories(dir / "out/ImagexOut");
      // An earlier index.html lets the test prove the refusal came before any file of the site was
      // replaced.
      WriteBytes(dir / "out/index.html", "the earlier site");
      const std::string target = dir / "out/" + name;
      ASSERT_TRUE(Make(t.kind, target));
      const mode_t before = TypeAt(target);
      ProcessResult r = RunProcess({kTool, "generate", "house.qvt", "out/index.html"}, dir.path());
      if (t.what) {
        EXPECT_EQ(r.status, 1);
        // The message gives the count of failing files, then each failing path on an indented
        // line, followed by its reason, which the next check finds.
        EXPECT_NE(r.err.find("Error: The web site was not written: 1 file could not be written, so no file of the "
                             "site was replaced.\n  " +
                             target),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(": it is " + std::string(t.what) + ", not a regular file\n"), std::string::npos) << r.err;
        EXPECT_EQ(TypeAt(target), before);
        EXPECT_EQ(ReadBytes(dir / "out/index.html"), "the earlier site");
        // No _gallery.html appears, so the refused run created no new file of the site either.
        EXPECT_FALSE(std::filesystem::exists(dir / "out/_gallery.html"));
      } else {
        EXPECT_NE(ReadBytes(dir / "out/index.html").find("Maple Grove"), std::string::npos) << r.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
      }
      EXPECT_EQ(HiddenFiles(dir.path()), 0);
    }
  }
}

TEST(OutputTargets, SetOutputIsWrittenOnlyToAFile) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    if (Skipped(t)) continue;
    TempDir dir;
    WriteProject(dir);
    const std::string target = dir / "copy.qvt";
    ASSERT_TRUE(Make(t.kind, target));
    const mode_t before = TypeAt(target);
    // --output sends the edited project to copy.qvt rather than rewriting house.qvt.
    ProcessResult r = RunProcess({kTool, "set", "house.qvt", "RE_COMPANY=Acme", "--output", "copy.qvt"}, dir.path());
    if (t.what) {
      EXPECT_EQ(r.status, 1);
      // rfind from position 0 checks only the prefix; the reason after it is not fixed by this
      // test.
      EXPECT_EQ(r.err.rfind("Error: cannot write copy.qvt: ", 0), 0u) << r.err;
      EXPECT_EQ(TypeAt(target), before);
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(ReadBytes(target).find("Acme"), std::string::npos);
    }
    EXPECT_EQ(HiddenFiles(dir.path()), 0);
  }
}

TEST(OutputTargets, BatchWritesOnlyIntoAFolderOfTheListing) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    if (Skipped(t)) continue;
    TempDir dir;
    WriteProject(dir);
    std::filesystem::create_directory(dir / "sites");
    const std::string folder = dir / "sites/house";
    ASSERT_TRUE(Make(t.kind, folder));
    const mode_t before = TypeAt(folder);
    // Each listing gets a folder named after its project file under --out-dir, so house.qvt writes
    // into sites/house.
    ProcessResult r = RunProcess({kTool, "batch", "--out-dir", "sites", "house.qvt"}, dir.path());
    const bool folderFine = t.kind == Kind::Missing || t.kind == Kind::Folder;
    if (folderFine) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(ReadBytes(folder + "/index.html").find("Maple Grove"), std::string::npos);
    } else {
      // Here an ordinary file is refused too, because the batch needs a folder at this name.
      const std::string kind = t.kind == Kind::Ordinary ? "a regular file" : t.what;
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(
          r.err.find("house: Error: The folder " + folder + " cannot be used: it is " + kind + ", not a folder\n"),
          std::string::npos)
          << r.err;
      // The progress line on stdout marks the listing as failed, while the error goes to stderr
      // prefixed with the listing's name.
      EXPECT_NE(r.out.find("[1/1] house: FAILED"), std::string::npos) << r.out;
      EXPECT_EQ(TypeAt(folder), before);
      if (t.kind == Kind::Ordinary) {
        EXPECT_EQ(ReadBytes(folder), kOldBytes);
      }
    }
    // The output folder itself, when something else holds its name.
    if (!folderFine) {
      // A second run names the occupied path as --out-dir itself; it must be refused the same way
      // and left alone.
      ProcessResult whole = RunProcess({kTool, "batch", "--out-dir", "sites/house", "house.qvt"}, dir.path());
      EXPECT_EQ(whole.status, 1);
      EXPECT_NE(whole.err.find("cannot be used: it is "), std::string::npos) << whole.err;
      EXPECT_EQ(TypeAt(folder), before);
    }
  }
}

TEST(OutputTargets, F9RefusesAMainPageThatIsNoFileBeforeTheSave) {
  for (const Target& t : kTargets) {
    if (!t.what || t.kind == Kind::Folder || Skipped(t)) continue;  // a folder means its index.html
    SCOPED_TRACE(t.name);
    TempDir dir;
    FakeProgram fake;
    // The fake platform's folders point at dir, so chosen files and the save land there.
    fake.platform.currentFolder = dir.path();
    fake.p.session.startupFolder = dir.path();
    fake.p.session.saveFolder = dir.path() + "/";
    fake.form.boxes[ControlId::Company] = "Acme";
    const std::string page = dir / "home.html";
    ASSERT_TRUE(Make(t.kind, page));
    const mode_t before = TypeAt(page);
    // The fake answers file dialogs in order: first the main page, then the project file; only the
    // first may be asked for.
    fake.platform.fileChoices = {page, dir / "house.qvt"};
    GenerateSite(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form);
    ASSERT_EQ(fake.platform.messages.size(), 1u);
    EXPECT_EQ(fake.platform.messages[0].title, "Error");
    EXPECT_EQ(fake.platform.messages[0].text,
              "The main page cannot be written to\r\n" + page + "\r\nit is " + t.what + ", not a regular file");
    EXPECT_EQ(fake.platform.fileDialogs.size(), 1u) << "no project name was asked for";
    // No project file was saved, so the refusal came before the save.
    EXPECT_FALSE(std::filesystem::exists(dir / "house.qvt"));
    EXPECT_TRUE(fake.platform.opened.empty());
    EXPECT_EQ(TypeAt(page), before);
  }
}

}  // namespace
}  // namespace domicra::testing
