// The record a site run leaves in its folder: what it lists, what a stop leaves, what a run of the
// other style removes by it, and how a record read back is checked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/fs_faults.h"
#include "site/copy_digests.h"
#include "site/generate_site.h"
#include "site/modern/modern_site.h"
#include "site/site_record.h"
#include "site_test_support.h"
#include "support/site_record_check.h"
#include "support/vips_picture.h"

namespace domicra::testing {
namespace {

namespace sfs = std::filesystem;
using site::RecordedRole;
using site::SiteRecord;

// Every ordinary file under a folder by its relative path, hidden ones included.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!sfs::is_directory(folder)) return files;
  for (auto& e : sfs::recursive_directory_iterator(folder))
    if (!e.is_symlink() && e.is_regular_file())
      files[sfs::relative(e.path(), folder).generic_string()] = ReadBytes(e.path().string());
  return files;
}

SiteRecord ReadRecord(const std::string& folder) {
  std::string reason;
  std::optional<SiteRecord> record = site::ReadSiteRecord(folder, &reason);
  EXPECT_TRUE(record) << reason;
  return record.value_or(SiteRecord{});
}

const site::RecordedFile* Entry(const SiteRecord& record, const std::string& path) {
  for (const auto& f : record.files)
    if (f.path == path) return &f;
  return nullptr;
}

// A workspace whose listing has real pictures, so both styles can be made from it.
class SiteRecordTest : public ::testing::Test {
 public:
  SiteWorkspace w;
  Program p;
  FakePlatform platform;

  void SetUp() override {
    MakeJpeg(w.pics + "/agent.jpg", 200, 260);
    MakeJpeg(w.pics + "/house.jpg", 640, 480);
    MakeJpeg(w.pics + "/plan.jpg", 500, 400);
    p.document.listing[RE_AGENT_PHOTO] = w.pics + "/agent.jpg";
    p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/house.jpg";
    p.document.listing[RE_OBJECT_PLAN] = w.pics + "/plan.jpg";
    p.document.listing[RE_OBJECT_NAME] = "Oak House";
    w.Prepare(p, platform, 4);
  }
  // How a modern run's pictures are run (empty: at once).
  site::PictureRunner pictureRunner;

  site::SiteRunResult Run(const std::string& style, const std::string& mainPage = "index.html") {
    p.document.listing[Extension::SiteStyle] = style;
    p.session.htmlOutputPath = w.out + "/" + mainPage;
    p.session.htmlOutputFolder = w.out + "/";
    Listing kept = p.document.listing;
    site::SiteRunOptions options;
    options.pictureRunner = pictureRunner;
    site::SiteRunResult result = site::RunSite(p.document, p.session, *p.platform, options);
    p.document.listing = kept;
    return result;
  }
  std::string Check() {
    std::string reason;
    const bool ok = CheckSiteRecord(w.out, &reason);
    EXPECT_EQ(ok, reason.empty()) << reason;
    return reason;
  }
};

// Each style's run lists every file it wrote, with the size and SHA-256 on disk, and nothing else.
TEST_F(SiteRecordTest, EveryRunRecordsEachFileItWrote) {
  struct Case {
    const char* style;
    std::vector<std::string> mustList;  // a few files the style is known to write
    std::set<std::string> privateFiles;
  };
  const std::vector<Case> cases = {
      {"classic", {"index.html", "_calculator.html", "_plan.html", "ImagexOut/title.jpg", "ImagexOut/qv_head.gif"}, {}},
      {"modern", {"index.html", "style.css", "script.js", "images/title-480.webp", "images/plan-480.jpg"},
       {"images/pictures.cache"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    site::SiteRunResult result = Run(c.style);
    ASSERT_TRUE(result.Complete() && result.ranToEnd) << (result.failures.empty() ? "" : result.failures[0].reason);
    const auto disk = Files(w.out);
    SiteRecord record = ReadRecord(w.out);
    EXPECT_TRUE(record.complete);
    EXPECT_EQ(record.style, c.style);
    EXPECT_EQ(record.mainPage, "index.html");
    std::set<std::string> listed, privateListed;
    for (const auto& f : record.files) {
      SCOPED_TRACE(f.path);
      EXPECT_EQ(f.style, c.style);
      EXPECT_NE(f.role, RecordedRole::Kept) << "nothing earlier in a fresh folder";
      (f.role == RecordedRole::Private ? privateListed : listed).insert(f.path);
      auto it = disk.find(f.path);
      ASSERT_NE(it, disk.end());
      EXPECT_EQ(f.size, it->second.size());
      EXPECT_EQ(f.sha256, Sha256Hex(it->second));
    }
    std::set<std::string> onDisk;
    for (const auto& [path, bytes] : disk)
      if (path != site::kSiteRecordName && !privateListed.count(path)) onDisk.insert(path);
    EXPECT_EQ(listed, onDisk);
    EXPECT_EQ(privateListed, c.privateFiles);
    for (const auto& path : c.mustList) EXPECT_TRUE(listed.count(path)) << path;
    EXPECT_EQ(Check(), "");
  }
}

// A copied picture's entry keeps its source's stamp. A run again takes the recorded digest of a
// source that did not change; a source changed in place (same size, other bytes), or replaced by
// another file, is hashed again: the record always holds the digest of what is on disk.
TEST_F(SiteRecordTest, ARunAgainReusesOnlyTheDigestsOfUnchangedSources) {
  const std::string title = "ImagexOut/title.jpg", agent = "ImagexOut/agent.jpg";
  ASSERT_TRUE(Run("classic").Complete());
  const SiteRecord first = ReadRecord(w.out);
  ASSERT_NE(Entry(first, title), nullptr);
  EXPECT_NE(Entry(first, title)->source, "");
  EXPECT_EQ(Entry(first, "index.html")->source, "") << "the run's own files have no source";

  struct Case {
    const char* what;
    std::function<void()> change;  // what happens to the title's source before the run
    bool sameDigest;
  };
  const std::string house = w.pics + "/house.jpg";
  const std::vector<Case> cases = {
      {"unchanged", [] {}, true},
      {"changed in place, same size",
       [&] {
         std::string bytes = ReadBytes(house);
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
         std::FILE* f = std::fopen(house.c_str(), "r+b");
         ASSERT_NE(f, nullptr);
         std::fwrite(bytes.data(), 1, bytes.size(), f);
         std::fclose(f);
       },
       false},
      {"replaced by another file", [&] { MakeJpeg(house, 320, 240); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SiteRecord before = ReadRecord(w.out);
    // File times tick with the kernel's coarse clock: a change must land on a later tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.change();
    ASSERT_TRUE(Run("classic").Complete());
    const SiteRecord after = ReadRecord(w.out);
    const std::string disk = ReadBytes(w.out + "/" + title);
    EXPECT_EQ(Entry(after, title)->sha256, Sha256Hex(disk));
    EXPECT_EQ(Entry(after, title)->sha256 == Entry(before, title)->sha256, c.sameDigest);
    EXPECT_EQ(*Entry(after, agent), *Entry(before, agent)) << "the untouched agent photo keeps its entry";
    EXPECT_EQ(Check(), "");
  }
}

// Runs into other folders take a copy's digest from the digests remembered for its source's
// stamp; a source changed since has another stamp and is hashed. The record is only as good as
// what was remembered: a wrong digest makes the folder unpublishable, naming the file.
TEST_F(SiteRecordTest, CopiesOfKnownSourcesTakeTheirDigestsFromTheMemory) {
  const std::string title = "ImagexOut/title.jpg", house = w.pics + "/house.jpg";
  site::CopyDigests digests;
  auto runInto = [&](const std::string& folder) {
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    p.document.listing[Extension::SiteStyle] = "classic";
    p.session.htmlOutputPath = w.out + "/index.html";
    p.session.htmlOutputFolder = w.out + "/";
    site::SiteRunOptions options;
    options.copyDigests = &digests;
    EXPECT_TRUE(site::RunSite(p.document, p.session, *p.platform, options).Complete()) << folder;
    return ReadRecord(w.out);
  };
  const SiteRecord first = runInto("first");
  ASSERT_NE(Entry(first, title), nullptr);
  ASSERT_EQ(digests.Find(Entry(first, title)->source), (FileDigest{Entry(first, title)->size, Entry(first, title)->sha256}))
      << "a copy hashed is remembered by its source";

  struct Case {
    const char* what;
    std::function<void()> before;
    bool publishable;
  };
  const std::vector<Case> cases = {
      {"the same sources", [] {}, true},
      {"a wrong digest remembered",
       [&] { digests.Remember(Entry(first, title)->source, {Entry(first, title)->size, std::string(64, '0')}); },
       false},
      {"the source changed since", [&] { MakeJpeg(house, 320, 240); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.before();
    const SiteRecord again = runInto(c.what);
    ASSERT_NE(Entry(again, title), nullptr);
    const std::string problem = Check();
    EXPECT_EQ(problem.empty(), c.publishable) << problem;
    if (!c.publishable) {
      EXPECT_NE(problem.find("title.jpg"), std::string::npos) << problem;
    } else {
      EXPECT_EQ(Entry(again, title)->sha256, Sha256Hex(ReadBytes(w.out + "/" + title)));
    }
  }
}

// A run of the window or of generate reads the session's file of digests before it and writes it
// after: a later process copying the same, settled sources takes their digests from it.
TEST_F(SiteRecordTest, TheSessionsDigestFileCarriesDigestsToLaterRuns) {
  const std::string title = "ImagexOut/title.jpg";
  p.session.copyDigestsFile = w.dir / "cache/domicra/copy-digests";
  // Only sources whose times are over two seconds old are kept in the file.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  ASSERT_TRUE(Run("classic").Complete());
  const SiteRecord first = ReadRecord(w.out);
  const std::string text = ReadBytes(p.session.copyDigestsFile);
  for (const char* path : {"ImagexOut/title.jpg", "ImagexOut/agent.jpg", "ImagexOut/qv_head.gif"}) {
    const site::RecordedFile* f = Entry(first, path);
    ASSERT_NE(f, nullptr) << path;
    EXPECT_NE(text.find(f->source + " " + std::to_string(f->size) + " " + f->sha256 + "\n"), std::string::npos)
        << path << "\n" << text;
  }
  // The next run believes the file: a wrong digest in it reaches the record.
  const site::RecordedFile* t = Entry(first, title);
  std::string changed = text;
  changed.replace(changed.find(t->sha256), 64, std::string(64, '0'));
  WriteBytes(p.session.copyDigestsFile, changed);
  sfs::remove_all(w.out);
  sfs::create_directories(w.out);
  ASSERT_TRUE(Run("classic").Complete());
  EXPECT_EQ(Entry(ReadRecord(w.out), title)->sha256, std::string(64, '0'));
  EXPECT_NE(Check().find("title.jpg"), std::string::npos);
  // A file that cannot be read costs only the hashing; a FIFO in its place is left alone.
  sfs::remove(p.session.copyDigestsFile);
  ASSERT_EQ(::mkfifo(p.session.copyDigestsFile.c_str(), 0600), 0);
  sfs::remove_all(w.out);
  sfs::create_directories(w.out);
  ASSERT_TRUE(Run("classic").Complete());
  EXPECT_EQ(Check(), "");
  EXPECT_TRUE(sfs::is_fifo(p.session.copyDigestsFile));
}

// The modern run writes through the same staging writer as the classic one: its pictures, cache,
// page, style sheet and script replace the old ones together, so a full disk at any point leaves
// the previous site and its record as they were, still publishable, with no temporary beside them.
TEST_F(SiteRecordTest, AModernRunThatCannotWriteEveryFileReplacesNothing) {
  ASSERT_TRUE(Run("modern").Complete());
  const auto previous = Files(w.out);
  // The next run makes a new title picture and a new page.
  p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/plan.jpg";
  p.document.listing[RE_OBJECT_NAME] = "Elm House";
  auto restore = [&] {
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    for (const auto& [path, bytes] : previous) {
      sfs::create_directories(sfs::path(w.out + "/" + path).parent_path());
      WriteBytes(w.out + "/" + path, bytes);
    }
  };
  std::mutex mutex;  // the pictures are written from two threads
  long total = 0;
  {
    fs::faults::SetHook([&](fs::faults::Op op, std::string_view, std::size_t* n) {
      std::lock_guard<std::mutex> lock(mutex);
      if (op == fs::faults::Op::Write) total += static_cast<long>(*n);
      return 0;
    });
    site::SiteRunResult result = Run("modern");
    fs::faults::SetHook({});
    ASSERT_TRUE(result.Complete());
  }
  ASSERT_GT(total, 10000);
  for (long budget : {0L, total / 3, total - 1}) {
    SCOPED_TRACE("disk full after " + std::to_string(budget) + " of " + std::to_string(total) + " bytes");
    restore();
    long left = budget;
    fs::faults::SetHook([&](fs::faults::Op op, std::string_view, std::size_t* n) {
      std::lock_guard<std::mutex> lock(mutex);
      if (op != fs::faults::Op::Write) return 0;
      if (left <= 0) return ENOSPC;
      if (static_cast<long>(*n) > left) *n = static_cast<std::size_t>(left);
      left -= static_cast<long>(*n);
      return 0;
    });
    site::SiteRunResult result = Run("modern");
    fs::faults::SetHook({});
    EXPECT_FALSE(result.Complete());
    EXPECT_TRUE(result.nothingReplaced);
    EXPECT_FALSE(result.mainPageToOpen);
    EXPECT_EQ(Files(w.out), previous);
    EXPECT_EQ(Check(), "");
  }
}

// Where each file of a folder is and when it was last written: equal stamps mean no file was
// replaced or written since.
std::map<std::string, std::pair<ino_t, std::int64_t>> Stamps(const std::string& folder) {
  std::map<std::string, std::pair<ino_t, std::int64_t>> stamps;
  for (auto& e : sfs::recursive_directory_iterator(folder)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    stamps[sfs::relative(e.path(), folder).generic_string()] = {
        st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return stamps;
}

// A run of either style again with nothing changed writes nothing, not even the record: the page is
// made in memory and compared with the recorded digest of the file still in place. A changed field,
// a changed picture, or a site file changed by hand since (its stamp differs) is always written
// again, and the record keeps holding what is on disk.
TEST_F(SiteRecordTest, AnUnchangedRunWritesNothingAndEveryChangeIsMadeAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::set<std::string> rewritten;  // modern files that must be new; empty: none may be
    std::string restored;             // a file that must be as the run made it before the change
    std::string checkSays;            // what the check before publishing says afterwards
  };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, {}, "", ""},
      {"a field", [&] { p.document.listing[RE_OBJECT_NAME] = "Elm House"; }, {"index.html"}, "", ""},
      {"the title picture", [&] { MakeJpeg(w.pics + "/house.jpg", 600, 400); },
       {"index.html", "images/title-480.jpg", "images/title-480.webp", "images/pictures.cache"}, "", ""},
      {"the style sheet edited by hand",
       [&] {
         std::string css = ReadBytes(w.out + "/style.css");
         css[0] = css[0] == '/' ? '*' : '/';
         WriteBytes(w.out + "/style.css", css);
       },
       {"style.css"},
       "style.css",
       ""},
      // Same size, its modification time set back to what it was: the change time still tells.
      {"the style sheet edited with its time set back",
       [&] {
         const std::string path = w.out + "/style.css";
         struct stat st {};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         std::string css = ReadBytes(path);
         css[0] = css[0] == '/' ? '*' : '/';
         WriteBytes(path, css);
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       {"style.css"}, "style.css", ""},
  };
  for (const char* style : {"modern", "classic"}) {
    SCOPED_TRACE(style);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    ASSERT_TRUE(Run(style).Complete());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto before = Stamps(w.out);
    site::SiteRunResult again = Run(style);
    ASSERT_TRUE(again.Complete());
    EXPECT_TRUE(again.mainPageToOpen);
    EXPECT_GT(again.pagesWritten, 0) << "the pages in place are the run's";
    const auto after = Stamps(w.out);
    for (const auto& [path, stamp] : after) {
      // The classic style copies its pictures again every run, and records them; its pages stay.
      if (std::string(style) == "classic" && (path.rfind("ImagexOut/", 0) == 0 || path == site::kSiteRecordName))
        continue;
      EXPECT_EQ(before.at(path), stamp) << path << " was written again";
    }
    EXPECT_EQ(Check(), "");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    MakeJpeg(w.pics + "/house.jpg", 640, 480);
    p.document.listing[RE_OBJECT_NAME] = "Oak House";
    ASSERT_TRUE(Run("modern").Complete());
    ASSERT_TRUE(Run("modern").Complete());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto before = Stamps(w.out);
    const auto made = Files(w.out);
    c.change();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Run("modern").Complete());
    const auto after = Stamps(w.out);
    for (const auto& [path, stamp] : after) {
      if (path == site::kSiteRecordName || !before.count(path)) continue;
      EXPECT_EQ(before.at(path) != stamp, c.rewritten.count(path) > 0) << path;
    }
    EXPECT_EQ(before.at(site::kSiteRecordName) != after.at(site::kSiteRecordName), !c.rewritten.empty());
    if (c.checkSays.empty())
      EXPECT_EQ(Check(), "") << "the record holds what is on disk";
    else
      EXPECT_NE(Check().find(c.checkSays), std::string::npos) << Check();
    if (!c.restored.empty()) {
      EXPECT_EQ(ReadBytes(w.out + "/" + c.restored), made.at(c.restored));
    }
  }
}

// A run of the other style removes the files an earlier run wrote, as long as they are as it wrote
// them; the user's files, and a file of ours the user changed, stay.
TEST_F(SiteRecordTest, StyleSwitchRemovesOnlyTheOtherStylesFilesByTheRecord) {
  struct Case {
    const char* first;
    const char* second;
    std::string changedByUser;   // a file of the first run that the user edited
    std::string userFile;        // a file the user put beside the first style's files
    std::string folderGone;      // the first style's folder, emptied and removed ("" when it stays)
  };
  const std::vector<Case> cases = {
      {"classic", "modern", "_realtor.html", "ImagexOut/notes.txt", ""},
      {"modern", "classic", "script.js", "my-tour.txt", "images"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    ASSERT_TRUE(Run(c.first).Complete());
    const SiteRecord before = ReadRecord(w.out);
    WriteBytes(w.out + "/_virtual_tour.html", "<p>the user's own tour</p>");
    WriteBytes(w.out + "/" + c.userFile, "the user's");
    WriteBytes(w.out + "/" + c.changedByUser, "edited by hand");

    ASSERT_TRUE(Run(c.second).Complete());
    const SiteRecord after = ReadRecord(w.out);
    std::set<std::string> written;
    for (const auto& f : after.files) {
      EXPECT_EQ(f.style, c.second) << f.path << ": nothing of the other style is left in the record";
      written.insert(f.path);
    }
    for (const auto& f : before.files) {
      SCOPED_TRACE(f.path);
      const bool there = sfs::exists(w.out + "/" + f.path);
      if (written.count(f.path)) {
        EXPECT_TRUE(there);
      } else if (f.path == c.changedByUser) {
        EXPECT_EQ(ReadBytes(w.out + "/" + f.path), "edited by hand");
      } else {
        EXPECT_FALSE(there) << "a file of the other style is left";
      }
    }
    EXPECT_EQ(ReadBytes(w.out + "/_virtual_tour.html"), "<p>the user's own tour</p>");
    EXPECT_EQ(ReadBytes(w.out + "/" + c.userFile), "the user's");
    if (!c.folderGone.empty()) {
      EXPECT_FALSE(sfs::exists(w.out + "/" + c.folderGone));
    }
    EXPECT_EQ(Check(), "") << "the user's files do not stop a publish";
  }
}

// The main page of another name from an earlier run of the same style stays and is kept in the
// record; a run of the other style later removes it with the rest.
TEST_F(SiteRecordTest, AnotherMainPageOfTheSameStyleIsKept) {
  ASSERT_TRUE(Run("classic", "house.html").Complete());
  const std::string house = ReadBytes(w.out + "/house.html");
  ASSERT_TRUE(Run("classic", "index.html").Complete());
  SiteRecord record = ReadRecord(w.out);
  EXPECT_EQ(record.mainPage, "index.html");
  const site::RecordedFile* kept = Entry(record, "house.html");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->role, RecordedRole::Kept);
  EXPECT_EQ(kept->sha256, Sha256Hex(house));
  EXPECT_EQ(ReadBytes(w.out + "/house.html"), house);
  EXPECT_EQ(Check(), "");
  // A kept page the user changes is theirs: no longer checked, never removed.
  WriteBytes(w.out + "/house.html", "mine now");
  EXPECT_EQ(Check(), "");
  ASSERT_TRUE(Run("modern").Complete());
  EXPECT_EQ(ReadBytes(w.out + "/house.html"), "mine now");
  EXPECT_FALSE(sfs::exists(w.out + "/_calculator.html"));
  EXPECT_FALSE(sfs::exists(w.out + "/ImagexOut"));
}

// A run that stops or fails after it replaced files leaves an unfinished record; one that
// replaced nothing leaves the earlier record as it was.
TEST_F(SiteRecordTest, StopsAndFailuresLeaveTheRecordUnfinished) {
  struct Case {
    const char* what;
    const char* style;
    std::function<void(SiteRecordTest&)> breakIt;
    bool replacesFiles;
    // With nothing replaced: what the check of the folder says afterwards (empty: it may publish).
    std::string checkSays = "";
  };
  const std::vector<Case> cases = {
      {"classic: title picture gone (stop after the agent's copy)", "classic",
       [](SiteRecordTest& t) { t.p.document.listing[RE_OBJECT_TITLEIMAGE] = t.w.pics + "/gone.jpg"; }, true},
      // A folder where a page goes is refused before anything is replaced.
      {"classic: a folder stands where a page goes", "classic",
       [](SiteRecordTest& t) {
         sfs::remove(t.w.out + "/_gallery.html");
         sfs::create_directories(t.w.out + "/_gallery.html/x");
       },
       false, "_gallery.html of the site is missing or not an ordinary file"},
      // The pictures are staged with the page: a cancelled run replaces nothing.
      {"modern: the picture run is cancelled", "modern",
       [](SiteRecordTest& t) {
         t.pictureRunner = [](const site::PictureWork& work) {
           static std::atomic<bool> cancel{true};
           pictures::WebPictureOptions options;
           options.cancel = &cancel;
           return work(options);
         };
       },
       false},
      {"classic: the data folder is gone", "classic",
       [](SiteRecordTest& t) { t.p.session.programFolder = t.w.dir / "nowhere/"; }, false},
      {"modern: the title picture is gone", "modern",
       [](SiteRecordTest& t) { t.p.document.listing[RE_OBJECT_TITLEIMAGE] = t.w.pics + "/gone.jpg"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    ASSERT_TRUE(Run(c.style).Complete());
    const std::string complete = ReadBytes(w.out + "/" + site::kSiteRecordName);
    const Listing listing = p.document.listing;
    const std::string programFolder = p.session.programFolder;
    c.breakIt(*this);
    site::SiteRunResult result = Run(c.style);
    p.document.listing = listing;
    p.session.programFolder = programFolder;
    pictureRunner = {};
    EXPECT_FALSE(result.Complete());
    if (c.replacesFiles) {
      EXPECT_FALSE(ReadRecord(w.out).complete);
      EXPECT_NE(Check().find("did not finish"), std::string::npos);
    } else {
      EXPECT_EQ(ReadBytes(w.out + "/" + site::kSiteRecordName), complete);
      if (c.checkSays.empty())
        EXPECT_EQ(Check(), "");
      else
        EXPECT_NE(Check().find(c.checkSays), std::string::npos) << Check();
    }
  }
}

// A cancelled run says what it kept; when nothing could be written both styles say it alike.
TEST_F(SiteRecordTest, CancelledAndUnwrittenRunsSayWhatWasKept) {
  ASSERT_TRUE(Run("modern").Complete());
  const std::string page = ReadBytes(w.out + "/index.html");
  pictureRunner = [](const site::PictureWork& work) {
    static std::atomic<bool> cancel{true};
    pictures::WebPictureOptions options;
    options.cancel = &cancel;
    return work(options);
  };
  site::SiteRunResult cancelled = Run("modern");
  pictureRunner = {};
  ASSERT_FALSE(cancelled.problems.empty());
  EXPECT_EQ(cancelled.problems.back().text, site::kCancelledRunText);
  EXPECT_EQ(ReadBytes(w.out + "/index.html"), page);

  struct Case {
    const char* style;
    std::function<void()> breakIt;
  };
  const Case cases[] = {
      {"classic",
       [this] {
         sfs::remove(w.out + "/_gallery.html");
         sfs::create_directories(w.out + "/_gallery.html/x");
       }},
      {"modern",
       [this] {
         sfs::remove_all(w.out + "/images");
         WriteBytes(w.out + "/images", "not a folder");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    ASSERT_TRUE(Run(c.style).Complete());
    c.breakIt();
    site::SiteRunResult result = Run(c.style);
    ASSERT_FALSE(result.problems.empty());
    EXPECT_TRUE(result.nothingReplaced);
    EXPECT_EQ(result.problems.back().text, site::FailureSummary(result.failures.size(), true));
    EXPECT_EQ(result.problems.back().text.rfind("The web site was not written: ", 0), 0u) << result.problems.back().text;
  }
}

// A run killed after it set the record aside leaves the folder unpublishable; the next run still
// knows from that record what the earlier run wrote, removes the other style's files and ends
// with a complete record of its own.
TEST_F(SiteRecordTest, ARunKilledMidwayLeavesTheRecordAsideForTheNextRun) {
  ASSERT_TRUE(Run("classic").Complete());
  sfs::rename(w.out + "/" + site::kSiteRecordName, w.out + "/" + site::kUnfinishedRecordName);
  sfs::remove(w.out + "/index.html");  // the killed run's first rename had not happened yet
  EXPECT_NE(Check().find("did not finish"), std::string::npos);
  ASSERT_TRUE(Run("modern").Complete());
  EXPECT_FALSE(sfs::exists(w.out + "/" + site::kUnfinishedRecordName));
  EXPECT_FALSE(sfs::exists(w.out + "/ImagexOut"));
  EXPECT_FALSE(sfs::exists(w.out + "/_gallery.html"));
  EXPECT_TRUE(ReadRecord(w.out).complete);
  EXPECT_EQ(Check(), "");
}

// Why a folder may not be published, for each way its record and files can be wrong.
TEST_F(SiteRecordTest, CheckSaysWhyAFolderCannotBePublished) {
  struct Case {
    const char* what;
    std::function<void(const std::string& out)> change;
    std::string reason;  // a part of the reason; "" when the site may be published
  };
  const std::vector<Case> cases = {
      {"as the run left it", [](const std::string&) {}, ""},
      {"a file the user added", [](const std::string& o) { WriteBytes(o + "/_virtual_tour.html", "tour"); }, ""},
      {"no record", [](const std::string& o) { sfs::remove(o + "/" + site::kSiteRecordName); },
       "holds no record of a finished site run"},
      {"a run killed after it set the record aside",
       [](const std::string& o) {
         sfs::rename(o + "/" + site::kSiteRecordName, o + "/" + site::kUnfinishedRecordName);
       },
       "did not finish"},
      {"a changed page", [](const std::string& o) { WriteBytes(o + "/_calculator.html", "x"); },
       "_calculator.html was changed after the site was made"},
      {"a changed picture of the same size",
       [](const std::string& o) {
         std::string bytes = ReadBytes(o + "/ImagexOut/qv_head.gif");
         bytes.back() ^= 1;
         WriteBytes(o + "/ImagexOut/qv_head.gif", bytes);
       },
       "ImagexOut/qv_head.gif was changed"},
      {"a missing page", [](const std::string& o) { sfs::remove(o + "/index.html"); },
       "index.html of the site is missing"},
      {"a page replaced by a link to itself's copy",
       [](const std::string& o) {
         sfs::rename(o + "/_realtor.html", o + "/copy.html");
         sfs::create_symlink("copy.html", o + "/_realtor.html");
       },
       "_realtor.html of the site is missing or not an ordinary file"},
      {"the record is a link",
       [](const std::string& o) {
         sfs::rename(o + "/" + site::kSiteRecordName, o + "/record.json");
         sfs::create_symlink("record.json", o + "/" + site::kSiteRecordName);
       },
       "cannot be used (it is a link)"},
      {"the record is cut short",
       [](const std::string& o) {
         const std::string path = o + "/" + site::kSiteRecordName;
         const std::string bytes = ReadBytes(path);
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
       },
       "cannot be used (not JSON)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out);
    ASSERT_TRUE(Run("classic").Complete());
    c.change(w.out);
    const std::string reason = Check();
    if (c.reason.empty()) {
      EXPECT_EQ(reason, "");
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
  }
}

// Paths with "." and ".." parts name the same files: the record still names them from the folder.
TEST_F(SiteRecordTest, PathsWithDotPartsAreRecordedFromTheFolder) {
  for (const char* style : {"classic", "modern"}) {
    SCOPED_TRACE(style);
    sfs::remove_all(w.out);
    sfs::create_directories(w.out + "/sub");
    p.document.listing[Extension::SiteStyle] = style;
    p.session.htmlOutputFolder = w.out + "/./";
    p.session.htmlOutputPath = w.out + "/sub/../index.html";
    const Listing listing = p.document.listing;
    ASSERT_TRUE(site::RunSite(p.document, p.session, *p.platform).Complete());
    p.document.listing = listing;
    SiteRecord record = ReadRecord(w.out);
    EXPECT_EQ(record.mainPage, "index.html");
    EXPECT_TRUE(Entry(record, "index.html"));
    EXPECT_EQ(Check(), "");
  }
}

// A record read back is untrusted: each bad form is refused whole, with a reason, and never crashes.
TEST(SiteRecordFormat, BadRecordsAreRefusedWhole) {
  SiteRecord good;
  good.complete = true;
  good.style = "modern";
  good.mainPage = "index.html";
  good.files = {{"index.html", 12, std::string(64, 'a'), "modern", RecordedRole::Site, ""},
                {"ImagexOut/title.jpg", 3, std::string(64, 'b'), "classic", RecordedRole::Kept, "2049:131:3:17:18"},
                {"images/pictures.cache", 9, std::string(64, 'c'), "modern", RecordedRole::Private, ""}};
  const std::string json = site::SiteRecordToJson(good);
  std::string reason;
  std::optional<SiteRecord> back = site::SiteRecordFromJson(json, &reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(*back, good);

  auto with = [&](const std::string& from, const std::string& to) {
    std::string changed = json;
    const size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) changed.replace(at, from.size(), to);
    return changed;
  };
  std::string manyFiles = R"({"format":"domicra site record","version":1,"state":"complete","style":"classic",)"
                          R"("mainPage":"index.html","files":[)";
  for (size_t i = 0; i <= site::kSiteRecordMaxFiles; ++i)
    manyFiles += std::string(i ? "," : "") + R"({"path":"f)" + std::to_string(i) + R"(","size":1,"sha256":")" +
                 std::string(64, 'a') + R"(","style":"classic","role":"site"})";
  manyFiles += "]}";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"empty", "", "not JSON"},
      {"a list", "[1,2]", "not a JSON object"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nested too deep"},
      {"larger than the cap", std::string(site::kSiteRecordMaxBytes + 1, ' '), "larger than"},
      {"another format", with("domicra site record", "something else"), "not a site record"},
      {"a later version", with("\"version\": 1", "\"version\": 2"), "version"},
      {"a version as text", with("\"version\": 1", "\"version\": \"1\""), "version"},
      {"an unknown state", with("\"complete\"", "\"done\""), "state"},
      {"an unknown style", with("\"style\": \"modern\",\n", "\"style\": \"retro\",\n"), "style"},
      {"a main page outside", with("\"mainPage\": \"index.html\"", "\"mainPage\": \"../index.html\""), "mainPage"},
      {"a path going up", with("ImagexOut/title.jpg", "../title.jpg"), "no safe path"},
      {"an absolute path", with("ImagexOut/title.jpg", "/etc/passwd"), "no safe path"},
      {"an empty part", with("ImagexOut/title.jpg", "ImagexOut//title.jpg"), "no safe path"},
      {"a hidden part", with("ImagexOut/title.jpg", ".ssh/title.jpg"), "no safe path"},
      {"a backslash", with("ImagexOut/title.jpg", "ImagexOut\\\\title.jpg"), "no safe path"},
      {"a control character", with("ImagexOut/title.jpg", "Imagex\\u0001Out"), "no safe path"},
      {"invalid UTF-8", with("ImagexOut/title.jpg", "Imagex\xff" "Out"), "not JSON"},
      {"a path as a number", with("\"ImagexOut/title.jpg\"", "7"), "no safe path"},
      {"a negative size", with("\"size\": 3", "\"size\": -3"), "size"},
      {"a size as text", with("\"size\": 3", "\"size\": \"3\""), "size"},
      {"a size beyond the cap", with("\"size\": 3", "\"size\": 99999999999999"), "size"},
      {"a source stamp as a number", with("\"2049:131:3:17:18\"", "7"), "source stamp"},
      {"a source stamp with letters", with("2049:131:3:17:18", "2049:131:x:17:18"), "source stamp"},
      {"an empty source stamp", with("\"2049:131:3:17:18\"", "\"\""), "source stamp"},
      {"a short hash", with(std::string(64, 'b'), std::string(63, 'b')), "SHA-256"},
      {"an upper-case hash", with(std::string(64, 'b'), std::string(64, 'B')), "SHA-256"},
      {"an unknown role", with("\"kept\"", "\"other\""), "role"},
      {"a file listed twice", with("ImagexOut/title.jpg", "index.html"), "listed twice"},
      {"files not a list", with("\"files\": [", "\"files\": {\"a\": [") + "}", "not a list"},
      {"too many files", manyFiles, "more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(site::SiteRecordFromJson(c.text, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(SiteRecordFormat, PrivateFilesOfTheSiteFolder) {
  struct Case {
    const char* path;
    bool isPrivate;
  };
  const std::vector<Case> cases = {
      {"images/pictures.cache", true},
      {".domicra-site.json", true},
      {"images/.title-480.webp.~site123456", true},
      {".index.html.domicra-part", true},
      {"images/title-480.webp.~tmp123456-0123abcd", true},
      {"index.html.~tmp000001-ffffffff", true},
      {"index.html", false},
      {"pictures.cache", false},
      {"ImagexOut/pictures.cache", false},
      {"notes.~tmp12345-0123abcd", false},        // five digits
      {"notes.~tmp123456-0123abcg", false},       // not hex
      {"notes.~tmp123456-0123ABCD", false},       // upper case: not ours
      {"_virtual_tour.html", false},
  };
  for (const Case& c : cases) EXPECT_EQ(site::IsPrivateSitePath(c.path), c.isPrivate) << c.path;
}

}  // namespace
}  // namespace domicra::testing
