#include "address/address.h"

#include "address/curl_library.h"

#include <dlfcn.h>
#include <idn2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace domicra::address {

namespace {

// libcurl (curl_library.h) and libidn2 are opened on the first address, not linked: their loading
// would cost every start of domicra-site, and most runs never read an address.
struct Libraries {
  const CurlLibrary* curl = nullptr;
  decltype(&idn2_lookup_u8) idnLookup = nullptr;
  decltype(&idn2_free) idnFree = nullptr;
  decltype(&idn2_strerror) idnStrerror = nullptr;
  std::string problem;  // why they cannot be used; empty when they can
};

Libraries Open() {
  Libraries l;
  l.curl = &Curl();
  if (!l.curl->problem.empty()) {
    l.problem = "addresses cannot be read here: " + l.curl->problem;
    return l;
  }
  void* idn = ::dlopen(DOMICRA_IDN2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!idn) {
    const char* error = ::dlerror();
    l.problem = std::string("addresses cannot be read here: ") + (error ? error : "libidn2 is missing");
    return l;
  }
  bool ok = LibrarySymbol(idn, "idn2_lookup_u8", l.idnLookup) && LibrarySymbol(idn, "idn2_free", l.idnFree) &&
            LibrarySymbol(idn, "idn2_strerror", l.idnStrerror);
  if (!ok) l.problem = "addresses cannot be read here: libidn2 is too old";
  return l;
}

const Libraries& Libs() {
  static const Libraries libraries = Open();
  return libraries;
}

// Longer than any address a person types; a site address of a few thousand bytes must still reach
// the QR code's own limit, which says so.
constexpr std::size_t kMaxAddress = 8192;
constexpr char kTooLong[] = "the address is too long (over 8192 bytes written in ASCII)";

bool Fail(std::string* reason, std::string why) {
  if (reason) *reason = std::move(why);
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

// What libcurl lets through but an address the user types must not hold. libcurl takes '"', '<',
// '>' and a lone '%' into a path as they are and finds no fragment in a bare "#", so these are
// checked on the text itself first.
bool CheckCharacters(std::string_view text, bool spacesAllowed, std::string* reason) {
  if (text.empty()) return Fail(reason, "the address is empty");
  // Counted as written in ASCII, a byte that needs an escape as three, so that what the parser
  // writes back stays within the limit too.
  std::size_t written = 0;
  for (char c : text) written += c == ' ' || static_cast<unsigned char>(c) >= 0x80 ? 3 : 1;
  if (written > kMaxAddress) return Fail(reason, kTooLong);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' && spacesAllowed) continue;
    if (c == ' ') return Fail(reason, "it holds a space");
    if (u < 0x20 || u == 0x7f) return Fail(reason, "it holds a control character");
    if (std::strchr("\"<>\\^`{|}", c))
      return Fail(reason, std::string("it holds the character ") + c + ", which does not belong in an address");
    if (c == '%' && (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])))
      return Fail(reason, "a % is not followed by two hexadecimal digits (a % sign itself is written %25)");
  }
  return true;
}

// libcurl's handle, freed on every way out.
struct UrlDeleter {
  void operator()(CURLU* u) const { Libs().curl->urlCleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// One part of a parsed address; nullopt when the address has none.
std::optional<std::string> Part(const Url& url, CURLUPart part, unsigned int flags, CURLUcode* code = nullptr) {
  char* value = nullptr;
  CURLUcode rc = Libs().curl->urlGet(url.get(), part, &value, flags);
  if (code) *code = rc;
  if (rc != CURLUE_OK || !value) return std::nullopt;
  std::string text(value);
  Libs().curl->free(value);
  return text;
}

struct Parsed {
  Url url;
  std::string scheme;
};

// Reads SCHEME://... with libcurl, which knows any scheme with CURLU_NON_SUPPORT_SCHEME. Spaces and
// bytes outside ASCII in the path are escaped on the way in (CURLU_URLENCODE); '%' is left alone,
// so an escape the user wrote is decoded once, later, and only where the address is used.
std::optional<Parsed> ParseUrl(std::string_view text, std::string* reason) {
  const Libraries& libs = Libs();
  if (!libs.problem.empty()) {
    Fail(reason, libs.problem);
    return std::nullopt;
  }
  const std::string scheme = AddressScheme(text);
  if (scheme.empty()) {
    Fail(reason, "it does not begin with a scheme such as https://");
    return std::nullopt;
  }
  // libcurl reads "https:///x" as the host x; an address the user types names its host at once.
  if (text.size() == scheme.size() + 3 || text[scheme.size() + 3] == '/') {
    Fail(reason, "it names no host");
    return std::nullopt;
  }
  Parsed parsed{Url(libs.curl->url()), scheme};
  if (!parsed.url) {
    Fail(reason, "out of memory");
    return std::nullopt;
  }
  const std::string copy(text);
  CURLUcode rc =
      libs.curl->urlSet(parsed.url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE);
  switch (rc) {
    case CURLUE_OK:
      return parsed;
    case CURLUE_BAD_PORT_NUMBER:
      Fail(reason, "the port is not a number from 1 to 65535");
      break;
    case CURLUE_NO_HOST:
      Fail(reason, "it names no host");
      break;
    case CURLUE_BAD_HOSTNAME:
      Fail(reason, "the host name is not valid");
      break;
    case CURLUE_BAD_IPV6:
      Fail(reason, "the IPv6 address in [ ] is not valid");
      break;
    case CURLUE_BAD_LOGIN:
    case CURLUE_BAD_USER:
    case CURLUE_BAD_PASSWORD:
      Fail(reason, "the user name is not valid");
      break;
    default:
      Fail(reason, std::string("it cannot be read as an address: ") + libs.curl->urlStrerror(rc));
      break;
  }
  return std::nullopt;
}

// The host in ASCII: an international name through IDNA (UTS #46, nontransitional, as browsers
// do), any other name in lower case. IPv6 addresses come with their brackets.
std::optional<std::string> AsciiHost(const std::string& host, std::string* reason) {
  if (host.empty()) {
    Fail(reason, "it names no host");
    return std::nullopt;
  }
  if (host.front() == '[') return LowerAscii(host);
  bool ascii = true;
  for (char c : host) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  std::string result = host;
  if (!ascii) {
    uint8_t* out = nullptr;
    int rc = Libs().idnLookup(reinterpret_cast<const uint8_t*>(host.c_str()), &out,
                              IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    if (rc != IDN2_OK || !out) {
      Fail(reason, "the international host name " + host + " is not valid: " + Libs().idnStrerror(rc));
      return std::nullopt;
    }
    result = reinterpret_cast<const char*>(out);
    Libs().idnFree(out);
  }
  // libcurl has decoded any %XX of the host and IDNA leaves ASCII symbols alone: what comes out
  // must still be a host name.
  for (char c : result)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
          c == '_')) {
      Fail(reason, "the host name is not valid");
      return std::nullopt;
    }
  // libcurl writes a short IPv4 form out in full ("40" is 0.0.0.40) only when the address gave it
  // unescaped: the decoded host is read once more, so "4%30" reads as its written form will.
  Url again(Libs().curl->url());
  const std::string probe = "http://" + result + "/";
  if (again && Libs().curl->urlSet(again.get(), CURLUPART_URL, probe.c_str(), 0) == CURLUE_OK)
    if (auto normal = Part(again, CURLUPART_HOST, 0)) result = *normal;
  return LowerAscii(std::move(result));
}

std::optional<int> Port(const Url& url, std::string* reason) {
  auto text = Part(url, CURLUPART_PORT, 0);
  if (!text) return 0;
  // libcurl has checked that it is a number up to 65535.
  int port = 0;
  for (char c : *text) port = port * 10 + (c - '0');
  if (port < 1) {
    Fail(reason, "the port is not a number from 1 to 65535");
    return std::nullopt;
  }
  return port;
}

// The bytes of a decoded part written back with escapes where an address needs them.
std::string Escape(std::string_view text, const char* keep, TextFor use) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       (c != '\0' && std::strchr("-._~", c)) || (c != '\0' && std::strchr(keep, c)) ||
                       (u >= 0x80 && use == TextFor::Reading);
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace

std::string AddressScheme(std::string_view text) {
  // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) then ":". Read here rather than by
  // libcurl because an address libcurl refuses must still be known as one, never as a folder.
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  std::size_t n = 0;
  while (n < text.size()) {
    const char c = text[n];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!(letter || (n > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))) break;
    ++n;
  }
  if (n == 0 || text.substr(n, 3) != "://") return {};
  return LowerAscii(std::string(text.substr(0, n)));
}

std::string WithoutPassword(std::string_view text) {
  std::string out(text);
  std::size_t start = out.find("://");
  if (start == std::string::npos) return out;
  start += 3;
  std::size_t end = out.find_first_of("/?#", start);
  if (end == std::string::npos) end = out.size();
  std::size_t at = out.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < start) return out;
  // The user name ends at ':' or at its escape, "%3A".
  std::size_t colon = out.find(':', start);
  std::size_t escaped = std::min(out.find("%3A", start), out.find("%3a", start));
  std::size_t from = std::string::npos;
  if (colon < at) from = colon + 1;
  if (escaped < at && escaped < colon) from = escaped + 3;
  if (from == std::string::npos) return out;
  out.replace(from, at - from, "***");
  return out;
}

std::string ShownAddress(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : WithoutPassword(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[u >> 4];
      shown += kHex[u & 15];
    }
  }
  return shown;
}

std::optional<WebAddress> ParseWebAddress(std::string_view input, WebUse use, std::string* reason) {
  const std::string_view text = TrimBlanks(input);
  if (!CheckCharacters(text, false, reason)) return std::nullopt;
  const std::string scheme = AddressScheme(text);
  const bool web = scheme == "https" || (scheme == "http" && use == WebUse::Site);
  if (!web) {
    const char* wanted = use == WebUse::Site ? "https:// or http://" : "https://";
    Fail(reason, scheme.empty() ? std::string("it does not begin with ") + wanted
                                : "it begins with " + scheme + "://, not " + wanted);
    return std::nullopt;
  }
  const std::string kind = use == WebUse::Site ? "a site address" : "this address";
  if (text.find('#') != std::string_view::npos) {
    Fail(reason, "a fragment (#...) does not belong in " + kind);
    return std::nullopt;
  }
  if (text.find('?') != std::string_view::npos) {
    Fail(reason, "a query (?...) does not belong in " + kind);
    return std::nullopt;
  }
  auto parsed = ParseUrl(text, reason);
  if (!parsed) return std::nullopt;
  const Url& url = parsed->url;
  if (Part(url, CURLUPART_USER, 0) || Part(url, CURLUPART_PASSWORD, 0)) {
    Fail(reason, "a user name or password does not belong in " + kind);
    return std::nullopt;
  }
  WebAddress a;
  a.scheme = parsed->scheme;
  auto host = Part(url, CURLUPART_HOST, 0);
  auto ascii = AsciiHost(host.value_or(std::string()), reason);
  if (!ascii) return std::nullopt;
  a.host = *ascii;
  if (Part(url, CURLUPART_ZONEID, 0)) {
    Fail(reason, "an IPv6 zone (%25...) belongs to one computer's network, not in " + kind);
    return std::nullopt;
  }
  auto port = Port(url, reason);
  if (!port) return std::nullopt;
  a.port = *port;
  a.path = Part(url, CURLUPART_PATH, 0).value_or("/");
  if (a.path.empty() || a.path[0] != '/') a.path.insert(0, "/");
  a.text = a.scheme + "://" + a.host + (a.port ? ":" + std::to_string(a.port) : std::string()) + a.path;
  // What is written must read again (an IDNA host is longer than the name typed).
  if (a.text.size() > kMaxAddress) {
    Fail(reason, kTooLong);
    return std::nullopt;
  }
  return a;
}

std::optional<SftpAddress> ParseSftpAddress(std::string_view input, std::string* reason) {
  const std::string_view text = TrimBlanks(input);
  if (!CheckCharacters(text, true, reason)) return std::nullopt;
  if (AddressScheme(text) != "sftp") {
    Fail(reason, "it does not begin with sftp://");
    return std::nullopt;
  }
  if (text.find_first_of("?#") != std::string_view::npos) {
    Fail(reason, "a ? or # in an sftp:// address is written %3F or %23");
    return std::nullopt;
  }
  auto parsed = ParseUrl(text, reason);
  if (!parsed) return std::nullopt;
  const Url& url = parsed->url;
  if (Part(url, CURLUPART_PASSWORD, 0)) {
    Fail(reason, "a password does not belong in the address; it is asked for when the server wants one");
    return std::nullopt;
  }
  SftpAddress a;
  CURLUcode code = CURLUE_OK;
  if (auto user = Part(url, CURLUPART_USER, CURLU_URLDECODE, &code)) {
    if (user->empty()) {
      Fail(reason, "the user name before @ is empty");
      return std::nullopt;
    }
    // "anna%3Asecret" would carry a password into the project all the same.
    if (user->find(':') != std::string::npos) {
      Fail(reason, "a user name holds no ':' (a password does not belong in the address)");
      return std::nullopt;
    }
    a.user = *user;
  } else if (code != CURLUE_NO_USER) {
    Fail(reason, "the user name holds an escaped control character");
    return std::nullopt;
  }
  auto host = Part(url, CURLUPART_HOST, 0);
  auto ascii = AsciiHost(host.value_or(std::string()), reason);
  if (!ascii) return std::nullopt;
  a.host = *ascii;
  if (a.host.size() > 2 && a.host.front() == '[' && a.host.back() == ']') {
    a.host = a.host.substr(1, a.host.size() - 2);
    if (auto zone = Part(url, CURLUPART_ZONEID, 0)) {
      // A network interface's name.
      for (char c : *zone)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '_')) {
          Fail(reason, "the IPv6 zone after %25 is not a network interface's name");
          return std::nullopt;
        }
      a.host += "%" + *zone;
    }
  }
  auto port = Port(url, reason);
  if (!port) return std::nullopt;
  if (*port) a.port = *port;
  auto path = Part(url, CURLUPART_PATH, CURLU_URLDECODE, &code);
  if (!path) {
    Fail(reason, code == CURLUE_URLDECODE ? "the path holds an escaped control character (%00 to %1F)"
                                          : "the path cannot be read");
    return std::nullopt;
  }
  std::string p = *path;
  // "/~/" as written, not escaped, starts at the log-in folder; so does no path at all (libcurl
  // answers "/" for it). An escaped "%7E" is a folder named "~".
  const std::string raw = Part(url, CURLUPART_PATH, 0).value_or("/");
  if (text.find('/', AddressScheme(text).size() + 3) == std::string_view::npos || raw == "/~")
    p.clear();
  else if (raw.rfind("/~/", 0) == 0)
    p = p.substr(3);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  a.path = p;
  // What is written must read again: the ASCII form is the longest, and is counted as the text
  // typed is (an escape, an IDNA host or "/~" may make it longer than that text).
  if (SftpAddressText(a, TextFor::Ascii).size() > kMaxAddress) {
    Fail(reason, kTooLong);
    return std::nullopt;
  }
  return a;
}

std::string SftpAddressText(const SftpAddress& address, TextFor use) {
  std::string text = "sftp://";
  if (!address.user.empty()) text += Escape(address.user, "!$&'()*+,;=", use) + "@";
  std::string host = address.host;
  if (host.find(':') != std::string::npos) {
    // IPv6: a zone after '%' is written %25 in an address.
    std::size_t zone = host.find('%');
    if (zone != std::string::npos) host = host.substr(0, zone) + "%25" + Escape(host.substr(zone + 1), "", use);
    host = "[" + host + "]";
  }
  text += host;
  if (address.port != 22) text += ":" + std::to_string(address.port);
  const bool relative = address.path.empty() || address.path[0] != '/';
  if (relative) text += address.path.empty() ? "/~" : "/~/";
  // Segment by segment: a "." or ".." that was escaped in the address stays escaped, since the
  // parser would otherwise remove it with the segment before.
  const char* keep = use == TextFor::Reading ? "!$&'()*+,;=:@ " : "!$&'()*+,;=:@";
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = address.path.find('/', start);
    const std::string_view segment =
        std::string_view(address.path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment == ".")
      text += "%2E";
    else if (segment == "..")
      text += "%2E%2E";
    else if (segment == "~" && start == 1 && !relative)
      text += "%7E";  // a folder named "~" at the root, not the log-in folder
    else
      text += Escape(segment, keep, use);
    if (slash == std::string::npos) break;
    text += '/';
    start = slash + 1;
  }
  // Blanks at the end would be trimmed away when the text is read again.
  std::size_t blanks = 0;
  while (blanks < text.size() && text[text.size() - 1 - blanks] == ' ') ++blanks;
  text.resize(text.size() - blanks);
  for (std::size_t i = 0; i < blanks; ++i) text += "%20";
  return text;
}

std::optional<Destination> ParseDestination(std::string_view text, std::string* reason) {
  Destination d;
  const std::string scheme = AddressScheme(text);
  if (scheme.empty()) {
    std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
      Fail(reason, "no destination is given");
      return std::nullopt;
    }
    if (LowerAscii(std::string(trimmed.substr(0, 5))) == "sftp:") {
      Fail(reason, "an SFTP address is written sftp://HOST/PATH");
      return std::nullopt;
    }
    d.folder = std::string(text);
    return d;
  }
  if (scheme != "sftp") {
    Fail(reason, scheme + ":// addresses are not supported; publish to an sftp:// address or to a folder");
    return std::nullopt;
  }
  auto sftp = ParseSftpAddress(text, reason);
  if (!sftp) return std::nullopt;
  d.kind = Destination::Kind::Sftp;
  d.sftp = std::move(*sftp);
  return d;
}

}  // namespace domicra::address
