#include "pictures/vips_start.h"

#include <vips/vips.h>

#include <mutex>

namespace domicra::pictures {

bool StartVips(std::string* reason) {
  static std::once_flag once;
  static bool started = false;
  static std::string failure;
  std::call_once(once, [] {
    started = VIPS_INIT("domicra") == 0;
    if (!started) failure = TakeVipsError();
    // The pictures are read once each: libvips's operation cache would only hold memory.
    if (started) vips_cache_set_max(0);
  });
  if (!started && reason) *reason = failure;
  return started;
}

std::string TakeVipsError() {
  std::string text = vips_error_buffer();
  vips_error_clear();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace domicra::pictures
