// Writing the flyer: a failure leaves neither a PDF nor a temporary file, and an old PDF stays whole;
// missing pictures are listed in the result.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "flyer/flyer.h"
#include "flyer_test_support.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The sample listing with absolute picture paths into dir.
Listing ListingIn(const TempDir& dir) {
  Listing l = SampleListing();
  for (FieldId f : kImageSlotFields)
    if (!l[f].empty()) l[f] = dir.path() + "/" + l[f];
  return l;
}

struct FaultCase {
  const char* name;
  fs::faults::Op op;
  int error;
};

const FaultCase kFaults[] = {
    {"disk_full_while_writing", fs::faults::Op::Write, ENOSPC},
    {"flush_fails", fs::faults::Op::Sync, EIO},
    {"rename_fails", fs::faults::Op::Rename, EACCES},
    {"temporary_file_cannot_be_made", fs::faults::Op::OpenWrite, EROFS},
};

class FlyerWriteFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override { fs::faults::SetHook({}); }
};

TEST_P(FlyerWriteFault, LeavesNoPdfAndKeepsTheOldOne) {
  const FaultCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(WriteSamplePictures(dir.path()), "");
  std::filesystem::create_directory(dir / "out");
  const std::string fresh = dir / "out/fresh.pdf";
  const std::string old = dir / "out/old.pdf";
  WriteBytes(old, "the flyer of last week");
  Listing listing = ListingIn(dir);

  int hits = 0;
  fs::faults::SetHook([&](fs::faults::Op op, std::string_view, std::size_t* bytes) {
    if (op != c.op) return 0;
    ++hits;
    if (op == fs::faults::Op::Write) {
      *bytes = 0;
      return 0;
    }
    return c.error;
  });
  for (const std::string& target : {fresh, old}) {
    SCOPED_TRACE(target);
    flyer::FlyerResult r = flyer::WriteFlyer(listing, {}, target);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.ErrorText().find(target), std::string::npos) << r.ErrorText();
    EXPECT_NE(r.ErrorText().find(fs::ReasonText(c.error)), std::string::npos) << r.ErrorText();
  }
  fs::faults::SetHook({});
  EXPECT_GE(hits, 2);
  EXPECT_EQ(Names(dir / "out"), std::set<std::string>{"old.pdf"});
  EXPECT_EQ(ReadBytes(old), "the flyer of last week");

  // Without the fault the same call writes a PDF.
  flyer::FlyerResult r = flyer::WriteFlyer(listing, {}, fresh);
  ASSERT_TRUE(r.ok) << r.ErrorText();
  EXPECT_EQ(ReadBytes(fresh).substr(0, 5), "%PDF-");
  EXPECT_EQ(Names(dir / "out"), (std::set<std::string>{"fresh.pdf", "old.pdf"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlyerWriteFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlyerWrite, TargetThatIsAFolderOrInAMissingFolderFails) {
  TempDir dir;
  std::filesystem::create_directory(dir / "taken.pdf");
  for (const std::string& target : {dir / "taken.pdf", dir / "nowhere/flyer.pdf"}) {
    SCOPED_TRACE(target);
    flyer::FlyerResult r = flyer::WriteFlyer(SampleListing(), {}, target);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.ErrorText().find("cannot be written"), std::string::npos) << r.ErrorText();
  }
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"taken.pdf"});
  EXPECT_TRUE(std::filesystem::is_empty(dir / "taken.pdf"));
}

// Only the pictures the flyer wanted are listed, each once, in the order it looked for them.
TEST(FlyerWrite, ListsTheMissingPictures) {
  TempDir dir;
  ASSERT_EQ(WriteSamplePictures(dir.path()), "");
  Listing listing = ListingIn(dir);
  listing[RE_OBJECT_TITLEIMAGE] = dir / "pics/none.jpg";
  listing[RE_AGENT_PHOTO] = dir / "pics";  // a folder
  listing[RE_OBJECT_DOP4] = dir / "pics/a1.jpg";
  listing[RE_OBJECT_DOP5] = dir / "pics/unused.jpg";  // not needed: four others come first
  flyer::FlyerResult r = flyer::MakeFlyer(listing, {});
  ASSERT_TRUE(r.ok) << r.ErrorText();
  EXPECT_EQ(r.missingPictures, (std::vector<std::string>{dir / "pics/none.jpg", dir / "pics"}));
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0].severity, Severity::Note);
  EXPECT_NE(r.problems[0].text.find("title picture"), std::string::npos) << r.problems[0].text;
  EXPECT_NE(r.problems[1].text.find("not an ordinary file"), std::string::npos) << r.problems[1].text;
  EXPECT_EQ(r.pdf.substr(0, 5), "%PDF-");

  // Unbranded, the agent's photo is not looked for.
  flyer::FlyerOptions unbranded;
  unbranded.unbranded = true;
  r = flyer::MakeFlyer(listing, unbranded);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.missingPictures, std::vector<std::string>{dir / "pics/none.jpg"});
}

// The flyer reports each picture it reads and stops at a cancel: no picture is begun after it and
// no PDF is made or written.
TEST(FlyerWrite, ProgressCountsThePicturesAndACancelStopsTheFlyer) {
  enum class Cancel { Never, BeforeStart, AtFirstPicture };
  struct Case {
    const char* name;
    Cancel cancel;
  } cases[] = {{"never cancelled", Cancel::Never},
               {"cancelled before it starts", Cancel::BeforeStart},
               {"cancelled at the first picture", Cancel::AtFirstPicture}};
  TempDir dir;
  ASSERT_EQ(WriteSamplePictures(dir.path()), "");
  const Listing listing = ListingIn(dir);
  int pictures = 0;
  for (FieldId f : {RE_AGENT_PHOTO, RE_OBJECT_TITLEIMAGE, RE_OBJECT_DOP1, RE_OBJECT_DOP2, RE_OBJECT_DOP3})
    pictures += std::filesystem::is_regular_file(listing[f]) ? 1 : 0;
  ASSERT_EQ(pictures, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> cancel{c.cancel == Cancel::BeforeStart};
    std::mutex lock;
    std::vector<std::pair<int, int>> calls;
    flyer::FlyerOptions options;
    options.cancel = &cancel;
    options.progress = [&](int done, int total) {
      std::lock_guard<std::mutex> guard(lock);
      calls.emplace_back(done, total);
      if (c.cancel == Cancel::AtFirstPicture) cancel = true;
    };
    const std::string target = dir / (std::string(c.name) + ".pdf");
    flyer::FlyerResult r = flyer::WriteFlyer(listing, options, target);
    if (c.cancel == Cancel::Never) {
      ASSERT_TRUE(r.ok) << r.ErrorText();
      EXPECT_FALSE(r.cancelled);
      EXPECT_EQ(ReadBytes(target).substr(0, 5), "%PDF-");
      ASSERT_EQ(calls.size(), static_cast<size_t>(pictures));
      for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], std::make_pair(static_cast<int>(i) + 1, pictures));
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(std::filesystem::exists(target));
    for (const std::string& name : Names(dir.path()))
      EXPECT_TRUE(name == "pics" || name == "never cancelled.pdf") << name << ": no temporary is left";
    if (c.cancel == Cancel::BeforeStart) {
      EXPECT_TRUE(calls.empty());
    }
    // At most one picture per thread was under way when the cancel came.
    if (c.cancel == Cancel::AtFirstPicture) {
      EXPECT_LE(calls.size(), static_cast<size_t>(std::max(2u, std::thread::hardware_concurrency())));
    }
  }
  // Without a cancel flag or a progress function the flyer is made as before.
  flyer::FlyerResult plain = flyer::MakeFlyer(listing, {});
  EXPECT_TRUE(plain.ok) << plain.ErrorText();
  EXPECT_FALSE(plain.cancelled);
}

}  // namespace
}  // namespace domicra::testing
