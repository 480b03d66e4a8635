// Addresses the user types, read by one parser: the site's public address (http or https) and a
// publish destination (an sftp:// address or a folder). Texts are UTF-8. A refused address comes
// back as nullopt with the reason, a phrase that never repeats a password.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace domicra::address {

// Which web addresses a use takes.
enum class WebUse {
  Site,  // the site's public address: https:// or http://
  Tour,  // an address a page links to or embeds (tour, video): https:// only
};

struct WebAddress {
  std::string scheme;  // lower case
  std::string host;    // ASCII, lower case; an international name in its IDNA form; IPv6 in brackets
  int port = 0;        // 0: none written
  std::string path;    // begins with "/"; escapes kept as written, other bytes escaped
  std::string text;    // the whole address in ASCII: what pages and the QR code use
};

// Refuses user info, a query, a fragment, spaces and characters that do not belong in an address.
std::optional<WebAddress> ParseWebAddress(std::string_view text, WebUse use, std::string* reason);

struct SftpAddress {
  std::string user;  // empty: the current user's name
  std::string host;  // ASCII (IDNA for international names); IPv6 without brackets, with its %zone
  int port = 22;
  // Decoded once. Absolute, or relative to the log-in folder when the address said "/~/".
  std::string path;
};

// sftp://[USER@]HOST[:PORT]/PATH. A password in the address is refused.
std::optional<SftpAddress> ParseSftpAddress(std::string_view text, std::string* reason);

enum class TextFor {
  Reading,  // UTF-8 kept as it is, for the eye
  Ascii,    // every byte outside ASCII escaped
};
// The address as text; ParseSftpAddress reads it back to the same address.
std::string SftpAddressText(const SftpAddress& address, TextFor use = TextFor::Reading);

struct Destination {
  enum class Kind { Folder, Sftp };
  Kind kind = Kind::Folder;
  std::string folder;  // Kind::Folder: the text as given
  SftpAddress sftp;    // Kind::Sftp
};

// An sftp:// address or a local folder. Any other SCHEME:// is refused, never taken as a folder.
std::optional<Destination> ParseDestination(std::string_view text, std::string* reason);

// The scheme, in lower case, of a text that begins with SCHEME:// (after leading blanks); else "".
std::string AddressScheme(std::string_view text);

// The text with a password written before "@" in an address replaced by "***".
std::string WithoutPassword(std::string_view text);
// An address as messages show it: without a password, control characters written \xNN.
std::string ShownAddress(std::string_view text);

}  // namespace domicra::address
