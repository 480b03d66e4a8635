// Addresses are typed by people and read from projects made elsewhere: any bytes must read without
// harm, as a site address, a tour address and a publish destination. What the parser accepts it
// writes back in a form it reads again to the same address, and no reason repeats a password.
#include <cstdint>
#include <string>
#include <string_view>

#include "address/address.h"

namespace {

using namespace domicra::address;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void WebAddresses(std::string_view text) {
  for (WebUse use : {WebUse::Site, WebUse::Tour}) {
    std::string why;
    auto a = ParseWebAddress(text, use, &why);
    if (!a) {
      Check(!why.empty());
      continue;
    }
    // ASCII without spaces, quotes or angle brackets: safe in a page's attribute and a QR code.
    for (char c : a->text) {
      const auto u = static_cast<unsigned char>(c);
      Check(u > 0x20 && u < 0x7f && c != '"' && c != '<' && c != '>');
    }
    auto again = ParseWebAddress(a->text, use, nullptr);
    Check(again.has_value() && again->text == a->text);
  }
}

void Destinations(std::string_view text) {
  std::string why;
  auto d = ParseDestination(text, &why);
  if (!d) {
    Check(!why.empty());
    return;
  }
  if (d->kind == Destination::Kind::Folder) {
    Check(d->folder == text && AddressScheme(text).empty());
    return;
  }
  for (TextFor use : {TextFor::Reading, TextFor::Ascii}) {
    const std::string written = SftpAddressText(d->sftp, use);
    auto again = ParseSftpAddress(written, nullptr);
    Check(again.has_value());
    Check(again->user == d->sftp.user && again->host == d->sftp.host && again->port == d->sftp.port &&
          again->path == d->sftp.path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  WebAddresses(text);
  Destinations(text);
  // An address in which a message would hide a password is never taken, as a site address or a
  // destination: the password can reach neither a page nor the project.
  if (WithoutPassword(text) != text) {
    Check(!ParseWebAddress(text, WebUse::Site, nullptr));
    auto d = ParseDestination(text, nullptr);
    Check(!d || d->kind == Destination::Kind::Folder);
  }
  return 0;
}
