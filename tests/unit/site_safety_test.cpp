// The site run against bad inputs and hostile folders: main pages that would replace an input,
// pictures reordered inside the site's own image folder, a disk that fills up, planted links,
// files that are no pictures, and values that try to leave their attribute.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "commands/site_commands.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "platform/temporary.h"
#include "site/generate_site.h"
#include "site/site_record.h"
#include "site/site_rules.h"
#include "site_test_support.h"

namespace domicra::testing {
namespace {

namespace stdfs = std::filesystem;

// Every entry below a folder: files by their bytes, links by their target, folders by a mark.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  if (!stdfs::exists(folder)) return entries;
  for (auto it = stdfs::recursive_directory_iterator(folder); it != stdfs::recursive_directory_iterator(); ++it) {
    std::string relative = stdfs::relative(it->path(), folder).string();
    if (it->is_symlink())
      entries[relative] = "link to " + stdfs::read_symlink(it->path()).string();
    else if (it->is_directory())
      entries[relative] = "folder";
    else
      entries[relative] = ReadBytes(it->path().string());
  }
  return entries;
}

bool HasMessage(const FakePlatform& platform, const std::string& title, const std::string& part) {
  for (const ShownMessage& m : platform.messages)
    if (m.title == title && (m.text.find(part) != std::string::npos || m.details.find(part) != std::string::npos))
      return true;
  return false;
}

bool SuccessShown(const FakePlatform& platform) {
  for (const ShownMessage& m : platform.messages)
    if (m.title == "Web cite is created successfully !") return true;
  return false;
}

// Installs a fault hook for the lifetime of the object.
struct HookScope {
  explicit HookScope(fs::faults::Hook hook) { fs::faults::SetHook(std::move(hook)); }
  ~HookScope() { fs::faults::SetHook({}); }
};

class SiteSafety : public ::testing::Test {
 public:
  SiteWorkspace w;
  Program p;
  FakePlatform platform;

  void SetUp() override {
    p.document.listing = FullListing(w);
    w.Prepare(p, platform, 4);
    WriteBytes(p.session.projectPath, "the project as the user left it");
  }

  // A fresh program and platform for a second run in the same workspace.
  void Again(const std::string& mainPage) {
    Listing listing = p.document.listing;
    p = Program();
    platform = FakePlatform();
    p.document.listing = listing;
    w.Prepare(p, platform, 4);
    platform.fileChoices = {mainPage};
  }
  std::string Image(const std::string& name) const { return w.out + "/ImagexOut/" + name; }
};

// ---- The main page may not be one of the run's inputs nor a page of the site ----

TEST_F(SiteSafety, MainPageThatWouldReplaceAnInputOrASubPageIsRefusedBeforeAnythingIsWritten) {
  stdfs::create_symlink(p.session.projectPath, w.out + "/link-to-project.html");
  struct Case {
    const char* what;
    std::string mainPage;
    std::string reason;  // part of the Error's text
  } cases[] = {
      {"the project file", w.dir / "house.qvt", "it is the project file"},
      {"the project file by another spelling", w.out + "/../house.qvt", "it is the project file"},
      {"a link to the project file", w.out + "/link-to-project.html", "it is the project file"},
      {"the title picture", w.pics + "/House.JPG", "it is the picture " + w.pics + "/House.JPG"},
      {"a picture that is missing", w.pics + "/missing.jpg", "it is the picture"},
      {"a fixed site image", w.data + "/Domicra_Images/qv_head.gif", "it is the site image"},
      {"the gallery page", w.out + "/_gallery.html", "belongs to a page of the site"},
      {"the calculator page in capitals", w.out + "/_CALCULATOR.HTML", "belongs to a page of the site"},
      {"the virtual tour page", w.out + "/_Virtual_Tour.html", "belongs to a page of the site"},
      {"the realtor page", w.out + "/_realtor.html", "belongs to a page of the site"},
      {"the area page", w.out + "/_area.html", "belongs to a page of the site"},
      {"the plan page", w.out + "/_plan.html", "belongs to a page of the site"},
      {"the image folder's name", w.out + "/imagexout", "image folder"},
      {"the site's record", w.out + "/.domicra-site.json", "belongs to the site's record"},
      {"the record set aside", w.out + "/.Domicra-Site.json.unfinished", "belongs to the site's record"},
      {"a folder that does not exist", w.out + "/nowhere/index.html", "does not exist"},
  };
  const auto pictures = Snapshot(w.pics);
  const auto data = Snapshot(w.data);
  const auto before = Snapshot(w.out);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Again(c.mainPage);
    GenerateSite(p.document, p.session, *p.platform, p.form);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "Error");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(platform.messages[0].text.find(c.reason), std::string::npos) << platform.messages[0].text;
    // Nothing written: no save, no site, no picture touched, nothing opened.
    EXPECT_EQ(ReadBytes(p.session.projectPath), "the project as the user left it");
    EXPECT_EQ(Snapshot(w.out), before);
    EXPECT_EQ(Snapshot(w.pics), pictures);
    EXPECT_EQ(Snapshot(w.data), data);
    EXPECT_TRUE(platform.opened.empty());
  }
}

TEST_F(SiteSafety, AFolderChosenAsMainPageMeansItsIndexPage) {
  for (std::string chosen : {w.out, w.out + "/"}) {
    SCOPED_TRACE(chosen);
    stdfs::remove_all(w.out);
    stdfs::create_directories(w.out);
    Again(chosen);
    GenerateSite(p.document, p.session, *p.platform, p.form);
    EXPECT_EQ(p.session.htmlOutputPath, w.out + "/index.html");
    EXPECT_EQ(p.session.htmlOutputFolder, w.out + "/");
    EXPECT_EQ(w.Page("index.html"), ReadBytes(kSiteFixtures + "/full/index.html"));
    EXPECT_TRUE(SuccessShown(platform));
  }
}

TEST_F(SiteSafety, ANewProjectSavedUnderTheMainPageNameIsNotOverwrittenByThePage) {
  p.session.projectPath.clear();
  platform.fileChoices = {w.out + "/index.html", w.out + "/index.html"};
  GenerateSite(p.document, p.session, *p.platform, p.form);
  // The save asked for a name and got the main page's; the page run then refuses.
  ASSERT_EQ(platform.fileDialogs.size(), 2u);
  EXPECT_TRUE(HasMessage(platform, "Error", "it is the project file"));
  EXPECT_NE(ReadBytes(w.out + "/index.html").find("##RE_COMPANY"), std::string::npos) << "the project stays whole";
  EXPECT_FALSE(w.Has("_gallery.html"));
  EXPECT_TRUE(platform.opened.empty());
}

// ---- Pictures taken from the site's own image folder ----

TEST_F(SiteSafety, PicturesReorderedInsideTheImageFolderKeepTheirBytes) {
  for (int n = 1; n <= 5; ++n)
    p.document.listing[AdditionalPicture(n)] = w.Picture("extra" + std::to_string(n) + ".jpg");
  GenerateSite(p.document, p.session, *p.platform, p.form);
  ASSERT_TRUE(SuccessShown(platform));
  const auto first = Snapshot(w.out + "/ImagexOut");

  // Swaps, a rotation of three, and a slot that takes the copy another slot is about to replace.
  struct Move {
    FieldId slot;
    const char* from;  // a copy of the first run
  } moves[] = {
      {RE_AGENT_PHOTO, "title.JPG"}, {RE_OBJECT_TITLEIMAGE, "agent.jpeg"}, {RE_OBJECT_DOP1, "add_2.jpg"},
      {RE_OBJECT_DOP2, "add_3.jpg"}, {RE_OBJECT_DOP3, "add_1.jpg"},        {RE_OBJECT_DOP4, "add_5.jpg"},
      {RE_OBJECT_DOP5, "add_4.jpg"},
  };
  for (const Move& m : moves) p.document.listing[m.slot] = Image(m.from);
  Again(w.out + "/index.html");
  GenerateSite(p.document, p.session, *p.platform, p.form);
  ASSERT_TRUE(SuccessShown(platform));
  const char* targets[] = {"agent.JPG", "title.jpeg", "add_1.jpg", "add_2.jpg", "add_3.jpg", "add_4.jpg", "add_5.jpg"};
  for (size_t i = 0; i < std::size(moves); ++i) {
    SCOPED_TRACE(targets[i]);
    EXPECT_EQ(ReadBytes(Image(targets[i])), first.at(moves[i].from));
  }
  // No temporary file is left behind (the site's record is the one hidden file).
  for (const auto& [name, bytes] : Snapshot(w.out))
    if (name != site::kSiteRecordName) {
      EXPECT_NE(stdfs::path(name).filename().string()[0], '.') << name;
    }
}

// ---- A disk that fills up: the previous site stays as it was ----

TEST_F(SiteSafety, AFullDiskLeavesThePreviousSiteAsItWasAndNamesTheFiles) {
  GenerateSite(p.document, p.session, *p.platform, p.form);
  ASSERT_TRUE(SuccessShown(platform));
  const auto previous = Snapshot(w.out);
  // The new listing changes every page and several pictures.
  Listing changed = p.document.listing;
  changed[RE_OBJECT_PRICE] = "$399,000.00";
  changed[RE_OBJECT_TITLEIMAGE] = w.Picture("Other.gif");
  changed[RE_AGENT_PHOTO] = w.Picture("agent2.png");

  // The bytes one full run writes, for a sweep over them.
  long total = 0;
  {
    p.document.listing = changed;
    Again(w.out + "/index.html");
    stdfs::remove_all(w.out);
    stdfs::create_directories(w.out);
    HookScope hook([&](fs::faults::Op op, std::string_view, std::size_t* n) {
      if (op == fs::faults::Op::Write) total += static_cast<long>(*n);
      return 0;
    });
    GenerateSite(p.document, p.session, *p.platform, p.form);
  }
  ASSERT_GT(total, 1000);

  for (long budget : {0L, 1L, total / 4, total / 2, total - 2000, total - 1}) {
    SCOPED_TRACE("disk full after " + std::to_string(budget) + " of " + std::to_string(total) + " bytes");
    // The previous site again.
    stdfs::remove_all(w.out);
    stdfs::create_directories(w.out);
    for (const auto& [name, bytes] : previous) {
      if (bytes == "folder")
        stdfs::create_directories(w.out + "/" + name);
      else
        WriteBytes(w.out + "/" + name, bytes);
    }
    p.document.listing = changed;
    Again(w.out + "/index.html");
    long left = budget;
    std::vector<std::string> failed;
    {
      HookScope hook([&](fs::faults::Op op, std::string_view path, std::size_t* n) {
        if (op != fs::faults::Op::Write) return 0;
        if (left <= 0) {
          failed.emplace_back(path);
          return ENOSPC;
        }
        if (static_cast<long>(*n) > left) *n = static_cast<std::size_t>(left);
        left -= static_cast<long>(*n);
        return 0;
      });
      GenerateSite(p.document, p.session, *p.platform, p.form);
    }
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(Snapshot(w.out), previous) << "the previous site is whole, with no temporary file beside it";
    EXPECT_FALSE(SuccessShown(platform));
    // The site's files that could not be written are named (the project's save has its own Error).
    for (const std::string& path : failed)
      if (path.rfind(w.out, 0) == 0) {
        EXPECT_TRUE(HasMessage(platform, "Error", path)) << path;
      }
    const ShownMessage& last = platform.messages.back();
    // A save that fails stops F9 before the site: only its Error is shown and no site file is
    // tried. Otherwise the site's own Error comes last.
    const bool saveFailed =
        std::any_of(failed.begin(), failed.end(), [&](const std::string& path) { return path.rfind(w.out, 0) != 0; });
    if (saveFailed) {
      EXPECT_EQ(last.text.rfind("The project could not be saved to\r\n", 0), 0u) << last.text;
      EXPECT_EQ(platform.messages.size(), 1u) << last.text;
      for (const std::string& path : failed) EXPECT_NE(path.rfind(w.out, 0), 0u) << path;
    } else {
      EXPECT_NE(last.text.find("no file of the site was replaced"), std::string::npos) << last.text;
    }
    EXPECT_TRUE(platform.opened.empty()) << "a main page that was not written is not opened";
  }
}

TEST_F(SiteSafety, AMainPageThatCannotBeRenamedIntoPlaceIsNotOpened) {
  {
    HookScope hook([&](fs::faults::Op op, std::string_view path, std::size_t*) {
      return op == fs::faults::Op::Rename && path == w.out + "/index.html" ? EIO : 0;
    });
    GenerateSite(p.document, p.session, *p.platform, p.form);
  }
  EXPECT_TRUE(HasMessage(platform, "Error", w.out + "/index.html: " + fs::ReasonText(EIO)));
  EXPECT_FALSE(w.Has("index.html"));
  for (const auto& [name, bytes] : Snapshot(w.out))
    if (name != site::kSiteRecordName) {
      EXPECT_NE(stdfs::path(name).filename().string()[0], '.') << "temporary left: " << name;
    }
  EXPECT_TRUE(w.Has("_gallery.html")) << "the other pages are in place";
  EXPECT_TRUE(platform.opened.empty());
}

// ---- Links planted inside the site folder are replaced, never written through ----

TEST_F(SiteSafety, PlantedLinksAreReplacedNotWrittenThrough) {
  TempDir elsewhere;
  const std::string victim = elsewhere / "victim.txt";
  stdfs::create_directories(elsewhere / "folder");
  struct Case {
    const char* what;
    std::string link;      // a name of the site
    std::string target;    // where it points
    std::string expected;  // what the name holds afterwards (a fixture page or a picture)
  };
  stdfs::create_directories(w.out + "/ImagexOut");
  std::vector<Case> cases = {
      {"main page", w.out + "/index.html", victim, ReadBytes(kSiteFixtures + "/full/index.html")},
      {"sub-page", w.out + "/_gallery.html", victim, ReadBytes(kSiteFixtures + "/full/_gallery.html")},
      {"dangling sub-page", w.out + "/_realtor.html", elsewhere / "created.html",
       ReadBytes(kSiteFixtures + "/full/_realtor.html")},
      {"picture copy", Image("title.JPG"), victim, SiteWorkspace::Content("House.JPG")},
      {"fixed image", Image("qv_head.gif"), victim, "GIF89a qv_head.gif"},
      {"written image", Image("line.gif"), victim, std::string(50, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::remove_all(w.out);
    stdfs::create_directories(w.out + "/ImagexOut");
    WriteBytes(victim, "not yours");
    stdfs::create_symlink(c.target, c.link);
    Again(w.out + "/index.html");
    GenerateSite(p.document, p.session, *p.platform, p.form);
    EXPECT_TRUE(SuccessShown(platform));
    EXPECT_EQ(ReadBytes(victim), "not yours");
    EXPECT_FALSE(stdfs::exists(elsewhere / "created.html"));
    EXPECT_FALSE(stdfs::is_symlink(c.link));
    EXPECT_EQ(ReadBytes(c.link), c.expected);
  }

  // The image folder itself planted as a link to a folder elsewhere.
  stdfs::remove_all(w.out);
  stdfs::create_directories(w.out);
  stdfs::create_directory_symlink(elsewhere / "folder", w.out + "/ImagexOut");
  Again(w.out + "/index.html");
  GenerateSite(p.document, p.session, *p.platform, p.form);
  EXPECT_TRUE(SuccessShown(platform));
  EXPECT_TRUE(stdfs::is_empty(elsewhere / "folder"));
  EXPECT_FALSE(stdfs::is_symlink(w.out + "/ImagexOut"));
  EXPECT_EQ(ReadBytes(Image("title.JPG")), SiteWorkspace::Content("House.JPG"));
}

// ---- What is not a picture counts as missing ----

TEST(SitePictures, OnlyFilesThatBeginLikeAPictureExist) {
  TempDir d;
  ::mkfifo((d / "fifo.jpg").c_str(), 0644);
  WriteBytes(d / std::string("tab\there.jpg"), PictureBytes("x.jpg", ""));
  struct Case {
    const char* what;
    std::string path;
    bool exists;
  };
  auto file = [&](const std::string& name, const std::string& bytes) {
    WriteBytes(d / name, bytes);
    return d / name;
  };
  const std::string good = file("good.jpg", PictureBytes("good.jpg", "x"));
  std::vector<Case> cases = {
      {"JPEG", good, true},
      {"GIF87a", file("a.gif", "GIF87a...."), true},
      {"GIF89a", file("b.gif", "GIF89a"), true},
      {"PNG", file("c.png", PictureBytes("c.png", "")), true},
      {"BMP", file("d.bmp", PictureBytes("d.bmp", "")), true},
      {"WebP", file("e.webp", PictureBytes("e.webp", "")), true},
      {"a picture under another name", file("f.txt", PictureBytes("f.png", "")), true},
      {"text named .jpg", file("text.jpg", "picture of a house"), false},
      {"empty file", file("empty.jpg", ""), false},
      {"two bytes of a JPEG", file("short.jpg", "\xFF\xD8"), false},
      {"RIFF that is no WebP", file("wave.webp", std::string("RIFF\x10\0\0\0WAVE", 12)), false},
      {"BM alone", file("bm.bmp", "BM"), false},
      {"a readable system file", "/etc/passwd", false},
      {"a FIFO", d / "fifo.jpg", false},
      {"NUL cutting the path to a real picture", good + std::string(1, '\0') + "junk", false},
      {"line feed", good + "\n", false},
      {"tab in a real picture's name", d / std::string("tab\there.jpg"), false},
      {"DEL", d / "good\x7F.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(site::PictureExists(c.path), c.exists);
    // The run's own look, which keeps a picture open for its copy, finds the same.
    fs::SourceFile opened;
    EXPECT_EQ(site::OpenPicture(c.path, opened), c.exists);
    EXPECT_EQ(opened.IsOpen(), c.exists);
  }
}

// Between the look at a picture and its copy the file may change. The first bytes handed back for
// the check are those of the copy itself; a file that is no longer under its name (deleted, or
// replaced by a rename) fails the copy instead of being published.
TEST(SitePictures, ACopyHoldsTheBytesOfTheFileThatWasTested) {
  const std::string picture = PictureBytes("house.jpg", std::string(200000, 'p'));
  const std::string text(picture.size(), 't');
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const TempDir& d)> meanwhile;
    bool copied;
    std::string expected;  // the copy's bytes
  };
  const std::vector<Case> cases = {
      {"left alone", [](const std::string&, const TempDir&) {}, true, picture},
      {"a text file renamed over it",
       [&](const std::string& path, const TempDir& d) {
         WriteBytes(d / "text.jpg", text);
         stdfs::rename(d / "text.jpg", path);
       },
       false, ""},
      {"rewritten in place as text",
       [&](const std::string& path, const TempDir&) {
         std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
         out.write(text.data(), static_cast<std::streamsize>(text.size()));
       },
       true, text},
      {"deleted", [](const std::string& path, const TempDir&) { stdfs::remove(path); }, false, ""},
  };
  for (bool kernelCopy : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kernelCopy ? ", copied by the kernel" : ", read and written piecewise"));
      TempDir d;
      const std::string path = d / "house.jpg";
      WriteBytes(path, picture);
      fs::SourceFile source;
      ASSERT_TRUE(site::OpenPicture(path, source));
      c.meanwhile(path, d);
      // A hook that lets everything pass still makes the copy go through read and write.
      std::optional<HookScope> hook;
      if (!kernelCopy) hook.emplace([](fs::faults::Op, std::string_view, std::size_t*) { return 0; });
      std::string temp, head, reason;
      const bool copied = fs::CopyToTemporary(source, d / "copy.jpg", temp, site::kPictureHeadBytes, &head, &reason);
      ASSERT_EQ(copied, c.copied) << reason;
      if (copied) {
        EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(d.path())) << temp;
        EXPECT_TRUE(fs::IsTemporaryOf(std::filesystem::path(temp).filename().string(), "copy.jpg")) << temp;
        EXPECT_EQ(ReadBytes(temp), c.expected);
        EXPECT_EQ(head, c.expected.substr(0, site::kPictureHeadBytes));
        EXPECT_EQ(site::IsPictureHead(head), c.expected == picture);
        fs::RemoveFile(temp);
      } else {
        EXPECT_TRUE(temp.empty());
        EXPECT_FALSE(reason.empty());
      }
      // Nothing is left beside the target.
      std::vector<std::string> left;
      for (const auto& e : stdfs::directory_iterator(d.path())) left.push_back(e.path().filename().string());
      EXPECT_EQ(left.size(), stdfs::exists(path) ? 1u : 0u) << (left.empty() ? "" : left.front());
    }
  }
}

TEST(SitePictures, AFileThatChangesIsTestedAgain) {
  TempDir d;
  const std::string path = d / "house.jpg";
  const std::string picture = PictureBytes("house.jpg", "0123456789");
  const std::string text(picture.size(), 't');  // the same size, so only the bytes differ
  struct Step {
    const char* what;
    std::string bytes;
    bool exists;
  } steps[] = {
      {"a picture", picture, true},
      {"rewritten as text at once", text, false},
      {"a picture again", picture, true},
  };
  for (int settled = 0; settled < 2; ++settled) {
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.what) + (settled ? ", after the file was still for a while" : ", at once"));
      if (!stdfs::exists(path)) {
        WriteBytes(path, s.bytes);
      } else {
        // In place: the same file and size; only its bytes and times change.
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(s.bytes.data(), static_cast<std::streamsize>(s.bytes.size()));
      }
      if (settled) {
        // Tested once while still fresh, then again when the file is old enough to be remembered.
        EXPECT_EQ(site::PictureExists(path), s.exists);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
      }
      EXPECT_EQ(site::PictureExists(path), s.exists);
      EXPECT_EQ(site::PictureExists(path), s.exists);
    }
  }
}

TEST_F(SiteSafety, NonPicturesGiveTheMessagesAndStopsOfAMissingFile) {
  ::mkfifo((w.pics + "/fifo.jpg").c_str(), 0644);
  WriteBytes(w.pics + "/notes.jpg", "Dear agent, ...");
  const std::string withNul = p.document.listing[RE_OBJECT_PLAN] + std::string(1, '\0') + ".jpg";
  const std::string bad[] = {"/etc/passwd", w.pics + "/notes.jpg", w.pics + "/fifo.jpg", withNul};
  for (FieldId slot : {RE_AGENT_PHOTO, RE_OBJECT_TITLEIMAGE, RE_OBJECT_AREA, RE_OBJECT_PLAN, RE_OBJECT_DOP2}) {
    // What a missing file gives.
    Listing listing = FullListing(w);
    listing[slot] = w.pics + "/gone.jpg";
    p.document.listing = listing;
    stdfs::remove_all(w.out);
    Again(w.out + "/index.html");
    platform.currentFolder = w.dir.path();
    GenerateSite(p.document, p.session, *p.platform, p.form);
    std::vector<std::string> missingTexts;
    for (const ShownMessage& m : platform.messages) missingTexts.push_back(m.title + ": " + m.text);
    const auto missingSite = Snapshot(w.out);

    for (const std::string& path : bad) {
      SCOPED_TRACE("slot field " + std::to_string(static_cast<int>(slot)) + " = " + path);
      listing[slot] = path;
      p.document.listing = listing;
      stdfs::remove_all(w.out);
      Again(w.out + "/index.html");
      platform.currentFolder = w.dir.path();
      GenerateSite(p.document, p.session, *p.platform, p.form);
      std::vector<std::string> texts;
      for (const ShownMessage& m : platform.messages) texts.push_back(m.title + ": " + m.text);
      // The agent photo's first message names the path itself; the rest is the same.
      if (slot == RE_AGENT_PHOTO) {
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], ": " + path + "\r" + w.dir.path());
        texts[0] = missingTexts.empty() ? "" : missingTexts[0];
      }
      EXPECT_EQ(texts, missingTexts);
      auto site = Snapshot(w.out);
      EXPECT_EQ(site.size(), missingSite.size());
      for (const auto& [name, bytes] : site) {
        EXPECT_EQ(missingSite.count(name), 1u) << name;
        EXPECT_EQ(bytes.find("root:"), std::string::npos) << name;
        EXPECT_EQ(bytes.find("Dear agent"), std::string::npos) << name;
      }
      if (slot == RE_OBJECT_DOP2) {
        EXPECT_EQ(p.document.listing[RE_OBJECT_DOP2], "");
      }
    }
  }
}

// ---- Values inside attributes cannot leave them; text between tags stays as typed ----

TEST(SiteAttributes, QuotesAndAngleBracketsCannotEndAnAttribute) {
  struct Case {
    const char* what;
    FieldId field;
    std::string value;
    std::string page;
    std::string expected;  // a part of the page
  };
  const std::string attack = "1\" onmouseover=\"alert(1)\"><b>";
  std::vector<Case> cases = {
      {"price in the calculator", RE_OBJECT_PRICE, attack, "_calculator.html",
       "value=\"1&quot; onmouseover=&quot;alert(1)&quot;&gt;&lt;b&gt;\"name=Pr>"},
      {"interest rate", RE_OBJECT_INTERESTRATE, "6\"><x>%", "_calculator.html",
       "value=\"6&quot;&gt;&lt;x&gt;\" name=xR>"},
      {"down payment", RE_OBJECT_DOWNPAYMENT, "20\"%", "_calculator.html", "value=\"20&quot;\" name=xD>"},
      {"e-mail", RE_AGENT_EMAIL, " a\"b@c.example<x> ", "_realtor.html", "href=\"mailto:a%22b@c.example%3Cx%3E\""},
      {"e-mail on the main page, link text as typed", RE_AGENT_EMAIL, "a\"b@c.example", "index.html",
       "<A href=\"mailto:a%22b@c.example\">a\"b@c.example</A>"},
      {"web page in the banner", RE_AGENT_WEBPAGE, "x.example/\"><script>", "_gallery.html",
       "<A href=\"x.example/%22%3E%3Cscript%3E\">"},
      {"web page, bare", RE_AGENT_WEBPAGE, "HTTP://x.example/\"", "index.html", "<A href=\"http://x.example/%22\">"},
      {"object name stays HTML", RE_OBJECT_NAME, "Sunny <i>\"family\"</i> home", "index.html",
       "<BR>Sunny <i>\"family\"</i> home</FONT>"},
      {"comments stay HTML", RE_OBJECT_COMMENTS, "<a href=\"x\">see</a>", "_gallery.html", "    <a href=\"x\">see</a>"},
      {"price as text on the sub-pages", RE_OBJECT_PRICE, "<b>450\"000</b>", "_realtor.html",
       "<TD noWrap align=right>$<b>450\"000</b></TD></TR>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SiteWorkspace w;
    Program p;
    FakePlatform platform;
    p.document.listing = FullListing(w);
    p.document.listing[c.field] = c.value;
    w.Prepare(p, platform, 4);
    GenerateSite(p.document, p.session, *p.platform, p.form);
    std::string page = w.Page(c.page);
    EXPECT_NE(page.find(c.expected), std::string::npos) << "not in " << c.page << ": " << c.expected;
  }
}

TEST(SiteAttributes, APictureExtensionCannotEndItsSource) {
  SiteWorkspace w;
  Program p;
  FakePlatform platform;
  p.document.listing = FullListing(w);
  // A real JPEG whose name's extension carries a quote and angle brackets.
  const std::string name = "House.j\"><img src=x>g";
  WriteBytes(w.pics + "/" + name, PictureBytes("x.jpg", "title"));
  p.document.listing[RE_OBJECT_TITLEIMAGE] = w.pics + "/" + name;
  w.Prepare(p, platform, 4);
  GenerateSite(p.document, p.session, *p.platform, p.form);
  const std::string src = "src=\"ImagexOut/title.j%22%3E%3Cimg src=x%3Eg\"";
  for (const char* page : {"index.html", "_calculator.html", "_realtor.html", "_gallery.html"}) {
    SCOPED_TRACE(page);
    EXPECT_NE(w.Page(page).find(src), std::string::npos);
  }
  // The copy keeps the name the browser asks for once the address is decoded.
  EXPECT_EQ(ReadBytes(w.out + "/ImagexOut/title.j\"><img src=x>g"), PictureBytes("x.jpg", "title"));
}

}  // namespace
}  // namespace domicra::testing
