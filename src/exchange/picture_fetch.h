// The pictures of imported listings: an http(s) address is downloaded (libcurl) into a folder of
// pictures, a file:// address or a path is used as it is.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace domicra::exchange {

struct FetchLimits {
  std::uint64_t maxBytes = std::uint64_t{50} << 20;  // a larger picture is refused
  long timeoutSeconds = 60;                          // the whole transfer
  long connectSeconds = 15;
  const std::atomic<bool>* cancel = nullptr;  // when set, stops the transfer at once
};

enum class FetchResult { Downloaded, Unchanged, Failed, Cancelled };

// Downloads an http(s) address to the target path (Windows-1252), written under a temporary name
// and renamed into place. When the target exists, the server is asked for the picture only if it
// changed since the file's time (If-Modified-Since); the file then takes the server's time. Only
// http and https are followed, redirects included (at most five). The reason on failure. A
// cancelled transfer leaves the target as it was.
FetchResult FetchPicture(const std::string& url, const std::string& target, const FetchLimits& limits,
                         std::string* reason);

// True for an http:// or https:// address (case of the scheme ignored).
bool IsWebAddress(const std::string& source);

// The path of a file:// address (percent escapes decoded), or nullopt when it is none or names
// another host.
std::optional<std::string> FileAddressPath(const std::string& source);

}  // namespace domicra::exchange
