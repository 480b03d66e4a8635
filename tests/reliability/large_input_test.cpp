// Large and damaged project files through the readers: Open Project refuses what the window
// cannot hold with a message naming the cause and leaves everything as it was; the command-line
// reader takes long values whole; a file beyond the size bound is refused unread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "commands/project_commands.h"
#include "platform/fs.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace domicra {
namespace {

using testing::TempDir;

std::string KeyLine(const std::string& key, const std::string& value) { return "##" + key + " = " + value + "\r\n"; }

struct Opener : testing::FakeProgram {
  Opener() {
    p.document.listing[RE_COMPANY] = form.boxes[ControlId::Company] = "before";
    p.document.listing[RE_VIRTUAL_TOUR] = p.document.listing[RE_HTML_COLOR] = "0";
    p.document.MarkSaved();  // the project last opened, unchanged
    p.session.projectPath = "/old/project.qvt";
  }
  void Open(const std::string& path) {
    platform.fileChoices.push_back(path);
    LoadProject(p.document, p.session, *p.platform, p.form);
  }
};

TEST(OpenProjectLimits, ValuesUpToTheBoxLimitOpenLongerOnesAreRefused) {
  TempDir dir;
  const std::string fits = dir / "fits.qvt", tooLong = dir / "too-long.qvt";
  testing::WriteBytes(
      fits, ";x\r\n" + KeyLine("RE_OBJECT_COMMENTS", std::string(kMaxBoxChars, 'c')) + KeyLine("RE_COMPANY", "Acme"));
  const std::string refused =
      ";x\r\n" + KeyLine("RE_COMPANY", "Acme") + KeyLine("RE_OBJECT_COM3", std::string(kMaxBoxChars + 1, 'c'));
  testing::WriteBytes(tooLong, refused);

  Opener a;
  a.Open(fits);
  EXPECT_TRUE(a.platform.messages.empty());
  EXPECT_EQ(a.p.document.listing[RE_OBJECT_COMMENTS].size(), kMaxBoxChars);
  EXPECT_EQ(a.p.session.projectPath, fits);

  Opener b;
  b.Open(tooLong);
  ASSERT_EQ(b.platform.messages.size(), 1u);
  EXPECT_EQ(b.platform.messages[0].title, "Error");
  EXPECT_EQ(b.platform.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(b.platform.messages[0].text, "The project cannot be opened:\r\n" + tooLong +
                                             "\r\nThe value of RE_OBJECT_COM3 holds 32768 characters; a box holds at "
                                             "most 32767.");
  // Nothing was taken from the file, not even the lines before the long one.
  EXPECT_EQ(b.p.document.listing[RE_COMPANY], "before");
  EXPECT_EQ(b.p.session.projectPath, "");
  EXPECT_EQ(b.p.session.openFolder, dir.path() + "/");
  EXPECT_EQ(testing::ReadBytes(tooLong), refused);
}

TEST(OpenProjectLimits, AFileBeyondTheSizeBoundIsRefusedUnread) {
  TempDir dir;
  const std::string huge = dir / "huge.qvt";
  testing::WriteBytes(huge, ";x\r\n" + KeyLine("RE_COMPANY", "Acme"));
  std::filesystem::resize_file(huge, kMaxProjectFileSize + 1);  // sparse: no disk, no time

  auto start = std::chrono::steady_clock::now();
  Opener o;
  o.Open(huge);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "the file was read";
  ASSERT_EQ(o.platform.messages.size(), 1u);
  EXPECT_EQ(o.platform.messages[0].text, "The project cannot be opened:\r\n" + huge + "\r\nThe file holds " +
                                             std::to_string(kMaxProjectFileSize + 1) +
                                             " bytes; a project file holds at most 128 MB.");
  EXPECT_EQ(o.p.document.listing[RE_COMPANY], "before");

  Listing l;
  EXPECT_FALSE(LoadProjectFile(huge, l));  // domicra-site says "Bad file mode"
  std::filesystem::resize_file(huge, kMaxProjectFileSize);
  EXPECT_TRUE(LoadProjectFile(huge, l));
  EXPECT_EQ(l[RE_COMPANY], "Acme");
}

TEST(ProjectReaderLimits, LongValuesManyLinesAndNoLineEnd) {
  TempDir dir;
  // The command-line reader takes a 10 MB value whole.
  const std::string comment(10 << 20, 'w');
  testing::WriteBytes(dir / "comment.qvt", ";x\r\n" + KeyLine("RE_OBJECT_COMMENTS", comment));
  Listing l;
  ASSERT_TRUE(LoadProjectFile(dir / "comment.qvt", l));
  EXPECT_EQ(l[RE_OBJECT_COMMENTS], comment);

  // 100,000 key lines: the last of each key counts.
  std::string many = ";x\r\n";
  for (int i = 0; i < 100000; ++i) many += KeyLine(i % 2 ? "RE_COMPANY" : "RE_OBJECT_NAME", std::to_string(i));
  testing::WriteBytes(dir / "many.qvt", many);
  Listing m;
  ASSERT_TRUE(LoadProjectFile(dir / "many.qvt", m));
  EXPECT_EQ(m[RE_COMPANY], "99999");
  EXPECT_EQ(m[RE_OBJECT_NAME], "99998");

  // A last line of 1 MB without a line end is read.
  testing::WriteBytes(dir / "noend.qvt", ";x\r\n##RE_AGENT_NAME = " + std::string(1 << 20, 'n'));
  Listing n;
  ASSERT_TRUE(LoadProjectFile(dir / "noend.qvt", n));
  EXPECT_EQ(n[RE_AGENT_NAME].size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace domicra
