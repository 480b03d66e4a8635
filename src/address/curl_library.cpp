/*
 * Opens libcurl once at run time and hands out its table of functions. Curl gives the table for
 * reading addresses; CurlForTransfers gives the same table after curl's global setup has run once.
 * Open fills each pointer by name, and if the library will not open or any function is missing,
 * the table stays empty and problem says why. Both getters use once-flags, so concurrent first
 * calls open the library only once.
 */
#include "address/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace domicra::address {

// dlsym gives null for a name the library lacks.
void* LookUp(void* library, const char* name) { return ::dlsym(library, name); }

namespace {

CurlLibrary Open() {
  CurlLibrary l;
  void* curl = ::dlopen(DOMICRA_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!curl) {
    const char* error = ::dlerror();
    l.problem = error ? error : DOMICRA_CURL_LIBRARY " cannot be opened";
    return l;
  }
  const bool ok =
      LibrarySymbol(curl, "curl_url", l.url) && LibrarySymbol(curl, "curl_url_set", l.urlSet) &&
      LibrarySymbol(curl, "curl_url_get", l.urlGet) && LibrarySymbol(curl, "curl_url_cleanup", l.urlCleanup) &&
      LibrarySymbol(curl, "curl_url_strerror", l.urlStrerror) && LibrarySymbol(curl, "curl_free", l.free) &&
      LibrarySymbol(curl, "curl_global_init", l.globalInit) && LibrarySymbol(curl, "curl_easy_init", l.easyInit) &&
      LibrarySymbol(curl, "curl_easy_setopt", l.easySetopt) &&
      LibrarySymbol(curl, "curl_easy_perform", l.easyPerform) &&
      LibrarySymbol(curl, "curl_easy_getinfo", l.easyGetinfo) &&
      LibrarySymbol(curl, "curl_easy_cleanup", l.easyCleanup) &&
      LibrarySymbol(curl, "curl_easy_strerror", l.easyStrerror);
  // A failed lookup stops the && chain, so the reset also clears the pointers already found.
  if (!ok) {
    // Never half usable: the callers check `problem` only.
    l = CurlLibrary{};
    l.problem = DOMICRA_CURL_LIBRARY " is too old (a function is missing)";
  }
  // Kept open for the life of the program: the pointers above live in it.
  return l;
}

}  // namespace

const CurlLibrary& Curl() {
  static std::once_flag once;
  static CurlLibrary library;
  std::call_once(once, [] { library = Open(); });
  return library;
}

const CurlLibrary& CurlForTransfers() {
  const CurlLibrary& l = Curl();
  static std::once_flag once;
  std::call_once(once, [&l] {
    // The global setup runs only when the library loaded, and at most once per process.
    if (l.problem.empty()) l.globalInit(CURL_GLOBAL_DEFAULT);
  });
  return l;
}

}  // namespace domicra::address
