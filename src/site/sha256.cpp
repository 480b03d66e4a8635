#include "site/sha256.h"

#include <fcntl.h>
// The digest functions below the EVP layer: EVP loads OpenSSL's providers on first use, 1 to 2 ms
// of every process's start, more than all of a classic run's own work. These are the same code
// (with the processor's SHA instructions) and stay in OpenSSL 3.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <memory>

namespace domicra {

Sha256::Sha256() : ctx_(new SHA256_CTX) { SHA256_Init(static_cast<SHA256_CTX*>(ctx_)); }
Sha256::~Sha256() { delete static_cast<SHA256_CTX*>(ctx_); }
void Sha256::Add(const void* data, std::size_t size) { SHA256_Update(static_cast<SHA256_CTX*>(ctx_), data, size); }
std::string Sha256::FinishHex() {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_Final(digest, static_cast<SHA256_CTX*>(ctx_));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * SHA256_DIGEST_LENGTH);
  for (unsigned char byte : digest) {
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  SHA256_Init(static_cast<SHA256_CTX*>(ctx_));
  return out;
}

bool IsSha256Hex(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string Sha256Hex(const void* data, std::size_t size) {
  Sha256 hash;
  hash.Add(data, size);
  return hash.FinishHex();
}

std::optional<FileDigest> DigestOfFile(const std::filesystem::path& native, std::uint64_t maxBytes,
                                       std::string* reason) {
  auto fail = [&](std::string why) -> std::optional<FileDigest> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno == ELOOP ? "a link" : std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not an ordinary file");
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  Sha256 hash;
  // Not cleared first: a small file does not pay for zeroing a large buffer.
  const std::size_t capacity =
      static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size) + 1, 1u << 20));
  std::unique_ptr<char[]> buffer(new char[capacity]);
  FileDigest digest;
  while (true) {
    ssize_t n = ::read(fd, buffer.get(), capacity);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(std::strerror(error));
    }
    if (n == 0) break;
    digest.size += static_cast<std::uint64_t>(n);
    if (digest.size > maxBytes) {
      ::close(fd);
      return fail("grew beyond " + std::to_string(maxBytes) + " bytes while read");
    }
    hash.Add(buffer.get(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  digest.sha256 = hash.FinishHex();
  return digest;
}

}  // namespace domicra
