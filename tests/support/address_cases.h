// One table of addresses as a user types them, each read both as a site address and as a publish
// destination. The address parser's own test and every entry point that takes an address (the
// command line, the dialogs, the flyer, the modern page) run it, so they cannot disagree.
#pragma once

#include <string>
#include <vector>

namespace domicra::testing {

// A password the table's addresses hold; no reason, message or stored setting may repeat it.
inline const std::string kTablePassword = "Secr3tPW";

struct AddressCase {
  std::string text;  // UTF-8, as typed
  // As the site address: the ASCII address every page and the QR code use, or empty when refused
  // with a reason that holds siteWhy.
  std::string site;
  std::string siteWhy;
  // As a publish destination.
  enum class Dest { Folder, Sftp, Refused } dest;
  std::string user, host;
  int port = 22;
  std::string path;     // decoded once
  std::string destWhy;  // a part of the reason when refused
};

inline std::vector<AddressCase> AddressTable() {
  using D = AddressCase::Dest;
  const std::string pw = kTablePassword;
  return {
      // Site addresses; a web address is no destination.
      {"https://homes.example/maple/", "https://homes.example/maple/", "", D::Refused, "", "", 0, "", "https://"},
      {"HTTPS://Homes.Example/Maple", "https://homes.example/Maple", "", D::Refused, "", "", 0, "", "https://"},
      {"Http://homes.example", "http://homes.example/", "", D::Refused, "", "", 0, "", "http://"},
      {"  https://homes.example/oak/  ", "https://homes.example/oak/", "", D::Refused, "", "", 0, "", "https://"},
      {"https://bücher.example/haus/", "https://xn--bcher-kva.example/haus/", "", D::Refused, "", "", 0, "", ""},
      {"https://BÜCHER.Example/", "https://xn--bcher-kva.example/", "", D::Refused, "", "", 0, "", ""},
      {"https://xn--bcher-kva.example/", "https://xn--bcher-kva.example/", "", D::Refused, "", "", 0, "", ""},
      {"https://[2001:DB8::1]:8443/x/", "https://[2001:db8::1]:8443/x/", "", D::Refused, "", "", 0, "", ""},
      {"https://homes.example:8080/a%20b/", "https://homes.example:8080/a%20b/", "", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/pct%2541/", "https://homes.example/pct%2541/", "", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/h\xC3\xA4user/", "https://homes.example/h%c3%a4user/", "", D::Refused, "", "", 0, "", ""},
      {"https://anna@homes.example/", "", "user name", D::Refused, "", "", 0, "", ""},
      {"https://anna:" + pw + "@homes.example/", "", "password", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/?a=b", "", "query", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/#top", "", "fragment", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/a b/", "", "space", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/a\"><script>", "", "\"", D::Refused, "", "", 0, "", ""},
      {"https://homes.example:0/", "", "port", D::Refused, "", "", 0, "", ""},
      {"https://homes.example:99999/", "", "port", D::Refused, "", "", 0, "", ""},
      {"https://", "", "host", D::Refused, "", "", 0, "", ""},
      {"https:///maple/", "", "host", D::Refused, "", "", 0, "", ""},
      {"https://ex ample/", "", "space", D::Refused, "", "", 0, "", ""},
      {"https://\xFF\xFE.example/", "", "host", D::Refused, "", "", 0, "", ""},
      {"https://homes.example/100%/", "", "%", D::Refused, "", "", 0, "", ""},
      {"mailto:someone@example.org", "", "https://", D::Folder, "", "", 0, "", ""},
      {"javascript:alert(1)", "", "https://", D::Folder, "", "", 0, "", ""},
      {"homes.example/maple", "", "https://", D::Folder, "", "", 0, "", ""},
      {"./ftp:/host/x", "", "https://", D::Folder, "", "", 0, "", ""},
      {"", "", "empty", D::Refused, "", "", 0, "", "no destination"},
      {"   ", "", "empty", D::Refused, "", "", 0, "", "no destination"},
      // Other schemes: refused with the reason, never taken as a folder's name.
      {"ftp://files.example/x", "", "ftp://", D::Refused, "", "", 0, "", "ftp://"},
      {"FTP://files.example/x", "", "ftp://", D::Refused, "", "", 0, "", "ftp://"},
      {"file:///var/www/x", "", "file://", D::Refused, "", "", 0, "", "file://"},
      {"scp://host/x", "", "scp://", D::Refused, "", "", 0, "", "scp://"},
      {"sftp:host/x", "", "https://", D::Refused, "", "", 0, "", "sftp://HOST/PATH"},
      // Destinations.
      {"/var/www/house", "", "https://", D::Folder, "", "", 0, "", ""},
      {"sftp://anna@example.com/var/www/house", "", "sftp://", D::Sftp, "anna", "example.com", 22, "/var/www/house",
       ""},
      {"SFTP://anna@Example.COM:2222/~/www/", "", "sftp://", D::Sftp, "anna", "example.com", 2222, "www", ""},
      {"sftp://example.com:2222/www/", "", "sftp://", D::Sftp, "", "example.com", 2222, "/www", ""},
      {"sftp://a%40b@[::1]:22/~/site", "", "sftp://", D::Sftp, "a@b", "::1", 22, "site", ""},
      {"sftp://anna@host", "", "sftp://", D::Sftp, "anna", "host", 22, "", ""},
      {"sftp://host/pct%2541", "", "sftp://", D::Sftp, "", "host", 22, "/pct%41", ""},
      {"sftp://host/my%20house", "", "sftp://", D::Sftp, "", "host", 22, "/my house", ""},
      {"sftp://host/%7E/www", "", "sftp://", D::Sftp, "", "host", 22, "/~/www", ""},
      {"sftp://host/~", "", "sftp://", D::Sftp, "", "host", 22, "", ""},
      {"sftp://host/my house", "", "space", D::Sftp, "", "host", 22, "/my house", ""},
      {"sftp://bücher.example/www", "", "sftp://", D::Sftp, "", "xn--bcher-kva.example", 22, "/www", ""},
      {"sftp://[2001:db8::7]:2200/srv", "", "sftp://", D::Sftp, "", "2001:db8::7", 2200, "/srv", ""},
      {"sftp://anna:" + pw + "@host/x", "", "sftp://", D::Refused, "", "", 0, "", "password"},
      {"sftp://:" + pw + "@host/x", "", "sftp://", D::Refused, "", "", 0, "", "password"},
      {"sftp://@host/x", "", "sftp://", D::Refused, "", "", 0, "", "user name"},
      {"sftp://anna%3A" + pw + "@host/x", "", "sftp://", D::Refused, "", "", 0, "", "password"},
      {"sftp://host:0/x", "", "sftp://", D::Refused, "", "", 0, "", "port"},
      {"sftp://host:65536/x", "", "sftp://", D::Refused, "", "", 0, "", "port"},
      {"sftp://host:http/x", "", "sftp://", D::Refused, "", "", 0, "", "port"},
      {"sftp:///x", "", "sftp://", D::Refused, "", "", 0, "", "host"},
      {"sftp://host/%zz", "", "%", D::Refused, "", "", 0, "", "%"},
      {"sftp://host/a%00b", "", "sftp://", D::Refused, "", "", 0, "", "control"},
      {"sftp://host/x?y", "", "sftp://", D::Refused, "", "", 0, "", "%3F"},
      {"sftp://host/x#y", "", "sftp://", D::Refused, "", "", 0, "", "%23"},
      {"sftp://ho st/x", "", "space", D::Refused, "", "", 0, "", "host"},
  };
}

}  // namespace domicra::testing
