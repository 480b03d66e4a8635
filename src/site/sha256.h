// SHA-256, as lower-case hex: the site record and the publish manifest name files by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace domicra {

// Incremental SHA-256 (OpenSSL's, with the processor's SHA instructions where it has them).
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

// True for what Sha256Hex makes: 64 lower-case hex digits.
bool IsSha256Hex(std::string_view text);

// SHA-256 of bytes as lower-case hex.
std::string Sha256Hex(const void* data, std::size_t size);
inline std::string Sha256Hex(std::string_view bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

// Size and SHA-256 of an ordinary file (a link or any other kind is refused), at most maxBytes.
struct FileDigest {
  std::uint64_t size = 0;
  std::string sha256;
  bool operator==(const FileDigest&) const = default;
};
std::optional<FileDigest> DigestOfFile(const std::filesystem::path& native, std::uint64_t maxBytes,
                                       std::string* reason = nullptr);

}  // namespace domicra
