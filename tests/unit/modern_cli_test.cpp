// generate and batch with the style options, run as a process from the build's stage/.
#include <gtest/gtest.h>

#include "site_test_support.h"
#include "support/run_process.h"
#include "support/vips_picture.h"

namespace domicra::testing {
namespace {

const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";

// A project with real pictures (named relative to dir) and, when given, its own style lines.
std::string ModernProject(TempDir& dir, const std::string& name, std::vector<std::string> sets) {
  std::filesystem::create_directories(dir / "pics");
  MakeJpeg(dir / "pics/agent.jpg", 200, 260);
  MakeJpeg(dir / "pics/house.jpg", 1000, 600);
  // The standard fields follow any style lines passed in. Since the list is taken by value,
  // appending to it leaves the caller's list alone.
  sets.insert(sets.end(), {"RE_AGENT_PHOTO=pics/agent.jpg", "RE_OBJECT_TITLEIMAGE=pics/house.jpg",
                           "RE_OBJECT_NAME=Oak House", "RE_AGENT_NAME=Jane Doe", "RE_OBJECT_PRICE=$450,000"});
  std::vector<std::string> argv = {kTool, "set", dir / name};
  argv.insert(argv.end(), sets.begin(), sets.end());
  ProcessResult r = RunProcess(argv);
  EXPECT_EQ(r.status, 0) << r.err;
  return dir / name;
}

bool Has(const std::string& path) { return std::filesystem::exists(path); }

// The modern style writes index.html plus pictures named by their source widths (title 1000, agent
// 200), and none of the classic files. The canonical link gains a trailing slash, and the project
// file gains no style line.
TEST(ModernCli, StyleFlagChoosesTheModernFilesAndOverridesNothingElse) {
  TempDir dir;
  ModernProject(dir, "house.qvt", {});
  ProcessResult r = RunProcess({kTool, "generate", "--style", "modern", "--site-address", "https://homes.example/oak",
                                "house.qvt", "site/index.html"},
                               dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("web pictures:"), std::string::npos) << "no progress line when stderr is no terminal";
  EXPECT_TRUE(Has(dir / "site/index.html"));
  EXPECT_TRUE(Has(dir / "site/images/title-1000.webp"));
  EXPECT_TRUE(Has(dir / "site/images/agent-200.jpg"));
  EXPECT_FALSE(Has(dir / "site/ImagexOut"));
  EXPECT_FALSE(Has(dir / "site/_calculator.html"));
  std::string page = ReadBytes(dir / "site/index.html");
  EXPECT_NE(page.find("<link rel=\"canonical\" href=\"https://homes.example/oak/\">"), std::string::npos);
  EXPECT_NE(page.find("Jane Doe"), std::string::npos);
  // The project itself keeps no style: the flag chose it for this run only.
  EXPECT_EQ(ReadBytes(dir / "house.qvt").find("DOMICRA_SITE_STYLE"), std::string::npos);
}

// Batch takes the modern style from the project and writes to out/<project name>/. With
// --unbranded, both the agent photo and the agent name are left out.
TEST(ModernCli, TheProjectsStyleAndTheFlagThatOverridesIt) {
  TempDir dir;
  ModernProject(dir, "modern.qvt", {"DOMICRA_SITE_STYLE=modern"});
  ProcessResult r = RunProcess({kTool, "batch", "--unbranded", "--out-dir", "out", "modern.qvt"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(dir / "out/modern/index.html"));
  EXPECT_FALSE(Has(dir / "out/modern/images/agent-200.jpg")) << "unbranded: no agent photo";
  std::string page = ReadBytes(dir / "out/modern/index.html");
  EXPECT_EQ(page.find("Jane Doe"), std::string::npos);

  // --style classic overrides the project's modern line: the classic calculator page appears and
  // no images folder is made. Here r serves only for the failure message.
  r = RunProcess({kTool, "generate", "--style", "classic", "modern.qvt", "classic/index.html"}, dir.path());
  EXPECT_TRUE(Has(dir / "classic/_calculator.html")) << r.err;
  EXPECT_FALSE(Has(dir / "classic/images"));
}

// --currency reads the price with that currency's marks for this run; the project keeps its own.
TEST(ModernCli, CurrencyOptionReadsThePrice) {
  TempDir dir;
  ModernProject(dir, "house.qvt", {"DOMICRA_SITE_STYLE=modern"});
  ASSERT_EQ(RunProcess({kTool, "set", dir / "house.qvt", "RE_OBJECT_PRICE=1'250'000"}).status, 0);
  ProcessResult r = RunProcess({kTool, "generate", "--currency", "chf", "house.qvt", "site/index.html"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = ReadBytes(dir / "site/index.html");
  EXPECT_NE(page.find("\"price\": \"1250000\""), std::string::npos);
  EXPECT_NE(page.find("\"priceCurrency\": \"CHF\""), std::string::npos);
  EXPECT_NE(page.find("<p class=\"price\">1&#39;250&#39;000 CHF</p>"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "house.qvt").find("DOMICRA_CURRENCY"), std::string::npos);
  // Without a site address the run says that shared links show no picture.
  EXPECT_NE(r.err.find("show no picture"), std::string::npos) << r.err;
}

// Each bad option value, or a value-taking option left last on the line with nothing after it,
// ends the run with status 2 and a message naming the option.
TEST(ModernCli, BadStyleOptionsAreUsageErrors) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"generate", "--style", "fancy", "a.qvt", "b.html"}, "--style takes classic or modern"},
      {{"generate", "a.qvt", "b.html", "--style"}, "--style needs a value"},
      {{"generate", "--site-address", "homes.example/oak", "a.qvt", "b.html"}, "--site-address takes an http"},
      {{"batch", "--out-dir", "o", "--site-address", "https://a b", "a.qvt"}, "--site-address takes an http"},
      {{"generate", "--currency", "EURO", "a.qvt", "b.html"}, "--currency takes an ISO 4217 currency code"},
      {{"batch", "--out-dir", "o", "--currency", "xyz", "a.qvt"}, "not 'xyz'"},
      {{"generate", "a.qvt", "b.html", "--currency"}, "--currency needs a value"},
  };
  for (const auto& c : cases) {
    // The tool path goes first, as argv[0], ahead of the case's arguments.
    std::vector<std::string> argv = {kTool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(CommandLine(c.args));
    ProcessResult r = RunProcess(argv, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace domicra::testing
