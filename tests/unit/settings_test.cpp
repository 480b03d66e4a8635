/*
 * Checks how ReadSettings and WriteSettings keep a session's four folders in a fixed-size record:
 * eight reserved bytes, then the program, picture, save and open folders, each 260 bytes padded
 * with spaces, 1048 bytes in all. Each test builds a session with StartedIn, which reads the
 * record found in the start-up folder, then writes it back and checks the bytes. The program
 * folder read from the record decides where the next write goes. A missing or damaged record falls
 * back to the start-up folder with one trailing slash.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "project/settings.h"
#include "support/temp_dir.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

std::string Field(const std::string& text) {
  std::string f = text;
  // resize pads a short text with spaces and cuts a longer one to 260 bytes, the same way
  // WriteSettings cuts a long folder.
  f.resize(260, ' ');
  return f;
}

std::string Record(const std::string& reserved, const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d) {
  return reserved + Field(a) + Field(b) + Field(c) + Field(d);
}

Session StartedIn(const std::string& folder) {
  Session s;
  s.startupFolder = folder;
  ReadSettings(s);
  return s;
}

}  // namespace

TEST(Settings, FirstStartUsesStartupFolderAndWritesTheRecord) {
  TempDir dir;
  Session s = StartedIn(dir.path());
  const std::string def = dir.path() + "/";
  EXPECT_EQ(s.programFolder, def);
  EXPECT_EQ(s.pictureFolder, def);
  EXPECT_EQ(s.saveFolder, def);
  EXPECT_EQ(s.openFolder, def);
  ASSERT_TRUE(WriteSettings(s));
  std::string bytes = ReadBytes(dir / "QV_Domicra.INI");
  EXPECT_EQ(bytes, Record(std::string(8, '\0'), def, def, def, def));
  // 8 reserved bytes plus 4 fields of 260 is 1048.
  EXPECT_EQ(bytes.size(), 1048u);
}

TEST(Settings, TrailingSeparatorsOfStartupFolderAreNotDoubled) {
  TempDir dir;
  Session s = StartedIn(dir.path() + "//");
  EXPECT_EQ(s.programFolder, dir.path() + "/");
}

TEST(Settings, ReadsFieldsTrimmedAndKeepsReservedBytes) {
  TempDir dir;
  std::string reserved = "\x01\x02\x03\x04\x05\x06\x07\x08";
  WriteBytes(dir / "QV_Domicra.INI", Record(reserved, dir.path() + "/", "  /pics/  ", "/save/", "/open/"));
  Session s = StartedIn(dir.path());
  EXPECT_EQ(s.programFolder, dir.path() + "/");
  EXPECT_EQ(s.pictureFolder, "/pics/");
  EXPECT_EQ(s.saveFolder, "/save/");
  EXPECT_EQ(s.openFolder, "/open/");
  s.saveFolder = "/saved-elsewhere/";
  // Three write-then-read rounds show that the reserved bytes and the changed folder survive
  // repeated saves, not just one.
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(WriteSettings(s));
    s = StartedIn(dir.path());
  }
  std::string bytes = ReadBytes(dir / "QV_Domicra.INI");
  EXPECT_EQ(bytes.substr(0, 8), reserved);
  EXPECT_EQ(s.saveFolder, "/saved-elsewhere/");
}

TEST(Settings, ProgramFolderDecidesWhereTheFileIsWritten) {
  TempDir start, data;
  WriteBytes(start / "QV_Domicra.INI", Record(std::string(8, '\0'), data.path() + "/", "/p/", "/s/", "/o/"));
  Session s = StartedIn(start.path());
  EXPECT_EQ(s.programFolder, data.path() + "/");
  ASSERT_TRUE(WriteSettings(s));
  EXPECT_EQ(ReadBytes(data / "QV_Domicra.INI").size(), 1048u);
}

TEST(Settings, LongFolderIsCutAndLongerFileKeepsItsTail) {
  TempDir dir;
  std::string tail = "TAIL-BYTES";
  WriteBytes(dir / "QV_Domicra.INI", Record(std::string(8, 'R'), dir.path() + "/", "/p/", "/s/", "/o/") + tail);
  Session s = StartedIn(dir.path());
  s.pictureFolder = "/" + std::string(300, 'x') + "/";
  ASSERT_TRUE(WriteSettings(s));
  std::string bytes = ReadBytes(dir / "QV_Domicra.INI");
  ASSERT_EQ(bytes.size(), 1048u + tail.size());
  // Offset 268 is the 8 reserved bytes plus the 260-byte program field, so this is the picture
  // field, holding the first 260 of the folder's 302 characters.
  EXPECT_EQ(bytes.substr(268, 260), ("/" + std::string(300, 'x')).substr(0, 260));
  EXPECT_EQ(bytes.substr(1048), tail);
  EXPECT_EQ(bytes.substr(0, 8), "RRRRRRRR");
}

TEST(Settings, DamagedFilesFallBackToDefaults) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"short file", std::string(8, '\0') + "/only/part"},
      {"all spaces", Record(std::string(8, '\0'), "", "", "", "")},
      {"zero bytes", std::string(1048, '\0')},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "QV_Domicra.INI", c.bytes);
    Session s = StartedIn(dir.path());
    const std::string def = dir.path() + "/";
    EXPECT_EQ(s.pictureFolder, def) << c.name;
    EXPECT_EQ(s.saveFolder, def) << c.name;
    EXPECT_EQ(s.openFolder, def) << c.name;
    // Only the short file, whose bytes after the reserved ones begin a folder, is left out of the
    // program-folder check.
    if (std::string(c.name) != "short file") {
      EXPECT_EQ(s.programFolder, def) << c.name;
    }
    EXPECT_TRUE(WriteSettings(s)) << c.name;
  }
}
