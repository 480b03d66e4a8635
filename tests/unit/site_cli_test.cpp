// domicra-site generate and batch, run as a process from the build's stage/.
#include <gtest/gtest.h>

#include "site_test_support.h"
#include "support/run_process.h"

namespace domicra::testing {
namespace {

const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";

// A project in dir whose pictures are named relative to dir.
std::string WriteProject(const TempDir& dir, const std::string& name, const std::vector<std::string>& sets) {
  std::vector<std::string> argv = {kTool, "set", dir / name};
  argv.insert(argv.end(), sets.begin(), sets.end());
  ProcessResult r = RunProcess(argv);
  EXPECT_EQ(r.status, 0) << r.err;
  return dir / name;
}

std::vector<std::string> Pictures(TempDir& dir) {
  std::filesystem::create_directories(dir / "pics");
  for (const char* name : {"agent.jpg", "house.jpg", "map.png"}) WriteBytes(dir / "pics/" + name, PictureBytes(name, name));
  return {"RE_AGENT_PHOTO=pics/agent.jpg", "RE_OBJECT_TITLEIMAGE=pics/house.jpg", "RE_OBJECT_AREA=pics/map.png",
          "RE_HTML_COLOR=5", "RE_OBJECT_PRICE=450000"};
}

TEST(SiteCli, GenerateWritesTheSiteWithRelativePicturesAndTheStagedData) {
  TempDir dir;
  std::string project = WriteProject(dir, "house.qvt", Pictures(dir));
  std::string projectBytes = ReadBytes(project);
  // Run from dir: the pictures resolve against it; the main page's folder does not exist yet.
  ProcessResult r = RunProcess({kTool, "generate", "house.qvt", "site/deep/home.html"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Error: File not found! / Plan image\n"
                   "Web cite is created successfully !: See the full package at: / " +
                       dir.path() + "/site/deep/\n");
  std::string site = dir / "site/deep";
  for (const char* page : {"home.html", "_calculator.html", "_realtor.html", "_gallery.html", "_area.html"})
    EXPECT_TRUE(std::filesystem::exists(site + "/" + page)) << page;
  EXPECT_FALSE(std::filesystem::exists(site + "/_plan.html"));
  EXPECT_EQ(ReadBytes(site + "/ImagexOut/area.png"), PictureBytes("map.png", "map.png"));
  EXPECT_EQ(ReadBytes(site + "/ImagexOut/qv_logo.gif"), ReadBytes(std::string(DOMICRA_STAGE) + "/Domicra_Images/qv_logo.gif"));
  std::string calculator = ReadBytes(site + "/_calculator.html");
  EXPECT_NE(calculator.find("bgColor=#e5f6ff border=0>"), std::string::npos) << "colour from RE_HTML_COLOR";
  EXPECT_NE(calculator.find("<A href=\"home.html\">Return to Home</A>"), std::string::npos);
  // Nothing was saved: the project is unchanged.
  EXPECT_EQ(ReadBytes(project), projectBytes);
}

TEST(SiteCli, GenerateExitCodes) {
  TempDir dir;
  auto sets = Pictures(dir);
  WriteProject(dir, "ok.qvt", sets);
  sets.push_back("RE_OBJECT_TITLEIMAGE=pics/none.jpg");
  WriteProject(dir, "no_title.qvt", sets);
  WriteBytes(dir / "short.qvt", "tiny");
  std::filesystem::create_directories(dir / "empty_data");

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errStart;
  } cases[] = {
      {{"generate", "no_title.qvt", "out/index.html"}, 1, "Error: File not found! / Title image\n"},
      {{"generate", "short.qvt", "out/index.html"}, 1, "Error: Bad file mode\n"},
      {{"generate", "--data-folder", "empty_data", "ok.qvt", "out/index.html"}, 1,
       "Error: empty_data/ / Folder not found!\n"},
      {{"generate", "ok.qvt"}, 2, "domicra-site: generate takes"},
      {{"generate", "--colour", "ok.qvt", "out/index.html"}, 2, "domicra-site: generate: unknown option"},
      {{"generate", "ok.qvt", "out/index.html", "--data-folder"}, 2, "domicra-site: --data-folder needs"},
      {{"batch", "ok.qvt"}, 2, "domicra-site: batch needs --out-dir"},
      {{"batch", "--out-dir", "o"}, 2, "domicra-site: batch needs at least one project"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {kTool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult r = RunProcess(argv, dir.path());
    EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.err;
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out/index.html"));
}

TEST(SiteCli, SecureWebAddressAndUnwritablePageFailTheRun) {
  TempDir dir;
  auto sets = Pictures(dir);
  sets.push_back("RE_AGENT_WEBPAGE=https://agent.example");
  WriteProject(dir, "house.qvt", sets);
  std::filesystem::create_directories(dir / "out/_gallery.html");
  ProcessResult r = RunProcess({kTool, "generate", "house.qvt", "out/index.html"}, dir.path());
  EXPECT_EQ(r.status, 1);
  // The summary on the message's line, then the files one a line.
  EXPECT_NE(r.err.find("Error: The web site is incomplete: 1 files could not be written.\n  " + dir.path() +
                       "/out/_gallery.html: Is a directory\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("successfully"), std::string::npos);
  EXPECT_NE(ReadBytes(dir / "out/index.html").find("<A href=\"https://agent.example\">https://agent.example</A>"),
            std::string::npos);
}

TEST(SiteCli, BatchWritesOneSitePerProjectAndGoesOnPastFailures) {
  TempDir dir;
  auto sets = Pictures(dir);
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  WriteProject(dir, "a/first.qvt", sets);
  WriteProject(dir, "b/first.qvt", sets);  // same name as a/first
  auto broken = sets;
  broken.push_back("RE_AGENT_PHOTO=pics/nobody.jpg");
  WriteProject(dir, "second.qvt", broken);
  WriteProject(dir, "third.listing.qvt", sets);
  ProcessResult r = RunProcess({kTool, "batch", "--out-dir", "sites", "a/first.qvt", "second.qvt", "b/first.qvt",
                                "third.listing.qvt"},
                               dir.path());
  EXPECT_EQ(r.status, 1);
  auto lines = PageLinesOf([&] {
    std::string crlf;
    for (char c : r.out) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
  }());
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], "[1/4] first: 5 pages");
  EXPECT_EQ(lines[1], "[2/4] second: FAILED");
  EXPECT_EQ(lines[2], "[3/4] first: FAILED");
  EXPECT_EQ(lines[3], "[4/4] third.listing: 5 pages");
  EXPECT_EQ(lines[4].rfind("4 listings: 2 written, 2 failed; 10 pages in ", 0), 0u) << lines[4];
  EXPECT_NE(r.err.find("second: Error: File not found! / Realtor image\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("first: Error: An earlier project of this batch has the same name"), std::string::npos);
  EXPECT_EQ(r.err.find("successfully"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "sites/first/index.html"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sites/third.listing/_area.html"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sites/first/ImagexOut/title.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "sites/second/index.html"));
}

}  // namespace
}  // namespace domicra::testing
