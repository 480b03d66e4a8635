/*
 * Builds the names of temporary files, recognizes them again in a folder, and creates files under
 * them. A name is the prefix, six hex digits of a salt and six hex digits of a check over the
 * target's file name and those salt digits. TemporaryName writes both parts, and IsTemporaryOf
 * recomputes the check from the salt found in a name and compares it. CreateTemporaryFile takes
 * random salts from FreshTemporaryPathFor and opens each path exclusively, trying another name
 * only when one already exists.
 */
#include "platform/temporary.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/fs_internal.h"
#include "platform/paths.h"

namespace domicra::fs {

namespace {

constexpr std::string_view kPrefix = ".~";

// Six hex digits over the target's name and the salt's digits (FNV-1a).
std::uint32_t Check(std::string_view targetName, std::string_view saltDigits) {
  std::uint32_t h = 2166136261u;
  auto add = [&](std::string_view text) {
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  };
  add("domicra temporary:");
  add(targetName);
  add(":");
  add(saltDigits);
  // Masking to 24 bits keeps "%06x" at exactly six digits, so every name is 2 + 6 + 6 = 14 bytes,
  // which is kTemporaryNameLength.
  return h & 0xffffffu;
}

}  // namespace

std::string TemporaryName(std::string_view targetName, std::uint32_t salt) {
  char digits[7];
  std::snprintf(digits, sizeof digits, "%06x", salt & 0xffffffu);
  char check[7];
  std::snprintf(check, sizeof check, "%06x", Check(targetName, digits));
  return std::string(kPrefix) + digits + check;
}

bool IsTemporaryName(std::string_view name) {
  // Only lowercase hex passes, matching what "%06x" writes, so a name with uppercase digits is
  // never taken for a temporary.
  return name.size() == kTemporaryNameLength && name.substr(0, kPrefix.size()) == kPrefix &&
         name.substr(kPrefix.size()).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsTemporaryOf(std::string_view name, std::string_view targetName) {
  if (!IsTemporaryName(name)) return false;
  // The salt digits are fed to Check as found, the same text TemporaryName fed, so a name made for
  // "a.txt" passes for any other target name only on a 24-bit check collision.
  const std::string_view salt = name.substr(kPrefix.size(), 6);
  char check[7];
  std::snprintf(check, sizeof check, "%06x", Check(targetName, salt));
  return name.substr(kPrefix.size() + 6) == check;
}

std::string TemporaryPathFor(std::string_view target, std::uint32_t salt) {
  return FolderOf(target) + TemporaryName(FileNameOf(target), salt);
}

int CreateExclusiveAt(int folder, const char* name, int access, mode_t mode, int& err) {
  int fd = ::openat(folder, name, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) err = errno;
  return fd;
}

std::string FreshTemporaryPathFor(std::string_view target) {
  // Each thread seeds its own generator once, so no lock is needed; TemporaryName keeps the low 24
  // bits of each number.
  static thread_local std::minstd_rand numbers(std::random_device{}());
  return TemporaryPathFor(target, static_cast<std::uint32_t>(numbers()));
}

int CreateTemporaryFile(std::string_view target, int access, mode_t mode, std::string& temp, int& err) {
  if (target.empty()) {
    err = ENOENT;
    return -1;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = FreshTemporaryPathFor(target);
    int fd = CreateExclusiveAt(AT_FDCWD, detail::NativePath(temp).c_str(), access, mode, err);
    if (fd >= 0) return fd;
    // Any error but EEXIST ends the attempts at once; after 16 collisions err is left as EEXIST,
    // and temp is cleared either way.
    if (err != EEXIST) break;
  }
  temp.clear();
  return -1;
}

}  // namespace domicra::fs
