/*
 * Converts a manifest map to JSON text and back, and checks and splits the relative paths it
 * names. ManifestFromJson trusts nothing in the text: it refuses oversized or over-nested input
 * before parsing, then checks format, version and every entry, and one bad entry refuses the whole
 * manifest. ManifestToJson writes the entries in the map's key order, escaping paths and hashes
 * through the JSON library. PathParts is the splitter that the destination code uses to walk
 * folders one name at a time.
 */
#include "publish/manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/text.h"

#include "platform/cp1252.h"

namespace domicra::publish {

namespace {

// An empty string passes, so an empty sha256 is left for the length test in ManifestFromJson to
// accept or refuse.
bool IsLowerHex(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A manifest is three levels deep; deeper text is refused before the parser builds it.
constexpr int kMaxDepth = 8;


}  // namespace

// Worked cases: "a/b.txt" passes; "a//b" and "a/" fail on an empty part; "../x", "a/.git" and "."
// fail on the leading dot.
bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 4096 || !IsValidUtf8(path)) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // One leading-dot test refuses ".", ".." and hidden names alike, so no path can climb out of
    // the destination.
    if (part.empty() || part[0] == '.' || part.size() > 255) return false;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// "/a//b/" gives {"a", "b"} and "" gives an empty vector; the loop runs while start <= size so the
// part after the last slash is still taken.
std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string ManifestToJson(const Manifest& manifest) {
  // Written by hand around the library's escaping so the file reads as one line per file.
  std::string out = "{\n  \"format\": \"domicra-publish\",\n  \"version\": 1,\n  \"files\": {";
  bool first = true;
  for (const auto& [path, entry] : manifest) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += nlohmann::json(path).dump();
    out += ": {\"size\": " + std::to_string(entry.size) + ", \"sha256\": " + nlohmann::json(entry.sha256).dump();
    if (!entry.stamp.empty()) out += ", \"stamp\": " + nlohmann::json(entry.stamp).dump();
    out += "}";
  }
  // An empty manifest closes as "files": {} on the same line; otherwise the closing brace goes on
  // a line of its own.
  out += first ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

std::optional<Manifest> ManifestFromJson(std::string_view json, std::string* reason) {
  auto fail = [&](const std::string& why) -> std::optional<Manifest> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  // Size and nesting are checked on the raw text, so oversized or deeply nested input is refused
  // before the parser allocates anything for it.
  if (json.size() > kManifestMaxBytes) return fail("it is larger than " + std::to_string(kManifestMaxBytes) + " bytes");
  if (JsonNestingDepth(json) > kMaxDepth) return fail("it is nested deeper than a publish manifest");
  // Every access below checks the type first: the file comes from the server and may hold anything.
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("it is not a JSON object");
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != "domicra-publish")
    return fail("it is not a publish manifest");
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != 1)
    return fail("its version is not 1");
  auto files = doc.find("files");
  if (files == doc.end() || !files->is_object()) return fail("it has no \"files\" object");
  Manifest manifest;
  for (const auto& [path, value] : files->items()) {
    if (!IsSafeRelativePath(path)) return fail("it names an unsafe path \"" + path + "\"");
    if (!value.is_object()) return fail("the entry of " + path + " lacks a size or a sha256");
    auto size = value.find("size");
    auto sha = value.find("sha256");
    // is_number_unsigned refuses negative and fractional sizes, so get<std::uint64_t> below cannot
    // wrap.
    if (size == value.end() || !size->is_number_unsigned() || sha == value.end() || !sha->is_string())
      return fail("the entry of " + path + " lacks a size or a sha256");
    FileEntry entry;
    entry.size = size->get<std::uint64_t>();
    entry.sha256 = sha->get_ref<const std::string&>();
    // A sha256 is either empty (a claimed, unfinished entry) or exactly 64 lower-case hex digits;
    // 63 digits, or upper case, are refused.
    if (!IsLowerHex(entry.sha256) || (entry.sha256.size() != 64 && !entry.sha256.empty()))
      return fail("the sha256 of " + path + " is not 64 hex digits");
    if (auto stamp = value.find("stamp"); stamp != value.end()) {
      // A stamp is accepted only beside a full sha256, since a later publish takes the hash from
      // the entry when the stamp matches.
      if (!stamp->is_string() || stamp->get_ref<const std::string&>().size() != 64 ||
          !IsLowerHex(stamp->get_ref<const std::string&>()) || entry.sha256.empty())
        return fail("the stamp of " + path + " is not 64 hex digits beside a sha256");
      entry.stamp = stamp->get_ref<const std::string&>();
    }
    manifest[path] = entry;
  }
  return manifest;
}

}  // namespace domicra::publish
