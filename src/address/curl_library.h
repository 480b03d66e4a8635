#pragma once

// libcurl opened on first use, not linked: it brings some thirty shared libraries (libssh2, the
// TLS and HTTP/2 libraries...) whose loading would cost every start of both programs, and most runs
// never read an address nor download a picture. One loader for the address parser and the
// picture downloads. <curl/curl.h> gives the types and constants only.

#include <curl/curl.h>

#include <string>

namespace domicra::address {

struct CurlLibrary {
  // The URL API (addresses).
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) urlSet = nullptr;
  decltype(&curl_url_get) urlGet = nullptr;
  decltype(&curl_url_cleanup) urlCleanup = nullptr;
  decltype(&curl_url_strerror) urlStrerror = nullptr;
  decltype(&curl_free) free = nullptr;
  // The easy API (downloads). curl_easy_setopt and curl_easy_getinfo are variadic.
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  std::string problem;  // why libcurl cannot be used ("libcurl.so.4: cannot open ..."); empty when it can
};

// libcurl, opened on the first call (once, safe from any thread). When `problem` is empty every
// pointer above is set.
const CurlLibrary& Curl();

// As Curl(), with curl_global_init run once first, as the easy API wants.
const CurlLibrary& CurlForTransfers();

// dlsym: `name` in a library dlopen gave, null when it is missing.
void* LookUp(void* library, const char* name);

// Sets `into` to the function `name` of `library`; false when it is missing.
template <typename F>
bool LibrarySymbol(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(LookUp(library, name));
  return into != nullptr;
}

}  // namespace domicra::address
