/*
 * Recognises and reads SFTP destination addresses through the shared address parser, putting the
 * shown address in front of any failure reason.
 */
#include "publish/sftp_address.h"

namespace domicra::publish {

bool LooksLikeSftpAddress(const std::string& text) { return address::AddressScheme(text) == "sftp"; }

std::optional<SftpAddress> ParseSftpAddress(const std::string& text, std::string* reason) {
  std::string why;
  auto parsed = address::ParseSftpAddress(text, &why);
  // The reason is set only when parsing fails and the caller passed somewhere to put it.
  if (!parsed && reason) *reason = address::ShownAddress(text) + ": " + why;
  return parsed;
}

}  // namespace domicra::publish
