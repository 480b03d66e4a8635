// An SFTP server as a publish destination (libssh), with known-hosts checking and key, agent or
// password log-in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "publish/destination.h"
#include "publish/sftp_address.h"

namespace domicra::publish {

struct SftpOptions {
  std::string knownHostsFile;  // empty: ~/.ssh/known_hosts
  std::string identityFile;    // empty: the agent, then the default keys in ~/.ssh
  // Asked when the server's key is not yet known: host text and "SHA256:..." fingerprint; true
  // records the key in the known-hosts file. A changed key is refused without asking.
  std::function<bool(const std::string& host, const std::string& fingerprint)> acceptUnknownHostKey;
  // Asked for a password when the keys did not log in and the server takes passwords; nullopt: none.
  std::function<std::optional<std::string>(const std::string& prompt)> password;
  int timeoutSeconds = 30;
};

std::unique_ptr<Destination> MakeSftpDestination(const SftpAddress& address, SftpOptions options);

}  // namespace domicra::publish
