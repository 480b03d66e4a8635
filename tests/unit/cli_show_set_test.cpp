#include <gtest/gtest.h>

#include <filesystem>

#include "domicra_config.h"
#include "listing/listing.h"
#include "project/project_file.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

using namespace domicra;
using namespace domicra::testing;

namespace {
const std::string kTool = std::string(DOMICRA_STAGE) + "/domicra-site";
}

TEST(CliShow, PrintsAllFieldsAsJsonInFileOrder) {
  TempDir dir;
  WriteBytes(dir / "p.qvt",
             ";x\r\n##RE_COMPANY = Caf\xE9 \"Q\"\r\n##RE_AGENT_INFORMATION = a\r\nb\r\n##RE_HTML_COLOR = 3\r\n");
  auto r = RunProcess({kTool, "show", dir / "p.qvt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("{\n  \"RE_COMPANY\": \"Caf\xC3\xA9 \\\"Q\\\"\","), 0u) << r.out;
  EXPECT_NE(r.out.find("\"RE_AGENT_INFORMATION\": \"a\\r\\nb\""), std::string::npos);
  EXPECT_NE(r.out.find("\"RE_OBJECT_SQFT_NAME\": \" SQFT\""), std::string::npos);  // fresh default label
  EXPECT_NE(r.out.find("\"RE_HTML_COLOR\": \"3\"\n}\n"), std::string::npos);
  size_t last = 0;
  for (const auto& f : kFields) {
    size_t at = r.out.find(std::string("\"") + f.key + "\":");
    ASSERT_NE(at, std::string::npos) << f.key;
    EXPECT_GT(at, last);
    last = at;
  }
}

TEST(CliShow, RefusedFileNamesTheFileAndTheReason) {
  TempDir dir;
  WriteBytes(dir / "short.qvt", "tiny");
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir / "short.qvt", "the file holds 4 bytes; a project file holds at least 30"},
      {dir / "missing.qvt", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = RunProcess({kTool, "show", c.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Bad file mode / " + c.path + " / " + c.reason + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(CliSet, CreatesEditsAndWritesInPlace) {
  TempDir dir;
  std::string path = dir / "new.qvt";
  auto r = RunProcess({kTool, "set", path, "RE_COMPANY=Caf\xC3\xA9", "RE_AGENT_INFORMATION=one\ntwo"});
  ASSERT_EQ(r.status, 0) << r.err;
  Listing l;
  ASSERT_TRUE(LoadProjectFile(path, l));
  EXPECT_EQ(l[RE_COMPANY], "Caf\xE9");
  EXPECT_EQ(l[RE_AGENT_INFORMATION], "one\r\ntwo");
  EXPECT_EQ(l[RE_VIRTUAL_TOUR], "0");
  EXPECT_EQ(l[RE_HTML_COLOR], "0");
  EXPECT_EQ(l[RE_OBJECT_DOP_NAME1], "Add.1");

  r = RunProcess({kTool, "set", path, "RE_HTML_COLOR=4", "--output", dir / "copy.qvt"});
  ASSERT_EQ(r.status, 0) << r.err;
  Listing copy;
  ASSERT_TRUE(LoadProjectFile(dir / "copy.qvt", copy));
  EXPECT_EQ(copy[RE_HTML_COLOR], "4");
  EXPECT_EQ(copy[RE_COMPANY], "Caf\xE9");
  Listing original;
  ASSERT_TRUE(LoadProjectFile(path, original));
  EXPECT_EQ(original[RE_HTML_COLOR], "0");
}

TEST(CliSet, UsageErrorsWriteNothing) {
  TempDir dir;
  std::string path = dir / "p.qvt";
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"set", path, "RE_NOPE=1"}},
      {{"set", path, "RE_COMPANY=\xE2\x86\x92"}},
      {{"set", path, "RE_COMPANY"}},
      {{"set"}},
      {{"nonsense"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(CommandLine(c.args));
    std::vector<std::string> argv = {kTool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = RunProcess(argv);
    EXPECT_EQ(r.status, 2) << c.args.back();
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(CliSet, FailedWriteReportsTheReason) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  auto r = RunProcess({kTool, "set", dir / "file/p.qvt", "RE_COMPANY=x"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Not a directory"), std::string::npos) << r.err;
}

TEST(CliHelp, ExplainsAndSucceeds) {
  auto r = RunProcess({kTool, "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
}

TEST(CliSetShow, ExtensionSettingsAreSetAndShownOnlyWhenSet) {
  TempDir dir;
  const std::string path = dir / "p.qvt";
  auto r = RunProcess({kTool, "set", path, "RE_COMPANY=Acme"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunProcess({kTool, "show", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("DOMICRA_"), std::string::npos) << r.out;

  r = RunProcess({kTool, "set", path, "DOMICRA_SITE_STYLE=modern", "DOMICRA_SITE_ADDRESS=https://example.org/a"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunProcess({kTool, "show", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"RE_HTML_COLOR\": \"0\",\n  \"DOMICRA_SITE_STYLE\": \"modern\",\n"
                       "  \"DOMICRA_SITE_ADDRESS\": \"https://example.org/a\"\n}\n"),
            std::string::npos)
      << r.out;
  std::string bytes = ReadBytes(path);
  EXPECT_NE(bytes.find("##DOMICRA_SITE_STYLE = modern\r\n##DOMICRA_SITE_ADDRESS = https://example.org/a\r\n; ---"),
            std::string::npos);
}

TEST(CliVersion, PrintsTheBuildsVersion) {
  auto r = RunProcess({kTool, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("domicra-site ") + DOMICRA_VERSION + "\n");
}

// set changes what it is asked to and keeps a newer version's settings byte for byte, in place.
TEST(CliSet, KeepsUnknownExtensionLinesInPlace) {
  TempDir dir;
  const std::string path = dir / "p.qvt";
  ASSERT_EQ(RunProcess({kTool, "set", path, "RE_COMPANY=Acme", "DOMICRA_SITE_STYLE=modern",
                        "DOMICRA_UNBRANDED=1"}).status, 0);
  // A file that set has read back once: the default labels' leading spaces are gone, as reading trims them.
  ASSERT_EQ(RunProcess({kTool, "set", path, "RE_COMPANY=Acme"}).status, 0);
  std::string original = ReadBytes(path);
  const std::string newer = "##DOMICRA_FROM_THE_FUTURE =  x\x80y \r\n";
  original.insert(original.find("##DOMICRA_UNBRANDED"), newer);
  WriteBytes(path, original);

  auto r = RunProcess({kTool, "set", path, "RE_COMPANY=Other", "--currency", "chf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string after = ReadBytes(path);
  EXPECT_NE(after.find("##DOMICRA_SITE_STYLE = modern\r\n" + newer + "##DOMICRA_UNBRANDED = 1\r\n"
                       "##DOMICRA_CURRENCY = CHF\r\n; ---"),
            std::string::npos)
      << after;
  std::string expected = original;
  const std::string company = "##RE_COMPANY            = ";
  expected.replace(expected.find(company + "Acme"), company.size() + 4, company + "Other");
  expected.insert(expected.find("; -----------"), "##DOMICRA_CURRENCY = CHF\r\n");
  // The date line (the third) is today's.
  auto withoutDate = [](std::string text) {
    size_t second = text.find("\r\n", text.find("\r\n") + 2);
    return text.erase(second, text.find("\r\n", second + 2) - second);
  };
  EXPECT_EQ(withoutDate(after), withoutDate(expected));
}

TEST(CliSet, CurrencyIsAKnownIsoCode) {
  TempDir dir;
  const std::string path = dir / "p.qvt";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* stored;  // the currency line's value, "" for none
  } cases[] = {
      {{"--currency", "eur"}, 0, "EUR"},
      {{"DOMICRA_CURRENCY=brl"}, 0, "BRL"},
      {{"DOMICRA_CURRENCY="}, 0, ""},
      {{"--currency", "EURO"}, 2, nullptr},
      {{"--currency", "xyz"}, 2, nullptr},
      {{"DOMICRA_CURRENCY=$"}, 2, nullptr},
      {{"--currency"}, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::filesystem::remove(path);
    std::vector<std::string> argv = {kTool, "set", path, "RE_COMPANY=Acme"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = RunProcess(argv);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status != 0) {
      EXPECT_NE(r.err.find("currency"), std::string::npos) << r.err;
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    Listing l;
    ASSERT_TRUE(LoadProjectFile(path, l));
    EXPECT_EQ(l[Extension::Currency], c.stored);
  }
}
