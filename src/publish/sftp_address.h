// An SFTP destination's address, sftp://[USER@]HOST[:PORT]/PATH, parsed and written back.
#pragma once

#include <optional>
#include <string>

namespace domicra::publish {

struct SftpAddress {
  std::string user;  // empty: the current user's name
  std::string host;
  int port = 22;
  // Absolute path on the server, or relative to the log-in folder when it began with "/~/".
  std::string path;
};

// Parses sftp://[USER@]HOST[:PORT]/PATH (HOST may be [IPv6]; %XX escapes in USER and PATH).
// Returns nullopt with a reason when the text is not such an address.
std::optional<SftpAddress> ParseSftpAddress(const std::string& text, std::string* reason);
bool LooksLikeSftpAddress(const std::string& text);
// The address as text, without any secret.
std::string SftpAddressText(const SftpAddress& address);

}  // namespace domicra::publish
