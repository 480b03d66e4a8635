// Short sweeps of the fault-injection harnesses: the project save and Create Html Web Page under
// a full disk, failing operations, file-size limits, unwritable folders, vanished pictures and
// kills. Every run must keep the project file whole, name each failed file in an Error and
// report no success after a failure.
#include <gtest/gtest.h>

#include "reliability.h"
#include "support/temp_dir.h"

namespace domicra::reliability {
namespace {

class Faults : public ::testing::Test {
 protected:
  Inputs In() const { return {dir.path(), DOMICRA_DATA_DIR, DOMICRA_PICTURES_DIR, DOMICRA_SITE_TOOL}; }

  static void ExpectClean(const Figures& f) {
    std::string problems;
    for (const auto& p : f.problems) problems += "\n  " + p;
    EXPECT_TRUE(f.Clean()) << f.name << ": lost " << f.lost << ", unreported " << f.unreported << ", false success "
                           << f.falseSuccess << ", other " << f.other << problems;
    EXPECT_GT(f.runs, 0) << f.name;
  }

  testing::TempDir dir;
};

TEST_F(Faults, SaveWithTheDiskFullAfterNBytes) { ExpectClean(SaveFullDisk(In(), {97})); }
TEST_F(Faults, SaveWithEachOperationFailing) { ExpectClean(SaveEachOperationFails(In())); }
TEST_F(Faults, SaveUnderAFileSizeLimit) { ExpectClean(SaveFileSizeLimit(In(), {211})); }

TEST_F(Faults, SaveKilledAtRandomMoments) {
  Figures f = SaveKilled(In(), 40, 20261213);
  ExpectClean(f);
  EXPECT_EQ(f.runs, 40);
}

TEST_F(Faults, SmallFileSystem) {
  Figures f = SmallFileSystem(In());
  if (f.skipped) GTEST_SKIP() << f.notes.front();
  ExpectClean(f);
}

TEST_F(Faults, SiteWithTheDiskFullAfterNBytes) { ExpectClean(SiteFullDisk(In(), {1009})); }
TEST_F(Faults, SiteWithEachOperationFailing) { ExpectClean(SiteEachOperationFails(In())); }
TEST_F(Faults, CommandLineSiteUnderAFileSizeLimit) { ExpectClean(CliFileSizeLimit(In(), {4096})); }

TEST_F(Faults, UnwritableFolder) {
  Figures f = UnwritableFolder(In());
  ExpectClean(f);
  // The file layer's refusal and the path through a file work everywhere.
  EXPECT_GE(f.faultPoints, 2);
}

TEST_F(Faults, VanishedPicture) { ExpectClean(VanishedPicture(In())); }

}  // namespace
}  // namespace domicra::reliability
