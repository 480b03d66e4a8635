// The command line reads addresses with the one parser: the shared table of addresses through
// --site-address and publish's DESTINATION, and publish's --password-file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "site/sha256.h"
#include "site/site_record.h"
#include "support/address_cases.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

namespace sfs = std::filesystem;

// The bytes written as ok.qvt: a first line, then two settings lines, each ended by CR LF. Names()
// counts this file like any other, so the snapshot before a refused publish includes it.
const std::string kProject = ";x\r\n##RE_COMPANY = Acme\r\n##RE_HTML_COLOR = 3\r\n";

// Runs a command line in a fresh current folder holding ok.qvt and site/index.html.
class AddressCli : public ::testing::Test {
 protected:
  // The starting folder is saved before anything else, so that TearDown can put it back. Without
  // that, the tests that follow would run inside a temporary folder that has already been removed.
  void SetUp() override {
    start_ = sfs::current_path();
    WriteBytes(dir_ / "ok.qvt", kProject);
    sfs::create_directory(dir_ / "site");
    WriteBytes(dir_ / "site/index.html", "abc");
    // The record a site run leaves: publish sends only a site it names as complete.
    site::SiteRecord record{true, site::kClassicStyle, "index.html", {}};
    // The one entry has size 3 and the SHA-256 of "abc", the same bytes written to site/index.html
    // above. The record therefore describes the file actually in place.
    record.files.push_back({"index.html", 3, Sha256Hex("abc"), site::kClassicStyle, site::RecordedRole::Site, ""});
    WriteBytes(dir_ / ("site/" + std::string(site::kSiteRecordName)), site::SiteRecordToJson(record));
    // The folder is changed last: everything above uses paths under dir_, while the commands below
    // take relative paths such as "site", "www" and "missing.qvt".
    sfs::current_path(dir_.path());
  }
  void TearDown() override { sfs::current_path(start_); }

  // Every path under the temporary folder, relative to it, walked recursively so that files inside
  // a newly made subfolder count too. Comparing two calls proves that a command created nothing.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : sfs::recursive_directory_iterator(dir_.path()))
      names.insert(sfs::relative(e.path(), dir_.path()).string());
    return names;
  }

  TempDir dir_;
  sfs::path start_;
};

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each table row with an empty site is one the parser refuses. Such a row must end with the usage
// status, the option's own message and the row's reason. Any other row must get past the option
// and stop on the missing project instead.
TEST_F(AddressCli, SiteAddressOptionTakesWhatTheParserTakes) {
  for (const auto& c : AddressTable()) {
    SCOPED_TRACE(c.text);
    CliRun r = Cli({"generate", "--site-address=" + c.text, "missing.qvt", "out.html"});
    // The table's password must never be echoed to either stream, whether the address was accepted
    // or refused.
    EXPECT_FALSE(Holds(r.err + r.out, kTablePassword)) << r.err;
    if (c.site.empty()) {
      EXPECT_EQ(r.status, cli::kExitUsage);
      EXPECT_TRUE(Holds(r.err, "--site-address takes an http:// or https:// address")) << r.err;
      EXPECT_TRUE(Holds(r.err, c.siteWhy)) << r.err;
    } else {
      // Past the option: the missing project stops the run.
      EXPECT_EQ(r.status, cli::kExitFailed) << r.err;
      EXPECT_TRUE(Holds(r.err, "missing.qvt")) << r.err;
    }
  }
}

TEST_F(AddressCli, PublishRefusesWhatTheParserRefusesAndCreatesNothing) {
  // Taken once, before the loop: every refused destination is compared with the folder as SetUp
  // left it.
  const std::set<std::string> before = Names();
  for (const auto& c : AddressTable()) {
    if (c.dest != AddressCase::Dest::Refused) continue;
    SCOPED_TRACE(c.text);
    CliRun r = Cli({"publish", "site", c.text});
    EXPECT_EQ(r.status, cli::kExitUsage) << r.err;
    EXPECT_TRUE(Holds(r.err, c.destWhy)) << r.err;
    EXPECT_FALSE(Holds(r.err + r.out, kTablePassword)) << r.err;
    EXPECT_FALSE(Holds(r.out, "Published to")) << r.out;
    EXPECT_EQ(Names(), before) << "nothing is written for a refused destination";
  }
  // A refused address is shown with its control characters escaped, never sent to the terminal.
  CliRun r = Cli({"publish", "site", "sftp://host/\x1B[2J"});
  EXPECT_EQ(r.status, cli::kExitUsage);
  EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
  // The expected text has the character written out as the four characters \x1B, followed by the
  // reason.
  EXPECT_NE(r.err.find("sftp://host/\\x1B[2J: it holds a control character"), std::string::npos) << r.err;
}

TEST_F(AddressCli, PublishTakesAFolderThatMerelyLooksLikeAnAddress) {
  for (const auto& c : AddressTable()) {
    // Only rows the table marks as folders are used. Empty texts are skipped, and so are paths
    // starting with '/', which would publish outside the temporary folder.
    if (c.dest != AddressCase::Dest::Folder || c.text.empty() || c.text[0] == '/') continue;
    SCOPED_TRACE(c.text);
    CliRun r = Cli({"publish", "site", c.text});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err;
    // The site's index.html must arrive in the folder named by the row's text, resolved against
    // the current folder.
    EXPECT_EQ(ReadBytes(dir_ / (c.text + "/index.html")), "abc");
    EXPECT_TRUE(Holds(r.out, "Published to")) << r.out;
  }
}

TEST_F(AddressCli, PasswordFileIsSmallRegularAndNeverShown) {
  const std::string secret = "pw-" + kTablePassword;
  sfs::create_directory(dir_ / "folder");
  // mkfifo returns 0 on success; ASSERT stops the test if the pipe cannot be made, since the
  // "fifo" case depends on it.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // Secret plus 5000 bytes is over the 4096-byte limit the message names, and the file begins with
  // the secret, which must still never be shown.
  WriteBytes(dir_ / "large", secret + std::string(5000, 'x'));
  WriteBytes(dir_ / "empty", "");
  // A file holding only a newline is expected to be reported as empty, the same as a file with no
  // bytes.
  WriteBytes(dir_ / "newline", "\n");
  const struct {
    const char* file;
    const char* why;
  } cases[] = {
      {"missing", "No such file"},        {"folder", "directory"}, {"fifo", "not a regular file"},
      {"large", "larger than 4096 bytes"}, {"empty", "empty"},     {"newline", "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CliRun r = Cli({"publish", "--password-file", c.file, "site", "sftp://anna@127.0.0.1:1/www"});
    EXPECT_EQ(r.status, cli::kExitFailed);
    EXPECT_TRUE(Holds(r.err, "the password file " + std::string(c.file) + " cannot be used")) << r.err;
    EXPECT_TRUE(Holds(r.err, c.why)) << r.err;
    // Checked across both streams, since a rejected file's content could leak through either.
    EXPECT_FALSE(Holds(r.err + r.out, secret)) << r.err;
  }
  // For a folder destination the option makes no sense.
  WriteBytes(dir_ / "good", secret + "\n");
  // A password file given with a plain folder destination is a usage error, even when the file
  // itself is usable.
  CliRun folder = Cli({"publish", "--password-file=good", "site", "www"});
  EXPECT_EQ(folder.status, cli::kExitUsage);
  EXPECT_TRUE(Holds(folder.err, "--password-file is for sftp:// destinations")) << folder.err;
  // Refused before publishing, so the destination folder is never created.
  EXPECT_FALSE(sfs::exists(dir_ / "www"));
}

}  // namespace
}  // namespace domicra::testing
