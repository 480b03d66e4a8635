// The manifest that a publish leaves at the destination: which files this program put there, with
// each file's size and SHA-256. It is how a later publish knows what the destination holds and
// which files it may remove.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace domicra::publish {

inline constexpr char kManifestName[] = ".domicra-publish.json";
// A manifest larger than this is refused rather than read.
inline constexpr std::size_t kManifestMaxBytes = 8u << 20;

struct FileEntry {
  std::uint64_t size = 0;
  // Lower-case hex; empty while the file is claimed but its upload has not finished.
  std::string sha256;
  // What identified the local file that was sent (LocalStamp, lower-case hex), empty when unknown:
  // a later publish that finds the same stamp takes size and SHA-256 from here without reading it.
  std::string stamp = {};
  bool operator==(const FileEntry&) const = default;
  bool SameBytes(const FileEntry& other) const { return size == other.size && sha256 == other.sha256; }
};

// Relative paths with '/' between folders, UTF-8.
using Manifest = std::map<std::string, FileEntry>;

// True for a relative path this program may write or remove at a destination: UTF-8, parts
// separated by single '/', none empty, none beginning with '.', no control characters.
bool IsSafeRelativePath(std::string_view path);

// The folders and name of a relative path, '/' between them (empty parts skipped).
std::vector<std::string> PathParts(const std::string& path);

// The manifest as JSON text (UTF-8, sorted by path, a line per file).
std::string ManifestToJson(const Manifest& manifest);

// Reads a manifest. On failure returns nullopt and puts the reason into *reason; a manifest that
// names an unsafe path is refused as a whole.
std::optional<Manifest> ManifestFromJson(std::string_view json, std::string* reason);

}  // namespace domicra::publish
