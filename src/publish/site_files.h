// The files of a generated site folder, with their sizes and SHA-256.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publish/manifest.h"

namespace domicra::publish {

// Files larger than this are not read.
inline constexpr std::uint64_t kMaxFileBytes = 2ull << 30;

struct SiteFile {
  std::string path;    // relative, '/' between folders, UTF-8
  std::string native;  // full path on this machine
  FileEntry entry;
};

struct SiteScan {
  std::vector<SiteFile> files;  // sorted by path
  // Entries left out, each "PATH: reason" (links, special files, hidden names are not published).
  std::vector<std::string> skipped;
};

// Lists the ordinary, non-hidden files of a folder and its sub-folders and hashes them. On failure
// returns nullopt with a reason that names the file.
std::optional<SiteScan> ScanSiteFolder(const std::string& folder, std::string* reason,
                                       const std::atomic<bool>* cancel = nullptr);

// SHA-256 of bytes as lower-case hex.
std::string Sha256Hex(const void* data, std::size_t size);

// Incremental SHA-256 (OpenSSL's EVP digest underneath).
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void Add(const void* data, std::size_t size);
  std::string FinishHex();

 private:
  void* ctx_;
};

}  // namespace domicra::publish
