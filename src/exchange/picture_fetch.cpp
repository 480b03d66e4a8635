/*
 * Sorts a picture source by its scheme and downloads web addresses with libcurl. IsWebAddress and
 * FileAddressPath tell sources apart. FetchPicture takes only http(s) and holds the whole body in
 * memory through OnData, up to the byte limit. OnProgress lets the caller's cancel flag abort the
 * transfer. The bytes go to a temporary file that is renamed over the target only after a good
 * answer, and the target's modification time drives If-Modified-Since.
 */
#include "exchange/picture_fetch.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "address/curl_library.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace domicra::exchange {

namespace {

// Shared with OnData through CURLOPT_WRITEDATA; tooLarge tells a size refusal apart from other
// aborted writes.
struct Download {
  std::string bytes;
  std::uint64_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so bytes never passes maxBytes; with 50 MB allowed and 49.9 MB held,
  // a 200 KB chunk is refused whole, and libcurl then ends with a write error.
  if (d->bytes.size() + n > d->maxBytes) {
    d->tooLarge = true;
    return 0;  // stops the transfer
  }
  d->bytes.append(data, n);
  return n;
}

// libcurl calls this about once a second and while data flows; a true result aborts the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  // A null flag never aborts; FetchPicture installs this only when limits.cancel is set.
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

bool IsWebAddress(const std::string& source) {
  const std::string lower = AsciiLower(source.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::optional<std::string> FileAddressPath(const std::string& source) {
  if (AsciiLower(source.substr(0, 7)) != "file://") return std::nullopt;
  std::string rest = source.substr(7);
  if (AsciiLower(rest.substr(0, 9)) == "localhost") rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return std::nullopt;  // another host
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A '%' decodes only with two hex digits after it ("%20" gives a space); a lone or malformed
    // '%' stays as it is.
    if (rest[i] == '%' && i + 2 < rest.size() && HexDigitValue(rest[i + 1]) >= 0 && HexDigitValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexDigitValue(rest[i + 1]) * 16 + HexDigitValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // A decoded "%00" would cut the path short where it is used as a C string, so such an address is
  // refused.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

FetchResult FetchPicture(const std::string& url, const std::string& target, const FetchLimits& limits,
                         std::string* reason) {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return FetchResult::Failed;
  };
  if (!IsWebAddress(url)) return fail("not an http or https address");
  if (fs::IsSymbolicLink(target)) return fail("the picture's file " + target + " is a symbolic link");
  // libcurl is opened on the first download (curl_library.h says why).
  const address::CurlLibrary& lib = address::CurlForTransfers();
  if (!lib.problem.empty()) return fail("pictures cannot be downloaded here: " + lib.problem);
  CURL* curl = lib.easyInit();
  if (!curl) return fail("the download cannot start");
  Download d;
  d.maxBytes = limits.maxBytes;
  char error[CURL_ERROR_SIZE] = "";
  lib.easySetopt(curl, CURLOPT_URL, url.c_str());
  lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easySetopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  // libcurl refuses early when the server announces a larger size; OnData still guards bodies
  // whose length is not announced.
  lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  lib.easySetopt(curl, CURLOPT_WRITEDATA, &d);
  lib.easySetopt(curl, CURLOPT_ERRORBUFFER, error);
  lib.easySetopt(curl, CURLOPT_FILETIME, 1L);
  lib.easySetopt(curl, CURLOPT_USERAGENT, "domicra-site");
  if (limits.cancel) {
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, static_cast<const void*>(limits.cancel));
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  // An existing regular target makes the request conditional on its modification time in whole
  // seconds (nanoseconds divided by 10^9).
  if (auto stamp = fs::RegularFileStamp(target)) {
    lib.easySetopt(curl, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
    lib.easySetopt(curl, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(stamp->modifiedNs / 1000000000));
  }
  const CURLcode code = lib.easyPerform(curl);
  // Read before easyCleanup, since the handle is gone afterwards.
  long status = 0, unmet = 0;
  curl_off_t fileTime = -1;
  lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib.easyGetinfo(curl, CURLINFO_CONDITION_UNMET, &unmet);
  lib.easyGetinfo(curl, CURLINFO_FILETIME_T, &fileTime);
  lib.easyCleanup(curl);
  // Checked first: a flag set just as the transfer ended still gives Cancelled, and nothing is
  // written.
  if (code == CURLE_ABORTED_BY_CALLBACK || (limits.cancel && limits.cancel->load())) {
    if (reason) *reason = "cancelled";
    return FetchResult::Cancelled;
  }
  // The default 50 << 20 reads "50 MB"; the MB figure is rounded down, and a limit below 1 MB is
  // shown in bytes.
  if (d.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return fail("the picture is larger than " + (limits.maxBytes >= (std::uint64_t{1} << 20)
                                                      ? std::to_string(limits.maxBytes >> 20) + " MB"
                                                      : std::to_string(limits.maxBytes) + " bytes"));
  // libcurl's own message when it filled the error buffer, else the code's generic text.
  if (code != CURLE_OK) return fail(error[0] ? error : lib.easyStrerror(code));
  // A 304 or an unmet time condition leaves the existing file untouched.
  if (status == 304 || unmet) return FetchResult::Unchanged;
  if (status < 200 || status >= 300) return fail("the server answered HTTP " + std::to_string(status));
  if (d.bytes.empty()) return fail("the server sent no picture");
  std::string temp, why;
  if (!fs::WriteTemporary(target, d.bytes, temp, &why)) return fail(why);
  // fileTime is -1 when the server sent no time; the temporary file then keeps its write time.
  if (fileTime >= 0) {
    // The server's time, so the next import asks only for a newer picture.
    struct timespec times[2] = {{static_cast<time_t>(fileTime), 0}, {static_cast<time_t>(fileTime), 0}};
    utimensat(AT_FDCWD, fs::ToNative(temp).c_str(), times, 0);
  }
  // The rename is the only step that changes the target; when it fails, the temporary file is
  // removed.
  if (!fs::RenameOver(temp, target, &why)) {
    fs::RemoveFile(temp);
    return fail(why);
  }
  return FetchResult::Downloaded;
}

}  // namespace domicra::exchange
