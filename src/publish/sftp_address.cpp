#include "publish/sftp_address.h"

#include "listing/text.h"

namespace domicra::publish {

namespace {

std::optional<std::string> PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexDigitValue(text[i + 1]), lo = HexDigitValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

bool LooksLikeSftpAddress(const std::string& text) { return text.rfind("sftp://", 0) == 0; }

std::optional<SftpAddress> ParseSftpAddress(const std::string& text, std::string* reason) {
  auto fail = [&](const std::string& why) -> std::optional<SftpAddress> {
    if (reason) *reason = text + ": " + why;
    return std::nullopt;
  };
  if (!LooksLikeSftpAddress(text)) return fail("does not begin with sftp://");
  std::string rest = text.substr(7);
  std::size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "" : rest.substr(slash);
  SftpAddress address;
  std::size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    std::string user = authority.substr(0, at);
    if (user.find(':') != std::string::npos) return fail("a password does not belong in the address");
    auto decoded = PercentDecode(user);
    if (!decoded || decoded->empty()) return fail("the user name is not valid");
    address.user = *decoded;
    authority = authority.substr(at + 1);
  }
  std::string portText;
  if (!authority.empty() && authority[0] == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string::npos) return fail("the [ of the host has no ]");
    address.host = authority.substr(1, close - 1);
    std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return fail("unexpected text after the host");
      portText = after.substr(1);
    }
  } else {
    std::size_t colon = authority.find(':');
    address.host = authority.substr(0, colon);
    if (colon != std::string::npos) portText = authority.substr(colon + 1);
  }
  if (address.host.empty()) return fail("no host");
  if (!portText.empty() || authority.find(':') != std::string::npos) {
    if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
      return fail("the port is not a number");
    address.port = std::stoi(portText);
    if (address.port < 1 || address.port > 65535) return fail("the port is out of range");
  }
  auto decodedPath = PercentDecode(path);
  if (!decodedPath) return fail("the path has a bad % escape");
  path = *decodedPath;
  if (path.rfind("/~/", 0) == 0)
    path = path.substr(3);
  else if (path == "/~")
    path.clear();
  if (path.find('\0') != std::string::npos) return fail("the path holds a NUL");
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  address.path = path;
  return address;
}

std::string SftpAddressText(const SftpAddress& address) {
  std::string host = address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
  std::string text = "sftp://";
  if (!address.user.empty()) text += address.user + "@";
  text += host;
  if (address.port != 22) text += ":" + std::to_string(address.port);
  if (address.path.empty() || address.path[0] != '/') text += "/~" + std::string(address.path.empty() ? "" : "/");
  text += address.path;
  return text;
}

}  // namespace domicra::publish
