// The digests of picture copies kept by their sources' stamps: what the file may hold, what is
// written to it, and how runs use it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "site/copy_digests.h"
#include "site/site_record.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

using site::CopyDigests;

const std::string kHashA(64, 'a'), kHashB(64, 'b');

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A stamp whose times lie ageNs before now.
std::string StampAged(std::int64_t ageNs, int inode = 7) {
  const std::string t = std::to_string(NowNs() - ageNs);
  return "2049:" + std::to_string(inode) + ":100:" + t + ":" + t;
}

TEST(CopyDigests, OnlyWellFormedLinesAreRead) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> known;  // stamps found afterwards
  };
  const std::string good = "1:2:3:4:5 3 " + kHashA + "\n";
  const std::vector<Case> cases = {
      {"a good line", "domicra copy digests 1\n" + good, {"1:2:3:4:5"}},
      {"another first line", "domicra copy digests 2\n" + good, {}},
      {"no first line", good, {}},
      {"a line cut off at the end", "domicra copy digests 1\n" + good + "6:7:8:9:10 8 " + kHashB, {"1:2:3:4:5"}},
      {"upper-case hash", "domicra copy digests 1\n1:2:3:4:5 3 " + std::string(64, 'A') + "\n", {}},
      {"short hash", "domicra copy digests 1\n1:2:3:4:5 3 " + std::string(63, 'a') + "\n", {}},
      {"a sign before the size", "domicra copy digests 1\n1:2:3:4:5 +3 " + kHashA + "\n", {}},
      {"a size too large", "domicra copy digests 1\n1:2:3:4:5 99999999999999999999999 " + kHashA + "\n", {}},
      {"letters in the stamp", "domicra copy digests 1\n1:2:x:4:5 3 " + kHashA + "\n", {}},
      {"a second space", "domicra copy digests 1\n1:2:3:4:5  3 " + kHashA + "\n", {}},
      {"a bad line among good ones",
       "domicra copy digests 1\n" + good + "junk\n6:7:8:9:10 8 " + kHashB + "\n",
       {"1:2:3:4:5", "6:7:8:9:10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CopyDigests digests;
    digests.ReadFileText(c.text);
    for (const char* stamp : {"1:2:3:4:5", "6:7:8:9:10"}) {
      const bool expected = std::find(c.known.begin(), c.known.end(), stamp) != c.known.end();
      EXPECT_EQ(digests.Find(stamp).has_value(), expected) << stamp;
    }
  }
  CopyDigests digests;
  digests.ReadFileText("domicra copy digests 1\n" + good);
  ASSERT_TRUE(digests.Find("1:2:3:4:5"));
  EXPECT_EQ(*digests.Find("1:2:3:4:5"), (FileDigest{3, kHashA}));
}

// A stamp taken within two seconds of a change may not tell the change: such digests serve the
// process but are not written for later runs.
TEST(CopyDigests, OnlySettledStampsAreWrittenAndTheNewestAreKept) {
  CopyDigests digests;
  const std::string settled = StampAged(5'000'000'000), fresh = StampAged(100'000'000, 8);
  const std::string future = StampAged(-5'000'000'000, 9);
  digests.Remember(settled, {100, kHashA});
  digests.Remember(fresh, {100, kHashB});
  digests.Remember(future, {100, kHashB});
  digests.Remember("not a stamp", {100, kHashA});
  EXPECT_TRUE(digests.Find(fresh)) << "still known for the process";
  EXPECT_FALSE(digests.Find("not a stamp"));
  const std::string text = digests.FileText();
  EXPECT_NE(text.find(settled + " 100 " + kHashA + "\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(fresh), std::string::npos) << text;
  EXPECT_EQ(text.find(future), std::string::npos) << text;

  CopyDigests many;
  for (std::size_t i = 0; i < CopyDigests::kMaxEntries + 10; ++i)
    many.Remember(StampAged(5'000'000'000, static_cast<int>(1000 + i)), {100, kHashA});
  CopyDigests back;
  back.ReadFileText(many.FileText());
  EXPECT_FALSE(back.Find(StampAged(0, 1000)).has_value());
  std::size_t lines = 0;
  for (char ch : many.FileText()) lines += ch == '\n';
  EXPECT_EQ(lines, CopyDigests::kMaxEntries + 1);
}

TEST(CopyDigests, TheFileIsReadBoundedAndReplacedWhole) {
  TempDir dir;
  const std::string file = dir / "cache/domicra/copy-digests";
  const std::string stamp = StampAged(5'000'000'000);
  {
    CopyDigests digests;
    EXPECT_TRUE(digests.Load(file)) << "no file yet is no fault";
    EXPECT_TRUE(digests.Save(file));
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to keep, nothing written";
    digests.Remember(stamp, {100, kHashA});
    std::string reason;
    ASSERT_TRUE(digests.Save(file, &reason)) << reason;
  }
  struct stat first {};
  ASSERT_EQ(::stat(file.c_str(), &first), 0);
  {
    CopyDigests digests;
    ASSERT_TRUE(digests.Load(file));
    EXPECT_EQ(*digests.Find(stamp), (FileDigest{100, kHashA}));
    ASSERT_TRUE(digests.Save(file));
    struct stat again {};
    ASSERT_EQ(::stat(file.c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino) << "an unchanged memory is not written again";
  }
  // A link in the file's place is replaced, never written through.
  const std::string other = dir / "other";
  WriteBytes(other, "someone else's file");
  std::filesystem::remove(file);
  std::filesystem::create_symlink(other, file);
  {
    CopyDigests digests;
    digests.Remember(StampAged(5'000'000'000, 8), {100, kHashB});
    ASSERT_TRUE(digests.Save(file));
  }
  EXPECT_EQ(ReadBytes(other), "someone else's file");
  EXPECT_FALSE(std::filesystem::is_symlink(file));

  // Neither a FIFO nor an oversized file is read; the memory stays usable.
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"too large",
       [&] { WriteBytes(file, "domicra copy digests 1\n" + std::string(CopyDigests::kMaxFileBytes, '1')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    c.make();
    CopyDigests digests;
    std::string reason;
    EXPECT_FALSE(digests.Load(file, &reason));
    EXPECT_NE(reason, "");
    digests.Remember(stamp, {100, kHashA});
    EXPECT_TRUE(digests.Find(stamp));
  }
}

TEST(CopyDigests, TheUserFileFollowsTheCacheFolderSetting) {
  // The environment is the process's: both settings are put back.
  struct Saved {
    const char* name;
    std::optional<std::string> value;
    ~Saved() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
  };
  auto save = [](const char* name) {
    const char* v = std::getenv(name);
    return Saved{name, v ? std::optional<std::string>(v) : std::nullopt};
  };
  Saved cache = save("XDG_CACHE_HOME"), home = save("HOME");
  ::setenv("XDG_CACHE_HOME", "/some/cache", 1);
  EXPECT_EQ(CopyDigests::UserFile(), "/some/cache/domicra/copy-digests");
  ::setenv("XDG_CACHE_HOME", "relative", 1);
  ::setenv("HOME", "/home/agent", 1);
  EXPECT_EQ(CopyDigests::UserFile(), "/home/agent/.cache/domicra/copy-digests");
  ::unsetenv("HOME");
  EXPECT_EQ(CopyDigests::UserFile(), "") << "a relative cache folder and no home: nothing is kept";
}

}  // namespace
}  // namespace domicra::testing
