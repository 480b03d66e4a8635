// Publishing a generated site to a local folder and to a real OpenSSH server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "publish/local_destination.h"
#include "publish/manifest.h"
#include "publish/runner.h"
#include "publish/sftp_destination.h"
#include "site/site_record.h"
#include "support/ssh_server.h"

namespace domicra::publish {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteBytes;
namespace sfs = std::filesystem;

const std::string kStage = DOMICRA_STAGE;
const std::string kCli = kStage + "/domicra-site";

// Every file under a folder, relative path to bytes; hidden ones only when asked.
std::map<std::string, std::string> Tree(const std::string& folder, bool hidden = false) {
  std::map<std::string, std::string> tree;
  if (!sfs::is_directory(folder)) return tree;
  for (auto& e : sfs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::string rel = sfs::relative(e.path(), folder).generic_string();
    bool isHidden = rel[0] == '.' || rel.find("/.") != std::string::npos;
    if (isHidden && !hidden) continue;
    tree[rel] = ReadBytes(e.path().string());
  }
  return tree;
}

// Writes a file, making its folders first.
void Put(const std::string& path, const std::string& bytes) {
  sfs::create_directories(sfs::path(path).parent_path());
  WriteBytes(path, bytes);
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

// The sample listing's site, as the generator writes it; without the area picture when asked.
std::string GenerateSample(const TempDir& dir, const std::string& name, bool withArea = true) {
  std::string project = kStage + "/examples/Sample.qvt";
  if (!withArea) {
    project = dir / (name + ".qvt");
    auto set =
        RunProcess({kCli, "set", kStage + "/examples/Sample.qvt", "RE_OBJECT_AREA=", "--output", project}, kStage);
    EXPECT_EQ(set.status, 0) << set.err;
  }
  std::string site = dir / name;
  auto gen = RunProcess({kCli, "generate", project, site + "/index.html"}, kStage);
  EXPECT_EQ(gen.status, 0) << gen.err;
  return site;
}

// Records the site's files as they are now, as a run that wrote exactly these bytes would: the
// tests that stand in a changed picture for a new run of the site use it after their change.
void RecordAsItIs(const std::string& site) {
  std::string reason;
  auto record = site::ReadSiteRecord(site, &reason);
  ASSERT_TRUE(record) << reason;
  for (auto& f : record->files) {
    auto digest = DigestOfFile(site + "/" + f.path, site::kSiteFileMaxBytes, &reason);
    ASSERT_TRUE(digest) << f.path << ": " << reason;
    f.size = digest->size;
    f.sha256 = digest->sha256;
  }
  WriteBytes(site + "/" + site::kSiteRecordName, site::SiteRecordToJson(*record));
}

testing::SshServer* gServer = nullptr;
std::string gServerProblem;

class ServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Log-ins must not depend on whoever runs the tests.
    ::unsetenv("SSH_AUTH_SOCK");
    gServer = new testing::SshServer;
    gServerProblem = gServer->Start();
  }
  void TearDown() override {
    delete gServer;
    gServer = nullptr;
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

#define REQUIRE_SERVER()                                 \
  if (!gServerProblem.empty()) {                         \
    GTEST_SKIP() << "no SSH server: " << gServerProblem; \
  }

enum class Kind { Local, Sftp };

struct Remote {
  std::string folder;  // the destination's folder on this machine
  std::string knownHosts;
  std::string identity;
};

std::unique_ptr<Destination> MakeDestination(Kind kind, const Remote& remote,
                                             std::function<bool(const std::string&, const std::string&)> accept = {}) {
  if (kind == Kind::Local) return MakeLocalDestination(remote.folder);
  SftpAddress address{testing::CurrentUser(), "127.0.0.1", gServer->port(), remote.folder};
  SftpOptions options;
  options.knownHostsFile = remote.knownHosts;
  options.identityFile = remote.identity;
  options.acceptUnknownHostKey = std::move(accept);
  return MakeSftpDestination(address, options);
}

class PublishTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Sftp) {
      REQUIRE_SERVER();
      remote_.knownHosts = dir_ / "known_hosts";
      WriteBytes(remote_.knownHosts, gServer->hostKeyLine());
      remote_.identity = gServer->dir() / "user_key";
    }
    remote_.folder = dir_ / "www/site";
  }

  PublishReport Run(const std::string& site, PublishOptions options = {}) {
    auto destination = MakeDestination(GetParam(), remote_);
    return Publish(site, *destination, options);
  }

  Manifest RemoteManifest() {
    std::string reason;
    auto m = ManifestFromJson(ReadBytes(remote_.folder + "/" + kManifestName), &reason);
    EXPECT_TRUE(m) << reason;
    return m ? *m : Manifest{};
  }

  TempDir dir_;
  Remote remote_;
};

TEST_P(PublishTest, FirstPublishThenUnchangedThenOneChangedPicture) {
  std::string site = GenerateSample(dir_, "site");
  auto first = Run(site);
  ASSERT_TRUE(first.ok) << first.ErrorText();
  auto local = Tree(site);
  EXPECT_EQ(Tree(remote_.folder), local);
  EXPECT_EQ(first.uploaded.size(), local.size());
  // The manifest names every file with its size and SHA-256, and nothing else is left behind.
  Manifest manifest = RemoteManifest();
  ASSERT_EQ(manifest.size(), local.size());
  for (const auto& [path, bytes] : local) {
    SCOPED_TRACE(path);
    EXPECT_EQ(manifest[path].size, bytes.size());
    EXPECT_EQ(manifest[path].sha256, Sha256Hex(bytes.data(), bytes.size()));
  }
  EXPECT_EQ(Tree(remote_.folder, true).size(), local.size() + 1);

  auto again = Run(site);
  ASSERT_TRUE(again.ok) << again.ErrorText();
  EXPECT_EQ(again.bytesSent, 0u);
  EXPECT_TRUE(again.uploaded.empty());
  EXPECT_FALSE(again.manifestWritten);
  EXPECT_EQ(again.plan.unchanged.size(), local.size());

  std::string changed = RandomBytes(70000, 7);
  WriteBytes(site + "/ImagexOut/add_2.jpg", changed);
  RecordAsItIs(site);
  auto third = Run(site);
  ASSERT_TRUE(third.ok) << third.ErrorText();
  EXPECT_EQ(third.uploaded, std::vector<std::string>{"ImagexOut/add_2.jpg"});
  EXPECT_EQ(third.bytesSent, changed.size());
  EXPECT_EQ(Tree(remote_.folder), Tree(site));
  EXPECT_EQ(RemoteManifest()["ImagexOut/add_2.jpg"].sha256, Sha256Hex(changed.data(), changed.size()));
}

TEST_P(PublishTest, RemovedAreaPictureTakesItsPageAndPictureButNoForeignFile) {
  std::string withArea = GenerateSample(dir_, "with");
  std::string withoutArea = GenerateSample(dir_, "without", false);
  ASSERT_TRUE(sfs::exists(withArea + "/_area.html"));
  ASSERT_FALSE(sfs::exists(withoutArea + "/_area.html"));
  ASSERT_TRUE(Run(withArea).ok);
  // Files of the host's own: at the top, beside the pictures, and one named like a site file.
  WriteBytes(remote_.folder + "/notes.txt", "the host's");
  WriteBytes(remote_.folder + "/ImagexOut/logo-of-host.gif", "GIF89a");
  auto report = Run(withoutArea);
  ASSERT_TRUE(report.ok) << report.ErrorText();
  std::vector<std::string> removed = report.removed;
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"ImagexOut/area.jpg", "_area.html"}));
  auto expected = Tree(withoutArea);
  expected["notes.txt"] = "the host's";
  expected["ImagexOut/logo-of-host.gif"] = "GIF89a";
  EXPECT_EQ(Tree(remote_.folder), expected);
  EXPECT_EQ(RemoteManifest().count("_area.html"), 0u);
  // The pages that linked to the area page changed and travelled again; the pictures did not.
  for (const auto& path : report.uploaded) EXPECT_EQ(path.find("ImagexOut/"), std::string::npos) << path;
}

TEST_P(PublishTest, CancelLeavesOldOrNewFilesAndTheNextPublishSendsOnlyTheRest) {
  std::string site = GenerateSample(dir_, "site");
  ASSERT_TRUE(Run(site).ok);
  auto old = Tree(remote_.folder);
  for (int n = 1; n <= 5; ++n)
    WriteBytes(site + "/ImagexOut/add_" + std::to_string(n) + ".jpg", RandomBytes(1500000, n));
  RecordAsItIs(site);
  std::atomic<bool> cancel{false};
  PublishOptions options;
  options.cancel = &cancel;
  options.progress = [&](const Progress& p) {
    if (p.bytesDone >= 3500000) cancel = true;
  };
  auto stopped = Run(site, options);
  EXPECT_FALSE(stopped.ok);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.left.empty());
  auto fresh = Tree(site);
  for (const auto& [path, bytes] : Tree(remote_.folder)) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(bytes == old[path] || bytes == fresh[path]);
  }
  // What arrived before the cancel is recorded and does not travel again.
  std::uint64_t arrived = 0;
  for (const auto& path : stopped.uploaded) arrived += fresh[path].size();
  EXPECT_GE(stopped.uploaded.size(), 2u);
  auto rest = Run(site);
  ASSERT_TRUE(rest.ok) << rest.ErrorText();
  EXPECT_EQ(rest.bytesSent, 5 * 1500000u - arrived);
  EXPECT_EQ(Tree(remote_.folder), fresh);
  EXPECT_EQ(Tree(remote_.folder, true).size(), fresh.size() + 1) << "a temporary file was left behind";
}

// A file unchanged since it was sent is known by its stamp and not read again; any write changes
// the stamp, even one that keeps the size and puts the modification time back.
TEST_P(PublishTest, StampsSpareReadingUnchangedFilesButEveryWriteShows) {
  std::string site = GenerateSample(dir_, "site");
  // Stamps are taken only of files whose times are over two seconds old.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  ASSERT_TRUE(Run(site).ok);
  Manifest sent = RemoteManifest();
  for (const auto& [path, entry] : sent) EXPECT_EQ(entry.stamp.size(), 64u) << path;
  // Sent unhashed on the scan's word, and still recorded by the bytes that travelled.
  for (const auto& [path, bytes] : Tree(remote_.folder)) EXPECT_EQ(sent[path].sha256, Sha256Hex(bytes)) << path;
  EXPECT_EQ(Tree(remote_.folder), Tree(site));
  const std::string manifestBytes = ReadBytes(remote_.folder + "/" + kManifestName);

  auto again = Run(site);
  ASSERT_TRUE(again.ok) << again.ErrorText();
  EXPECT_TRUE(again.uploaded.empty());
  EXPECT_FALSE(again.manifestWritten);
  EXPECT_EQ(ReadBytes(remote_.folder + "/" + kManifestName), manifestBytes) << "an unchanged publish wrote";

  // The scan takes a stamped file's digest from the manifest unread: a made-up digest beside the
  // right stamp comes back as it is, and beside a wrong stamp the file is read.
  const std::string path = "ImagexOut/add_1.jpg";
  std::string reason;
  Manifest known = sent;
  known[path].sha256 = std::string(64, 'e');
  auto scan = ScanSiteFolder(site, &reason, nullptr, &known);
  ASSERT_TRUE(scan) << reason;
  auto digestOf = [](const SiteScan& s, const std::string& p) {
    for (const SiteFile& f : s.files)
      if (f.path == p) return f.entry.sha256;
    return std::string();
  };
  EXPECT_EQ(digestOf(*scan, path), std::string(64, 'e'));
  known[path].stamp = std::string(64, '0');
  scan = ScanSiteFolder(site, &reason, nullptr, &known);
  ASSERT_TRUE(scan) << reason;
  EXPECT_EQ(digestOf(*scan, path), sent[path].sha256);

  // Rewritten in place with bytes of the same size and its old modification time put back.
  const std::string native = site + "/" + path;
  struct stat before {};
  ASSERT_EQ(::stat(native.c_str(), &before), 0);
  std::string bytes = ReadBytes(native);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
  {
    std::ofstream out(native, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(::stat(native.c_str(), &after), 0);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_size, before.st_size);
  RecordAsItIs(site);
  // Past the two seconds, so only the status-change time tells the write.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  auto changed = Run(site);
  ASSERT_TRUE(changed.ok) << changed.ErrorText();
  EXPECT_EQ(changed.uploaded, std::vector<std::string>{path});
  EXPECT_EQ(Tree(remote_.folder), Tree(site));
  Manifest now = RemoteManifest();
  EXPECT_EQ(now[path].sha256, Sha256Hex(bytes.data(), bytes.size()));
  EXPECT_EQ(now[path].stamp.size(), 64u);
  EXPECT_NE(now[path].stamp, sent[path].stamp);

  // A file changed within the last two seconds has no stamp: its times may not show a change yet.
  WriteBytes(native, bytes);
  ASSERT_EQ(::stat(native.c_str(), &after), 0);
  EXPECT_EQ(LocalStamp(after), "");
}

// A file sent on the scan's word (its digest not computed again) that changes while it travels
// stops the publish instead of recording a digest of bytes that did not travel.
TEST_P(PublishTest, AFileChangedWhileSentUnhashedStopsThePublish) {
  std::string site = GenerateSample(dir_, "site");
  const std::string path = "ImagexOut/add_1.jpg";
  WriteBytes(site + "/" + path, RandomBytes(3000000, 11));
  RecordAsItIs(site);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  PublishOptions options;
  bool changed = false;
  options.progress = [&](const Progress& p) {
    if (changed || p.currentFile != path || p.bytesDone == 0) return;
    // The same size, one byte different, in place.
    std::fstream f(site + "/" + path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(2500000);
    f.put('x');
    changed = true;
  };
  auto report = Run(site, options);
  ASSERT_TRUE(changed);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.ErrorText().find(path + ": it changed while it was sent"), std::string::npos) << report.ErrorText();
  EXPECT_EQ(std::count(report.uploaded.begin(), report.uploaded.end(), path), 0);
  EXPECT_FALSE(sfs::exists(remote_.folder + "/" + path));
  // Made again, the site publishes whole.
  RecordAsItIs(site);
  auto again = Run(site);
  ASSERT_TRUE(again.ok) << again.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), Tree(site));
  EXPECT_EQ(Tree(remote_.folder, true).size(), Tree(site).size() + 1) << "a temporary file was left behind";
}

// A site file swapped for a FIFO after the scan is refused by name, not waited on for a writer.
TEST_P(PublishTest, ASiteFileSwappedForAFifoIsRefusedWithoutWaiting) {
  std::string site = GenerateSample(dir_, "site");
  std::string fifo, path;
  PublishOptions options;
  options.approve = [&](const Plan& plan) {
    path = plan.upload.back().path;
    fifo = plan.upload.back().native;
    sfs::remove(fifo);
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    return true;
  };
  auto running = std::async(std::launch::async, [&] { return Run(site, options); });
  if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the publish waits on the FIFO";
    // A writer that comes and goes lets the waiting read end.
    while (running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  }
  auto report = running.get();
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.ErrorText(), path + ": not an ordinary file");
  EXPECT_EQ(std::count(report.left.begin(), report.left.end(), "upload " + path), 1);
}

TEST_P(PublishTest, DryRunChangesNothing) {
  std::string site = GenerateSample(dir_, "site");
  PublishOptions options;
  options.dryRun = true;
  auto report = Run(site, options);
  ASSERT_TRUE(report.ok) << report.ErrorText();
  EXPECT_EQ(report.plan.upload.size(), Tree(site).size());
  EXPECT_TRUE(Tree(remote_.folder, true).empty());
}

TEST_P(PublishTest, ManifestNamingAPathOutsideTheDestinationIsRefused) {
  std::string site = GenerateSample(dir_, "site");
  ASSERT_TRUE(Run(site).ok);
  WriteBytes(dir_ / "www/precious.txt", "keep");
  WriteBytes(remote_.folder + "/" + kManifestName,
             R"({"format":"domicra-publish","version":1,"files":{"../precious.txt":{"size":4,"sha256":""}}})");
  auto report = Run(site);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.ErrorText().find("unsafe path"), std::string::npos) << report.ErrorText();
  EXPECT_EQ(ReadBytes(dir_ / "www/precious.txt"), "keep");
}

// A small disk at the destination: refused before anything travels when it cannot hold the site,
// and a disk that fills during the upload leaves old or new files and the job for later.
TEST_P(PublishTest, FullDestinationDisk) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a small disk (tmpfs) needs root";
  std::string site = GenerateSample(dir_, "site");
  for (int n = 1; n <= 5; ++n)
    WriteBytes(site + "/ImagexOut/add_" + std::to_string(n) + ".jpg", RandomBytes(400000, n));
  RecordAsItIs(site);
  std::string disk = dir_ / "www";
  sfs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};

  auto refused = Run(site);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.ErrorText().find("free"), std::string::npos) << refused.ErrorText();
  EXPECT_EQ(refused.bytesSent, 0u);
  EXPECT_TRUE(Tree(remote_.folder).empty());

  ASSERT_EQ(::umount2(disk.c_str(), MNT_DETACH), 0);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m"), 0);
  auto old = Tree(remote_.folder);
  // Something else fills the disk while the upload runs.
  PublishOptions options;
  bool filled = false;
  options.progress = [&](const Progress& p) {
    if (filled || p.bytesDone < 400000) return;
    filled = true;
    std::ofstream filler(disk + "/filler", std::ios::binary);
    std::string block(65536, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {
    }
  };
  auto full = Run(site, options);
  EXPECT_TRUE(filled);
  EXPECT_FALSE(full.ok);
  EXPECT_FALSE(full.left.empty());
  EXPECT_FALSE(full.ErrorText().empty());
  // The error names the file it stopped at.
  bool named = false;
  for (const auto& f : full.plan.upload) named = named || full.ErrorText().rfind(f.path + ":", 0) == 0;
  EXPECT_TRUE(named) << full.ErrorText();
  auto fresh = Tree(site);
  for (const auto& [path, bytes] : Tree(remote_.folder)) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(bytes == fresh[path]) << "a partial file under its own name";
  }
  sfs::remove(disk + "/filler");
  auto finished = Run(site);
  ASSERT_TRUE(finished.ok) << finished.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), fresh);
}

// Links planted at the destination: publishing replaces them and never reads, writes or removes
// anything outside the destination through them.
TEST_P(PublishTest, LinksAtTheDestinationAreNeverFollowed) {
  std::string site = GenerateSample(dir_, "site");
  Put(site + "/sub/x.txt", "site's x");
  const std::string outside = dir_ / "outside";
  const std::string dest = remote_.folder;
  struct Case {
    const char* name;
    bool publishFirst;                  // a clean publish before the plant
    std::function<void()> plant;        // what is planted at the destination
    std::function<void()> changeSite;   // then the site changes (or not)
    bool ok;
    const char* error;                  // part of the error when not ok
    std::vector<std::string> noLinks;   // paths at the destination that are no links afterwards
  };
  auto siteBytes = [&](const std::string& path) { return ReadBytes(site + "/" + path); };
  const std::vector<Case> cases = {
      {"link where the site has a folder", false,
       [&] {
         Put(outside + "/add_1.jpg", "outside's");
         sfs::create_directories(dest);
         sfs::create_directory_symlink(outside, dest + "/ImagexOut");
       },
       nullptr, true, "", {"ImagexOut"}},
      {"link where the site has a file", false,
       [&] {
         Put(outside + "/page.html", "outside's page");
         sfs::create_directories(dest);
         sfs::create_symlink(outside + "/page.html", dest + "/index.html");
       },
       nullptr, true, "", {"index.html"}},
      {"a removed file under a folder that became a link", true,
       [&] {
         Put(outside + "/x.txt", "site's x");
         sfs::remove_all(dest + "/sub");
         sfs::create_directory_symlink(outside, dest + "/sub");
       },
       [&] { sfs::remove_all(site + "/sub"); }, true, "", {}},
      {"links at the temporary names", false,
       [&] {
         Put(outside + "/victim", "outside's victim");
         sfs::create_directories(dest);
         sfs::create_symlink(outside + "/victim", dest + "/" + TemporaryNameFor("index.html"));
         sfs::create_symlink(outside + "/victim", dest + "/" + LegacyTemporaryNameFor("index.html"));
         sfs::create_symlink(outside + "/victim", dest + "/" + TemporaryNameFor(kManifestName));
       },
       [&] { Put(site + "/index.html", siteBytes("index.html") + "<!-- changed -->"); }, true, "",
       {TemporaryNameFor("index.html"), LegacyTemporaryNameFor("index.html"), TemporaryNameFor(kManifestName)}},
      {"the manifest is a link", true,
       [&] {
         Put(outside + "/manifest.json", ReadBytes(dest + "/" + kManifestName));
         sfs::remove(dest + "/" + kManifestName);
         sfs::create_symlink(outside + "/manifest.json", dest + "/" + kManifestName);
       },
       [&] { Put(site + "/index.html", siteBytes("index.html") + "<!-- changed -->"); }, false,
       "symbolic link", {}},
      {"the manifest is a FIFO", true,
       [&] {
         sfs::create_directories(outside);
         sfs::remove(dest + "/" + kManifestName);
         ASSERT_EQ(::mkfifo((dest + "/" + kManifestName).c_str(), 0644), 0);
       },
       nullptr, false, "FIFO", {}},
      {"a FIFO at a site file's name", false,
       [&] {
         sfs::create_directories(outside);
         sfs::create_directories(dest);
         ASSERT_EQ(::mkfifo((dest + "/_realtor.html").c_str(), 0644), 0);
       },
       nullptr, false, "FIFO", {}},
  };
  const std::string pristine = dir_ / "pristine";
  sfs::copy(site, pristine, sfs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sfs::remove_all(dest);
    sfs::remove_all(outside);
    sfs::remove_all(site);
    sfs::copy(pristine, site, sfs::copy_options::recursive);
    if (c.publishFirst) {
      ASSERT_TRUE(Run(site).ok);
    }
    c.plant();
    auto before = Tree(outside, true);
    ASSERT_FALSE(before.empty() && c.ok);
    if (c.changeSite) {
      c.changeSite();
      RecordAsItIs(site);
    }
    auto report = Run(site);
    EXPECT_EQ(report.ok, c.ok) << report.ErrorText();
    EXPECT_NE(report.ErrorText().find(c.error), std::string::npos) << report.ErrorText();
    EXPECT_EQ(Tree(outside, true), before) << "a file outside the destination changed";
    if (c.ok) {
      EXPECT_EQ(Tree(dest), Tree(site));
    }
    for (const auto& path : c.noLinks) EXPECT_FALSE(sfs::is_symlink(dest + "/" + path)) << path;
  }
}

// A manifest that this program did not write is refused with a reason before anything changes.
TEST_P(PublishTest, HostileManifestsAreRefusedAndNothingChanges) {
  std::string site = GenerateSample(dir_, "site");
  const std::string head = R"({"format":"domicra-publish","version":1,"files":)";
  const struct {
    const char* name;
    std::string manifest;
    const char* reason;
  } cases[] = {
      {"format is a number", R"({"format":1,"version":1,"files":{}})", "not a publish manifest"},
      {"wrong types", R"({"format":"domicra-publish","version":"1","files":[]})", "version"},
      {"size is text", head + R"({"index.html":{"size":"1","sha256":""}}})", "lacks a size"},
      {"files is a list", head + "[]}", "\"files\""},
      {"cut short", head + R"({"index.html":{"si)", "not a JSON object"},
      {"deeply nested", head + std::string(5000, '[') + std::string(5000, ']') + "}", "nested"},
      {"too big", head + "{}}" + std::string(kManifestMaxBytes, ' '), "larger than"},
      {"an unsafe name", head + R"({"../../outside":{"size":1,"sha256":""}}})", "unsafe path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sfs::remove_all(remote_.folder);
    Put(remote_.folder + "/" + kManifestName, c.manifest);
    auto report = Run(site);
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.ErrorText().find(std::string(kManifestName) + " at "), std::string::npos) << report.ErrorText();
    EXPECT_NE(report.ErrorText().find(c.reason), std::string::npos) << report.ErrorText();
    EXPECT_EQ(report.bytesSent, 0u);
    auto tree = Tree(remote_.folder, true);
    EXPECT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[kManifestName], c.manifest);
  }
}

// A file the manifest lists is removed only while it is still what was published.
TEST_P(PublishTest, RemovesOnlyFilesThatAreStillAsPublished) {
  std::string site = GenerateSample(dir_, "site");
  const struct {
    const char* path;
    std::string atDestination;  // empty: left as published
    bool removed;
  } cases[] = {
      {"same.txt", "", true},
      {"same-size.txt", "HOST'S TEXT!", false},
      {"other-size.txt", "the host's own, longer text", false},
      {"gone.txt", "-", false},
  };
  for (const auto& c : cases) Put(site + "/" + c.path, "site's text!");
  ASSERT_TRUE(Run(site).ok);
  for (const auto& c : cases) {
    sfs::remove(site + "/" + c.path);
    if (c.atDestination == "-") sfs::remove(remote_.folder + "/" + c.path);
    else if (!c.atDestination.empty()) Put(remote_.folder + "/" + c.path, c.atDestination);
  }
  auto report = Run(site);
  ASSERT_TRUE(report.ok) << report.ErrorText();
  Manifest manifest = RemoteManifest();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    bool removed = std::find(report.removed.begin(), report.removed.end(), c.path) != report.removed.end();
    bool kept = std::find(report.kept.begin(), report.kept.end(), c.path) != report.kept.end();
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(manifest.count(c.path), 0u) << "the manifest still claims it";
    if (c.atDestination == "-" || c.removed) {
      EXPECT_FALSE(sfs::exists(remote_.folder + "/" + c.path));
      EXPECT_FALSE(kept);
    } else {
      EXPECT_TRUE(kept);
      EXPECT_EQ(ReadBytes(remote_.folder + "/" + c.path), c.atDestination);
    }
  }
}

// Files at the destination with site files' names that no publish put there are kept unless the
// caller allows replacing them.
TEST_P(PublishTest, ForeignFilesAreKeptUnlessReplacingIsAllowed) {
  std::string site = GenerateSample(dir_, "site");
  const std::vector<std::string> foreign{"ImagexOut/add_1.jpg", "index.html"};
  struct Case {
    const char* name;
    bool replace;
    std::optional<bool> answer;  // the question's answer; nullopt: no question
    bool ok;
  };
  const Case cases[] = {
      {"refused", false, std::nullopt, false},
      {"asked, no", false, false, false},
      {"asked, yes", false, true, true},
      {"allowed", true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sfs::remove_all(remote_.folder);
    for (const auto& path : foreign) Put(remote_.folder + "/" + path, "the host's " + path);
    PublishOptions options;
    options.replaceForeign = c.replace;
    std::vector<std::string> asked;
    if (c.answer)
      options.confirmReplaceForeign = [&](const std::vector<std::string>& paths) {
        asked = paths;
        return *c.answer;
      };
    auto report = Run(site, options);
    EXPECT_EQ(report.ok, c.ok) << report.ErrorText();
    EXPECT_EQ(report.foreign, foreign);
    EXPECT_EQ(asked, c.answer ? foreign : std::vector<std::string>{});
    if (c.ok) {
      EXPECT_EQ(Tree(remote_.folder), Tree(site));
    } else {
      for (const auto& path : foreign) EXPECT_NE(report.ErrorText().find(path), std::string::npos) << report.ErrorText();
      EXPECT_EQ(report.bytesSent, 0u);
      EXPECT_EQ(Tree(remote_.folder, true).size(), foreign.size()) << "something was written";
      for (const auto& path : foreign) EXPECT_EQ(ReadBytes(remote_.folder + "/" + path), "the host's " + path);
    }
  }
  // A dry run names them and changes nothing.
  sfs::remove_all(remote_.folder);
  for (const auto& path : foreign) Put(remote_.folder + "/" + path, "the host's " + path);
  PublishOptions dry;
  dry.dryRun = true;
  auto listed = Run(site, dry);
  EXPECT_TRUE(listed.ok) << listed.ErrorText();
  EXPECT_EQ(listed.foreign, foreign);
  EXPECT_EQ(Tree(remote_.folder, true).size(), foreign.size());
}

// A name at the file system's limit publishes: the temporary name does not grow with it.
TEST_P(PublishTest, FileNamesUpToTheLimitPublish) {
  std::string site = GenerateSample(dir_, "site");
  for (std::size_t length : {241u, 250u, 255u}) {
    std::string name = std::string(length - 5, 'n') + ".html";
    Put(site + "/" + name, "page of " + std::to_string(length));
    Put(site + "/ImagexOut/" + name, "picture of " + std::to_string(length));
  }
  auto first = Run(site);
  ASSERT_TRUE(first.ok) << first.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), Tree(site));
  Put(site + "/" + std::string(250, 'n') + ".html", "changed");
  auto second = Run(site);
  ASSERT_TRUE(second.ok) << second.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), Tree(site));
  EXPECT_EQ(Tree(remote_.folder, true).size(), Tree(site).size() + 1) << "a temporary file was left behind";
}

// A destination on a file system mounted read-only says so.
TEST_P(PublishTest, ReadOnlyDestinationIsReportedAsReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  std::string site = GenerateSample(dir_, "site");
  std::string disk = dir_ / "www";
  sfs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  ASSERT_TRUE(Run(site).ok);
  auto published = Tree(remote_.folder, true);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  Put(site + "/index.html", ReadBytes(site + "/index.html") + "<!-- changed -->");
  RecordAsItIs(site);
  auto report = Run(site);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.ErrorText().find("read-only"), std::string::npos) << report.ErrorText();
  EXPECT_EQ(Tree(remote_.folder, true), published);
}

// Only a complete site is published: each way a folder can fall short is refused with its reason,
// before anything at the destination changes.
TEST_P(PublishTest, OnlyACompleteSiteIsPublished) {
  struct Case {
    const char* what;
    std::function<void(const std::string& site)> change;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"no record (a folder of an older run, or not a site)",
       [](const std::string& s) { sfs::remove(s + "/" + site::kSiteRecordName); },
       "holds no record of a finished site run"},
      {"pictures but no page, left by a stopped run",
       [](const std::string& s) {
         auto record = site::ReadSiteRecord(s, nullptr);
         ASSERT_TRUE(record);
         record->complete = false;
         WriteBytes(s + "/" + site::kSiteRecordName, site::SiteRecordToJson(*record));
         sfs::remove(s + "/index.html");
         sfs::remove(s + "/_calculator.html");
       },
       "did not finish"},
      {"a page changed by hand", [](const std::string& s) { WriteBytes(s + "/_realtor.html", "<p>hand-made</p>"); },
       "_realtor.html was changed after the site was made"},
      {"a picture gone", [](const std::string& s) { sfs::remove(s + "/ImagexOut/title.jpg"); },
       "ImagexOut/title.jpg of the site is missing"},
      {"a record that is not one", [](const std::string& s) { WriteBytes(s + "/" + site::kSiteRecordName, "{}"); },
       "cannot be used"},
  };
  std::string site = GenerateSample(dir_, "site");
  ASSERT_TRUE(Run(site).ok);
  const auto published = Tree(remote_.folder, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string broken = GenerateSample(dir_, "broken");
    c.change(broken);
    for (bool dryRun : {true, false}) {
      PublishOptions options;
      options.dryRun = dryRun;
      auto report = Run(broken, options);
      EXPECT_FALSE(report.ok);
      EXPECT_NE(report.ErrorText().find(c.reason), std::string::npos) << report.ErrorText();
      EXPECT_TRUE(report.uploaded.empty() && report.removed.empty());
      EXPECT_EQ(Tree(remote_.folder, true), published) << "the live site is left as it was";
    }
    sfs::remove_all(broken);
  }
}

// The user's own files travel with the site; the run's private files and temporaries never do.
TEST_P(PublishTest, UserFilesArePublishedPrivateFilesNever) {
  std::string site = GenerateSample(dir_, "site");
  const std::map<std::string, std::string> userFiles = {
      {"_virtual_tour.html", "<p>tour</p>"}, {"ImagexOut/floor-3d.jpg", "3d"}, {"docs/brochure.txt", "b"}};
  const std::vector<std::string> privateFiles = {"images/pictures.cache", "index.html.~tmp123456-0123abcd",
                                                 "ImagexOut/.title.jpg.~site000001"};
  for (const auto& [path, bytes] : userFiles) {
    sfs::create_directories(sfs::path(site + "/" + path).parent_path());
    WriteBytes(site + "/" + path, bytes);
  }
  for (const auto& path : privateFiles) {
    sfs::create_directories(sfs::path(site + "/" + path).parent_path());
    WriteBytes(site + "/" + path, "title-480\t123\t1700000000\tsha of the original");
  }
  auto report = Run(site);
  ASSERT_TRUE(report.ok) << report.ErrorText();
  auto remote = Tree(remote_.folder, true);
  for (const auto& [path, bytes] : userFiles) EXPECT_EQ(remote[path], bytes) << path;
  for (const auto& path : privateFiles) EXPECT_EQ(remote.count(path), 0u) << path;
  EXPECT_EQ(remote.count(site::kSiteRecordName), 0u);
  Manifest manifest = RemoteManifest();
  for (const auto& path : privateFiles) EXPECT_EQ(manifest.count(path), 0u) << path;
  // Everything else of the folder, and only that, is at the destination besides the manifest.
  auto local = Tree(site);
  for (const auto& path : privateFiles) local.erase(path);
  remote.erase(kManifestName);
  EXPECT_EQ(remote, local);
}

// The caller sees the plan before anything changes at the destination and may stop there.
TEST_P(PublishTest, ApproveSeesThePlanAndCanStopIt) {
  std::string withArea = GenerateSample(dir_, "with");
  std::string withoutArea = GenerateSample(dir_, "without", false);
  ASSERT_TRUE(Run(withArea).ok);
  const auto published = Tree(remote_.folder, true);
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    std::vector<std::string> asked;
    PublishOptions options;
    options.approve = [&](const Plan& plan) {
      asked = plan.remove;
      return answer;
    };
    auto report = Run(withoutArea, options);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"ImagexOut/area.jpg", "_area.html"}));
    EXPECT_EQ(report.ok, answer) << report.ErrorText();
    EXPECT_EQ(report.cancelled, !answer);
    if (answer) {
      EXPECT_FALSE(sfs::exists(remote_.folder + "/_area.html"));
    } else {
      EXPECT_EQ(Tree(remote_.folder, true), published);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Destinations, PublishTest, ::testing::Values(Kind::Local, Kind::Sftp),
                         [](const auto& info) { return info.param == Kind::Local ? "LocalFolder" : "Sftp"; });

// A local folder gets every file under its temporary name, closed unflushed, then one sync, then
// the renames and then the manifest: no file is renamed into place before its bytes are on disk,
// and no file waits for a flush of its own. Where names reach the disk in order, the manifests are
// written before that sync too and there is no other; elsewhere each manifest has a sync of its own.
class CallLog : public Destination {
 public:
  CallLog(std::unique_ptr<Destination> inner, bool keepsNameOrder)
      : inner_(std::move(inner)), keepsNameOrder_(keepsNameOrder) {}
  std::vector<std::string> calls;

  class Writer : public FileWriter {
   public:
    Writer(std::unique_ptr<FileWriter> inner, CallLog& log, std::string path)
        : inner_(std::move(inner)), log_(log), path_(std::move(path)) {}
    bool Write(const char* d, std::size_t n, std::string* r) override { return inner_->Write(d, n, r); }
    bool Finish(std::string* r) override {
      log_.calls.push_back("flush " + path_);
      return inner_->Finish(r);
    }
    bool Close(std::string* r) override {
      log_.calls.push_back("close " + path_);
      return inner_->Close(r);
    }

   private:
    std::unique_ptr<FileWriter> inner_;
    CallLog& log_;
    std::string path_;
  };

  std::string Describe() const override { return inner_->Describe(); }
  bool Open(std::string* r) override { return inner_->Open(r); }
  std::optional<Entry> Inspect(const std::string& p, std::string* r) override { return inner_->Inspect(p, r); }
  ReadResult OpenRead(const std::string& p, std::unique_ptr<FileReader>* f, std::uint64_t* s, std::string* r) override {
    return inner_->OpenRead(p, f, s, r);
  }
  bool MakeFolders(const std::string& p, std::string* r) override { return inner_->MakeFolders(p, r); }
  std::unique_ptr<FileWriter> CreateExclusive(const std::string& p, std::string* r) override {
    auto w = inner_->CreateExclusive(p, r);
    return w ? std::make_unique<Writer>(std::move(w), *this, p) : nullptr;
  }
  bool Rename(const std::string& from, const std::string& to, std::string* r) override {
    calls.push_back("rename " + from + " " + to);
    return inner_->Rename(from, to, r);
  }
  bool Remove(const std::string& p, std::string* r) override { return inner_->Remove(p, r); }
  bool SyncsAtOnce() const override { return inner_->SyncsAtOnce(); }
  bool SyncAll(std::string* r) override {
    calls.push_back("sync");
    return inner_->SyncAll(r);
  }
  bool KeepsNameOrder() override { return keepsNameOrder_ && inner_->KeepsNameOrder(); }
  std::optional<std::uint64_t> FreeBytes() override { return inner_->FreeBytes(); }

 private:
  std::unique_ptr<Destination> inner_;
  bool keepsNameOrder_;
};

TEST(LocalPublish, EveryFileIsSyncedOnceBeforeTheRenamesAndTheManifest) {
  for (bool ordered : {true, false}) {
    SCOPED_TRACE(ordered ? "names reach the disk in order" : "names in no known order");
    TempDir dir;
    std::string site = GenerateSample(dir, "site");
    if (ordered) {
      auto probe = MakeLocalDestination(dir / "probe");
      std::string why;
      ASSERT_TRUE(probe->Open(&why) && probe->MakeFolders("", &why)) << why;
      if (!probe->KeepsNameOrder()) {
        std::cout << "the temporary folder's file system is not known to keep names in order\n";
        continue;
      }
    }
    for (bool changed : {false, true}) {
      SCOPED_TRACE(changed ? "one changed picture" : "first publish");
      if (changed) {
        WriteBytes(site + "/ImagexOut/add_2.jpg", RandomBytes(70000, 3));
        RecordAsItIs(site);
      }
      CallLog log(MakeLocalDestination(dir / "www"), ordered);
      auto report = Publish(site, log, {});
      ASSERT_TRUE(report.ok) << report.ErrorText();
      ASSERT_FALSE(report.uploaded.empty());
      EXPECT_EQ(Tree(dir / "www"), Tree(site));
      EXPECT_EQ(Tree(dir / "www", true).size(), Tree(site).size() + 1) << "a temporary file was left behind";
      // Each rename comes after a sync that came after its file was closed; nothing is flushed alone.
      std::map<std::string, int> closedAt;
      int syncs = 0, siteRenames = 0, firstSiteRename = -1, lastSiteRename = -1, manifestRenames = 0,
          lastManifestRename = -1;
      for (int k = 0; k < static_cast<int>(log.calls.size()); ++k) {
        const std::string& call = log.calls[k];
        SCOPED_TRACE(call);
        EXPECT_NE(call.rfind("flush ", 0), 0u) << "a file flushed on its own";
        if (call.rfind("close ", 0) == 0) closedAt[call.substr(6)] = k;
        if (call == "sync") ++syncs;
        if (call.rfind("rename ", 0) != 0) continue;
        const std::string from = call.substr(7, call.find(' ', 7) - 7);
        const std::string to = call.substr(call.find(' ', 7) + 1);
        ASSERT_TRUE(closedAt.count(from)) << "renamed before it was written";
        auto sync = std::find(log.calls.begin() + closedAt[from], log.calls.begin() + k, "sync");
        EXPECT_NE(sync, log.calls.begin() + k) << "renamed before the sync of its bytes";
        if (to == kManifestName) {
          ++manifestRenames;
          lastManifestRename = k;
          // Unordered, the last manifest is synced together with the renames of the files it names.
          if (!ordered && lastSiteRename >= 0) {
            EXPECT_GT(sync - log.calls.begin(), lastSiteRename);
          }
        } else {
          ++siteRenames;
          if (firstSiteRename < 0) firstSiteRename = k;
          lastSiteRename = k;
        }
      }
      if (ordered) {
        EXPECT_EQ(syncs, 1) << "one sync for the files and the manifests";
      } else {
        EXPECT_LE(syncs, manifestRenames + 1) << "one sync for all the files, one for each manifest";
      }
      // A first publish claims its new paths before any file has its name; the final manifest
      // comes after the last file.
      EXPECT_EQ(manifestRenames, changed ? 1 : 2);
      EXPECT_GT(lastManifestRename, lastSiteRename);
      if (!changed) {
        auto claim = std::find_if(log.calls.begin(), log.calls.end(), [](const std::string& c) {
          return c.rfind("rename ", 0) == 0 && c.substr(c.rfind(' ') + 1) == kManifestName;
        });
        EXPECT_LT(claim - log.calls.begin(), firstSiteRename);
      }
      EXPECT_EQ(siteRenames, static_cast<int>(report.uploaded.size()));
    }
  }
}

// The server side of SFTP: host keys, log-in and a dropped connection.
class SftpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_SERVER();
    site_ = GenerateSample(dir_, "site");
    remote_ = {dir_ / "remote", dir_ / "known_hosts", gServer->dir() / "user_key"};
  }
  TempDir dir_;
  std::string site_;
  Remote remote_;
};

TEST_F(SftpTest, HostKeys) {
  struct Case {
    const char* name;
    std::string knownHosts;  // written before the publish; "-" for no file
    bool accept;
    bool ok;
    const char* error;
    bool asked;
  };
  const Case cases[] = {
      {"known", gServer->hostKeyLine(), false, true, "", false},
      {"unknown, no file, refused", "-", false, false, "is not known", true},
      {"unknown, refused", "", false, false, "is not known", true},
      {"unknown, accepted", "", true, true, "", true},
      {"changed", gServer->otherHostKeyLine(), true, false, "has changed", false},
  };
  std::string expectedPrint = testing::KeygenFingerprint(gServer->dir() / "host_key.pub");
  ASSERT_FALSE(expectedPrint.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sfs::remove_all(remote_.folder);
    sfs::remove(remote_.knownHosts);
    if (c.knownHosts != "-") WriteBytes(remote_.knownHosts, c.knownHosts);
    std::string askedPrint;
    bool asked = false;
    auto destination = MakeDestination(Kind::Sftp, remote_, [&](const std::string&, const std::string& print) {
      asked = true;
      askedPrint = print;
      return c.accept;
    });
    auto report = Publish(site_, *destination, {});
    EXPECT_EQ(report.ok, c.ok) << report.ErrorText();
    EXPECT_NE(report.ErrorText().find(c.error), std::string::npos) << report.ErrorText();
    EXPECT_EQ(asked, c.asked);
    if (asked) {
      EXPECT_EQ(askedPrint, expectedPrint);
    }
    if (!c.ok) {
      EXPECT_NE(report.ErrorText().find(expectedPrint), std::string::npos) << "the message shows the server's fingerprint";
      EXPECT_FALSE(sfs::exists(remote_.folder));
    }
    if (c.accept && c.ok) {
      // Recorded: the next publish passes without asking.
      bool askedAgain = false;
      auto again = MakeDestination(Kind::Sftp, remote_, [&](auto&, auto&) { return askedAgain = true; });
      EXPECT_TRUE(Publish(site_, *again, {}).ok);
      EXPECT_FALSE(askedAgain);
    }
  }
}

TEST_F(SftpTest, KeyTheServerDoesNotKnowIsRefused) {
  WriteBytes(remote_.knownHosts, gServer->hostKeyLine());
  for (const std::string& key : {gServer->dir() / "other_key", dir_ / "missing_key"}) {
    SCOPED_TRACE(key);
    remote_.identity = key;
    auto report = Publish(site_, *MakeDestination(Kind::Sftp, remote_), {});
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.ErrorText().find(key), std::string::npos) << report.ErrorText();
    EXPECT_FALSE(sfs::exists(remote_.folder));
  }
}

TEST_F(SftpTest, ConnectionKilledMidUploadThenResumed) {
  WriteBytes(remote_.knownHosts, gServer->hostKeyLine());
  ASSERT_TRUE(Publish(site_, *MakeDestination(Kind::Sftp, remote_), {}).ok);
  auto old = Tree(remote_.folder);
  for (int n = 1; n <= 5; ++n)
    WriteBytes(site_ + "/ImagexOut/add_" + std::to_string(n) + ".jpg", RandomBytes(1200000, 10 + n));
  // A new picture that the destination has never had.
  WriteBytes(site_ + "/ImagexOut/extra.jpg", RandomBytes(300000, 99));
  RecordAsItIs(site_);
  PublishOptions options;
  int killed = -1;
  options.progress = [&](const Progress& p) {
    if (killed < 0 && p.bytesDone >= 2500000) killed = gServer->KillSessions();
  };
  auto dropped = Publish(site_, *MakeDestination(Kind::Sftp, remote_), options);
  EXPECT_GT(killed, 0);
  ASSERT_FALSE(dropped.ok);
  EXPECT_FALSE(dropped.cancelled);
  EXPECT_NE(dropped.ErrorText().find("ImagexOut/add_"), std::string::npos) << dropped.ErrorText();
  EXPECT_FALSE(dropped.left.empty());
  auto fresh = Tree(site_);
  for (const auto& [path, bytes] : Tree(remote_.folder)) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(bytes == old[path] || bytes == fresh[path]) << "a partial file under its own name";
  }
  // The new picture was claimed in the manifest before it travelled.
  std::string reason;
  auto claimed = ManifestFromJson(ReadBytes(remote_.folder + "/" + kManifestName), &reason);
  ASSERT_TRUE(claimed) << reason;
  EXPECT_EQ(claimed->count("ImagexOut/extra.jpg"), 1u);

  auto resumed = Publish(site_, *MakeDestination(Kind::Sftp, remote_), {});
  ASSERT_TRUE(resumed.ok) << resumed.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), fresh);
  EXPECT_EQ(Tree(remote_.folder, true).size(), fresh.size() + 1) << "a temporary file was left behind";
}

// A request the server refuses for a changed file (a write, its close or its rename) stops the
// publish at that file: the file and the reason are told, nothing is renamed into place, no
// temporary file stays, and a publish to a server that takes them finishes the job. A server that
// does not offer the flush or the one-step rename is published to without them.
TEST_F(SftpTest, RefusedRequestStopsAtItsFileAndLeavesTheOldFiles) {
  WriteBytes(remote_.knownHosts, gServer->hostKeyLine());
  ASSERT_TRUE(Publish(site_, *MakeDestination(Kind::Sftp, remote_), {}).ok);
  auto published = Tree(remote_.folder, true);
  const std::vector<std::string> changed = {"index.html", "ImagexOut/add_1.jpg"};
  struct Case {
    const char* refused;  // the SFTP server's -P list
    bool publishes;
  };
  unsigned seed = 0;
  for (const Case& c : {Case{"write", false}, Case{"close", false}, Case{"posix-rename,rename", false},
                        Case{"fsync", true}, Case{"posix-rename", true}}) {
    SCOPED_TRACE(c.refused);
    testing::SshServer server;
    server.SftpOptions(std::string("-P ") + c.refused);
    const std::string problem = server.Start();
    ASSERT_EQ(problem, "");
    const std::string knownHosts = dir_ / ("known_hosts_" + std::to_string(seed));
    WriteBytes(knownHosts, server.hostKeyLine());
    // Two files change, so the second is under way or next when the first is refused.
    for (const auto& path : changed) WriteBytes(site_ + "/" + path, RandomBytes(600000, 40 + ++seed));
    RecordAsItIs(site_);
    SftpOptions options;
    options.knownHostsFile = knownHosts;
    options.identityFile = server.dir() / "user_key";
    auto destination = MakeSftpDestination(
        SftpAddress{testing::CurrentUser(), "127.0.0.1", server.port(), remote_.folder}, options);
    auto report = Publish(site_, *destination, {});
    destination.reset();
    const std::string error = report.ErrorText();
    if (c.publishes) {
      EXPECT_TRUE(report.ok) << error;
      EXPECT_EQ(Tree(remote_.folder), Tree(site_));
      published = Tree(remote_.folder, true);
      EXPECT_EQ(published.size(), Tree(site_).size() + 1) << "a temporary file was left behind";
      continue;
    }
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.uploaded.empty());
    bool named = false;
    for (const auto& path : changed) named = named || error.rfind(path + ":", 0) == 0;
    EXPECT_TRUE(named) << error;
    EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
    EXPECT_TRUE(Tree(remote_.folder, true) == published) << "a file was renamed into place or a temporary one left";
  }
  auto finished = Publish(site_, *MakeDestination(Kind::Sftp, remote_), {});
  ASSERT_TRUE(finished.ok) << finished.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), Tree(site_));
  EXPECT_EQ(Tree(remote_.folder, true).size(), Tree(site_).size() + 1) << "a temporary file was left behind";
}

// A server whose every session runs tests/publish/sftp_proxy.py in front of OpenSSH's sftp-server
// (through the key's command= option): it logs each session's writes, flushes and renames, and
// can slow or refuse the flushes.
class ProxiedServer {
 public:
  // Empty when the server runs, else why not.
  std::string Start(const std::string& mode, double delay = 0) {
    if (::access("/usr/bin/python3", X_OK) != 0 || ::access("/usr/lib/openssh/sftp-server", X_OK) != 0)
      return "no python3 or /usr/lib/openssh/sftp-server";
    std::string problem = server_.Start();
    if (!problem.empty()) return problem;
    WriteBytes(server_.dir() / "authorized_keys", "command=\"/usr/bin/python3 " + std::string(DOMICRA_SFTP_PROXY) + " " +
                                                      log_ + " " + mode + " " + std::to_string(delay) + "\" " +
                                                      ReadBytes(server_.dir() / "user_key.pub"));
    return "";
  }
  std::unique_ptr<Destination> Connect(const TempDir& dir, const std::string& folder) {
    WriteBytes(dir / "proxied_known_hosts", server_.hostKeyLine());
    SftpOptions options;
    options.knownHostsFile = dir / "proxied_known_hosts";
    options.identityFile = server_.dir() / "user_key";
    return MakeSftpDestination(SftpAddress{testing::CurrentUser(), "127.0.0.1", server_.port(), folder}, options);
  }
  struct Event {
    std::string session, what, path, to;
  };
  std::vector<Event> Log() const {
    std::vector<Event> events;
    std::istringstream lines(ReadBytes(log_));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      Event e;
      words >> e.session >> e.what >> e.path >> e.to;
      events.push_back(e);
    }
    return events;
  }

 private:
  testing::SshServer server_;
  std::string log_ = server_.dir() / "proxy.log";
};

// Where in LOG the first event WHAT of PATH is, or -1.
int FirstAt(const std::vector<ProxiedServer::Event>& log, const std::string& what, const std::string& path) {
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].what == what && log[i].path == path) return static_cast<int>(i);
  return -1;
}

// Each file is flushed on a second session of the same connection while the next files are
// written on the first, and no file is renamed into place before its flush was answered. Without
// a second session, each file is flushed on the first before its rename as before.
TEST_F(SftpTest, FlushesRunOnASecondSessionWhileTheNextFilesTravel) {
  for (const std::string mode : {"slow-fsync", "one-session"}) {
    SCOPED_TRACE(mode);
    ProxiedServer server;
    const std::string problem = server.Start(mode, 0.05);
    if (!problem.empty()) GTEST_SKIP() << problem;
    const std::string folder = dir_ / ("remote-" + mode);
    auto report = Publish(site_, *server.Connect(dir_, folder), {});
    ASSERT_TRUE(report.ok) << report.ErrorText();
    EXPECT_EQ(Tree(folder), Tree(site_));
    EXPECT_EQ(Tree(folder, true).size(), Tree(site_).size() + 1) << "a temporary file was left behind";
    const auto log = server.Log();
    std::set<std::string> writers, flushers, written;
    int renames = 0, overlaps = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
      const auto& e = log[i];
      SCOPED_TRACE(e.what + " " + e.path);
      if (e.what == "write") {
        writers.insert(e.session);
        written.insert(e.path);
      }
      if (e.what == "fsync-sent") {
        flushers.insert(e.session);
        // Writes of other files that arrived before this flush was answered.
        for (std::size_t j = i + 1; j < log.size() && !(log[j].what == "fsync-answered" && log[j].path == e.path); ++j)
          overlaps += log[j].what == "write" && log[j].path != e.path;
      }
      if (e.what == "rename") {
        ++renames;
        const int answered = FirstAt(log, "fsync-answered", e.path);
        EXPECT_GE(answered, 0) << "renamed without a flush";
        EXPECT_LT(answered, static_cast<int>(i)) << "renamed before its flush was answered";
      }
    }
    EXPECT_EQ(renames, static_cast<int>(report.uploaded.size()) + 2) << "the files, the claim and the manifest";
    for (const auto& path : written) EXPECT_GE(FirstAt(log, "fsync-answered", path), 0) << path << " never flushed";
    ASSERT_EQ(writers.size(), 1u);
    if (mode == "slow-fsync") {
      EXPECT_EQ(flushers.count(*writers.begin()), 0u) << "flushed on the session that writes";
      EXPECT_EQ(flushers.size(), 1u) << "one more session flushes";
      EXPECT_GT(overlaps, 0) << "no file travelled while another one was flushed";
    } else {
      EXPECT_EQ(flushers, writers);
      EXPECT_EQ(overlaps, 0);
    }
  }
}

// A flush refused on a flushing session stops the publish before any rename: the file and the
// reason are told, every file stays old and no temporary file is left; a cancel while the flushes
// are awaited ends the publish soon, with nothing renamed. A publish afterwards finishes the job.
TEST_F(SftpTest, RefusedOrCancelledFlushesRenameNothing) {
  WriteBytes(remote_.knownHosts, gServer->hostKeyLine());
  ASSERT_TRUE(Publish(site_, *MakeDestination(Kind::Sftp, remote_), {}).ok);
  const std::vector<std::string> changed = {"ImagexOut/add_1.jpg", "ImagexOut/add_2.jpg", "index.html"};
  unsigned seed = 70;
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled while the flushes take a second each" : "flushes refused");
    const auto published = Tree(remote_.folder, true);
    ProxiedServer server;
    const std::string problem = server.Start(cancel ? "slow-fsync" : "refuse-fsync", 1.0);
    if (!problem.empty()) GTEST_SKIP() << problem;
    for (const auto& path : changed) WriteBytes(site_ + "/" + path, RandomBytes(800000, ++seed));
    RecordAsItIs(site_);
    std::atomic<bool> stop{false};
    std::chrono::steady_clock::time_point stoppedAt;
    PublishOptions options;
    options.cancel = &stop;
    if (cancel)
      options.progress = [&](const Progress& p) {
        if (!stop && p.bytesDone == p.bytesTotal) {
          stop = true;
          stoppedAt = std::chrono::steady_clock::now();
        }
      };
    auto report = Publish(site_, *server.Connect(dir_, remote_.folder), options);
    const std::string error = report.ErrorText();
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.uploaded.empty());
    EXPECT_EQ(report.cancelled, cancel);
    if (cancel) {
      ASSERT_TRUE(stop);
      EXPECT_EQ(error, "cancelled");
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - stoppedAt).count(), 1.5) << "the flushes would take three seconds";
    } else {
      bool named = false;
      for (const auto& path : changed) named = named || error.rfind(path + ": permission denied", 0) == 0;
      EXPECT_TRUE(named) << error;
    }
    for (const auto& e : server.Log()) EXPECT_NE(e.what, "rename") << e.path;
    auto now = Tree(remote_.folder, true);
    // A cut connection may leave the manifest's temporary file; the next publish replaces it.
    for (const auto& [path, bytes] : now) {
      SCOPED_TRACE(path);
      EXPECT_TRUE(published.count(path) || (cancel && path == TemporaryNameFor(kManifestName)));
    }
    for (const auto& [path, bytes] : published) EXPECT_EQ(now[path], bytes) << path;
  }
  auto finished = Publish(site_, *MakeDestination(Kind::Sftp, remote_), {});
  ASSERT_TRUE(finished.ok) << finished.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), Tree(site_));
  EXPECT_EQ(Tree(remote_.folder, true).size(), Tree(site_).size() + 1) << "a temporary file was left behind";
}

// With no key file, the keys an ssh agent holds log in; without the agent the same publish fails.
TEST_F(SftpTest, SshAgentLogsIn) {
  WriteBytes(remote_.knownHosts, gServer->hostKeyLine());
  remote_.identity.clear();
  // No default keys in ~/.ssh: only the agent can log in.
  std::string home = dir_ / "home";
  sfs::create_directories(home);
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.c_str(), 1);
  auto without = Publish(site_, *MakeDestination(Kind::Sftp, remote_), {});
  EXPECT_FALSE(without.ok);

  std::string socket = dir_ / "agent.sock";
  pid_t agent = ::fork();
  if (agent == 0) {
    ::execl("/usr/bin/ssh-agent", "ssh-agent", "-D", "-a", socket.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 100 && !sfs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::setenv("SSH_AUTH_SOCK", socket.c_str(), 1);
  auto added = RunProcess({"/usr/bin/ssh-add", "-q", gServer->dir() / "user_key"});
  auto with = Publish(site_, *MakeDestination(Kind::Sftp, remote_), {});
  ::unsetenv("SSH_AUTH_SOCK");
  ::setenv("HOME", oldHome.c_str(), 1);
  ::kill(agent, SIGTERM);
  ::waitpid(agent, nullptr, 0);
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_TRUE(with.ok) << with.ErrorText();
  EXPECT_EQ(Tree(remote_.folder), Tree(site_));
}

// The command: options, exit status and the JSON summary.
TEST_F(SftpTest, CommandLine) {
  std::string address =
      "sftp://" + testing::CurrentUser() + "@127.0.0.1:" + std::to_string(gServer->port()) + remote_.folder;
  std::vector<std::string> base{kCli,         "publish",        site_,           address,
                                "--identity", remote_.identity, "--known-hosts", remote_.knownHosts};
  auto unknown = RunProcess(base);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("not known"), std::string::npos) << unknown.err;

  auto dry = base;
  dry.insert(dry.end(), {"--accept-new-host-key", "--dry-run"});
  auto listed = RunProcess(dry);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("upload index.html"), std::string::npos) << listed.out;
  EXPECT_FALSE(sfs::exists(remote_.folder));

  auto json = base;
  json.push_back("--json");
  auto done = RunProcess(json);
  EXPECT_EQ(done.status, 0) << done.err;
  auto summary = nlohmann::json::parse(done.out, nullptr, false);
  ASSERT_FALSE(summary.is_discarded()) << done.out;
  EXPECT_EQ(summary["ok"], true);
  EXPECT_EQ(summary["uploaded"].size(), Tree(site_).size());
  EXPECT_EQ(Tree(remote_.folder), Tree(site_));

  EXPECT_NE(RunProcess({kCli, "publish", "--help"}).out.find("publish [OPTIONS] SITE_FOLDER DESTINATION"), std::string::npos);
  const std::vector<std::vector<std::string>> usage = {
      {kCli, "publish", site_},
      {kCli, "publish", site_, address, "--password", "x"},
      {kCli, "publish", site_, "sftp://host:99999/x"},
      {kCli, "publish", site_, site_ + "/inside"},
      {kCli, "publish", site_, dir_ / "out", "--identity", "k"},
  };
  for (const auto& argv : usage) {
    SCOPED_TRACE(argv.back());
    EXPECT_EQ(RunProcess(argv).status, 2);
  }
}

// Runs the CLI with exactly ENV, stdin from /dev/null and a new session (so no terminal to prompt
// on), killed after LIMIT; also returns the arguments ps would show while it ran.
struct ChildRun {
  testing::ProcessResult result;
  bool killed = false;
  std::string visibleArgs;
};
ChildRun RunDetached(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     std::chrono::seconds limit) {
  ChildRun run;
  TempDir io;
  std::string outName = io / "out", errName = io / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, &attr, args.data(), envp.data()) == 0) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int st = 0;
    while (::waitpid(pid, &st, WNOHANG) == 0) {
      // Empty for a moment right after the spawn, until the new program is in place.
      if (run.visibleArgs.empty()) run.visibleArgs = ReadBytes("/proc/" + std::to_string(pid) + "/cmdline");
      if (std::chrono::steady_clock::now() > deadline) {
        run.killed = true;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &st, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.result.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  run.result.out = ReadBytes(outName);
  run.result.err = ReadBytes(errName);
  return run;
}

// Password log-in against a server of its own whose root password lives in a throwaway shadow file
// mounted over /etc/shadow in a private mount namespace; the real /etc/shadow is only read.
TEST(PasswordLogIn, FromTheEnvironmentWithoutATerminal) {
  if (::geteuid() != 0) GTEST_SKIP() << "covering /etc/shadow in a private mount namespace needs root";
  const std::string kSecret = "Kv7-domicra-Pw!q2";
  const std::string realShadow = ReadBytes("/etc/shadow");
  if (realShadow.find("root:") != 0 && realShadow.find("\nroot:") == std::string::npos)
    GTEST_SKIP() << "/etc/shadow has no root entry";
  TempDir dir;
  auto hashed = RunProcess({"/usr/bin/openssl", "passwd", "-6", "-salt", "domicratest", kSecret});
  if (hashed.status != 0) GTEST_SKIP() << "openssl passwd failed: " << hashed.err;
  std::string hash = hashed.out.substr(0, hashed.out.find('\n'));
  ASSERT_EQ(hash.rfind("$6$", 0), 0u) << hash;

  // The copy with root's hash replaced; every other line as it is.
  std::string fake;
  std::size_t pos = 0;
  while (pos < realShadow.size()) {
    std::size_t end = realShadow.find('\n', pos);
    std::string line = realShadow.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? realShadow.size() : end + 1;
    if (line.rfind("root:", 0) == 0) {
      std::size_t second = line.find(':', 5);
      line = "root:" + hash + (second == std::string::npos ? std::string(":") : line.substr(second));
    }
    fake += line + "\n";
  }
  WriteBytes(dir / "shadow", fake);
  ::chmod((dir / "shadow").c_str(), 0600);

  {
    testing::SshServer server;
    server.UsePasswords(dir / "shadow");
    std::string problem = server.Start();
    if (!problem.empty()) GTEST_SKIP() << "no password server (unshare or mount not possible here?): " << problem;
    std::string site = GenerateSample(dir, "site");
    WriteBytes(dir / "known_hosts", server.hostKeyLine());
    ::mkdir((dir / "home").c_str(), 0700);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());

    struct Case {
      const char* name;
      std::optional<std::string> password;
      int status;
      std::vector<std::string> errorParts;
      std::optional<std::string> file = std::nullopt;  // what --password-file names
    };
    const std::vector<Case> cases = {
        {"right password", kSecret, 0, {}},
        {"wrong password", "not-" + kSecret, 1, {host, "refused the log-in of root", "a password"}},
        {"no password, no terminal", std::nullopt, 1, {host, "refused the log-in of root", "no password was given"}},
        {"password file", std::nullopt, 0, {}, kSecret + "\n"},
        {"password file before the environment", "not-" + kSecret, 0, {}, kSecret + "\r\n"},
        {"wrong password in the file", std::nullopt, 1, {host, "refused the log-in of root"}, "not-" + kSecret},
    };
    int n = 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      std::string remote = dir / ("remote" + std::to_string(++n));
      // Only what the tool needs: no agent, an empty home (no keys of whoever runs the tests).
      std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + (dir / "home")};
      for (const char* keep : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
      if (c.password) env.push_back("DOMICRA_SFTP_PASSWORD=" + *c.password);
      std::vector<std::string> argv{
          kCli, "publish", site, "sftp://root@" + host + remote, "--known-hosts", dir / "known_hosts"};
      std::string fileSecret;
      if (c.file) {
        WriteBytes(dir / "password", *c.file);
        ::chmod((dir / "password").c_str(), 0600);
        argv.insert(argv.end(), {"--password-file", dir / "password"});
        fileSecret = c.file->substr(0, c.file->find_first_of("\r\n"));
      }
      auto run = RunDetached(argv, env, std::chrono::seconds(60));
      ASSERT_FALSE(run.killed) << "still running after 60 s";
      EXPECT_EQ(run.result.status, c.status) << run.result.out << run.result.err;
      for (const auto& part : c.errorParts) EXPECT_NE(run.result.err.find(part), std::string::npos) << run.result.err;
      if (c.status == 0) {
        EXPECT_TRUE(Tree(remote) == Tree(site)) << "the destination differs from the site";
        EXPECT_NE(ReadBytes(remote + "/" + kManifestName).find("index.html"), std::string::npos);
      } else {
        EXPECT_FALSE(sfs::exists(remote));
      }
      // The password travels in the environment or the file only.
      for (const std::string& secret : {c.password.value_or(std::string()), fileSecret}) {
        if (secret.empty()) continue;
        EXPECT_EQ(run.result.out.find(secret), std::string::npos);
        EXPECT_EQ(run.result.err.find(secret), std::string::npos);
        EXPECT_FALSE(run.visibleArgs.empty());
        EXPECT_EQ(run.visibleArgs.find(secret), std::string::npos) << run.visibleArgs;
        for (const auto& [path, bytes] : Tree(remote, true)) EXPECT_EQ(bytes.find(secret), std::string::npos) << path;
      }
    }
  }
  EXPECT_EQ(ReadBytes("/etc/shadow"), realShadow) << "the real /etc/shadow changed";
}

}  // namespace
}  // namespace domicra::publish

namespace domicra::publish {
namespace {

// A TCP listener on 127.0.0.1 that takes connections (the kernel completes them) and never says a
// word: a server that stalls before its greeting.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = -1;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Connecting to a server that never answers ends at the timeout, or soon after a cancel.
TEST(StalledServer, ConnectingEndsAtTheTimeoutOrSoonAfterACancel) {
  SilentServer silent;
  ASSERT_GT(silent.port(), 0);
  TempDir dir;
  std::string site = GenerateSample(dir, "site");
  const struct {
    const char* name;
    int timeout;
    int cancelAfterMs;  // -1: no cancel
    bool cancelled;
    double within;  // seconds from the start, or from the cancel
  } cases[] = {
      {"timeout of 1 s", 1, -1, false, 3.0},
      {"timeout of 2 s", 2, -1, false, 4.0},
      {"cancel while waiting for the greeting", 30, 300, true, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SftpOptions options;
    options.knownHostsFile = dir / "known_hosts";
    options.timeoutSeconds = c.timeout;
    auto destination =
        MakeSftpDestination(SftpAddress{testing::CurrentUser(), "127.0.0.1", silent.port(), dir / "remote"}, options);
    std::atomic<bool> cancel{false};
    PublishOptions publish;
    publish.cancel = &cancel;
    auto start = std::chrono::steady_clock::now();
    std::thread canceller;
    if (c.cancelAfterMs >= 0)
      canceller = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.cancelAfterMs));
        cancel = true;
      });
    auto report = Publish(site, *destination, publish);
    double took = SecondsSince(start);
    if (canceller.joinable()) canceller.join();
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.cancelled, c.cancelled) << report.ErrorText();
    if (c.cancelled) {
      EXPECT_EQ(report.ErrorText(), "cancelled");
      EXPECT_LT(took - c.cancelAfterMs / 1000.0, c.within);
    } else {
      EXPECT_NE(report.ErrorText().find("cannot connect"), std::string::npos) << report.ErrorText();
      EXPECT_GE(took, c.timeout - 0.1);
      EXPECT_LT(took, c.within);
    }
    EXPECT_FALSE(sfs::exists(dir / "remote"));
  }
}

// A server that stops answering in the middle of an upload: a cancel ends the publish within two
// seconds, and without one the timeout does; every file is old or new, and the next publish
// finishes the job.
TEST(StalledServer, MidUploadEndsOnCancelOrTimeout) {
  REQUIRE_SERVER();
  TempDir dir;
  std::string site = GenerateSample(dir, "site");
  Remote remote{dir / "remote", dir / "known_hosts", gServer->dir() / "user_key"};
  Put(remote.knownHosts, gServer->hostKeyLine());
  auto make = [&](int timeout) {
    SftpOptions options;
    options.knownHostsFile = remote.knownHosts;
    options.identityFile = remote.identity;
    options.timeoutSeconds = timeout;
    return MakeSftpDestination(SftpAddress{testing::CurrentUser(), "127.0.0.1", gServer->port(), remote.folder},
                               options);
  };
  ASSERT_TRUE(Publish(site, *make(30), {}).ok);
  const struct {
    const char* name;
    int timeout;
    bool cancel;
    const char* error;
    double within;  // seconds from the stall
  } cases[] = {
      {"cancel", 30, true, "cancelled", 2.0},
      {"timeout", 2, false, "did not answer within 2 seconds", 3.5},
  };
  unsigned seed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto old = Tree(remote.folder);
    for (int n = 1; n <= 3; ++n)
      Put(site + "/ImagexOut/add_" + std::to_string(n) + ".jpg", RandomBytes(1500000, ++seed));
    RecordAsItIs(site);
    std::atomic<bool> cancel{false};
    PublishOptions options;
    options.cancel = &cancel;
    int stopped = 0;
    std::chrono::steady_clock::time_point stalledAt;
    options.progress = [&](const Progress& p) {
      if (stopped || p.bytesDone < 1000000) return;
      stopped = gServer->SignalSessions(SIGSTOP);
      stalledAt = std::chrono::steady_clock::now();
      if (c.cancel) cancel = true;
    };
    auto report = Publish(site, *make(c.timeout), options);
    double took = SecondsSince(stalledAt);
    gServer->SignalSessions(SIGCONT);
    ASSERT_GT(stopped, 0);
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.cancelled, c.cancel);
    EXPECT_NE(report.ErrorText().find(c.error), std::string::npos) << report.ErrorText();
    EXPECT_LT(took, c.within);
    auto fresh = Tree(site);
    for (const auto& [path, bytes] : Tree(remote.folder)) {
      SCOPED_TRACE(path);
      EXPECT_TRUE(bytes == old[path] || bytes == fresh[path]) << "a partial file under its own name";
    }
    auto resumed = Publish(site, *make(30), {});
    ASSERT_TRUE(resumed.ok) << resumed.ErrorText();
    EXPECT_EQ(Tree(remote.folder), fresh);
    EXPECT_EQ(Tree(remote.folder, true).size(), fresh.size() + 1) << "a temporary file was left behind";
  }
}

// Ctrl+C or SIGTERM stops the command within two seconds, connecting included, and it says so.
TEST(StalledServer, CommandLineStopsOnInterruptAndTerminate) {
  SilentServer silent;
  TempDir dir;
  std::string site = GenerateSample(dir, "site");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    std::string errName = dir / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv{kCli,          "publish",
                                  site,          "sftp://127.0.0.1:" + std::to_string(silent.port()) + (dir / "remote"),
                                  "--known-hosts", dir / "known_hosts"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    auto sent = std::chrono::steady_clock::now();
    ::kill(pid, signal);
    int status = 0;
    bool ended = false;
    while (SecondsSince(sent) < 10 && !(ended = ::waitpid(pid, &status, WNOHANG) == pid))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double took = SecondsSince(sent);
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended);
    EXPECT_LT(took, 2.0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(ReadBytes(errName).find("cancelled"), std::string::npos) << ReadBytes(errName);
  }
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] auto& e : sfs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Every way a connection ends (a publish, a refused log-in, a timeout, a cancel) closes its socket.
TEST(StalledServer, EveryEndClosesTheConnection) {
  REQUIRE_SERVER();
  SilentServer silent;
  TempDir dir;
  std::string site = GenerateSample(dir, "site");
  Put(dir / "known_hosts", gServer->hostKeyLine());
  const struct {
    const char* name;
    int port;
    std::string identity;
    bool cancel;
    bool ok;
  } cases[] = {
      {"published", gServer->port(), gServer->dir() / "user_key", false, true},
      {"log-in refused", gServer->port(), gServer->dir() / "other_key", false, false},
      {"timed out", silent.port(), "", false, false},
      {"cancelled", silent.port(), "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int before = OpenDescriptors();
    {
      SftpOptions options;
      options.knownHostsFile = dir / "known_hosts";
      options.identityFile = c.identity;
      options.timeoutSeconds = 1;
      auto destination =
          MakeSftpDestination(SftpAddress{testing::CurrentUser(), "127.0.0.1", c.port, dir / "remote"}, options);
      std::atomic<bool> cancel{c.cancel};
      PublishOptions publish;
      publish.cancel = &cancel;
      EXPECT_EQ(Publish(site, *destination, publish).ok, c.ok);
    }
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

// What the command prints from a manifest is escaped; foreign files need --replace-foreign.
TEST(CommandLineText, ManifestTextIsEscapedAndForeignFilesNeedConsent) {
  TempDir dir;
  std::string site = GenerateSample(dir, "site");
  std::string dest = dir / "www";
  const std::string hostile =
      R"({"format":"domicra-publish","version":1,"files":{"\u001b[2J\u001b[32mPublished\u0007":{"size":1,"sha256":""}}})";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> extra;
    int status;
    std::string inErr;
  };
  const std::vector<Case> cases = {
      {"control characters in a manifest name", [&] { Put(dest + "/" + kManifestName, hostile); }, {}, 1,
       "\\x1B[2J\\x1B[32mPublished\\x07"},
      {"a foreign file", [&] { Put(dest + "/index.html", "the host's"); }, {}, 1, "--replace-foreign"},
      {"a foreign file, replaced", [&] { Put(dest + "/index.html", "the host's"); }, {"--replace-foreign"}, 0,
       ""},
      {"timeout of 0", [] {}, {"--timeout", "0"}, 2, "--timeout"},
      {"timeout not a number", [] {}, {"--timeout", "soon"}, 2, "--timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sfs::remove_all(dest);
    c.prepare();
    std::vector<std::string> argv{kCli, "publish", site, dest};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    auto run = RunProcess(argv);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    for (char ch : run.err + run.out)
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n') << "a raw control character was printed";
    if (c.status == 0) {
      EXPECT_EQ(Tree(dest), Tree(site));
    }
  }
  // The JSON summary names the foreign files too.
  sfs::remove_all(dest);
  Put(dest + "/index.html", "the host's");
  auto json = RunProcess({kCli, "publish", site, dest, "--json"});
  EXPECT_EQ(json.status, 1);
  auto summary = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(summary.is_discarded()) << json.out;
  EXPECT_EQ(summary["foreign"], nlohmann::json::array({"index.html"}));
  EXPECT_EQ(ReadBytes(dest + "/index.html"), "the host's");
}

}  // namespace
}  // namespace domicra::publish
