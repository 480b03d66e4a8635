// Reading and saving project files at the edges: odd kinds of files, links, permissions,
// concurrent saves, values that would not read back, New Project, and the command-line tool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "commands/form_commands.h"
#include "commands/project_commands.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "platform/temporary.h"
#include "platform/text.h"
#include "project/form_sync.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

// Path of the command-line tool under test, built from the DOMICRA_STAGE macro; every RunProcess
// and posix_spawn call below runs this binary.
const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";
// A fixed date for every written project, so that texts made at different moments, such as
// ProjectText("Old") and what is later read back from disk, compare byte for byte.
constexpr LocalDate kDay{2026, 12, 13};

// Builds the complete text of a project file from default labels with the given company,
// RE_VIRTUAL_TOUR and RE_HTML_COLOR at "0", dated kDay; the save tests build their `fresh` listing
// with the same settings.
std::string ProjectText(const std::string& company) {
  Listing l;
  SetDefaultLabels(l);
  l[RE_COMPANY] = company;
  l[RE_VIRTUAL_TOUR] = "0";
  l[RE_HTML_COLOR] = "0";
  return ProjectFileText(l, kDay);
}

// Returns the sentinel "<unreadable>" when loading fails, so that comparing against an expected
// company fails visibly instead of matching an empty value.
std::string CompanyOf(const std::string& path) {
  Listing l;
  if (!LoadProjectFile(path, l)) return "<unreadable>";
  return l[RE_COMPANY];
}

// A fake program whose document starts from default labels and is marked saved before it is shown
// in the form, so the tests below start with a form that matches a saved listing.
struct Window : FakeProgram {
  Window() {
    SetDefaultLabels(p.document.listing);
    p.document.MarkSaved();
    ShowListing(p.document, *p.form);
  }
};

// Names in a folder that look like temporary files of a save.
int Temporaries(const std::string& folder) {
  // Adds the bool from IsTemporaryName as 0 or 1 for each entry; the save tests expect 0 after
  // every attempt, whether it succeeded or was refused.
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(folder))
    n += fs::IsTemporaryName(e.path().filename().string());
  return n;
}

// The first bytes of a JPEG file, with a CR LF among them.
constexpr char kJpegStart[] =
    "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\r\n\xFF\xDB\0C\0\x08\x06\x06\x07\x06";

// Tries mknod once in a throwaway folder; where making device nodes is not allowed, the
// character-device case is skipped instead of failing its ASSERT during setup.
bool CanMakeDevices() {
  TempDir d;
  return ::mknod((d / "dev").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
}

}  // namespace

// --- Reading: what is not a project is refused everywhere, with the file and the reason ---

TEST(SafeRead, WhatIsNoProjectIsRefusedWithFileAndReason) {
  // How each case prepares the path: written bytes, a special file made by a system call, a link,
  // a folder, nothing at all, or a file resized past the size limit.
  enum class Kind { Bytes, Fifo, Device, DevZeroLink, Folder, Missing, LinkToProject, OverLimit };
  struct Case {
    const char* name;
    Kind kind;
    std::string bytes;
    std::string reason;   // empty: the file loads
    std::string company;  // RE_COMPANY after a successful load
  } cases[] = {
      {"CR LF project", Kind::Bytes, ";header\r\n##RE_COMPANY = Acme\r\n", "", "Acme"},
      {"LF-only project", Kind::Bytes, ";h\n##RE_COMPANY = Unix Acme\n;end\n", "", "Unix Acme"},
      {"only an extension key", Kind::Bytes, "##DOMICRA_SITE_STYLE = modern\r\n;....................\r\n", "", ""},
      {"JPEG picture", Kind::Bytes, std::string(kJpegStart, sizeof kJpegStart - 1), kNoFieldsReason, ""},
      {"comments only", Kind::Bytes, ";*******************************************************\r\n; nothing here\r\n",
       kNoFieldsReason, ""},
      {"misspelt keys only", Kind::Bytes, "##re_company = x\r\n##RE_COMPNY = y\r\nRE_COMPANY = z\r\n", kNoFieldsReason,
       ""},
      {"29 bytes", Kind::Bytes, "##RE_COMPANY = 12345678901234",
       "the file holds 29 bytes; a project file holds at least 30", ""},
      {"FIFO", Kind::Fifo, "", fs::kNotRegularReason, ""},
      {"character device", Kind::Device, "", fs::kNotRegularReason, ""},
      {"link to /dev/zero", Kind::DevZeroLink, "", fs::kNotRegularReason, ""},
      {"folder", Kind::Folder, "", "Is a directory", ""},
      {"missing file", Kind::Missing, "", "No such file or directory", ""},
      {"link to a project", Kind::LinkToProject, ";header\r\n##RE_COMPANY = Linked\r\n", "", "Linked"},
      {"sparse file over the limit", Kind::OverLimit, "", "the file holds more than 128 MB", ""},
  };
  // Checked once before the loop, because every case would otherwise make its own throwaway folder
  // just to probe.
  const bool devices = CanMakeDevices();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.kind == Kind::Device && !devices) continue;
    // A new folder for each case, so no file from an earlier case can be found at p.qvt.
    TempDir dir;
    const std::string path = dir / "p.qvt";
    switch (c.kind) {
      case Kind::Bytes: WriteBytes(path, c.bytes); break;
      case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
      // The same device numbers as in CanMakeDevices, which showed that mknod works here.
      case Kind::Device: ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0); break;
      case Kind::DevZeroLink: std::filesystem::create_symlink("/dev/zero", path); break;
      case Kind::Folder: std::filesystem::create_directory(path); break;
      case Kind::Missing: break;
      case Kind::LinkToProject:
        WriteBytes(dir / "real.qvt", c.bytes);
        // The link target is relative, so it resolves against the link's own folder and reaches
        // dir/real.qvt.
        std::filesystem::create_symlink("real.qvt", path);
        break;
      case Kind::OverLimit:
        // The first bytes hold a valid key line, so the refusal can come only from the size;
        // resize_file extends with zeros and leaves a file one byte over kMaxProjectFileSize.
        WriteBytes(path, "##RE_COMPANY = x\r\n");
        std::filesystem::resize_file(path, kMaxProjectFileSize + 1);
        break;
    }
    // An empty expected reason marks a case that must load; every check below branches on this.
    const bool loads = c.reason.empty();

    // The core: the listing is only changed by a file that loads.
    Listing l;
    // A marker value: any change to it after a refused load would show that a failed read touched
    // the listing.
    l[RE_COMPANY] = "before";
    std::string reason;
    EXPECT_EQ(LoadProjectFile(path, l, &reason), loads);
    EXPECT_EQ(reason, c.reason);
    // A file that loads but has no RE_COMPANY, such as the "only an extension key" case, leaves
    // the marker in place, so the expected value is "before" there as well.
    EXPECT_EQ(l[RE_COMPANY], loads && !c.company.empty() ? c.company : "before");

    // The window: "Bad file mode", the file and the reason; nothing attached.
    Window w;
    // Set beforehand so that the refused-load branch can show the failed open leaves projectPath
    // empty instead of keeping this old path.
    w.p.session.projectPath = "/previous.qvt";
    // The fake platform's queued answer to the open dialog that LoadProject shows.
    w.platform.fileChoices.push_back(path);
    LoadProject(w.p.document, w.p.session, *w.p.platform, w.p.form);
    if (loads) {
      EXPECT_TRUE(w.platform.messages.empty());
      EXPECT_EQ(w.p.session.projectPath, path);
      EXPECT_EQ(w.form.boxes[ControlId::Company], c.company);
    } else {
      ASSERT_EQ(w.platform.messages.size(), 1u);
      const std::string& text = w.platform.messages[0].text;
      // Only the start of the message is fixed here (rfind at position 0 tests for a prefix);
      // every other kind must equal BadProjectFileText exactly.
      if (c.kind == Kind::OverLimit)
        EXPECT_EQ(text.rfind("The project cannot be opened:\r\n" + path + "\r\n", 0), 0u) << text;
      else
        EXPECT_EQ(text, BadProjectFileText(path, c.reason));
      EXPECT_EQ(w.p.session.projectPath, "");
      EXPECT_EQ(w.form.boxes[ControlId::Company], "");
    }

    // show and set: status 1 with the file and the reason; set leaves the file as it was.
    auto shown = RunProcess({kTool, "show", path});
    EXPECT_EQ(shown.status, loads ? 0 : 1) << shown.err;
    if (!loads) {
      EXPECT_EQ(shown.err, "Error: Bad file mode / " + path + " / " + c.reason + "\n");
    }
    if (c.kind == Kind::Missing) continue;  // set starts a new project there
    // Only written bytes can be compared afterwards; the special kinds are checked below by their
    // file type instead.
    const std::string before = c.kind == Kind::Bytes ? ReadBytes(path) : "";
    auto set = RunProcess({kTool, "set", path, "RE_AGENT_NAME=Ann"});
    EXPECT_EQ(set.status, loads ? 0 : 1) << set.err;
    if (!loads) {
      // The message of set is only searched for the path and the reason, unlike show, whose whole
      // text is fixed.
      EXPECT_NE(set.err.find(path), std::string::npos) << set.err;
      EXPECT_NE(set.err.find(c.reason), std::string::npos) << set.err;
      if (c.kind == Kind::Bytes) {
        EXPECT_EQ(ReadBytes(path), before);
      }
    }
    // lstat is used, not stat, so the DevZeroLink case inspects the link itself and shows it was
    // not replaced by a regular file.
    struct stat st;
    if (c.kind == Kind::Fifo) {
      EXPECT_TRUE(::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
    if (c.kind == Kind::Device) {
      EXPECT_TRUE(::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode));
    }
    if (c.kind == Kind::DevZeroLink) {
      EXPECT_TRUE(::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    }
  }
}

// The reader must count the bytes it actually reads: the stat checks establish that the reported
// size is 0, yet a cap of 100 yields TooLarge with nothing kept, and a cap of 1 << 20 (1048576)
// reads more than 100 bytes.
TEST(SafeRead, ReadingStopsAtTheCapWhateverTheReportedSize) {
  // /proc files report a size of 0 but hold more.
  struct stat st;
  ASSERT_EQ(::stat("/proc/self/status", &st), 0);
  ASSERT_EQ(st.st_size, 0);
  std::string bytes;
  EXPECT_EQ(fs::ReadRegularFile("/proc/self/status", 100, bytes), fs::ReadOutcome::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(fs::ReadRegularFile("/proc/self/status", 1 << 20, bytes), fs::ReadOutcome::Read);
  EXPECT_GT(bytes.size(), 100u);
}

// Four fields are expected: RE_COMPANY, RE_AGENT_INFORMATION, RE_OBJECT_COMMENTS and
// RE_HTML_COLOR, the last one ended by the end of the text with no line break.
TEST(SafeRead, LfOnlyFileReadsAsItsCrLfTwin) {
  const std::string lf =
      ";header\n##RE_COMPANY = Acme\n##RE_AGENT_INFORMATION = first\n  second\n\n"
      ";*******************************************************\n##RE_OBJECT_COMMENTS = a\nb\n##RE_HTML_COLOR = 3";
  std::string crlf;
  // Makes the CR LF twin by replacing each LF with CR LF; nothing else in the text changes.
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Listing a, b;
  EXPECT_EQ(ReadProjectFile(lf, a), 4u);
  EXPECT_EQ(ReadProjectFile(crlf, b), 4u);
  EXPECT_EQ(a, b);
  // A multi-line value keeps its breaks as CR LF even when read from LF, and the blank line before
  // the rule line leaves a trailing CR LF in the value.
  EXPECT_EQ(a[RE_AGENT_INFORMATION], "first\r\n  second\r\n");
  EXPECT_EQ(a[RE_OBJECT_COMMENTS], "a\r\nb");

  // set on an LF-only file keeps its fields and writes CR LF.
  TempDir dir;
  WriteBytes(dir / "lf.qvt", lf);
  auto r = RunProcess({kTool, "set", dir / "lf.qvt", "RE_AGENT_NAME=Ann"});
  ASSERT_EQ(r.status, 0) << r.err;
  Listing after;
  ASSERT_TRUE(LoadProjectFile(dir / "lf.qvt", after));
  EXPECT_EQ(after[RE_COMPANY], "Acme");
  EXPECT_EQ(after[RE_OBJECT_COMMENTS], "a\r\nb");
  EXPECT_EQ(after[RE_AGENT_NAME], "Ann");
  // The written key is padded with spaces before "=", and the line ends in CR LF even though the
  // input used LF.
  EXPECT_NE(ReadBytes(dir / "lf.qvt").find("##RE_COMPANY            = Acme\r\n"), std::string::npos);
}

// --- Saving: links, hard links, owner and mode, read-only files, devices, FIFOs ---

TEST(SafeSave, TheFileTheUserMeantIsUpdatedOrTheSaveRefused) {
  // rootOnly marks cases that need root (chown to other ids, mknod); they are skipped for any
  // other user.
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> setup;  // returns the path to save to
    std::string reason;                                // empty: saved
    std::function<void(const TempDir&)> check;         // after the save (saved or refused)
    bool rootOnly = false;
  };
  // lstat, so a link is inspected as a link; a zero-filled stat is returned when the call fails.
  auto statOf = [](const std::string& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
  };
  const std::string old = ProjectText("Old");
  Case cases[] = {
      {"symbolic link",
       [&](const TempDir& d) {
         WriteBytes(d / "real.qvt", old);
         // An absolute link target; the check expects the link kept and the real file holding
         // "New".
         std::filesystem::create_symlink(d / "real.qvt", d / "link.qvt");
         return d / "link.qvt";
       },
       "",
       [&](const TempDir& d) {
         EXPECT_TRUE(S_ISLNK(statOf(d / "link.qvt").st_mode));
         EXPECT_EQ(CompanyOf(d / "real.qvt"), "New");
       }},
      {"relative link into another folder",
       [&](const TempDir& d) {
         std::filesystem::create_directory(d / "sub");
         WriteBytes(d / "sub/real.qvt", old);
         std::filesystem::create_symlink("sub/real.qvt", d / "link.qvt");
         return d / "link.qvt";
       },
       "",
       [&](const TempDir& d) {
         EXPECT_TRUE(S_ISLNK(statOf(d / "link.qvt").st_mode));
         EXPECT_EQ(CompanyOf(d / "sub/real.qvt"), "New");
         // The real file lives in sub, so a temporary left beside it would not be counted by the
         // check of the top folder that follows every save.
         EXPECT_EQ(Temporaries(d / "sub"), 0);
       }},
      {"link to a file not made yet",
       [&](const TempDir& d) {
         // A link that points nowhere yet; the save must create later.qvt through it rather than
         // replace the link.
         std::filesystem::create_symlink("later.qvt", d / "link.qvt");
         return d / "link.qvt";
       },
       "",
       [&](const TempDir& d) {
         EXPECT_TRUE(S_ISLNK(statOf(d / "link.qvt").st_mode));
         EXPECT_EQ(CompanyOf(d / "later.qvt"), "New");
       }},
      {"two hard links",
       [&](const TempDir& d) {
         WriteBytes(d / "a.qvt", old + std::string(5000, ' '));  // longer: the rest must be cut off
         std::filesystem::create_hard_link(d / "a.qvt", d / "b.qvt");
         return d / "a.qvt";
       },
       "",
       [&](const TempDir& d) {
         // The same inode and a link count of 2 show the file was overwritten in place; replacing
         // it by a rename would have split the two names.
         EXPECT_EQ(statOf(d / "a.qvt").st_ino, statOf(d / "b.qvt").st_ino);
         EXPECT_EQ(statOf(d / "a.qvt").st_nlink, 2u);
         EXPECT_EQ(CompanyOf(d / "b.qvt"), "New");
         const std::string b = ReadBytes(d / "b.qvt");
         // 48 is the length of the end line with its CR LF, so these are the last bytes of b.qvt.
         EXPECT_EQ(b.substr(b.size() - 48), "; ----------- End of data --------------------\r\n")
             << "the old file's rest was not cut off";
       }},
      {"permission bits",
       [&](const TempDir& d) {
         WriteBytes(d / "p.qvt", old);
         ::chmod((d / "p.qvt").c_str(), 0640);
         return d / "p.qvt";
       },
       "", [&](const TempDir& d) { EXPECT_EQ(statOf(d / "p.qvt").st_mode & 07777, 0640u); }},
      {"owner and group",
       [&](const TempDir& d) {
         WriteBytes(d / "p.qvt", old);
         // Other owner ids can only be set by root, hence the rootOnly flag at the end of this
         // case.
         EXPECT_EQ(::chown((d / "p.qvt").c_str(), 4321, 4322), 0);
         return d / "p.qvt";
       },
       "",
       [&](const TempDir& d) {
         EXPECT_EQ(statOf(d / "p.qvt").st_uid, 4321u);
         EXPECT_EQ(statOf(d / "p.qvt").st_gid, 4322u);
         EXPECT_EQ(CompanyOf(d / "p.qvt"), "New");
       },
       true},
      {"read-only file",
       [&](const TempDir& d) {
         WriteBytes(d / "p.qvt", old);
         ::chmod((d / "p.qvt").c_str(), 0444);
         return d / "p.qvt";
       },
       fs::kReadOnlyReason, [&](const TempDir& d) { EXPECT_EQ(ReadBytes(d / "p.qvt"), old); }},
      {"read-only file behind a link",
       [&](const TempDir& d) {
         WriteBytes(d / "p.qvt", old);
         ::chmod((d / "p.qvt").c_str(), 0444);
         // The refusal must be the same when the read-only file is reached through a relative
         // link.
         std::filesystem::create_symlink("p.qvt", d / "link.qvt");
         return d / "link.qvt";
       },
       fs::kReadOnlyReason, [&](const TempDir& d) { EXPECT_EQ(ReadBytes(d / "p.qvt"), old); }},
      {"FIFO",
       [&](const TempDir& d) {
         ::mkfifo((d / "p.qvt").c_str(), 0644);
         return d / "p.qvt";
       },
       fs::kNotRegularReason, [&](const TempDir& d) { EXPECT_TRUE(S_ISFIFO(statOf(d / "p.qvt").st_mode)); }},
      {"character device",
       [&](const TempDir& d) {
         ::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3));
         return d / "null";
       },
       fs::kNotRegularReason, [&](const TempDir& d) { EXPECT_TRUE(S_ISCHR(statOf(d / "null").st_mode)); }, true},
      {"folder",
       [&](const TempDir& d) {
         std::filesystem::create_directory(d / "p.qvt");
         return d / "p.qvt";
       },
       "Is a directory", [&](const TempDir& d) { EXPECT_TRUE(S_ISDIR(statOf(d / "p.qvt").st_mode)); }},
  };
  // The listing written directly by WriteProjectFile, with the same settings as ProjectText but
  // company "New", which every check looks for.
  Listing fresh;
  SetDefaultLabels(fresh);
  fresh[RE_COMPANY] = "New";
  fresh[RE_VIRTUAL_TOUR] = "0";
  fresh[RE_HTML_COLOR] = "0";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // geteuid is the effective user, which governs mknod and chown.
    if (c.rootOnly && ::geteuid() != 0) continue;
    // The core.
    {
      TempDir d;
      // Each of the three ways of saving gets its own folder and its own setup, so a check sees
      // only the effects of that one save.
      std::string target = c.setup(d);
      std::string reason;
      // The result must be true exactly when no reason is expected; the reason is printed to ease
      // a failure's diagnosis.
      EXPECT_EQ(WriteProjectFile(target, fresh, kDay, &reason), c.reason.empty()) << reason;
      EXPECT_EQ(reason, c.reason);
      c.check(d);
      EXPECT_EQ(Temporaries(d.path()), 0);
    }
    // set --output, with the file and the reason on failure.
    {
      TempDir d;
      std::string target = c.setup(d);
      // The source says "Source" and RE_COMPANY=New overrides it, so the file written through
      // --output carries "New" like the other two ways.
      WriteBytes(d / "source.qvt", ProjectText("Source"));
      auto r = RunProcess({kTool, "set", d / "source.qvt", "RE_COMPANY=New", "--output", target});
      EXPECT_EQ(r.status, c.reason.empty() ? 0 : 1) << r.err;
      if (!c.reason.empty()) {
        EXPECT_EQ(r.err, "Error: cannot write " + target + ": " + c.reason + "\n");
      }
      c.check(d);
      EXPECT_EQ(Temporaries(d.path()), 0);
    }
    // The window's Save.
    {
      TempDir d;
      std::string target = c.setup(d);
      Window w;
      w.p.session.projectPath = target;
      w.form.boxes[ControlId::Company] = "New";
      // The last argument false is a plain Save to session.projectPath; true, as used later for
      // Save As, asks for a file first.
      EXPECT_EQ(SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false), c.reason.empty());
      if (c.reason.empty()) {
        EXPECT_TRUE(w.platform.messages.empty());
      } else {
        ASSERT_EQ(w.platform.messages.size(), 1u);
        EXPECT_EQ(w.platform.messages[0].text, SaveFailedText(target) + "\r\n" + c.reason);
        EXPECT_EQ(w.platform.messages[0].title, "Error");
        // The values are in no file: leaving asks first.
        w.platform.answers.push_back(MessageAnswer::Ok);
        EXPECT_FALSE(CheckUnsavedChanges(w.p.document, *w.p.platform, w.p.form));
      }
      c.check(d);
    }
  }
}

// The second hard link puts the save on the in-place overwrite path, as in the two hard links
// case; the hook then fails every write to a.qvt itself with ENOSPC, while writes to the temporary
// succeed (a return of 0 means no fault).
TEST(SafeSave, OverwriteInPlaceFailingKeepsTheNewContentInTheTemporary) {
  TempDir d;
  WriteBytes(d / "a.qvt", ProjectText("Old"));
  std::filesystem::create_hard_link(d / "a.qvt", d / "b.qvt");
  const std::string a = d / "a.qvt";
  fs::faults::SetHook([&](fs::faults::Op op, std::string_view path, std::size_t*) {
    return op == fs::faults::Op::Write && path == a ? ENOSPC : 0;
  });
  std::string reason;
  EXPECT_FALSE(fs::SaveFileSafely(a, ProjectText("New"), &reason));
  // The hook is cleared before any ASSERT can end the test early, so later tests do not inherit
  // the fault.
  fs::faults::SetHook({});
  const std::string said = "No space left on device; the complete new content is in ";
  ASSERT_NE(reason.find(said), std::string::npos) << reason;
  // Everything after the fixed phrase is taken as the temporary's path, so the reason must end
  // with that path.
  std::string temp = reason.substr(reason.find(said) + said.size());
  EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(d.path()));
  EXPECT_TRUE(fs::IsTemporaryOf(std::filesystem::path(temp).filename().string(), "a.qvt")) << temp;
  // The temporary holds the whole new text, not a part of it.
  EXPECT_EQ(ReadBytes(temp), ProjectText("New"));
}

// --- Two saves at once never lose a change silently ---

TEST(SafeSave, ConcurrentSetsAllKeepTheirChange) {
  TempDir d;
  const std::string path = d / "p.qvt";
  WriteBytes(path, ProjectText("Start"));
  // Twelve distinct keys, one per run, so a run that rewrote the file from a stale read would drop
  // another run's field.
  const FieldId fields[] = {RE_AGENT_NAME,  RE_AGENT_EMAIL,  RE_AGENT_WEBPAGE, RE_AGENT_FAX,
                            RE_OBJECT_NAME, RE_OBJECT_TYPE,  RE_OBJECT_PRICE,  RE_OBJECT_MLS,
                            RE_OBJECT_SQFT, RE_OBJECT_TAXES, RE_OBJECT_ROOF,   RE_OBJECT_HEAT};
  std::vector<pid_t> pids;
  std::vector<std::string> args;
  for (FieldId f : fields) {
    std::string kv = std::string(Info(f).key) + "=set by its own run";
    std::vector<std::string> argv = {kTool, "set", path, kv};
    std::vector<char*> raw;
    // std::string::data gives a writable char pointer; argv outlives the posix_spawn call that
    // uses it.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid;
    // posix_spawn does not search PATH, so raw[0] must be the full tool path; environ passes this
    // process's environment on.
    ASSERT_EQ(posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ), 0);
    pids.push_back(pid);
  }
  // All runs are started before any is waited for, so their saves can overlap.
  for (pid_t pid : pids) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  Listing l;
  ASSERT_TRUE(LoadProjectFile(path, l));
  // RE_COMPANY still "Start" and every field set show that no run lost the file's earlier content
  // or another run's change.
  EXPECT_EQ(l[RE_COMPANY], "Start");
  for (FieldId f : fields) EXPECT_EQ(l[f], "set by its own run") << Info(f).key;
  EXPECT_EQ(Temporaries(d.path()), 0);
}

TEST(SafeSave, SetWaitsForTheFolderLock) {
  TempDir d;
  const std::string path = d / "p.qvt";
  WriteBytes(path, ProjectText("Start"));
  // Holds the save lock on the project here; Busy() false means this process got it.
  auto lock = std::make_unique<fs::SaveLock>(path);
  ASSERT_FALSE(lock->Busy());
  // Named strings, so the char pointers in raw stay valid while posix_spawn runs.
  std::string argv0 = kTool, a1 = "set", a2 = path, a3 = "RE_COMPANY=After the lock";
  char* raw[] = {argv0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, raw[0], nullptr, nullptr, raw, environ), 0);
  ::usleep(400000);
  EXPECT_EQ(CompanyOf(path), "Start") << "set wrote while another save held the folder";
  // Releasing the lock must let the waiting set finish with status 0 and its new company.
  lock.reset();
  int st = 0;
  ::waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_EQ(CompanyOf(path), "After the lock");
}

TEST(SafeSave, WindowRefusesToOverwriteAChangeMadeOnDisk) {
  TempDir d;
  const std::string path = d / "p.qvt";
  WriteBytes(path, ProjectText("Start"));
  Window w;
  w.platform.fileChoices.push_back(path);
  LoadProject(w.p.document, w.p.session, *w.p.platform, w.p.form);
  ASSERT_EQ(w.p.session.projectPath, path);

  // The window's own saves follow each other without a complaint.
  w.form.boxes[ControlId::Company] = "Window 1";
  // Two saves in a row by the window must not count its own previous write as a change on disk.
  SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false);
  w.form.boxes[ControlId::Company] = "Window 2";
  SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false);
  EXPECT_TRUE(w.platform.messages.empty());
  EXPECT_EQ(CompanyOf(path), "Window 2");

  // Another program changes the file; the next Save refuses and names the file.
  auto r = RunProcess({kTool, "set", path, "RE_AGENT_NAME=From the command line"});
  ASSERT_EQ(r.status, 0) << r.err;
  w.form.boxes[ControlId::Company] = "Window 3";
  SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false);
  ASSERT_EQ(w.platform.messages.size(), 1u);
  EXPECT_EQ(w.platform.messages[0].text, SaveFailedText(path) + "\r\n" + fs::kChangedOnDiskReason +
                                             "\r\nSave Project As keeps your changes in another file.");
  Listing onDisk;
  ASSERT_TRUE(LoadProjectFile(path, onDisk));
  EXPECT_EQ(onDisk[RE_AGENT_NAME], "From the command line");
  // The refused Save left the file exactly as the tool wrote it, with the window's second company
  // and the tool's agent name.
  EXPECT_EQ(onDisk[RE_COMPANY], "Window 2");
  // As in the save cases, CheckUnsavedChanges must return false while the refused values are in no
  // file.
  w.platform.answers.push_back(MessageAnswer::Ok);
  EXPECT_FALSE(CheckUnsavedChanges(w.p.document, *w.p.platform, w.p.form)) << "the refused values count as unsaved";

  // Save As keeps them in another file.
  w.platform.fileChoices.push_back(d / "mine.qvt");
  SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, true);
  EXPECT_EQ(w.platform.messages.size(), 2u);
  EXPECT_EQ(CompanyOf(d / "mine.qvt"), "Window 3");
  // Once Save As has stored the values elsewhere, CheckUnsavedChanges returns true.
  EXPECT_TRUE(CheckUnsavedChanges(w.p.document, *w.p.platform, w.p.form));
}

// --- Values that would not read back are refused before anything is written ---

TEST(SafeSave, ValuesThatWouldNotReadBackAreRefused) {
  // Each case sets either a field or an extension, never both; cliValue uses LF where value uses
  // CR LF, and set must report the same reason.
  struct Case {
    const char* name;
    std::optional<FieldId> field;
    std::optional<Extension> extension;
    std::string value;
    std::string reason;              // empty: accepted and read back
    const char* cliValue = nullptr;  // the same value through set, where an argument can carry it
  } cases[] = {
      {"line break in a one-line field",
       RE_COMPANY,
       {},
       "Acme\r\nRealty",
       "holds a line break, which a one-line field cannot keep",
       "Acme\nRealty"},
      {"lone CR in a one-line field",
       RE_OBJECT_PRICE,
       {},
       "1\r2",
       "holds a line break, which a one-line field cannot keep"},
      {"lone LF in a one-line field reads back", RE_COMPANY, {}, "a\nb", ""},
      {"line break in an extension",
       {},
       Extension::SiteAddress,
       "https://x.example\r\nmore",
       "holds a line break, which a one-line field cannot keep",
       nullptr},
      {"key line inside a resume",
       RE_AGENT_INFORMATION,
       {},
       "First\r\n##RE_COMPANY = Other",
       "line 2 would read as the key line of ##RE_COMPANY",
       "First\n##RE_COMPANY = Other"},
      {"indented extension key line in comments",
       RE_OBJECT_COMMENTS,
       {},
       "a\r\nb\r\n   ##DOMICRA_SITE_STYLE=modern",
       "line 3 would read as the key line of ##DOMICRA_SITE_STYLE"},
      {"end line inside comments",
       RE_OBJECT_COMMENTS,
       {},
       "a\r\n; ----------- End of data --------------------",
       "line 2 would read as a comment line of the file and end the value"},
      {"rule line inside a picture comment",
       RE_OBJECT_COM2,
       {},
       "a\r\n;*******************************************************",
       "line 2 would read as a comment line of the file and end the value"},
      {"lone CR in comments", RE_OBJECT_COMMENTS, {}, "a\rb", "line 1 holds a line break that is not CR LF"},
      {"Ctrl+Z",
       RE_OBJECT_TAXES,
       {},
       "12\x1A",
       "holds the character Ctrl+Z (byte 26), which ends the data of a project file"},
      {"lower-case key line in comments reads back", RE_OBJECT_COMMENTS, {}, "a\r\n##re_company = x", ""},
      {"other comment line reads back", RE_OBJECT_COMMENTS, {}, "a\r\n; my note\r\n\r\nend\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Listing l;
    SetDefaultLabels(l);
    if (c.field) l[*c.field] = c.value;
    if (c.extension) l[*c.extension] = c.value;
    // The key named in messages comes from the field's info or from kExtensionKeys indexed by the
    // extension.
    const std::string key = c.field ? Info(*c.field).key : kExtensionKeys[static_cast<size_t>(*c.extension)];
    auto problems = CheckProjectValues(l);
    if (c.reason.empty()) {
      EXPECT_TRUE(problems.empty());
      // What the check lets through reads back as written.
      Listing back;
      SetDefaultLabels(back);
      // Accepted values are written to text and read back into a second listing, which must hold
      // the same value.
      ReadProjectFile(ProjectFileText(l, kDay), back);
      EXPECT_EQ(c.field ? back[*c.field] : back[*c.extension], c.value);
      continue;
    }
    // Exactly one problem, naming the key and the reason and carrying the field or the extension
    // it came from.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].key, key);
    EXPECT_EQ(problems[0].reason, c.reason);
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_EQ(problems[0].extension, c.extension);

    TempDir d;
    const std::string path = d / "p.qvt";
    WriteBytes(path, ProjectText("Old"));
    std::string reason;
    // The refusal reason is the key, a colon and the problem; the old file must stay byte for byte
    // as it was.
    EXPECT_FALSE(WriteProjectFile(path, l, kDay, &reason));
    EXPECT_EQ(reason, key + ": " + c.reason);
    EXPECT_EQ(ReadBytes(path), ProjectText("Old"));

    // Only cases that set cliValue go through the tool, which must exit 1 and leave the file
    // untouched too.
    if (c.cliValue) {
      auto r = RunProcess({kTool, "set", path, key + "=" + c.cliValue});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "Error: The project could not be saved to / " + path + " / " + key + ": " + c.reason +
                           " / Nothing was written.\n");
      EXPECT_EQ(ReadBytes(path), ProjectText("Old"));
    }

    // The window: the box is named, the listing and the file stay as they are.
    if (c.field) {
      Window w;
      w.p.session.projectPath = path;
      // A field with no box gets its value straight into the listing under RE_OBJECT_COM2, and the
      // message then names it by its label in quotes with the key in parentheses.
      if (BoxOf(*c.field) != ControlId::None)
        w.form.boxes[BoxOf(*c.field)] = c.value;
      else
        w.p.document.listing[RE_OBJECT_COM2] = c.value;  // RE_OBJECT_COM2
      // A copy of the saved listing before the attempt: a refused save must not mark the new
      // values as saved.
      const Listing before = w.p.document.saved;
      EXPECT_FALSE(SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false));
      ASSERT_EQ(w.platform.messages.size(), 1u);
      const bool hasBox = BoxOf(*c.field) != ControlId::None;
      EXPECT_EQ(w.platform.messages[0].text, SaveFailedText(path) + "\r\n" +
                                                 (hasBox ? key : "\"Comment of Add.2\" (" + key + ")") + ": " +
                                                 c.reason + "\r\nNothing was written.");
      EXPECT_EQ(w.p.document.saved, before);
      // Changed() stays true, so the refused value still counts as unsaved.
      EXPECT_TRUE(w.p.document.Changed()) << "the refused value is still to be saved";
      EXPECT_EQ(ReadBytes(path), ProjectText("Old"));
    }
  }
}

// --- New Project detaches the file ---

TEST(NewProjectDetaches, NextSaveAsksForANameAndThePreviousFileStays) {
  TempDir d;
  const std::string path = d / "previous.qvt";
  Listing styled;
  SetDefaultLabels(styled);
  styled[RE_COMPANY] = "Previous";
  styled[Extension::SiteStyle] = "modern";
  styled[RE_OBJECT_COM3] = "The kitchen of the previous house";
  // The previous project carries an extension value and a picture comment, the two kinds of data
  // New Project must not carry over.
  ASSERT_TRUE(WriteProjectFile(path, styled, kDay));
  const std::string previous = ReadBytes(path);
  Window w;
  w.platform.fileChoices.push_back(path);
  LoadProject(w.p.document, w.p.session, *w.p.platform, w.p.form);
  ASSERT_EQ(w.form.caption, path);
  // extensions[0] holds the site style written above, showing the load took in the extension.
  ASSERT_EQ(w.p.document.listing.extensions[0], "modern");

  NewProject(w.p.document, w.p.session, *w.p.platform, *w.p.form);
  EXPECT_EQ(w.p.session.projectPath, "");
  EXPECT_EQ(w.form.caption, kMainWindowTitle);
  // Every extension slot is empty after New Project, compared against a value-initialised array.
  EXPECT_EQ(w.p.document.listing.extensions, (std::array<std::string, kExtensionCount>{}));

  // Save asks for a name; cancelled, nothing is written anywhere.
  w.form.boxes[ControlId::Company] = "The new listing";
  SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false);
  // Two dialogs so far: the open dialog from LoadProject and the save dialog; no choice was
  // queued, so it counts as cancelled.
  ASSERT_EQ(w.platform.fileDialogs.size(), 2u);
  EXPECT_EQ(w.platform.fileDialogs[1].title, "Save Domicra project");
  EXPECT_EQ(ReadBytes(path), previous);

  w.platform.fileChoices.push_back(d / "new.qvt");
  SaveProject(w.p.document, w.p.session, *w.p.platform, w.p.form, false);
  // Saving under a new name never writes the previous file, and the new file holds neither the
  // site style nor the old picture comment.
  EXPECT_EQ(ReadBytes(path), previous);
  Listing saved;
  ASSERT_TRUE(LoadProjectFile(d / "new.qvt", saved));
  EXPECT_EQ(saved[RE_COMPANY], "The new listing");
  EXPECT_EQ(saved[Extension::SiteStyle], "");
  EXPECT_EQ(saved[RE_OBJECT_COM3], "") << "the previous listing's picture comment";
}

// --- The command-line tool ---

TEST(SafeCli, ForgottenProjectPathAndOutputErrors) {
  // The project file in this folder; every run of the tool works in the same folder, so relative
  // paths resolve there.
  TempDir d;
  WriteBytes(d / "p.qvt", ProjectText("Acme"));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string errStart;
    const char* creates = nullptr;  // a file the run must make (or, for status 2, must not)
  } cases[] = {
      {"KEY=VALUE first",
       {"set", "RE_COMPANY=Foo"},
       2,
       "domicra-site: 'RE_COMPANY=Foo' looks like KEY=VALUE",
       "RE_COMPANY=Foo"},
      {"KEY=VALUE first, more after",
       {"set", "RE_COMPANY=Foo", "RE_AGENT_NAME=Ann"},
       2,
       "domicra-site: 'RE_COMPANY=Foo' looks like KEY=VALUE",
       "RE_COMPANY=Foo"},
      {"misspelt key first",
       {"set", "RE_COMPNY=Foo"},
       2,
       "domicra-site: 'RE_COMPNY=Foo' looks like KEY=VALUE",
       "RE_COMPNY=Foo"},
      {"new project", {"set", "new.qvt", "RE_COMPANY=Foo"}, 0, "", "new.qvt"},
      {"a file named like a setting, written as a path",
       {"set", "./RE_COMPANY=Foo", "RE_AGENT_NAME=Ann"},
       0,
       "",
       "RE_COMPANY=Foo"},
      {"missing project for show",
       {"show", "gone.qvt"},
       1,
       "Error: Bad file mode / gone.qvt / No such file or directory\n"},
      // Paths are the file system's bytes: a name beyond Windows-1252 is read and written (the
      // message, a Windows-1252 text, shows such a letter as '?').
      {"project path beyond Windows-1252",
       {"show", "\xE2\x86\x92.qvt"},
       1,
       "Error: Bad file mode / ?.qvt / No such file or directory\n"},
      {"output path beyond Windows-1252",
       {"set", "p.qvt", "RE_COMPANY=x", "--output", "\xE2\x86\x92.qvt"},
       0,
       "",
       "\xE2\x86\x92.qvt"},
      {"unwritable output",
       {"set", "p.qvt", "RE_COMPANY=x", "--output", "p.qvt/inner.qvt"},
       1,
       "Error: cannot write p.qvt/inner.qvt: Not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {kTool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The second argument sets the working folder, so "p.qvt" and "new.qvt" resolve inside d.
    auto r = RunProcess(argv, d.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    // A prefix check; an empty errStart therefore places no demand on the error text.
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
    if (c.creates) {
      // A file is expected at `creates` exactly when the run succeeded, so a usage error must
      // leave none.
      EXPECT_EQ(std::filesystem::exists(d / c.creates), c.status == 0);
    }
  }
  // The "new project" case made new.qvt, and it holds the company it was given.
  EXPECT_EQ(CompanyOf(d / "new.qvt"), "Foo");
}

TEST(SafeCli, WriteErrorOnStandardOutputFails) {
  TempDir d;
  WriteBytes(d / "p.qvt", ProjectText("Acme"));
  struct Case {
    const char* name;
    // The descriptor is passed to RunProcess as the tool's standard output; each case makes
    // writing to it fail.
    std::function<int()> open;  // the descriptor the tool writes to
    std::string reason;
  } cases[] = {
      {"/dev/full", [] { return ::open("/dev/full", O_WRONLY); }, "No space left on device"},
      {"pipe without a reader",
       [] {
         // The read end is closed at once, so any write to p[1] fails with "Broken pipe".
         int p[2];
         if (::pipe(p) != 0) return -1;
         ::close(p[0]);
         return p[1];
       },
       "Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both a normal show and --help print to standard output, and both must report a failed write
    // with status 1.
    for (std::vector<std::string> args :
         {std::vector<std::string>{kTool, "show", d / "p.qvt"}, std::vector<std::string>{kTool, "--help"}}) {
      // A new descriptor for each run, closed after it, because the runs share nothing.
      int fd = c.open();
      ASSERT_GE(fd, 0);
      auto r = RunProcess(args, "", fd);
      ::close(fd);
      EXPECT_EQ(r.status, 1) << args[1];
      EXPECT_EQ(r.err, "Error: cannot write the standard output: " + c.reason + "\n");
    }
  }
  // A good descriptor still succeeds.
  int fd = ::open("/dev/null", O_WRONLY);
  EXPECT_EQ(RunProcess({kTool, "show", d / "p.qvt"}, "", fd).status, 0);
  ::close(fd);
}

namespace domicra {
namespace {

// The one temporary-name scheme: short whatever the name, hidden, and tied to its target.
TEST(TemporaryNames, ShortHiddenAndTiedToTheirTarget) {
  // 255 characters, so even a long target name must give a temporary name of fixed length.
  const std::string longName(255, 'n');
  for (const std::string& name : {std::string("index.html"), std::string("a.qvt"), longName}) {
    SCOPED_TRACE(name.substr(0, 20));
    // The salt 0x123456 shows up as the six digits after ".~"; the remaining characters tie the
    // name to its target, so the same temporary is not taken for name + "x".
    const std::string temp = fs::TemporaryName(name, 0x123456);
    EXPECT_EQ(temp.size(), fs::kTemporaryNameLength);
    EXPECT_EQ(temp.rfind(".~123456", 0), 0u) << temp;
    EXPECT_TRUE(fs::IsTemporaryName(temp));
    EXPECT_TRUE(fs::IsTemporaryOf(temp, name));
    EXPECT_FALSE(fs::IsTemporaryOf(temp, name + "x"));
    // The folder part of the target is kept and only the last name is replaced.
    EXPECT_EQ(fs::TemporaryPathFor("some/folder/" + name, 0x123456), "some/folder/" + temp);
    EXPECT_EQ(fs::TemporaryPathFor(name, 0x123456), temp);
  }
  // Only the low 24 bits of a salt count.
  EXPECT_EQ(fs::TemporaryName("a", 0xff000001u), fs::TemporaryName("a", 1));
  // The accepted shape is ".~" followed by twelve lower-case hex digits, 14 characters; one fewer
  // or one more, an upper-case digit, or another prefix are refused.
  const struct {
    const char* name;
    bool temporary;
  } shapes[] = {{".~0123456789ab", true},  {".~0123456789a", false},  {".~0123456789abc", false},
                {".~0123456789aB", false}, {"..0123456789ab", false}, {"x~0123456789ab", false}};
  for (const auto& s : shapes) EXPECT_EQ(fs::IsTemporaryName(s.name), s.temporary) << s.name;
}

TEST(TemporaryNames, CreatedExclusivelyBesideTheTarget) {
  testing::TempDir d;
  std::set<std::string> made;
  // Twenty creations beside the same target must each succeed with a new name; the set catches any
  // repeat.
  for (int n = 0; n < 20; ++n) {
    std::string temp;
    int err = 0;
    const int fd = fs::CreateTemporaryFile(d / "page.html", O_WRONLY, 0644, temp, err);
    ASSERT_GE(fd, 0) << fs::ReasonText(err);
    ::close(fd);
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(d.path()));
    EXPECT_TRUE(fs::IsTemporaryOf(std::filesystem::path(temp).filename().string(), "page.html")) << temp;
    made.insert(temp);
  }
  EXPECT_EQ(made.size(), 20u);
  // An existing name, a link to elsewhere included, is never opened.
  const std::string planted = d / fs::TemporaryName("page.html", 7);
  std::filesystem::create_symlink(d / "victim", planted);
  int err = 0;
  // Creating exclusively over it must fail with EEXIST, and the link's target must still not
  // exist, so the link was not followed.
  EXPECT_LT(fs::CreateExclusiveAt(AT_FDCWD, planted.c_str(), O_WRONLY, 0644, err), 0);
  EXPECT_EQ(err, EEXIST);
  EXPECT_FALSE(std::filesystem::exists(d / "victim"));
}

}  // namespace
}  // namespace domicra
