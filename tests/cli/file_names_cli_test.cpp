// Paths in any letters: a project, main page, flyer and folders named outside Windows-1252 (and
// with bytes that are not UTF-8), run from a current folder so named, through whole command lines;
// only what a project file stores (picture paths) and the settings file keep Windows-1252.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/session.h"
#include "project/settings.h"
#include "support/cli_run.h"
#include "support/picture_bytes.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

// Runs in a fresh folder, in its sub-folder `here` (made) as the current folder.
class InFolder {
 public:
  explicit InFolder(const std::string& here) : start_(std::filesystem::current_path()) {
    std::filesystem::create_directories(dir_ / here);
    std::filesystem::current_path(dir_ / here);
  }
  ~InFolder() { std::filesystem::current_path(start_); }
  std::string Path(const std::string& name) const { return std::filesystem::current_path() / name; }

 private:
  TempDir dir_;
  std::filesystem::path start_;
};

struct NameCase {
  const char* name;
  std::string here;      // the current folder's name ("" for the temporary folder itself)
  std::string project;   // the project file, relative
  std::string folder;    // the folder the outputs go to, relative
  std::string mainPage;  // the main page's name in it
};

const NameCase kNameCases[] = {
    {"PolishProject", "", "Łódź.qvt", "site", "index.html"},
    {"JapaneseFolder", "", "house.qvt", "東京", "index.html"},
    {"PolishCurrentFolder", "łukasz", "house.qvt", "site", "index.html"},
    {"BytesThatAreNotUtf8", "", "\xff.qvt", "\xfe\xfd", "index.html"},
    {"AllAtOnce", "łukasz", "Łódź.qvt", "東京", "Łódź.html"},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class FileNames : public ::testing::TestWithParam<NameCase> {};

// Every command takes the paths as they are: set writes the project, show reads it, generate writes
// the site, flyer the PDF, batch a site per project, export and import their files.
TEST_P(FileNames, EveryCommandTakesThePaths) {
  const NameCase& c = GetParam();
  InFolder in(c.here);
  std::filesystem::create_directories("pics");
  for (const char* name : {"agent.jpg", "house.jpg", "map.png", "plan.png"})
    WriteBytes(in.Path(std::string("pics/") + name), PictureBytes(name, name));

  CliRun set = Cli({"set", c.project, "RE_COMPANY=Acme", "RE_AGENT_PHOTO=pics/agent.jpg",
                 "RE_OBJECT_TITLEIMAGE=pics/house.jpg", "RE_OBJECT_AREA=pics/map.png", "RE_OBJECT_PLAN=pics/plan.png"});
  ASSERT_EQ(set.status, 0) << set.err;
  ASSERT_TRUE(std::filesystem::is_regular_file(c.project));

  CliRun show = Cli({"show", c.project});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("\"RE_COMPANY\": \"Acme\""), std::string::npos) << show.out;

  const std::string page = c.folder + "/" + c.mainPage;
  CliRun generate = Cli({"generate", "--quiet", "--data-folder", DOMICRA_STAGE, c.project, page});
  EXPECT_EQ(generate.status, 0) << generate.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(page));
  EXPECT_EQ(ReadBytes(in.Path(c.folder + "/ImagexOut/title.jpg")), PictureBytes("house.jpg", "house.jpg"));
  // The sub-pages lead back to the main page by its name in the page's code page, or escaped.
  const std::string calculator = ReadBytes(in.Path(c.folder + "/_calculator.html"));
  const std::string link = c.mainPage == "index.html" ? "index.html" : "%C5%81%C3%B3d%C5%BA.html";
  EXPECT_NE(calculator.find("<A href=\"" + link + "\">Return to Home</A>"), std::string::npos);

  const std::string pdf = c.folder + "/flyer.pdf";
  CliRun flyer = Cli({"flyer", c.project, pdf});
  EXPECT_EQ(flyer.status, 0) << flyer.err;
  EXPECT_EQ(flyer.out, "Flyer written: " + pdf + "\n");
  EXPECT_EQ(ReadBytes(in.Path(pdf)).rfind("%PDF", 0), 0u);

  CliRun batch = Cli({"batch", "--quiet", "--jobs", "1", "--data-folder", DOMICRA_STAGE, "--out-dir", c.folder + "/all",
                   c.project});
  EXPECT_EQ(batch.status, 0) << batch.err;
  const std::string stem = c.project.substr(0, c.project.size() - 4);
  EXPECT_TRUE(std::filesystem::is_regular_file(c.folder + "/all/" + stem + "/index.html"));

  const std::string csv = c.folder + "/listings.csv";
  CliRun exported = Cli({"export", "--format", "csv", "--output", csv, c.project});
  EXPECT_EQ(exported.status, 0) << exported.err;
  CliRun imported = Cli({"import", "--quiet", "--out-dir", c.folder + "/imported", csv});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "");
  EXPECT_FALSE(std::filesystem::is_empty(c.folder + "/imported"));
}

INSTANTIATE_TEST_SUITE_P(Names, FileNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A path named in a message shows its letters once, in UTF-8, whichever command names it: the
// message is a Windows-1252 text that the console turns into UTF-8.
TEST(MessagePaths, ShowTheirLettersOnce) {
  InFolder in("");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"generate", "Küche.qvt", "s/index.html"}, "Error: Bad file mode / Küche.qvt / "},
      {{"flyer", "Küche.qvt", "f.pdf"}, "Error: The project Küche.qvt cannot be read."},
      {{"batch", "--out-dir", "o", "Küche.qvt"}, "Küche: Error: The project Küche.qvt cannot be read: "},
      {{"batch", "--out-dir", "o", "a/Tür.qvt", "b/Tür.qvt"},
       "Tür: Error: An earlier project of this batch has the same name; b/Tür.qvt is skipped"},
      {{"export", "--format", "csv", "--output", "Tür/x.csv", "p.qvt"}, "Error: The file Tür/x.csv cannot be written: "},
  };
  ASSERT_EQ(Cli({"set", "p.qvt", "RE_COMPANY=Acme"}).status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

// A picture path goes into the project file, which holds Windows-1252 only: set refuses one it
// cannot hold with the reason and what to do; one it holds (ü) names the real UTF-8 file.
TEST(PicturePaths, OnlyThoseTheProjectHolds) {
  InFolder in("");
  CliRun refused = Cli({"set", "p.qvt", "RE_OBJECT_TITLEIMAGE=東京/house.jpg"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "domicra-site: the picture path of RE_OBJECT_TITLEIMAGE cannot be stored in a project file, which "
            "holds only Windows-1252 (U+6771); rename the picture or its folder to letters Windows-1252 holds, or "
            "copy it to such a place\nTry 'domicra-site --help' for more information.\n");
  EXPECT_FALSE(std::filesystem::exists("p.qvt"));
  CliRun notUtf8 = Cli({"set", "p.qvt", "RE_OBJECT_PLAN=\xff.jpg"});
  EXPECT_EQ(notUtf8.status, 2);
  EXPECT_NE(notUtf8.err.find("picture path of RE_OBJECT_PLAN cannot be stored"), std::string::npos);

  std::filesystem::create_directories("Küche");
  WriteBytes(in.Path("Küche/Tür.jpg"), PictureBytes("t.jpg", "t"));
  WriteBytes(in.Path("Küche/agent.jpg"), PictureBytes("a.jpg", "a"));
  ASSERT_EQ(Cli({"set", "p.qvt", "RE_OBJECT_TITLEIMAGE=Küche/Tür.jpg", "RE_AGENT_PHOTO=Küche/agent.jpg"}).status, 0);
  EXPECT_NE(ReadBytes(in.Path("p.qvt")).find(" = K\xfc" "che/T\xfcr.jpg\r\n"), std::string::npos);
  CliRun flyer = Cli({"flyer", "p.qvt", "f.pdf"});
  EXPECT_EQ(flyer.status, 0) << flyer.err;
  EXPECT_EQ(flyer.err.find("missing"), std::string::npos) << flyer.err;
  CliRun generate = Cli({"generate", "--data-folder", DOMICRA_STAGE, "p.qvt", "s/index.html"});
  EXPECT_EQ(ReadBytes(in.Path("s/ImagexOut/title.jpg")), PictureBytes("t.jpg", "t")) << generate.err;
}

// The settings file keeps Windows-1252 texts: a folder it can hold is remembered (and read back as
// the file system's bytes), one it cannot is not, and its field keeps what it had.
TEST(SettingsFolders, RememberedOnlyWhenTheFileHoldsThem) {
  InFolder in("łukasz");
  Session state;
  state.startupFolder = std::filesystem::current_path().string();
  ReadSettings(state);  // no file: every folder is the current one
  EXPECT_EQ(state.pictureFolder, state.startupFolder + "/");
  state.programFolder = state.startupFolder;
  state.pictureFolder = "/srv/Küche/";
  state.saveFolder = "/srv/東京/";
  state.openFolder = "/srv/plain/";
  ASSERT_TRUE(WriteSettings(state));
  const std::string bytes = ReadBytes(in.Path(kSettingsFileName));
  EXPECT_EQ(bytes.substr(kSettingsFolderOffset[1], 11), "/srv/K\xfc" "che/");
  EXPECT_EQ(bytes.substr(kSettingsFolderOffset[3], 11), "/srv/plain/");
  EXPECT_EQ(bytes.find("東京"), std::string::npos);
  Session again;
  again.startupFolder = state.startupFolder;
  ReadSettings(again);
  EXPECT_EQ(again.pictureFolder, "/srv/Küche/");
  EXPECT_EQ(again.openFolder, "/srv/plain/");
  // Not remembered: the field is as it was (blank before, so the current folder).
  EXPECT_EQ(again.saveFolder, state.startupFolder + "/");
}

}  // namespace
}  // namespace domicra::testing
