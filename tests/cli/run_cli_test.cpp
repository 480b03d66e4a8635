// Whole domicra-site command lines run in-process: exit status, standard output and error, and the
// files a run leaves, for both spellings of each option and the usage errors around them.
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "domicra_config.h"
#include "site/site_record.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

// Builds the exact standard-error text of a usage error, so a case can compare err byte for byte.
// For example, Usage("unknown command 'st'") gives "domicra-site: unknown command 'st'\nTry
// 'domicra-site --help' for more information.\n".
std::string Usage(const std::string& message) {
  return "domicra-site: " + message + "\nTry 'domicra-site --help' for more information.\n";
}

// The project written as both ok.qvt and -dash.qvt before each case. The set cases look for its
// CRLF line ends and RE_COMPANY value: "= Acme\r\n" in an untouched ok.qvt and "= Zed\r\n" in a
// rewritten file. The usage-error check also compares ok.qvt against these exact bytes.
const std::string kProject = ";x\r\n##RE_COMPANY = Acme\r\n##RE_HTML_COLOR = 3\r\n";

// A path a run must leave, relative to the case's temporary folder.
struct Made {
  std::string path;
  // An empty holds only checks that the path exists, as for the batch output folder "o".
  std::string holds;  // a part of the file's bytes; empty for a folder or any content
};

// One row of the table: the arguments after the program name, the expected exit status and
// streams, and the paths that must or must not exist afterwards. err is always compared exactly;
// out is compared exactly only while outExact stays true.
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
  // When false, out must only occur somewhere in the output. This suits help texts and batch
  // summaries whose tail is not fixed.
  bool outExact = true;  // false: out is a part of the standard output
  std::vector<Made> made = {};
  // Paths that must be absent after the run, such as the dry-run destination "dest", the
  // overwritten --output of SetOutputLastCounts, or a file named like an argument.
  std::vector<std::string> notMade = {};
};

const std::string kBadShow = "Error: Bad file mode / -dash.qvt / No such file or directory\n";
// One message for --password both apart and joined, so the value is refused however it is spelled
// and before any destination is touched.
const std::string kPasswordRefused =
    Usage("publish: a password is never taken from the command line; use --password-file FILE, set "
          "DOMICRA_SFTP_PASSWORD or answer the prompt");
// The per-listing error a batch of a missing project writes to standard error; it is compared
// exactly.
const std::string kBatchMissing = "missing: Error: The project missing.qvt cannot be read: No such file or directory\n";
// The progress line and the start of the summary for that batch. The text stops after "pages in ",
// so every case using it sets outExact to false and matches it as a substring.
const std::string kBatchFailed = "[1/1] missing: FAILED\n1 listings: 0 written, 1 failed; 0 pages in ";

// Each case runs in a fresh current folder holding ok.qvt, -dash.qvt (the same project) and
// site/index.html ("abc").
const CliCase kCliCases[] = {
    {"Version", {"--version"}, 0, std::string("domicra-site ") + DOMICRA_VERSION + "\n", ""},
    {"Help", {"--help"}, 0, cli::kUsage, ""},
    {"ShortHelp", {"-h"}, 0, cli::kUsage, ""},
    {"HelpAmongACommandsOptions", {"generate", "--style", "--help"}, 0, "Usage: domicra-site generate [OPTIONS]", "", false},
    {"ShortHelpAmongACommandsOptions", {"show", "--format=x", "-h"}, 0, "Usage: domicra-site show [OPTIONS]", "", false},
    {"HelpWord", {"help", "flyer"}, 0, "Usage: domicra-site flyer PROJECT.qvt OUT.pdf", "", false},
    {"HelpWordUnknown", {"help", "fly"}, 2, "", Usage("help: unknown command 'fly'")},
    {"HelpAfterDoubleDashIsAFile",
     {"show", "--", "--help"},
     1,
     "",
     "Error: Bad file mode / --help / No such file or directory\n"},
    {"NoCommand", {}, 2, "", cli::kShortUsage},
    {"QuietAlone", {"--quiet"}, 2, "", cli::kShortUsage},
    {"UnknownCommand", {"nonsense"}, 2, "", Usage("unknown command 'nonsense'")},
    {"UnknownCommandOneLetterOff", {"genrate", "a.qvt"}, 2, "", Usage("unknown command 'genrate'; did you mean 'generate'?")},
    {"UnknownCommandSwappedLetters", {"shwo"}, 2, "", Usage("unknown command 'shwo'; did you mean 'show'?")},
    {"UnknownCommandCapital", {"Publish"}, 2, "", Usage("unknown command 'Publish'; did you mean 'publish'?")},
    {"UnknownCommandTooShortToGuess", {"st"}, 2, "", Usage("unknown command 'st'")},
    {"UnknownGlobalOption", {"--verbose", "show"}, 2, "", Usage("unknown option '--verbose'")},

    {"PublishSaysDone", {"publish", "site", "dest"}, 0, "Published to dest", "", false, {{"dest/index.html", "abc"}}},
    {"PublishQuiet", {"--quiet", "publish", "site", "dest"}, 0, "", "", true, {{"dest/index.html", "abc"}}},
    {"PublishQuietAfterCommand", {"publish", "site", "dest", "--quiet"}, 0, "", "", true, {{"dest/index.html", "abc"}}},
    {"PublishQuietKeepsTheResult",
     {"publish", "--quiet", "site", "--dry-run", "dest"},
     0,
     "upload index.html (3 bytes)\n1 to upload (3 bytes), 0 to remove, 0 unchanged\n",
     ""},
    {"QuietTakesNoValue", {"show", "--quiet=1", "ok.qvt"}, 2, "", Usage("show: unknown option '--quiet=1'")},
    {"BatchQuietKeepsFailures", {"batch", "--quiet", "--out-dir", "o", "missing.qvt"}, 1, kBatchFailed, kBatchMissing, false},

    {"ShowDoubleDashBeforeDashFile", {"show", "--", "-dash.qvt"}, 0, "{\n  \"RE_COMPANY\": \"Acme\",\n", "", false},
    {"ShowDashFileIsAnOption", {"show", "-dash.qvt"}, 2, "", Usage("show: unknown option '-dash.qvt'")},
    {"ShowTwoFiles", {"show", "ok.qvt", "--", "-dash.qvt"}, 2, "", Usage("show takes exactly one project file")},

    {"SetOutputApart",
     {"set", "ok.qvt", "RE_COMPANY=Zed", "--output", "o.qvt"},
     0,
     "",
     "",
     true,
     {{"o.qvt", "= Zed\r\n"}, {"ok.qvt", "= Acme\r\n"}}},
    {"SetOutputJoined",
     {"set", "--output=o.qvt", "ok.qvt", "RE_COMPANY=Zed"},
     0,
     "",
     "",
     true,
     {{"o.qvt", "= Zed\r\n"}, {"ok.qvt", "= Acme\r\n"}}},
    {"SetOutputLastCounts",
     {"set", "ok.qvt", "--output", "a.qvt", "RE_COMPANY=Zed", "--output=b.qvt"},
     0,
     "",
     "",
     true,
     {{"b.qvt", "= Zed\r\n"}},
     {"a.qvt"}},
    {"SetEmptyOutputWritesInPlace",
     {"set", "ok.qvt", "--output=", "RE_COMPANY=Zed"},
     0,
     "",
     "",
     true,
     {{"ok.qvt", "= Zed\r\n"}},
     {"RE_COMPANY=Zed"}},
    {"SetOutputMissing", {"set", "ok.qvt", "RE_COMPANY=Zed", "--output"}, 2, "", Usage("--output needs a file name")},
    {"SetUnknownOption", {"set", "ok.qvt", "--colour=red"}, 2, "", Usage("set: unknown option '--colour=red'")},
    {"SetKeyFirst",
     {"set", "RE_COMPANY=Zed"},
     2,
     "",
     Usage("'RE_COMPANY=Zed' looks like KEY=VALUE, but set needs the project file first (write ./RE_COMPANY=Zed for "
           "a file of that name)")},

    {"GenerateStyleApartChecked",
     {"generate", "--style", "fancy", "a.qvt", "b.html"},
     2,
     "",
     Usage("--style takes classic or modern, not 'fancy'")},
    {"GenerateStyleJoinedChecked",
     {"generate", "a.qvt", "--style=fancy", "b.html"},
     2,
     "",
     Usage("--style takes classic or modern, not 'fancy'")},
    {"GenerateEveryRepeatedStyleChecked",
     {"generate", "--style", "fancy", "--style=modern", "a.qvt", "b.html"},
     2,
     "",
     Usage("--style takes classic or modern, not 'fancy'")},
    {"GenerateStyleMissing", {"generate", "a.qvt", "b.html", "--style"}, 2, "", Usage("--style needs a value")},
    {"GenerateEmptyAddressJoined",
     {"generate", "--site-address=", "a.qvt", "b.html"},
     2,
     "",
     Usage("--site-address takes an http:// or https:// address without spaces, not '': the address is empty")},
    {"GenerateValueBeginningWithDash",
     {"generate", "--site-address", "-x", "a.qvt", "b.html"},
     2,
     "",
     Usage("--site-address takes an http:// or https:// address without spaces, not '-x': it does not begin with "
           "https:// or http://")},
    {"GenerateFlagWithValue",
     {"generate", "--unbranded=1", "a.qvt", "b.html"},
     2,
     "",
     Usage("generate: unknown option '--unbranded=1'")},
    {"GenerateUnknownBeforeBadValue",
     {"generate", "--colour", "--style", "fancy"},
     2,
     "",
     Usage("generate: unknown option '--colour'")},
    {"GenerateBadValueBeforeUnknown",
     {"generate", "--style", "fancy", "--colour"},
     2,
     "",
     Usage("--style takes classic or modern, not 'fancy'")},
    {"GenerateDataFolderMissing",
     {"generate", "ok.qvt", "b.html", "--data-folder"},
     2,
     "",
     Usage("--data-folder needs a folder")},
    {"GenerateThreeFiles",
     {"generate", "ok.qvt", "b.html", "c"},
     2,
     "",
     Usage("generate takes a project file and a main page file")},
    {"GenerateDoubleDashBeforeDashFile",
     {"generate", "--open", "--", "-dash.qvt.none", "b.html"},
     1,
     "",
     "Error: Bad file mode / -dash.qvt.none / No such file or directory\n",
     true,
     {},
     {"b.html"}},

    {"BatchOutDirApart",
     {"batch", "--out-dir", "o", "missing.qvt"},
     1,
     kBatchFailed,
     kBatchMissing,
     false,
     {{"o", ""}}},
    {"BatchOutDirJoined", {"batch", "missing.qvt", "--out-dir=o"}, 1, kBatchFailed, kBatchMissing, false, {{"o", ""}}},
    {"BatchJobsJoinedChecked",
     {"batch", "--jobs=0", "--out-dir", "o", "ok.qvt"},
     2,
     "",
     Usage("--jobs needs a number from 1 to 1024, not '0'"),
     true,
     {},
     {"o"}},
    {"BatchJobsBeyondAnyNumber",
     {"batch", "--jobs", "99999999999999999999999", "--out-dir", "o", "ok.qvt"},
     2,
     "",
     Usage("--jobs needs a number from 1 to 1024, not '99999999999999999999999'")},
    {"BatchJobsSigned", {"batch", "--jobs=+2", "--out-dir", "o", "ok.qvt"}, 2, "",
     Usage("--jobs needs a number from 1 to 1024, not '+2'")},
    {"BatchJobsTrailing", {"batch", "--jobs=2x", "--out-dir", "o", "ok.qvt"}, 2, "",
     Usage("--jobs needs a number from 1 to 1024, not '2x'")},
    {"BatchJobsApart", {"batch", "--jobs", "3", "--out-dir=o", "missing.qvt"}, 1, kBatchFailed, kBatchMissing, false},
    {"BatchJobsMissing", {"batch", "--out-dir", "o", "ok.qvt", "--jobs"}, 2, "", Usage("--jobs needs a number")},
    {"BatchNoOutDir", {"batch", "ok.qvt"}, 2, "", Usage("batch needs --out-dir DIR")},

    {"FlyerPaperJoinedChecked",
     {"flyer", "a.qvt", "b.pdf", "--paper=legal"},
     2,
     "",
     Usage("--paper takes letter or a4, not 'legal'")},
    {"FlyerPaperMissing", {"flyer", "a.qvt", "b.pdf", "--paper"}, 2, "", Usage("--paper needs letter or a4")},
    {"FlyerAddressMissing",
     {"flyer", "a.qvt", "b.pdf", "--site-address"},
     2,
     "",
     Usage("--site-address needs an address")},
    {"FlyerOptionsJoined",
     {"flyer", "--paper=A4", "--site-address=https://x.example/", "missing.qvt", "b.pdf"},
     1,
     "",
     "Error: The project missing.qvt cannot be read.\n",
     true,
     {},
     {"b.pdf"}},

    {"PublishPasswordApart", {"publish", "site", "dest", "--password", "x"}, 2, "", kPasswordRefused},
    {"PublishPasswordJoined", {"publish", "site", "dest", "--password=x"}, 2, "", kPasswordRefused},
    {"PublishIdentityJoined",
     {"publish", "--identity=k", "site", "dest"},
     2,
     "",
     Usage("publish: --identity, --known-hosts and --accept-new-host-key are for sftp:// destinations")},
    {"PublishKnownHostsApart",
     {"publish", "--known-hosts", "k", "site", "dest"},
     2,
     "",
     Usage("publish: --identity, --known-hosts and --accept-new-host-key are for sftp:// destinations")},
    {"PublishIdentityMissing",
     {"publish", "site", "dest", "--identity"},
     2,
     "",
     Usage("publish: --identity needs a file")},
    {"PublishDryRun",
     {"publish", "site", "--dry-run", "dest"},
     0,
     "upload index.html (3 bytes)\n1 to upload (3 bytes), 0 to remove, 0 unchanged\n",
     "",
     true,
     {},
     {"dest"}},
    {"PublishTimeoutZero",
     {"publish", "site", "dest", "--timeout", "0"},
     2,
     "",
     Usage("publish: --timeout needs whole seconds from 1 to 86400")},
    {"PublishTimeoutWord",
     {"publish", "site", "dest", "--timeout=soon"},
     2,
     "",
     Usage("publish: --timeout needs whole seconds from 1 to 86400")},
    {"PublishTimeoutBeyondAnyNumber",
     {"publish", "site", "dest", "--timeout", "99999999999999999999999"},
     2,
     "",
     Usage("publish: --timeout needs whole seconds from 1 to 86400")},
    {"PublishTimeoutSigned",
     {"publish", "site", "dest", "--timeout=+5"},
     2,
     "",
     Usage("publish: --timeout needs whole seconds from 1 to 86400")},
    {"PublishTimeoutMissing", {"publish", "site", "dest", "--timeout"}, 2, "",
     Usage("publish: --timeout needs a number of seconds")},
    {"PublishDryRunTimeout",
     {"publish", "site", "--timeout", "5", "--dry-run", "dest"},
     0,
     "upload index.html (3 bytes)\n1 to upload (3 bytes), 0 to remove, 0 unchanged\n",
     "",
     true,
     {},
     {"dest"}},
    {"PublishDryRunWithoutRecord",
     {"publish", "bare", "--dry-run", "dest"},
     1,
     "",
     "Error: bare holds no record of a finished site run (.domicra-site.json): make the site again (F9 or "
     "domicra-site generate) before publishing\n",
     true,
     {},
     {"dest"}},
    {"PublishFlagWithValue",
     {"publish", "site", "--dry-run=1", "dest"},
     2,
     "",
     Usage("publish: unknown option '--dry-run=1'")},
    {"PublishOneFolder", {"publish", "site"}, 2, "", Usage("publish needs SITE_FOLDER and DESTINATION")},
};

// A case shows as its command line.
void PrintTo(const CliCase& c, std::ostream* os) {
  // gtest prints a parameter through this overload in failure messages. Each argument is
  // bracketed, so {"show", "--", "-dash.qvt"} shows as [show][--][-dash.qvt], and an empty
  // argument would show as [].
  for (const std::string& arg : c.args) *os << '[' << arg << ']';
}

// Runs a case in a fresh current folder and goes back afterwards.
class RunCliTable : public ::testing::TestWithParam<CliCase> {
 protected:
  // Everything is built inside the temporary folder before the current folder changes. The
  // relative arguments of the table (ok.qvt, site, dest, o) then resolve there.
  void SetUp() override {
    // Saved first so TearDown can return here; otherwise the following tests would run inside this
    // case's folder.
    start_ = std::filesystem::current_path();
    WriteBytes(dir_ / "ok.qvt", kProject);
    // Same bytes as ok.qvt, so a case differs from its ok.qvt twin only in how the leading dash is
    // parsed.
    WriteBytes(dir_ / "-dash.qvt", kProject);
    std::filesystem::create_directory(dir_ / "site");
    // Three bytes, which is why the dry-run cases expect "upload index.html (3 bytes)" and "1 to
    // upload (3 bytes)".
    WriteBytes(dir_ / "site/index.html", "abc");
    // The record a site run leaves: publish sends only a site it names as complete.
    site::SiteRecord record{true, site::kClassicStyle, "index.html", {}};
    // The entry must match the page exactly: size 3 and the SHA-256 hex of "abc", the same bytes
    // written to site/index.html above.
    record.files.push_back({"index.html", 3, Sha256Hex("abc"), site::kClassicStyle, site::RecordedRole::Site, ""});
    // Stored under site::kSiteRecordName inside site. PublishDryRunWithoutRecord's message names
    // the record .domicra-site.json.
    WriteBytes(dir_ / ("site/" + std::string(site::kSiteRecordName)), site::SiteRecordToJson(record));
    // A folder with the same page and no record.
    std::filesystem::create_directory(dir_ / "bare");
    // The same page but no record, so PublishDryRunWithoutRecord fails with status 1 before
    // anything is planned or written.
    WriteBytes(dir_ / "bare/index.html", "abc");
    // Changed last, so every file above is created through dir_ regardless of the folder the test
    // program started in.
    std::filesystem::current_path(dir_.path());
  }
  // gtest calls TearDown even after a failed ASSERT in the body, so the folder is restored for
  // every case.
  void TearDown() override { std::filesystem::current_path(start_); }

  // gtest builds a new fixture for each parameter, so each case gets its own empty folder and sees
  // no files left by another case.
  TempDir dir_;
  std::filesystem::path start_;
};

TEST_P(RunCliTable, StatusOutputAndFiles) {
  const CliCase& c = GetParam();
  std::ostringstream out, err;
  // RunCli receives the arguments without the program name and writes to the two string streams
  // instead of the process's standard output and error.
  int status = cli::RunCli(c.args, out, err);
  EXPECT_EQ(status, c.status);
  if (c.outExact)
    EXPECT_EQ(out.str(), c.out);
  else
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
  // Standard error is always compared exactly; a case expecting no error text requires it to be
  // empty.
  EXPECT_EQ(err.str(), c.err);
  for (const Made& m : c.made) {
    SCOPED_TRACE(m.path);
    // ASSERT ends the case at the first missing path, since reading the file's bytes below would
    // be meaningless. SCOPED_TRACE names the path in any failure.
    ASSERT_TRUE(std::filesystem::exists(dir_ / m.path));
    if (!m.holds.empty()) {
      // holds is searched as a fragment, so "= Zed\r\n" passes wherever the rewritten value sits
      // in the file.
      EXPECT_NE(ReadBytes(dir_ / m.path).find(m.holds), std::string::npos);
    }
  }
  for (const std::string& path : c.notMade) EXPECT_FALSE(std::filesystem::exists(dir_ / path)) << path;
  // A usage error changes nothing.
  if (status == cli::kExitUsage) {
    EXPECT_EQ(ReadBytes(dir_ / "ok.qvt"), kProject);
  }
}

// The cases' name fields become the test names, e.g.
// Lines/RunCliTable.StatusOutputAndFiles/SetOutputLastCounts. Each name must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, RunCliTable, ::testing::ValuesIn(kCliCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every line of a text fits 80 columns (the texts are ASCII).
void ExpectFitsEighty(const std::string& text) {
  // getline drops the '\n', so a line of exactly 80 characters passes, and a final newline adds no
  // extra line.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// The options a help text lists under "Options:", in its spelling "--name".
std::vector<std::string> ListedOptions(const std::string& help) {
  std::vector<std::string> options;
  // The help must contain "\nOptions:\n": if find returns npos, substr throws std::out_of_range.
  // Lines before that heading are never scanned.
  std::istringstream lines(help.substr(help.find("\nOptions:\n")));
  for (std::string line; std::getline(lines, line);) {
    // Only option lines are kept: those starting with two spaces and "--", or with "  -h, --".
    // Other lines, including the heading itself, are skipped.
    if (line.rfind("  --", 0) != 0 && line.rfind("  -h, --", 0) != 0) continue;
    size_t start = line.find("--");
    // Takes the text from "--" up to the next space. For example, "  -h, --help  ..." yields
    // "--help". A line with no space after the option yields the rest of the line, because find
    // returns npos.
    options.push_back(line.substr(start, line.find(' ', start) - start));
  }
  return options;
}

// The overview names each command once, and each command's help has its synopsis, what it does,
// its options and an example, fits 80 columns and is the same for -h; every option it lists is
// one the command reads (a lone option is then at most short of its value or of the arguments).
class CommandHelp : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandHelp, SynopsisOptionsExample) {
  const std::string command = GetParam();
  std::ostringstream out, err, shortOut, shortErr;
  // ASSERT because the checks below read this text; both --help and -h must succeed with the same
  // exit status.
  ASSERT_EQ(cli::RunCli({command, "--help"}, out, err), cli::kExitOk);
  ASSERT_EQ(cli::RunCli({command, "-h"}, shortOut, shortErr), cli::kExitOk);
  const std::string help = out.str();
  EXPECT_EQ(err.str(), "");
  // -h must give exactly the same bytes as --help, and neither spelling may write to standard
  // error.
  EXPECT_EQ(shortOut.str(), help);
  EXPECT_EQ(help.rfind("Usage: domicra-site " + command, 0), 0u) << help;
  EXPECT_NE(help.find("\nOptions:\n"), std::string::npos) << help;
  // The example must run the same command with at least one argument, hence the space after the
  // command name.
  EXPECT_NE(help.find("\nExample:\n  domicra-site " + command + " "), std::string::npos) << help;
  ExpectFitsEighty(help);
  // The overview must list this command on its own indented line followed by a space. That
  // separates, for example, "set" from a longer command name beginning with it.
  EXPECT_NE(std::string(cli::kUsage).find("\n  " + command + " "), std::string::npos);
  const std::vector<std::string> options = ListedOptions(help);
  // At least three options: the command's own, plus --quiet and --help.
  EXPECT_GE(options.size(), 3u) << help;  // its own, --quiet and --help
  // Each listed option, given alone, must be known to the parser: it must not be reported as
  // unknown, and the run must end as a usage error for a missing value or missing arguments.
  // --help is skipped because it succeeds.
  for (const std::string& option : options) {
    if (option == "--help") continue;
    SCOPED_TRACE(option);
    // A fresh empty folder for each option, so no option given alone can read or write the project
    // files of another test.
    TempDir dir;
    const auto start = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::ostringstream o, e;
    const int status = cli::RunCli({command, option}, o, e);
    // Restored straight after the run, before the checks, so the next option and the following
    // tests start from the original folder.
    std::filesystem::current_path(start);
    EXPECT_EQ(e.str().find("unknown option"), std::string::npos) << e.str();
    EXPECT_EQ(status, cli::kExitUsage) << e.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandHelp,
                         ::testing::Values("show", "set", "generate", "batch", "import", "export", "flyer", "publish"));

TEST(CliHelp, OverviewFitsAndPointsToCommandHelp) {
  // The full overview and the short text printed for a missing command must both fit 80 columns.
  // Both must point at --help, so a user can reach each command's own help.
  ExpectFitsEighty(cli::kUsage);
  ExpectFitsEighty(cli::kShortUsage);
  EXPECT_NE(std::string(cli::kUsage).find("domicra-site COMMAND --help"), std::string::npos);
  EXPECT_NE(std::string(cli::kShortUsage).find("--help"), std::string::npos);
}

}  // namespace
}  // namespace domicra::testing
