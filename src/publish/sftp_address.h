// An SFTP destination's address, sftp://[USER@]HOST[:PORT]/PATH: read by the one address parser
// (address/address.h), here with the address in front of the reason for messages.
#pragma once

#include <optional>
#include <string>

#include "address/address.h"

namespace domicra::publish {

using SftpAddress = address::SftpAddress;

// Returns nullopt with "ADDRESS: why" (never holding a password) when the text is not such an address.
std::optional<SftpAddress> ParseSftpAddress(const std::string& text, std::string* reason);
bool LooksLikeSftpAddress(const std::string& text);
// The address as text, without any secret; ParseSftpAddress reads it back to the same address.
using address::SftpAddressText;

}  // namespace domicra::publish
