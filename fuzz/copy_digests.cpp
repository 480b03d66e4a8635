// The file of copy digests in the user's cache is read back as untrusted input: any bytes give
// at most the bounded number of well-formed entries, never a crash, and what is read writes and
// reads back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "site/copy_digests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using domicra::site::CopyDigests;
  CopyDigests read;
  read.ReadFileText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = read.FileText();
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  if (lines > CopyDigests::kMaxEntries + 1) __builtin_trap();
  CopyDigests again;
  again.ReadFileText(text);
  if (again.FileText() != text) __builtin_trap();
  return 0;
}
