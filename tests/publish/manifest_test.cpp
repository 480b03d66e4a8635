// The manifest's paths and format, and the sftp:// address.
#include <gtest/gtest.h>

#include "publish/manifest.h"
#include "publish/planner.h"
#include "publish/printable.h"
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
  Manifest m{{"index.html", {12, std::string(64, 'a')}},
             {"ImagexOut/x.jpg", {0, ""}},
             {"b.html", {3, std::string(64, 'b'), std::string(64, 'c')}}};
  std::string reason;
  auto back = ManifestFromJson(ManifestToJson(m), &reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(*back, m);
  const std::string bad[] = {
      "",
      "[]",
      "{\"files\":{}}",
      R"({"format":"domicra-publish","version":2,"files":{}})",
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":-1,"sha256":""}}})",
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":1,"sha256":"XYZ"}}})",
      R"({"format":"domicra-publish","version":1,"files":{"../a":{"size":1,"sha256":""}}})",
      // A stamp is 64 hex digits, and only beside a finished file's SHA-256.
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":1,"sha256":"","stamp":")" +
          std::string(64, 'c') + R"("}}})",
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":1,"sha256":")" + std::string(64, 'a') +
          R"(","stamp":"C0FFEE"}}})",
      R"({"format":"domicra-publish","version":1,"files":{"a":{"size":1,"sha256":")" + std::string(64, 'a') +
          R"(","stamp":12}}})",
  };
  for (const std::string& json : bad) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(ManifestFromJson(json, &reason));
  }
}

// The manifest comes from the server: values of the wrong type, a wrong format, text that is not
// JSON, too big or too deep are refused with a reason, never thrown at the caller.
TEST(Manifest, RefusesForeignAndMalformedTextWithAReason) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string big = R"({"format":"domicra-publish","version":1,"files":{}})" + std::string(kManifestMaxBytes, ' ');
  const struct {
    const char* name;
    std::string json;
    const char* reason;
  } cases[] = {
      {"format is a number", R"({"format":1,"version":1,"files":{}})", "not a publish manifest"},
      {"format is null", R"({"format":null,"version":1,"files":{}})", "not a publish manifest"},
      {"format of another program", R"({"format":"other","version":1,"files":{}})", "not a publish manifest"},
      {"version is text", R"({"format":"domicra-publish","version":"1","files":{}})", "version"},
      {"version is a fraction", R"({"format":"domicra-publish","version":1.5,"files":{}})", "version"},
      {"files is a list", R"({"format":"domicra-publish","version":1,"files":[]})", "\"files\""},
      {"files is text", R"({"format":"domicra-publish","version":1,"files":"x"})", "\"files\""},
      {"entry is a number", R"({"format":"domicra-publish","version":1,"files":{"a":3}})", "lacks a size"},
      {"size is text", R"({"format":"domicra-publish","version":1,"files":{"a":{"size":"3","sha256":""}}})",
       "lacks a size"},
      {"size is a fraction", R"({"format":"domicra-publish","version":1,"files":{"a":{"size":3.5,"sha256":""}}})",
       "lacks a size"},
      {"sha256 is a number", R"({"format":"domicra-publish","version":1,"files":{"a":{"size":3,"sha256":5}}})",
       "lacks a size"},
      {"sha256 is short", R"({"format":"domicra-publish","version":1,"files":{"a":{"size":3,"sha256":"ab"}}})",
       "64 hex"},
      {"a list", "[1,2]", "not a JSON object"},
      {"cut short", R"({"format":"domicra-publish","vers)", "not a JSON object"},
      {"not UTF-8", "{\"format\":\"domicra-publish\xff\"}", "not a JSON object"},
      {"deeply nested", deep, "nested"},
      {"too big", big, "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    std::optional<Manifest> read;
    EXPECT_NO_THROW(read = ManifestFromJson(c.json, &reason));
    EXPECT_FALSE(read);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST(PrintableText, EscapesWhatWouldActOnTheTerminalAndKeepsTheRest) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"index.html", "index.html"},
      {"caf\xc3\xa9 <b>x</b>", "caf\xc3\xa9 <b>x</b>"},
      {"a\x1b[32mgreen", "a\\x1B[32mgreen"},
      {"line\nbreak\rback\ttab", "line\\x0Abreak\\x0Dback\\x09tab"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7F"},
      {"caf\xe9", "caf\\xE9"},
      {"\xc2\x9b" "31m", "\\u009B31m"},
      {"abc\xe2\x80\xae" "cba", "abc\\u202Ecba"},
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"\xf0\x9f\x8f\xa0 house", "\xf0\x9f\x8f\xa0 house"},
      {"cut \xe2\x80", "cut \\xE2\\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(PrintableText(c.in), c.out);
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
