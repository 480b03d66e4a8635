#include "publish/manifest.h"

#include <nlohmann/json.hpp>

#include "listing/cp1252.h"

namespace domicra::publish {

namespace {

bool IsLowerHex(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 4096 || !IsValidUtf8(path)) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part[0] == '.' || part.size() > 255) return false;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string ManifestToJson(const Manifest& manifest) {
  // Written by hand around the library's escaping so the file reads as one line per file.
  std::string out = "{\n  \"format\": \"domicra-publish\",\n  \"version\": 1,\n  \"files\": {";
  bool first = true;
  for (const auto& [path, entry] : manifest) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += nlohmann::json(path).dump();
    out += ": {\"size\": " + std::to_string(entry.size) + ", \"sha256\": " + nlohmann::json(entry.sha256).dump() + "}";
  }
  out += first ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

std::optional<Manifest> ManifestFromJson(std::string_view json, std::string* reason) {
  auto fail = [&](const std::string& why) -> std::optional<Manifest> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (json.size() > kManifestMaxBytes) return fail("it is larger than " + std::to_string(kManifestMaxBytes) + " bytes");
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("it is not a JSON object");
  if (doc.value("format", std::string()) != "domicra-publish") return fail("it is not a publish manifest");
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<long long>() != 1)
    return fail("its version is not 1");
  if (!doc.contains("files") || !doc["files"].is_object()) return fail("it has no \"files\" object");
  Manifest manifest;
  for (const auto& [path, value] : doc["files"].items()) {
    if (!IsSafeRelativePath(path)) return fail("it names an unsafe path \"" + path + "\"");
    if (!value.is_object() || !value.contains("size") || !value["size"].is_number_unsigned() ||
        !value.contains("sha256") || !value["sha256"].is_string())
      return fail("the entry of " + path + " lacks a size or a sha256");
    FileEntry entry;
    entry.size = value["size"].get<std::uint64_t>();
    entry.sha256 = value["sha256"].get<std::string>();
    if (!IsLowerHex(entry.sha256) || (entry.sha256.size() != 64 && !entry.sha256.empty()))
      return fail("the sha256 of " + path + " is not 64 hex digits");
    manifest[path] = entry;
  }
  return manifest;
}

}  // namespace domicra::publish
