// The address parser on the shared table of addresses, as a site address and as a destination;
// what it writes back reads back the same; and the modern page's use of the site address agrees.
#include "address/address.h"

#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "site/modern/modern_page.h"
#include "support/address_cases.h"

namespace domicra::testing {
namespace {

using address::Destination;
using address::ParseDestination;
using address::ParseSftpAddress;
using address::ParseWebAddress;
using address::SftpAddressText;
using address::TextFor;
using address::WebUse;

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AddressParser, ReadsEveryTableAddressAsASiteAddress) {
  for (const auto& c : AddressTable()) {
    SCOPED_TRACE(c.text);
    std::string why;
    auto site = ParseWebAddress(c.text, WebUse::Site, &why);
    ASSERT_EQ(site.has_value(), !c.site.empty()) << why;
    if (!site) {
      EXPECT_TRUE(Holds(why, c.siteWhy)) << why;
      EXPECT_FALSE(Holds(why, kTablePassword)) << why;
      continue;
    }
    EXPECT_EQ(site->text, c.site);
    for (char ch : site->text) EXPECT_TRUE(static_cast<unsigned char>(ch) > 0x20 && static_cast<unsigned char>(ch) < 0x7f);
    EXPECT_EQ(site->text.rfind(site->scheme + "://" + site->host, 0), 0u);
    // What is written reads back as itself.
    auto again = ParseWebAddress(site->text, WebUse::Site, nullptr);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->text, site->text);
  }
}

TEST(AddressParser, ReadsEveryTableAddressAsADestination) {
  for (const auto& c : AddressTable()) {
    SCOPED_TRACE(c.text);
    std::string why;
    auto d = ParseDestination(c.text, &why);
    if (c.dest == AddressCase::Dest::Refused) {
      ASSERT_FALSE(d.has_value());
      EXPECT_TRUE(Holds(why, c.destWhy)) << why;
      EXPECT_FALSE(Holds(why, kTablePassword)) << why;
      continue;
    }
    ASSERT_TRUE(d.has_value()) << why;
    if (c.dest == AddressCase::Dest::Folder) {
      ASSERT_EQ(d->kind, Destination::Kind::Folder);
      EXPECT_EQ(d->folder, c.text);
      continue;
    }
    ASSERT_EQ(d->kind, Destination::Kind::Sftp);
    EXPECT_EQ(d->sftp.user, c.user);
    EXPECT_EQ(d->sftp.host, c.host);
    EXPECT_EQ(d->sftp.port, c.port);
    EXPECT_EQ(d->sftp.path, c.path);
    // Written back (for the eye and in ASCII) it reads back to the same address: no second decoding.
    for (TextFor use : {TextFor::Reading, TextFor::Ascii}) {
      const std::string text = SftpAddressText(d->sftp, use);
      SCOPED_TRACE(text);
      auto again = ParseSftpAddress(text, &why);
      ASSERT_TRUE(again.has_value()) << why;
      EXPECT_EQ(again->user, d->sftp.user);
      EXPECT_EQ(again->host, d->sftp.host);
      EXPECT_EQ(again->port, d->sftp.port);
      EXPECT_EQ(again->path, d->sftp.path);
      if (use == TextFor::Ascii) {
        for (char ch : text) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
      }
    }
  }
}

TEST(AddressParser, WritesBackWhatCannotBeWrittenPlainly) {
  // Parts as they come from the boxes of the window, not from an address.
  const struct {
    address::SftpAddress a;
    const char* text;
  } cases[] = {
      {{"an@na", "host", 22, "/a%b"}, "sftp://an%40na@host/a%25b"},
      {{"", "host", 22, "/x?y#z"}, "sftp://host/x%3Fy%23z"},
      {{"", "fe80::1%eth0", 2222, "site"}, "sftp://[fe80::1%25eth0]:2222/~/site"},
      {{"", "host", 22, ""}, "sftp://host/~"},
      {{"", "host", 22, "/a/../b"}, "sftp://host/a/%2E%2E/b"},
      {{"", "host", 22, "/./x"}, "sftp://host/%2E/x"},
      {{"", "host", 22, "/~/x"}, "sftp://host/%7E/x"},
      {{"", "host", 22, "/etc"}, "sftp://host/etc"},
      {{"", "host", 22, "/~"}, "sftp://host/%7E"},
      {{"", "host", 22, "/my house  "}, "sftp://host/my house%20%20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SftpAddressText(c.a), c.text);
    std::string why;
    auto back = ParseSftpAddress(c.text, &why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(back->user, c.a.user);
    EXPECT_EQ(back->host, c.a.host);
    EXPECT_EQ(back->port, c.a.port);
    EXPECT_EQ(back->path, c.a.path);
  }
}

TEST(AddressParser, TourAddressesAreHttpsOnly) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"https://tour.example/3d/maple", true},
      {"HTTPS://tour.example/", true},
      {"http://tour.example/3d/maple", false},
      {"https://anna@tour.example/", false},
      {"ftp://tour.example/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    EXPECT_EQ(ParseWebAddress(c.text, WebUse::Tour, &why).has_value(), c.ok) << why;
    if (!c.ok) {
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(AddressParser, MessagesNeverShowAPassword) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"sftp://anna:Secr3tPW@host/x", "sftp://anna:***@host/x"},
      {"https://anna:Secr3tPW@homes.example/", "https://anna:***@homes.example/"},
      {"sftp://:Secr3tPW@host", "sftp://:***@host"},
      {"sftp://anna%3ASecr3tPW@host/x", "sftp://anna%3A***@host/x"},
      {"sftp://anna%3asecret%3Amore@host", "sftp://anna%3a***@host"},
      {"sftp://anna@host:22/x", "sftp://anna@host:22/x"},
      {"sftp://host/a:b@c", "sftp://host/a:b@c"},
      {"/home/anna:x@y", "/home/anna:x@y"},
  };
  for (const auto& c : cases) EXPECT_EQ(address::WithoutPassword(c.text), c.shown);
  // Messages also write control characters as escapes: an address from a project cannot act on
  // the terminal.
  EXPECT_EQ(address::ShownAddress("sftp://anna:Secr3tPW@host/a\x1B[31mb\x7F"), "sftp://anna:***@host/a\\x1B[31mb\\x7F");
  EXPECT_EQ(address::ShownAddress("https://homes.example/\tx"), "https://homes.example/\\x09x");
}

// The modern page's folder address and the project's setting come from the same parser.
TEST(AddressParser, TheModernPageAgreesWithTheParser) {
  for (const auto& c : AddressTable()) {
    SCOPED_TRACE(c.text);
    auto cp1252 = Utf8ToCp1252(c.text);
    if (!cp1252) continue;  // the project cannot hold it as typed; SiteAddressSetting keeps its ASCII form
    const std::string folder = site::modern::SiteFolderAddress(*cp1252);
    EXPECT_EQ(folder.empty(), c.site.empty()) << folder;
    if (!folder.empty()) {
      EXPECT_EQ(folder.back(), '/');
      // The folder is the address itself, or the address up to its last slash, or with one added.
      EXPECT_TRUE(c.site.rfind(folder, 0) == 0 || folder.rfind(c.site, 0) == 0) << folder;
    }
    std::string why;
    auto setting = site::modern::SiteAddressSetting(c.text, &why);
    EXPECT_EQ(setting.has_value(), !c.site.empty()) << why;
    if (setting) {
      EXPECT_EQ(site::modern::SiteFolderAddress(*setting), folder);
    }
  }
  // What Windows-1252 cannot hold is kept in its ASCII form.
  auto kept = site::modern::SiteAddressSetting("https://\xE4\xBE\x8B\xE3\x81\x88.example/", nullptr);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(*kept, "https://xn--r8jz45g.example/");
}

}  // namespace
}  // namespace domicra::testing
