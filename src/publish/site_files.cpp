#include "publish/site_files.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace domicra::publish {

namespace {

constexpr int kMaxDepth = 16;
constexpr std::size_t kReadPiece = 1u << 20;

std::string SystemReason(int error) { return std::strerror(error); }

// Hashes one ordinary file; the size is what was read.
bool HashFile(const std::string& native, FileEntry& entry, std::string* reason) {
  int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *reason = SystemReason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *reason = "not an ordinary file";
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    *reason = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  Sha256 hash;
  std::vector<char> buffer(kReadPiece);
  std::uint64_t total = 0;
  while (true) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *reason = SystemReason(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxFileBytes) {
      *reason = "grew beyond " + std::to_string(kMaxFileBytes >> 20) + " MB while read";
      ::close(fd);
      return false;
    }
    hash.Add(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  entry.size = total;
  entry.sha256 = hash.FinishHex();
  return true;
}

bool Scan(const std::filesystem::path& folder, const std::string& prefix, int depth, SiteScan& scan,
          std::string* reason, const std::atomic<bool>* cancel) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  if (ec) {
    *reason = (prefix.empty() ? folder.string() : prefix) + ": " + ec.message();
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (cancel && cancel->load()) {
      *reason = "cancelled";
      return false;
    }
    std::string name = it->path().filename().string();
    std::string rel = prefix + name;
    if (name.empty() || name[0] == '.') continue;  // hidden files, our own temporaries
    auto status = it->symlink_status(ec);
    if (ec) {
      *reason = rel + ": " + ec.message();
      return false;
    }
    if (std::filesystem::is_directory(status)) {
      if (depth >= kMaxDepth) {
        scan.skipped.push_back(rel + ": folders nested too deep");
        continue;
      }
      if (!Scan(it->path(), rel + "/", depth + 1, scan, reason, cancel)) return false;
      continue;
    }
    if (!std::filesystem::is_regular_file(status)) {
      scan.skipped.push_back(rel + (std::filesystem::is_symlink(status) ? ": a link" : ": not an ordinary file"));
      continue;
    }
    if (!IsSafeRelativePath(rel)) {
      scan.skipped.push_back(rel + ": the name is not valid UTF-8 or holds control characters");
      continue;
    }
    SiteFile file{rel, it->path().string(), {}};
    std::string why;
    if (!HashFile(file.native, file.entry, &why)) {
      *reason = rel + ": " + why;
      return false;
    }
    scan.files.push_back(std::move(file));
  }
  if (ec) {
    *reason = (prefix.empty() ? folder.string() : prefix) + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr); }
Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }
void Sha256::Add(const void* data, std::size_t size) { EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data, size); }
std::string Sha256::FinishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr);
  return out;
}

std::string Sha256Hex(const void* data, std::size_t size) {
  Sha256 hash;
  hash.Add(data, size);
  return hash.FinishHex();
}

std::optional<SiteScan> ScanSiteFolder(const std::string& folder, std::string* reason,
                                       const std::atomic<bool>* cancel) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    *reason = folder + ": not a folder";
    return std::nullopt;
  }
  SiteScan scan;
  if (!Scan(folder, "", 0, scan, reason, cancel)) return std::nullopt;
  std::sort(scan.files.begin(), scan.files.end(), [](const SiteFile& a, const SiteFile& b) { return a.path < b.path; });
  std::sort(scan.skipped.begin(), scan.skipped.end());
  return scan;
}

}  // namespace domicra::publish
