// domicra-site generate and batch, run as a process from the build's stage/.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "site/generate_site.h"
#include "site/site_record.h"
#include "site_test_support.h"
#include "support/run_process.h"
#include "support/site_record_check.h"

namespace domicra::testing {
namespace {

// Every test runs the staged domicra-site executable as a child process, so stdout, stderr and the
// exit status are checked as a user sees them.
const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";

// A project in dir whose pictures are named relative to dir.
std::string WriteProject(const TempDir& dir, const std::string& name, const std::vector<std::string>& sets) {
  // The set subcommand writes the project file from each KEY=VALUE in turn; the status is checked
  // here so that a failed setup shows up at the project it concerns.
  std::vector<std::string> argv = {kTool, "set", dir / name};
  argv.insert(argv.end(), sets.begin(), sets.end());
  ProcessResult r = RunProcess(argv);
  EXPECT_EQ(r.status, 0) << r.err;
  return dir / name;
}

std::vector<std::string> Pictures(TempDir& dir) {
  // The three pictures live under dir/pics and the returned settings name them relative to dir, so
  // runs must use dir as their working folder for these paths to resolve.
  std::filesystem::create_directories(dir / "pics");
  for (const char* name : {"agent.jpg", "house.jpg", "map.png"})
    WriteBytes(dir / "pics/" + name, PictureBytes(name, name));
  // No RE_OBJECT_PLAN is set, which is why generate runs from these settings report a missing plan
  // image and still succeed.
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
  // A missing plan picture is reported on stderr but leaves the status at 0; the success line then
  // names the main page's folder with a trailing slash.
  EXPECT_EQ(r.err,
            "Error: File not found! / Plan image\n"
            "Web cite is created successfully !: See the full package at: / " +
                dir.path() + "/site/deep/\n");
  std::string site = dir / "site/deep";
  for (const char* page : {"home.html", "_calculator.html", "_realtor.html", "_gallery.html", "_area.html"})
    EXPECT_TRUE(std::filesystem::exists(site + "/" + page)) << page;
  // Without a plan picture no plan page is made, which leaves five pages.
  EXPECT_FALSE(std::filesystem::exists(site + "/_plan.html"));
  // The area picture map.png is copied under the name area.png with its bytes unchanged.
  EXPECT_EQ(ReadBytes(site + "/ImagexOut/area.png"), PictureBytes("map.png", "map.png"));
  EXPECT_EQ(ReadBytes(site + "/ImagexOut/qv_logo.gif"),
            ReadBytes(std::string(DOMICRA_STAGE) + "/Domicra_Images/qv_logo.gif"));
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
  // A second title image appended after the valid one is the value that takes effect, so
  // no_title.qvt points at a picture that does not exist.
  sets.push_back("RE_OBJECT_TITLEIMAGE=pics/none.jpg");
  WriteProject(dir, "no_title.qvt", sets);
  // Four bytes is below the 30 that a project file needs, as the expected message states.
  WriteBytes(dir / "short.qvt", "tiny");
  std::filesystem::create_directories(dir / "empty_data");

  struct Case {
    std::vector<std::string> args;
    // Status 1 marks a run that failed on what it was given to read; 2 marks a command line that
    // the tool rejects.
    int status;
    std::string errStart;
  } cases[] = {
      {{"generate", "no_title.qvt", "out/index.html"}, 1, "Error: File not found! / Title image\n"},
      {{"generate", "short.qvt", "out/index.html"},
       1,
       "Error: Bad file mode / short.qvt / the file holds 4 bytes; a project file holds at least 30\n"},
      {{"generate", "--data-folder", "empty_data", "ok.qvt", "out/index.html"},
       1,
       "Error: empty_data/ / Folder not found!\n"},
      {{"generate", "ok.qvt"}, 2, "domicra-site: generate takes"},
      {{"generate", "--colour", "ok.qvt", "out/index.html"}, 2, "domicra-site: generate: unknown option"},
      {{"generate", "ok.qvt", "out/index.html", "--data-folder"}, 2, "domicra-site: --data-folder needs"},
      {{"batch", "ok.qvt"}, 2, "domicra-site: batch needs --out-dir"},
      {{"batch", "--out-dir", "o"}, 2, "domicra-site: batch needs at least one project"},
      {{"batch", "--jobs", "0", "--out-dir", "o", "ok.qvt"}, 2, "domicra-site: --jobs needs a number from 1"},
      {{"batch", "--jobs", "two", "--out-dir", "o", "ok.qvt"}, 2, "domicra-site: --jobs needs a number from 1"},
      {{"batch", "--out-dir", "o", "ok.qvt", "--jobs"}, 2, "domicra-site: --jobs needs a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CommandLine(c.args));
    std::vector<std::string> argv = {kTool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult r = RunProcess(argv, dir.path());
    EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.err;
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
  }
  // No case, whether failed or rejected, may leave a main page behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out/index.html"));
}

TEST(SiteCli, SecureWebAddressAndUnwritablePageFailTheRun) {
  TempDir dir;
  auto sets = Pictures(dir);
  sets.push_back("RE_AGENT_WEBPAGE=https://agent.example");
  WriteProject(dir, "house.qvt", sets);
  // A folder where the gallery page must go makes that one page unwritable.
  std::filesystem::create_directories(dir / "out/_gallery.html");
  ProcessResult r = RunProcess({kTool, "generate", "house.qvt", "out/index.html"}, dir.path());
  EXPECT_EQ(r.status, 1);
  // The summary on the message's line, then the files one a line; no file of the site is written.
  EXPECT_NE(r.err.find("Error: The web site was not written: 1 file could not be written, so no file of the site "
                       "was replaced.\n  " +
                       dir.path() + "/out/_gallery.html: it is a folder, not a regular file\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("successfully"), std::string::npos);
  // The site is written all or nothing: the unwritable gallery page also keeps index.html from
  // appearing.
  EXPECT_FALSE(std::filesystem::exists(dir / "out/index.html"));
  // With the folder gone the same run writes the page with the secure address.
  std::filesystem::remove(dir / "out/_gallery.html");
  r = RunProcess({kTool, "generate", "house.qvt", "out/index.html"}, dir.path());
  // The https address is written into the main page as both the link target and the link text.
  EXPECT_NE(ReadBytes(dir / "out/index.html").find("<A href=\"https://agent.example\">https://agent.example</A>"),
            std::string::npos)
      << r.err;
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
  // Setting the agent photo a second time, to a missing file, makes second.qvt fail with the
  // Realtor image error.
  WriteProject(dir, "second.qvt", broken);
  WriteProject(dir, "third.listing.qvt", sets);
  // The projects are given in the order a/first, second, b/first, third.listing, so the second
  // first.qvt comes later and fails because its name repeats.
  ProcessResult r = RunProcess(
      {kTool, "batch", "--out-dir", "sites", "a/first.qvt", "second.qvt", "b/first.qvt", "third.listing.qvt"},
      dir.path());
  // One failed listing makes the whole batch exit with 1, while the other sites are still written.
  EXPECT_EQ(r.status, 1);
  auto lines = PageLinesOf([&] {
    std::string crlf;
    for (char c : r.out) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
  }());
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // Each listing is labelled by its file name without the last .qvt, so third.listing.qvt keeps
  // its inner dot and both first.qvt files share the label first.
  EXPECT_EQ(lines[0], "[1/4] first: 5 pages");
  EXPECT_EQ(lines[1], "[2/4] second: FAILED");
  EXPECT_EQ(lines[2], "[3/4] first: FAILED");
  EXPECT_EQ(lines[3], "[4/4] third.listing: 5 pages");
  // The 10 pages are the 5 of each of the two written sites; rfind at 0 tests only the start of
  // the summary line.
  EXPECT_EQ(lines[4].rfind("4 listings: 2 written, 2 failed; 10 pages in ", 0), 0u) << lines[4];
  EXPECT_NE(r.err.find("second: Error: File not found! / Realtor image\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("first: Error: An earlier project of this batch has the same name"), std::string::npos);
  EXPECT_EQ(r.err.find("successfully"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "sites/first/index.html"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sites/third.listing/_area.html"));
  // The title picture house.jpg is copied as title.jpg.
  EXPECT_TRUE(std::filesystem::exists(dir / "sites/first/ImagexOut/title.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "sites/second/index.html"));
  // One record per site folder: complete where the site was written, unfinished where the run
  // stopped after it had copied pictures.
  for (const char* folder : {"sites/first", "sites/third.listing"}) {
    std::string why;
    EXPECT_TRUE(CheckSiteRecord(dir / folder, &why)) << folder << ": " << why;
  }
  std::string why;
  EXPECT_FALSE(CheckSiteRecord(dir / "sites/second", &why));
  EXPECT_NE(why.find("did not finish"), std::string::npos) << why;
}

// Every file below root, by its path relative to root, with its bytes.
std::map<std::string, std::string> TreeOf(const std::string& root) {
  std::map<std::string, std::string> files;
  for (auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[std::filesystem::relative(e.path(), root).string()] = ReadBytes(e.path().string());
  return files;
}

// Listings written side by side: the same files, byte for byte, and the same lines in listing
// order as one job writes, whatever order the jobs finish in.
TEST(SiteCli, BatchOnManyJobsWritesWhatOneJobWritesInListingOrder) {
  TempDir dir;
  auto sets = Pictures(dir);
  auto noPhoto = sets;
  noPhoto.push_back("RE_AGENT_PHOTO=pics/nobody.jpg");
  auto withPlan = sets;
  withPlan.push_back("RE_OBJECT_PLAN=pics/map.png");
  std::vector<std::string> projects;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "listing" + std::to_string(100 + i) + ".qvt";
    // Every fifth project from i=3 (3, 8, 13, 18, 23) lacks its agent photo and fails; of the
    // rest, i=0, 6, 9, 12, 15 and 21 have a plan and make 6 pages, and the others make 5.
    auto mine = i % 5 == 3 ? noPhoto : i % 3 == 0 ? withPlan : sets;
    mine.push_back("RE_OBJECT_PRICE=" + std::to_string(300000 + i * 1000));
    WriteProject(dir, name, mine);
    projects.push_back(name);
  }
  projects.push_back("listing105.qvt");  // a second time: skipped

  // The three runs use --jobs 1, --jobs 4 and the default, and write to out1, out4 and out.
  struct Run {
    std::string jobs;
    ProcessResult result;
  } runs[] = {{"1", {}}, {"4", {}}, {"", {}}};
  for (Run& run : runs) {
    SCOPED_TRACE("--jobs " + (run.jobs.empty() ? std::string("(default)") : run.jobs));
    std::vector<std::string> argv = {kTool, "batch", "--out-dir", "out" + run.jobs};
    if (!run.jobs.empty()) argv.insert(argv.end(), {"--jobs", run.jobs});
    argv.insert(argv.end(), projects.begin(), projects.end());
    run.result = RunProcess(argv, dir.path());
    // Status 1 comes from the five missing photos and the repeated listing105: 25 listings, 19
    // written, 6 failed.
    EXPECT_EQ(run.result.status, 1) << run.result.err;
  }
  // The summary line is cut off before comparing, so only the per-listing lines must match across
  // job counts.
  auto withoutSummary = [](const std::string& out) { return out.substr(0, out.rfind("25 listings: ")); };
  const std::string& out = runs[0].result.out;
  // listing100 (i=0) has a plan and makes 6 pages; listing101 has none and makes 5.
  EXPECT_NE(out.find("[1/25] listing100: 6 pages\n[2/25] listing101: 5 pages\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[4/25] listing103: FAILED\n"), std::string::npos) << out;
  // The repeated listing105 is the 25th and last entry; it fails even though its first run, at
  // position 6, wrote a site.
  EXPECT_NE(out.find("[25/25] listing105: FAILED\n25 listings: 19 written, 6 failed; "), std::string::npos) << out;
  const std::string& err = runs[0].result.err;
  ASSERT_NE(err.find("listing101: Error: File not found! / Plan image"), std::string::npos) << err;
  // stderr must also list the errors in listing order, not in the order the jobs finish.
  EXPECT_LT(err.find("listing101: Error: File not found! / Plan image"),
            err.find("listing102: Error: File not found! / Plan image"));
  EXPECT_LT(err.find("listing103: Error: File not found! / Realtor image"),
            err.find("listing105: Error: An earlier project of this batch has the same name"));
  // The single-job tree is the one to match: one index.html for each written listing, 19 in all.
  const auto tree = TreeOf(dir / "out1");
  EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](const auto& f) { return f.first.ends_with("/index.html"); }),
            19);
  // The parallel and default runs must match the single-job run in stdout lines, in stderr byte
  // for byte, and in files.
  for (const Run& run : {runs[1], runs[2]}) {
    SCOPED_TRACE("--jobs " + (run.jobs.empty() ? std::string("(default)") : run.jobs));
    EXPECT_EQ(withoutSummary(run.result.out), withoutSummary(out));
    EXPECT_EQ(run.result.err, err);
    EXPECT_TRUE(TreeOf(dir / ("out" + run.jobs)) == tree);
  }
}

TEST(SiteCli, GenerateRefusesAMainPageThatWouldReplaceAnInputAndTakesAFolderAsItsIndex) {
  TempDir dir;
  std::string project = WriteProject(dir, "house.qvt", Pictures(dir));
  const std::string projectBytes = ReadBytes(project);
  const std::string agentBytes = ReadBytes(dir / "pics/agent.jpg");
  std::filesystem::create_directories(dir / "site");
  // Each case names a main page: status 2 marks a blank name rejected as usage, 1 a name the run
  // refuses, and 0 a page that is written.
  struct Case {
    std::string mainPage;
    int status;
    std::string errStart;  // the start of stderr
    std::string written;   // the main page written, relative to dir; empty for none
  } cases[] = {
      {"", 2, "domicra-site: generate: the main page file is blank", ""},
      {"   ", 2, "domicra-site: generate: the main page file is blank", ""},
      {"house.qvt", 1, "Error: The main page cannot be written to " + dir.path() + "/house.qvt: it is the project file",
       ""},
      {"pics/agent.jpg", 1,
       "Error: The main page cannot be written to " + dir.path() + "/pics/agent.jpg: it is the picture", ""},
      {"site/_Gallery.html", 1,
       "Error: The main page cannot be written to " + dir.path() +
           "/site/_Gallery.html: the name _gallery.html belongs to a page of the site",
       ""},
      {"site/_virtual_tour.html", 1, "Error: The main page cannot be written to", ""},
      {"site", 0, "Error: File not found! / Plan image", "site/index.html"},
      {"fresh/", 0, "Error: File not found! / Plan image", "fresh/index.html"},
  };
  // A name matching a site page is refused whatever its letter case, so _Gallery.html clashes with
  // _gallery.html; a folder, whether it exists or is written with a trailing slash, gets
  // index.html inside it.
  for (const Case& c : cases) {
    SCOPED_TRACE("main page '" + c.mainPage + "'");
    ProcessResult r = RunProcess({kTool, "generate", "house.qvt", c.mainPage}, dir.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
    // After every case, refused or not, the project and the agent picture keep their bytes.
    EXPECT_EQ(ReadBytes(project), projectBytes);
    EXPECT_EQ(ReadBytes(dir / "pics/agent.jpg"), agentBytes);
    if (!c.written.empty()) {
      EXPECT_NE(ReadBytes(dir / c.written).find("<HTML>"), std::string::npos);
      // The written main page is removed so that a later case starts without it.
      std::filesystem::remove_all(dir / c.written);
    }
    // The refused site-page name is not created by any case.
    EXPECT_FALSE(std::filesystem::exists(dir / "site/_Gallery.html"));
  }
}

TEST(SiteCli, BatchReportsUnusableNamesAndNonRegularProjectsAndGoesOn) {
  TempDir dir;
  auto sets = Pictures(dir);
  WriteProject(dir, "good.qvt", sets);
  std::string good = ReadBytes(dir / "good.qvt");
  // ...qvt, .qvt and ..qvt hold a valid project, so only their names make them fail: cutting .qvt
  // leaves "..", "" and ".", and none of these can name a folder.
  WriteBytes(dir / "...qvt", good);
  WriteBytes(dir / ".qvt", good);
  WriteBytes(dir / "..qvt", good);
  ::mkfifo((dir / "fifo.qvt").c_str(), 0644);
  std::filesystem::create_directories(dir / "folder.qvt");
  std::filesystem::create_directories(dir / "out");
  // The count is taken after out exists, so the later check sees any entry the batch adds beside
  // out.
  size_t entriesBefore = std::distance(std::filesystem::directory_iterator(dir.path()), {});

  ProcessResult r = RunProcess(
      {kTool, "batch", "--out-dir", "out", "...qvt", ".qvt", "..qvt", "fifo.qvt", "folder.qvt", "gone.qvt", "good.qvt"},
      dir.path());
  EXPECT_EQ(r.status, 1);
  // The project whose name is empty is labelled by its whole file name, .qvt, and the batch goes
  // on past each failure to write good.
  struct Expected {
    std::string outLine;
    std::string errPart;
  } expected[] = {
      {"[1/7] ..: FAILED", "..: Error: The project ...qvt has no usable listing name (\"..\" cannot name its folder)"},
      {"[2/7] .qvt: FAILED", ".qvt: Error: The project .qvt has no usable listing name (\"\" cannot name its folder)"},
      {"[3/7] .: FAILED", ".: Error: The project ..qvt has no usable listing name (\".\" cannot name its folder)"},
      {"[4/7] fifo: FAILED", "fifo: Error: The project fifo.qvt is not a regular file; it is not read"},
      {"[5/7] folder: FAILED", "folder: Error: The project folder.qvt is not a regular file; it is not read"},
      {"[6/7] gone: FAILED", "gone: Error: The project gone.qvt cannot be read: No such file or directory"},
      {"[7/7] good: 5 pages", ""},
  };
  std::vector<std::string> lines;
  // stdout is split on LF; the summary is expected as the one line after the seven listing lines.
  for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(r.out.substr(start, end - start));
  ASSERT_EQ(lines.size(), std::size(expected) + 1) << r.out;
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].outLine);
    EXPECT_EQ(lines[i], expected[i].outLine);
    if (!expected[i].errPart.empty()) {
      EXPECT_NE(r.err.find(expected[i].errPart), std::string::npos) << r.err;
    }
  }
  // One summary line at the end.
  EXPECT_EQ(lines.back().rfind("7 listings: 1 written, 6 failed; 5 pages in ", 0), 0u) << lines.back();
  EXPECT_TRUE(std::filesystem::exists(dir / "out/good/index.html"));
  // Nothing was written beside or above the output folder, and the output folder holds only good/.
  EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {})), entriesBefore);
  EXPECT_FALSE(std::filesystem::exists(dir / "index.html"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out/index.html"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 1);
}

// Projects named in a list file or on standard input make the same sites as on the command line.
TEST(SiteCli, BatchTakesItsProjectsFromAListOrStandardInput) {
  TempDir dir;
  auto sets = Pictures(dir);
  std::string list;
  std::vector<std::string> argv = {kTool, "batch", "--jobs", "1", "--out-dir", "args"};
  // The same five projects are named on the command line, in a list file and on standard input,
  // and each run writes to its own output folder.
  for (int i = 0; i < 5; ++i) {
    const std::string name = "home" + std::to_string(i) + ".qvt";
    auto mine = sets;
    mine.push_back("RE_OBJECT_PRICE=" + std::to_string(200000 + i));
    WriteProject(dir, name, mine);
    argv.push_back(name);
    // CR LF and blank lines are allowed in the list.
    list += name + (i % 2 ? "\r\n" : "\n") + (i == 2 ? "\n" : "");
  }
  WriteBytes(dir / "list.txt", list);
  ProcessResult byArgs = RunProcess(argv, dir.path());
  ASSERT_EQ(byArgs.status, 0) << byArgs.err;
  ProcessResult byFile = RunProcess({kTool, "batch", "--jobs", "1", "--out-dir", "file", "--from", "list.txt"}, dir.path());
  EXPECT_EQ(byFile.status, 0) << byFile.err;
  int input = ::open((dir / "list.txt").c_str(), O_RDONLY);
  ASSERT_GE(input, 0);
  // The open list file is passed to RunProcess for the run whose --from - takes the list from
  // standard input.
  ProcessResult byStdin =
      RunProcess({kTool, "batch", "--jobs", "1", "--out-dir", "stdin", "--from", "-"}, dir.path(), -1, input);
  ::close(input);
  EXPECT_EQ(byStdin.status, 0) << byStdin.err;
  auto lines = [](const std::string& out) { return out.substr(0, out.rfind("5 listings: ")); };
  EXPECT_NE(byArgs.out.find("[5/5] home4: 5 pages\n5 listings: 5 written, 0 failed"), std::string::npos) << byArgs.out;
  EXPECT_EQ(lines(byFile.out), lines(byArgs.out));
  EXPECT_EQ(lines(byStdin.out), lines(byArgs.out));
  EXPECT_TRUE(TreeOf(dir / "file") == TreeOf(dir / "args"));
  EXPECT_TRUE(TreeOf(dir / "stdin") == TreeOf(dir / "args"));

  // The list is read only from a regular file; a missing one names the file.
  ::mkfifo((dir / "fifo").c_str(), 0600);
  struct Bad {
    std::string from;
    std::string err;
  } bad[] = {
      {"fifo", "Error: the list of projects fifo cannot be read: not a regular file (use - for standard input)\n"},
      {"absent.txt", "Error: the list of projects absent.txt cannot be read: No such file or directory\n"},
  };
  for (const Bad& b : bad) {
    // A list that cannot be read fails the run with status 1 and exactly this one stderr line, not
    // with the usage status 2.
    ProcessResult r = RunProcess({kTool, "batch", "--out-dir", "x", "--from", b.from}, dir.path());
    EXPECT_EQ(r.status, 1) << b.from;
    EXPECT_EQ(r.err, b.err);
  }
}

// The shards of a batch are disjoint and together write exactly the files of the whole batch.
TEST(SiteCli, BatchShardsAreDisjointAndTogetherTheWholeBatch) {
  TempDir dir;
  auto sets = Pictures(dir);
  std::vector<std::string> projects;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "lot" + std::to_string(i) + ".qvt";
    auto mine = sets;
    mine.push_back("RE_OBJECT_NAME=Lot " + std::to_string(i));
    WriteProject(dir, name, mine);
    projects.push_back(name);
  }
  auto run = [&](const std::string& out, const std::string& shard) {
    std::vector<std::string> argv = {kTool, "batch", "--out-dir", out};
    if (!shard.empty()) argv.insert(argv.end(), {"--shard", shard});
    argv.insert(argv.end(), projects.begin(), projects.end());
    ProcessResult r = RunProcess(argv, dir.path());
    EXPECT_EQ(r.status, 0) << shard << r.err;
    return r;
  };
  // The unsharded run gives the tree that the shards together must match.
  run("whole", "");
  const auto whole = TreeOf(dir / "whole");
  for (int n : {1, 2, 3, 5}) {
    SCOPED_TRACE("N=" + std::to_string(n));
    std::map<std::string, std::string> united;
    size_t listings = 0;
    for (int i = 1; i <= n; ++i) {
      const std::string out = "s" + std::to_string(n) + "_" + std::to_string(i);
      ProcessResult r = run(out, std::to_string(i) + "/" + std::to_string(n));
      size_t at = r.out.rfind(" listings: ");
      ASSERT_NE(at, std::string::npos) << r.out;
      // The listing count is the number at the start of the summary line: rfind finds the LF
      // before " listings: ", and stoul reads from just after it, or from 0 if the summary is the
      // only line.
      listings += std::stoul(r.out.substr(r.out.rfind('\n', at) == std::string::npos ? 0 : r.out.rfind('\n', at) + 1));
      // emplace fails on a path that an earlier shard already wrote, so any overlap between shards
      // fails here.
      for (auto& [path, bytes] : TreeOf(dir / out)) EXPECT_TRUE(united.emplace(path, bytes).second) << path;
    }
    EXPECT_EQ(listings, projects.size());
    // Counts that add up to 12, together with a union equal to the whole tree, show that the
    // shards cover the batch exactly once.
    EXPECT_TRUE(united == whole);
  }

  struct Bad {
    std::string shard;
  } bad[] = {{"0/2"}, {"3/2"}, {"1/0"}, {"a/b"}, {"1"}, {"/2"}, {"1/"}, {"1/9999999"}};
  for (const Bad& b : bad) {
    ProcessResult r = RunProcess({kTool, "batch", "--shard", b.shard, "--out-dir", "x", "lot1.qvt"}, dir.path());
    // Each is a usage error with status 2, and its message quotes the rule before the rejected
    // value.
    EXPECT_EQ(r.status, 2) << b.shard;
    EXPECT_EQ(r.err.rfind("domicra-site: --shard takes I/N with 1 <= I <= N <= 999999, not '" + b.shard + "'", 0), 0u)
        << r.err;
  }
}

// Within one batch the fixed site images are hard links to one copy; each site is byte for byte
// the site of a batch that copies them, publishes the same, and a later run of one site replaces
// its links by renaming, so the other sites keep their images.
TEST(SiteCli, BatchLinksTheFixedImagesAndALaterRunReplacesOnlyItsOwn) {
  TempDir dir;
  auto sets = Pictures(dir);
  // A separate data folder, with a file of its own, holds a copy of the staged fixed images so
  // that the test can later change one.
  std::filesystem::create_directories(dir / "data/Domicra_Images");
  WriteBytes(dir / "data/readme.txt", "a data folder holds a file of its own");
  std::filesystem::copy(std::string(DOMICRA_STAGE) + "/Domicra_Images", dir / "data/Domicra_Images",
                        std::filesystem::copy_options::recursive);
  std::vector<std::string> projects;
  for (int i = 0; i < 4; ++i) {
    auto mine = sets;
    mine.push_back("RE_OBJECT_NAME=Lot " + std::to_string(i));
    WriteProject(dir, "lot" + std::to_string(i) + ".qvt", mine);
    projects.push_back("lot" + std::to_string(i) + ".qvt");
  }
  // One job, so the first site's copy is in place before the next site starts (jobs side by side
  // each copy until one copy is offered); the linked sites of two jobs are compared too.
  for (const char* out : {"linked", "copied", "linked2"}) {
    std::vector<std::string> argv = {kTool, "batch", "--data-folder", "data", "--out-dir", out, "--jobs", "1"};
    if (std::string(out) == "copied") argv.push_back("--copy-fixed-images");
    // argv ends with the jobs value "1" at this point, so replacing the last entry runs linked2
    // with two jobs.
    if (std::string(out) == "linked2") argv.back() = "2";
    argv.insert(argv.end(), projects.begin(), projects.end());
    ProcessResult r = RunProcess(argv, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Whether linked or copied, the sites have the same files and bytes.
  EXPECT_TRUE(TreeOf(dir / "linked") == TreeOf(dir / "copied"));
  EXPECT_TRUE(TreeOf(dir / "linked2") == TreeOf(dir / "copied"));
  auto stat = [](const std::string& path) {
    struct stat st {};
    // lstat reports the entry itself, so a symbolic link in place of a hard link would show a
    // different inode and link count.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  };
  for (const char* name : site::kFixedSiteImages) {
    SCOPED_TRACE(name);
    const auto first = stat(dir / "linked/lot0/ImagexOut/" + name);
    // A link count of 4 means that the four sites of linked share one copy and that no other run's
    // sites are linked to it; if linked2 shared it, the count would be 8.
    EXPECT_EQ(first.st_nlink, 4u);
    for (int i = 1; i < 4; ++i)
      EXPECT_EQ(stat(dir / ("linked/lot" + std::to_string(i) + "/ImagexOut/") + name).st_ino, first.st_ino);
    // --copy-fixed-images gives each site a file of its own.
    EXPECT_EQ(stat(dir / "copied/lot0/ImagexOut/" + name).st_nlink, 1u);
  }

  // Published, a linked site is the copied one, and the copies made there are files of their own.
  for (const char* out : {"linked", "copied"}) {
    ProcessResult r = RunProcess({kTool, "publish", std::string(out) + "/lot1", std::string("www-") + out}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
  }
  EXPECT_TRUE(TreeOf(dir / "www-linked") == TreeOf(dir / "www-copied"));
  // Publishing writes a file of its own even when the source is a hard link.
  EXPECT_EQ(stat(dir / "www-linked/ImagexOut/qv_logo.gif").st_nlink, 1u);

  // A changed fixed image: one site made again gets it; the sites linked to its old copy do not.
  const std::string logo = dir / "data/Domicra_Images/qv_logo.gif";
  const std::string oldLogo = ReadBytes(logo);
  const std::string newLogo = oldLogo + "another logo";
  WriteBytes(logo, newLogo);
  // lot0 gets the changed logo, while lots 1 to 3 keep the old bytes and their shared file drops
  // from 4 links to 3.
  ProcessResult again =
      RunProcess({kTool, "generate", "--data-folder", "data", "lot0.qvt", "linked/lot0/index.html"}, dir.path());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadBytes(dir / "linked/lot0/ImagexOut/qv_logo.gif"), newLogo);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string site = dir / ("linked/lot" + std::to_string(i));
    EXPECT_EQ(ReadBytes(site + "/ImagexOut/qv_logo.gif"), oldLogo);
    EXPECT_EQ(stat(site + "/ImagexOut/qv_logo.gif").st_nlink, 3u);
  }
  // The sites left alone still publish, unchanged.
  ProcessResult republish = RunProcess({kTool, "publish", "linked/lot1", "www-linked"}, dir.path());
  EXPECT_EQ(republish.status, 0) << republish.err;
  // Publishing into the existing www-linked a second time gives the same tree as the copied site.
  EXPECT_TRUE(TreeOf(dir / "www-linked") == TreeOf(dir / "www-copied"));
}

}  // namespace
}  // namespace domicra::testing
