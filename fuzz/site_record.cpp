// The record a site run leaves in its folder is read back as untrusted input: any bytes are
// refused or read, never a crash, and what is read writes and reads back the same.
#include <cstdint>
#include <string_view>

#include "site/site_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace domicra::site;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  auto record = SiteRecordFromJson(text, &reason);
  if (!record) {
    if (reason.empty()) __builtin_trap();
    return 0;
  }
  for (const RecordedFile& f : record->files)
    if (!IsSafeRecordPath(f.path) || f.sha256.size() != 64 || f.size > kSiteFileMaxBytes) __builtin_trap();
  auto again = SiteRecordFromJson(SiteRecordToJson(*record), &reason);
  if (!again || !(*again == *record)) __builtin_trap();
  return 0;
}
