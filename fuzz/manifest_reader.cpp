// A manifest comes from the server: whatever its bytes, reading it must not crash or throw, and a
// manifest that is taken names only safe paths and writes back to the same manifest.
#include <cstdint>
#include <string>
#include <string_view>

#include "publish/manifest.h"
#include "publish/printable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace domicra::publish;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  auto manifest = ManifestFromJson(text, &reason);
  // The reason is shown to the user: once escaped it holds no control character.
  for (char c : PrintableText(reason))
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
  if (!manifest) {
    if (reason.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& [path, entry] : *manifest) {
    if (!IsSafeRelativePath(path)) __builtin_trap();
    if (!entry.sha256.empty() && entry.sha256.size() != 64) __builtin_trap();
  }
  auto again = ManifestFromJson(ManifestToJson(*manifest), &reason);
  if (!again || *again != *manifest) __builtin_trap();
  return 0;
}
