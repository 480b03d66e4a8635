// Unwritable folders and vanished pictures.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "commands/project_commands.h"
#include "platform/text.h"
#include "project/project_file.h"
#include "workspace.h"

namespace domicra::reliability {

namespace stdfs = std::filesystem;
using fs::faults::Op;

namespace {

// One way to make a folder unwritable: Lock returns false when this machine does not offer it.
struct LockMethod {
  // Shown in the notes of a skipped method and as the prefix of every problem found while this
  // method's lock is active.
  const char* name;
  std::function<bool(const std::string& folder, std::string* why)> lock;
  std::function<void(const std::string& folder)> unlock;
  // False only for the EROFS hook, which lives inside this process; the kernel-level locks also
  // stop the separate command-line tool, so only they get that extra run.
  bool outOfProcess;  // also holds for a command-line run
};

// Reads the folder's inode flags, sets or clears only FS_IMMUTABLE_FL and writes them back, so
// other flags are kept; setting it usually needs CAP_LINUX_IMMUTABLE. If the folder cannot be
// opened it returns false and leaves why untouched.
bool SetImmutable(const std::string& folder, bool on, std::string* why) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!ok && why) *why = std::string("immutable flag: ") + std::strerror(errno);
  ::close(fd);
  return ok;
}

// The four methods are tried in order, each on its own scratch folder. A method whose lock fails
// is counted in skipped rather than failing the sweep.
std::vector<LockMethod> LockMethods() {
  return {
      {"immutable folder (chattr +i)",
       [](const std::string& d, std::string* why) { return SetImmutable(d, true, why); },
       [](const std::string& d) { SetImmutable(d, false, nullptr); }, true},
      {"read-only bind mount",
       [](const std::string& d, std::string* why) {
         // On Linux a bind mount ignores MS_RDONLY on the first call, so the folder is bound onto
         // itself first and then remounted read-only in a second call.
         if (::mount(d.c_str(), d.c_str(), nullptr, MS_BIND, nullptr) != 0) {
           *why = std::string("bind mount: ") + std::strerror(errno);
           return false;
         }
         if (::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
           *why = std::string("read-only remount: ") + std::strerror(errno);
           ::umount2(d.c_str(), MNT_DETACH);
           return false;
         }
         return true;
       },
       [](const std::string& d) { ::umount2(d.c_str(), MNT_DETACH); }, true},
      {"folder without write permission (chmod 555)",
       [](const std::string& d, std::string* why) {
         ::chmod(d.c_str(), 0555);
         // Root passes access(W_OK) despite mode 0555, so the method restores 0755 and reports
         // itself unavailable rather than running without a real lock.
         if (::access(d.c_str(), W_OK) == 0) {
           ::chmod(d.c_str(), 0755);
           *why = "permissions do not stop this user (root)";
           return false;
         }
         return true;
       },
       [](const std::string& d) { ::chmod(d.c_str(), 0755); }, true},
      {"file layer refuses (EROFS)",
       [](const std::string& d, std::string*) {
         // The hook uses a prefix comparison: any path starting with the folder's text counts as
         // inside. For such paths it answers EROFS to writes, folder creation and renames, and 0
         // to every other operation and path.
         fs::faults::SetHook([d](Op op, std::string_view path, std::size_t*) {
           bool inside = path.substr(0, d.size()) == d;
           return inside && (op == Op::OpenWrite || op == Op::MakeFolder || op == Op::Rename) ? EROFS : 0;
         });
         return true;
       },
       [](const std::string&) { fs::faults::SetHook({}); }, false},
  };
}

// True when any message titled Error contains path anywhere in its text; details are not searched.
bool ErrorNames(const testing::FakePlatform& platform, const std::string& path) {
  for (const auto& m : platform.messages)
    if (m.title == "Error" && m.text.find(path) != std::string::npos) return true;
  return false;
}

}  // namespace

// For each available lock it checks three things: the save of an existing project, Save As of a
// new one, and the site run. The command-line tool is checked too where the lock works across
// processes. A final case puts a path through a plain file.
Figures UnwritableFolder(const Inputs& in) {
  Figures f;
  f.name = "Unwritable folder";
  for (const LockMethod& method : LockMethods()) {
    ScratchFolder dir(in, "unwritable");
    // Each method gets a fresh scratch folder, so no state carries over from a lock that another
    // method left.
    const std::string locked = dir / "locked";
    stdfs::create_directories(locked);

    // The save: the old project in the locked folder stays whole, an Error names it.
    SaveCase save(locked);
    SiteCase site(in, dir / "site");
    // Only the main page lies in the locked folder; the site's project lives in the unlocked site
    // folder, so the run is refused only where it writes its output.
    site.mainPage = locked + "/index.html";
    std::string why;
    if (!method.lock(locked, &why)) {
      // The skip happens before faultPoints and runs are counted, so a machine offering no method
      // still reports its reasons in notes.
      ++f.skipped;
      f.notes.push_back(std::string(method.name) + ": not available (" + why + ")");
      continue;
    }
    ++f.faultPoints;
    const std::string where = method.name;
    save.Save();
    ++f.runs;
    // The locked project must read byte for byte as it did before the save.
    if (ReadFile(save.target) != save.oldText) f.Problem(&Figures::lost, where + ": the project file changed");
    if (!save.ErrorNamesTarget()) f.Problem(&Figures::unreported, where + ": the save's Error does not name the file");

    // Save As of a new file there.
    save.platform.messages.clear();
    // Queued as the fake platform's file choice for the Save As that follows.
    save.platform.fileChoices.push_back(locked + "/new.qvt");
    SaveProject(save.p.document, save.p.session, *save.p.platform, save.p.form, true);
    ++f.runs;
    if (stdfs::exists(locked + "/new.qvt"))
      f.Problem(&Figures::other, where + ": Save As wrote into the locked folder");
    if (!ErrorNames(save.platform, locked + "/new.qvt"))
      f.Problem(&Figures::unreported, where + ": Save As's Error does not name the file");

    // The site into the locked folder: one Error naming the image folder and each page.
    site.Generate();
    ++f.runs;
    if (site.SuccessShown()) f.Problem(&Figures::falseSuccess, where + ": the site run reported success");
    // Every output is checked separately, so one Error naming only index.html still leaves four
    // unreported problems.
    for (const char* name : {"ImagexOut", "index.html", "_calculator.html", "_realtor.html", "_gallery.html"})
      if (!site.ErrorNames(locked + "/" + name)) f.Problem(&Figures::unreported, where + ": no Error names " + name);

    // The command-line tool on the project the site run saved: exit status 1 and the files named.
    if (method.outOfProcess && !in.siteTool.empty() && stdfs::exists(in.siteTool)) {
      // Stdout is discarded and stderr goes to err.txt, which is searched afterwards for the
      // locked index.html.
      std::string err = dir / "err.txt";
      std::string command = "'" + in.siteTool + "' generate '" + site.project + "' '" + site.mainPage +
                            "' --data-folder '" + in.dataFolder + "' >/dev/null 2>'" + err + "'";
      int status = std::system(command.c_str());
      ++f.runs;
      // A run killed by a signal maps to -1. Any code other than 1 is filed under falseSuccess,
      // including 0 and -1.
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code != 1) f.Problem(&Figures::falseSuccess, where + ": domicra-site exited with " + std::to_string(code));
      if (ReadFile(err).find(locked + "/index.html") == std::string::npos)
        f.Problem(&Figures::unreported, where + ": domicra-site does not name index.html");
    }
    // Runs only for a lock that succeeded, because skipped methods continue before reaching here.
    method.unlock(locked);
  }

  // A folder path that runs through an ordinary file: nothing can be created below it.
  {
    ScratchFolder dir(in, "through-file");
    // Creates a regular file named plain, so any path below plain/ cannot be created on any
    // machine, whoever runs the test.
    WriteFile(dir / "plain", "a file, not a folder");
    ++f.faultPoints;
    SaveCase save(dir.path());
    save.platform.fileChoices.push_back(dir / "plain/new.qvt");
    SaveProject(save.p.document, save.p.session, *save.p.platform, save.p.form, true);
    ++f.runs;
    if (!ErrorNames(save.platform, dir / "plain/new.qvt"))
      f.Problem(&Figures::unreported, "path through a file: Save As without an Error naming it");
    SiteCase site(in, dir / "site");
    // The out folder below plain/ cannot exist, so the main page's chooser must refuse before
    // anything is written.
    site.mainPage = dir / "plain/out/index.html";
    site.Generate();
    ++f.runs;
    if (site.SuccessShown()) f.Problem(&Figures::falseSuccess, "path through a file: the site run reported success");
    // The main page's chooser refuses a folder that does not exist, naming it.
    if (!site.ErrorNames(dir / "plain/out/"))
      f.Problem(&Figures::unreported, "path through a file: no Error names the missing folder");
    // A missing project is acceptable; one that exists must still hold its old text.
    if (stdfs::exists(site.project) && ReadFile(site.project) != site.oldProject)
      f.Problem(&Figures::other, "path through a file: the project was saved although the run was refused");
  }
  return f;
}

namespace {

// What a run without picture slot s shows: the stops of the agent photo and the title picture,
// the go-on messages of the area and the plan, silence for the additional pictures.
struct MissingExpectation {
  // Only slots 0 to 3 have a message. Slots 0 (agent photo) and 2 (title picture) stop the run,
  // while 1 and 3 go on to the end.
  const char* message;  // the "File not found!" line, null for none
  bool stops;
};
// Indexed by picture slot, in the same order as kImageSlotFields.
constexpr MissingExpectation kMissing[9] = {
    {"File not found!\r\nRealtor image", true},
    {"File not found!\r\nMap image", false},
    {"File not found!\r\nTitle image", true},
    {"File not found!\r\nPlan image", false},
    {nullptr, false},
    {nullptr, false},
    {nullptr, false},
    {nullptr, false},
    {nullptr, false},
};

bool Shown(const SiteCase& c, const std::string& text) {
  for (const auto& m : c.platform.messages)
    if (m.text == text) return true;
  return false;
}

// Counts one run. For slots 4 to 8 it expects no message and a completed run, and it requires the
// listing field of the missing picture to be empty afterwards.
void CheckMissing(Figures& f, SiteCase& c, int slot, const std::string& where) {
  ++f.runs;
  const MissingExpectation& e = kMissing[slot];
  if (e.message && !Shown(c, e.message))
    f.Problem(&Figures::unreported, where + ": no \"" + std::string(e.message) + "\"");
  if (e.stops && c.SuccessShown()) f.Problem(&Figures::falseSuccess, where + ": success after a stop");
  if (!e.stops && !c.SuccessShown()) f.Problem(&Figures::other, where + ": the run did not go on to the end");
  // kMissing has no "File not found!" line for slots 4 to 8, so the cleared path is their only
  // check.
  if (slot >= 4 && !c.p.document.listing[kImageSlotFields[slot]].empty())
    f.Problem(&Figures::other, where + ": the missing additional picture keeps its path");
}

}  // namespace

// Each of the nine slots goes through five faults: deleted before the run, deleted at its read,
// and replaced by a folder, a FIFO and a dangling link. The file is rewritten from keep after each
// fault.
Figures VanishedPicture(const Inputs& in) {
  Figures f;
  f.name = "Vanished picture";
  ScratchFolder dir(in, "vanished");
  SiteCase c(in, dir.path());
  // Paths are taken from this copy, so every slot is looked up at its original location.
  const Listing full = c.listing;

  for (int slot = 0; slot < 9; ++slot) {
    const std::string path = full[kImageSlotFields[slot]];
    // The picture's bytes are kept so every fault can be undone by rewriting the same file.
    const std::string keep = ReadFile(path);

    // Gone before the run.
    stdfs::remove(path);
    c.Reset();
    c.Generate();
    ++f.faultPoints;
    CheckMissing(f, c, slot, "slot " + std::to_string(slot) + " deleted before the run");

    // Gone between the run's test and its copy.
    WriteFile(path, keep);
    c.Reset();
    {
      HookScope hook([&](Op op, std::string_view p, std::size_t*) {
        // The file is unlinked at the moment it is opened for reading and the hook returns 0, so
        // the operation itself is not failed by the hook and must discover the loss on its own.
        if (op == Op::OpenRead && p == path) ::unlink(path.c_str());
        return 0;
      });
      c.Generate();
    }
    ++f.faultPoints;
    ++f.runs;
    // Unlike CheckMissing, every slot, including 4 to 8, must end in an Error naming the picture
    // and no success here.
    const std::string where = "slot " + std::to_string(slot) + " deleted just before its copy";
    if (c.SuccessShown()) f.Problem(&Figures::falseSuccess, where + ": success shown");
    if (!c.ErrorNames(path)) f.Problem(&Figures::unreported, where + ": no Error names the picture");
    WriteFile(path, keep);

    // Not an ordinary file: a folder, a FIFO and a dangling link of the same name.
    for (int kind = 0; kind < 3; ++kind) {
      stdfs::remove(path);
      const char* what = kind == 0 ? "a folder" : kind == 1 ? "a FIFO" : "a dangling link";
      if (kind == 0) stdfs::create_directory(path);
      if (kind == 1) ::mkfifo(path.c_str(), 0644);
      // The link points at nowhere.jpg in the scratch folder, which this code never creates.
      if (kind == 2) stdfs::create_symlink(dir / "nowhere.jpg", path);
      c.Reset();
      c.Generate();
      ++f.faultPoints;
      CheckMissing(f, c, slot, "slot " + std::to_string(slot) + " is " + what);
      // Removes the folder, FIFO or link before the next kind is created at the same path.
      stdfs::remove(path);
    }
    WriteFile(path, keep);
  }
  return f;
}

}  // namespace domicra::reliability

namespace domicra::reliability {

namespace {

// Leaves `pages` pages of 4096 bytes free on the file system of folder by one filler file.
bool FillUpTo(const std::string& folder, long pages) {
  // Any filler left by an earlier call is removed before measuring, so free space is counted
  // without it.
  const std::string filler = folder + "/filler";
  ::unlink(filler.c_str());
  struct statvfs st;
  if (::statvfs(folder.c_str(), &st) != 0) return false;
  // f_bavail times f_frsize is the space open to an unprivileged writer. For example, 1,048,576
  // bytes available and pages 3 give a filler of 1,048,576 - 12,288 = 1,036,288 bytes.
  long long avail = static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
  long long size = avail - pages * 4096LL;
  // No filler is made when the target is met or exceeded: exactly zero returns true, and fewer
  // free bytes than requested returns false.
  if (size <= 0) return size == 0;
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  // fallocate reserves the blocks without writing them, so the fill is quick even on a large file
  // system.
  bool ok = ::fallocate(fd, 0, 0, size) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

Figures SmallFileSystem(const Inputs& in) {
  Figures f;
  f.name = "Small file system (tmpfs of 2 MB) filled up";
  ScratchFolder dir(in, "tmpfs");
  const std::string mount = dir / "fs";
  stdfs::create_directories(mount);
  // Mounting tmpfs needs privileges; without them the whole sweep is skipped and the reason is
  // recorded in notes.
  if (::mount("domicra-test", mount.c_str(), "tmpfs", 0, "size=2m") != 0) {
    ++f.skipped;
    f.notes.push_back(std::string("tmpfs not mounted: ") + std::strerror(errno));
    return f;
  }
  // Its destructor detaches the tmpfs on every return path, including the early skip paths below.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount};

  // The save with 0 to 3 pages free.
  {
    stdfs::create_directories(mount + "/save");
    SaveCase c(mount + "/save");
    bool failedOnce = false;
    for (long pages = 0; pages <= 3; ++pages) {
      c.Reset();
      FillUpTo(mount, pages);
      c.Save();
      ::unlink((mount + "/filler").c_str());
      ++f.faultPoints;
      ++f.runs;
      const std::string where = "save with " + std::to_string(pages) + " pages free";
      std::string now = ReadFile(c.target);
      // A save counts as failed whenever the file does not read as the new text.
      bool failed = now != c.newText;
      failedOnce |= failed;
      if (now != c.oldText && now != c.newText) f.Problem(&Figures::lost, where + ": the project file is torn");
      // Failure must come with an Error naming the file, and success with none.
      if (failed != c.ErrorNamesTarget()) f.Problem(&Figures::unreported, where + ": failure and Error disagree");
      // Anything besides house.qvt, such as a leftover temporary file, counts as a problem.
      for (const auto& e : Entries(mount + "/save"))
        if (e != "house.qvt") f.Problem(&Figures::other, where + ": left " + e);
    }
    if (!failedOnce) f.Problem(&Figures::other, "the save never met a full file system");
    stdfs::remove_all(mount + "/save");
  }

  // Create Html Web Page with 0, 1, 2 ... pages free, until the site fits.
  {
    SiteCase c(in, mount + "/site");
    const std::string newProject = ProjectFileText(c.listing, kSaveDate);
    bool failedOnce = false, succeededOnce = false;
    long fitted = 0;
    // Up to 400 pages, about 1.6 MB, are tried; the loop ends after the first run that shows
    // success.
    for (long pages = 0; pages <= 400 && !succeededOnce; ++pages) {
      c.Reset();
      FillUpTo(mount, pages);
      c.Generate();
      ::unlink((mount + "/filler").c_str());
      ++f.faultPoints;
      ++f.runs;
      const std::string where = "site with " + std::to_string(pages) + " pages free";
      bool errorShown = false;
      for (const auto& m : c.platform.messages)
        errorShown |= m.title == "Error" && (m.text.find(std::strerror(ENOSPC)) != std::string::npos ||
                                             m.details.find(std::strerror(ENOSPC)) != std::string::npos);
      failedOnce |= errorShown;
      // Records the free pages at the first success, which is also the last run because of the
      // loop condition.
      if (c.SuccessShown() && !succeededOnce) fitted = pages;
      succeededOnce |= c.SuccessShown();
      if (std::getenv("DOMICRA_RELIABILITY_TRACE"))
        std::fprintf(stderr, "%s: error %d success %d\n", where.c_str(), errorShown, c.SuccessShown());
      if (errorShown && c.SuccessShown()) f.Problem(&Figures::falseSuccess, where + ": success and Error");
      if (!errorShown && !c.SuccessShown()) f.Problem(&Figures::unreported, where + ": neither success nor Error");
      std::string project = ReadFile(c.project);
      // The project may hold only the old text or exactly the text ProjectFileText gives for the
      // listing.
      if (project != c.oldProject && project != newProject)
        f.Problem(&Figures::lost, where + ": the project file is torn");
    }
    if (!failedOnce || !succeededOnce) f.Problem(&Figures::other, "the site runs did not span full to enough room");
    f.notes.push_back("the site fitted with " + std::to_string(fitted) + " pages of 4 KB free");
  }

  // An earlier site lies in the folder when the disk fills up: a run that fails leaves it whole.
  {
    SiteCase c(in, mount + "/kept");
    const Listing listing = c.listing;
    // The earlier site is generated with a different price, so a later run that half-succeeds
    // would change its files.
    c.listing[RE_OBJECT_PRICE] = "$1.00";
    c.Reset();
    c.Generate();
    const FolderFiles previous = FilesOf(c.out);
    c.listing = listing;
    bool failedOnce = false, succeededOnce = false;
    for (long pages = 0; pages <= 400 && !succeededOnce; ++pages) {
      c.Reset();
      // The earlier site is restored before every fill, so damage from one failed run is not
      // carried into the next.
      RestoreFiles(c.out, previous);
      FillUpTo(mount, pages);
      c.Generate();
      ::unlink((mount + "/filler").c_str());
      ++f.faultPoints;
      ++f.runs;
      const std::string where = "earlier site, " + std::to_string(pages) + " pages free";
      succeededOnce |= c.SuccessShown();
      // A successful run is expected to replace the site, so it is left out of the check that the
      // earlier site stayed the same.
      if (c.SuccessShown()) break;
      failedOnce = true;
      if (FilesOf(c.out) != previous) f.Problem(&Figures::lost, where + ": the earlier site was changed");
      // A save that fails stops the run before the site: its Error names the project instead.
      bool named = false;
      for (const auto& m : c.platform.messages)
        named |= m.title == "Error" &&
                 (m.details.find(c.out) != std::string::npos || m.text.find(c.project) != std::string::npos);
      if (!named) f.Problem(&Figures::unreported, where + ": no Error names the project or the site's files");
    }
    if (!failedOnce || !succeededOnce)
      f.Problem(&Figures::other, "the runs over an earlier site did not span full to enough room");
  }
  return f;
}

}  // namespace domicra::reliability
