// The manifest's paths and format, and the sftp:// address.
#include <gtest/gtest.h>

#include "publish/manifest.h"
#include "publish/planner.h"
#include "publish/sftp_destination.h"

namespace domicra::publish {
namespace {

TEST(Manifest, OnlyPathsInsideTheDestinationAreSafe) {
  const struct {
    const char* path;
    bool safe;
  } cases[] = {
      {"index.html", true},
      {"ImagexOut/add_1.jpg", true},
      {"caf\xc3\xa9.html", true},
      {"", false},
      {"../x", false},
      {"a/../b", false},
      {"/etc/passwd", false},
      {"a//b", false},
      {"a/", false},
      {".ssh/keys", false},
      {"a/.hidden", false},
      {"a\\b", false},
      {"a\nb", false},
      {"caf\xe9.html", false},
      {"\xc0\xaf", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsSafeRelativePath(c.path), c.safe);
  }
}

TEST(Manifest, RoundTripsAndRefusesWhatItDidNotWrite) {
  Manifest m{{"index.html", {12, std::string(64, 'a')}}, {"ImagexOut/x.jpg", {0, ""}}};
  std::string reason;
  auto back = ManifestFromJson(ManifestToJson(m), &reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(*back, m);
  const char* bad[] = {
      "",
      "[]",
      "{\"files\":{}}",
      R"({"format":"domicra-publish","version":2,"files":{}})",
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":-1,"sha256":""}}})",
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":1,"sha256":"XYZ"}}})",
      R"({"format":"domicra-publish","version":1,"files":{"../a":{"size":1,"sha256":""}}})",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(ManifestFromJson(json, &reason));
  }
}

TEST(Planner, UploadsNewAndChangedRemovesOnlyWhatTheManifestNames) {
  SiteScan site;
  site.files = {{"a.html", "", {1, "11"}}, {"b.html", "", {2, "22"}}, {"c.html", "", {3, "33"}}};
  Manifest old{{"a.html", {1, "11"}}, {"b.html", {2, "2x"}}, {"gone.html", {5, "55"}}, {"c.html", {3, ""}}};
  Plan plan = MakePlan(site, old);
  ASSERT_EQ(plan.upload.size(), 2u);
  EXPECT_EQ(plan.upload[0].path, "b.html");
  EXPECT_EQ(plan.upload[1].path, "c.html");  // claimed but never finished
  EXPECT_EQ(plan.uploadBytes, 5u);
  EXPECT_EQ(plan.unchanged, std::vector<std::string>{"a.html"});
  EXPECT_EQ(plan.remove, std::vector<std::string>{"gone.html"});
}

TEST(SftpAddress, Parses) {
  const struct {
    const char* text;
    bool ok;
    const char* user;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"sftp://anna@example.com/var/www/house", true, "anna", "example.com", 22, "/var/www/house"},
      {"sftp://example.com:2222/www/", true, "", "example.com", 2222, "/www"},
      {"sftp://a%40b@[::1]:22/~/site", true, "a@b", "::1", 22, "site"},
      {"sftp://anna@host", true, "anna", "host", 22, ""},
      {"sftp://anna:secret@host/x", false, "", "", 0, ""},
      {"sftp://host:0/x", false, "", "", 0, ""},
      {"sftp://host:http/x", false, "", "", 0, ""},
      {"sftp:///x", false, "", "", 0, ""},
      {"sftp://host/%zz", false, "", "", 0, ""},
      {"http://host/x", false, "", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    auto a = ParseSftpAddress(c.text, &reason);
    ASSERT_EQ(a.has_value(), c.ok) << reason;
    if (!a) continue;
    EXPECT_EQ(a->user, c.user);
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->path, c.path);
  }
  EXPECT_EQ(SftpAddressText(*ParseSftpAddress("sftp://anna@host:2222/~/site", nullptr)),
            "sftp://anna@host:2222/~/site");
}

}  // namespace
}  // namespace domicra::publish
