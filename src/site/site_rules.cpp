#include "site/site_rules.h"

#include <chrono>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/fs.h"
#include "platform/paths.h"

namespace domicra::site {

std::string_view PageBgColor(int htmlColorIndex) {
  static constexpr std::string_view kColours[] = {"#ffffe0", "#ffffff", "#e5e8f7", "#fffde8",
                                                  "#cff3b1", "#e5f6ff", "#c0c0c0"};
  if (htmlColorIndex < 0 || htmlColorIndex > 6) return {};
  return kColours[htmlColorIndex];
}

std::string ImageFolder(std::string_view htmlOutputFolder) {
  size_t end = htmlOutputFolder.size();
  while (end > 0 && IsPathSeparator(htmlOutputFolder[end - 1])) --end;
  std::string folder(htmlOutputFolder.substr(0, end));
  folder += kPathSeparator;
  folder += "ImagexOut";
  return folder;
}

std::string_view PictureExt(std::string_view path) {
  size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

bool IsPictureHead(std::string_view head) {
  auto begins = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
  if (begins("\xFF\xD8\xFF")) return true;                                              // JPEG
  if (begins("GIF87a") || begins("GIF89a")) return true;                                // GIF
  if (begins("\x89PNG\r\n\x1A\n")) return true;                                         // PNG
  if (begins("BM") && head.size() >= 6) return true;                                    // BMP (with its size field)
  if (begins("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP") return true;  // WebP
  return false;
}

bool HasControlByte(std::string_view path) {
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

namespace {

// False for a path that cannot name a picture: empty, with a control byte, or with a hidden name
// (which counts as missing, as in a folder listing).
bool PicturePathAllowed(std::string_view path) {
  if (path.empty() || HasControlByte(path)) return false;
  size_t slash = path.find_last_of(kPathSeparator);
  size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  return !(name < path.size() && path[name] == '.');
}

}  // namespace

bool OpenPicture(std::string_view path, fs::SourceFile& file) {
  file.Close();
  if (!PicturePathAllowed(path)) return false;
  if (file.Open(path, kPictureHeadBytes) && IsPictureHead(file.Head())) return true;
  file.Close();
  return false;
}

bool PictureExists(std::string_view path) {
  if (!PicturePathAllowed(path)) return false;
  // The file is looked at anew on every call; its first bytes are read again only when it changed
  // since they were last read (the generator tests the same pictures many times per run, and batch
  // the same site images for every listing). The copy checks the bytes it copies in any case.
  struct Known {
    fs::ContentStamp stamp;
    bool picture;
  };
  // Looked up by the path's text without making a key of it.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  static thread_local std::unordered_map<std::string, Known, Hash, std::equal_to<>> known;
  auto it = known.find(path);
  if (it != known.end()) {
    auto stamp = fs::RegularFileStamp(path);
    if (!stamp) return false;
    if (it->second.stamp == *stamp) return it->second.picture;
  }
  // A path not remembered is opened at once: the stamp comes with the open, without a look first.
  static thread_local std::string head;
  fs::ContentStamp stamp;
  if (!fs::ReadRegularFileHead(path, kPictureHeadBytes, head, nullptr, &stamp)) {
    if (it != known.end()) known.erase(it);
    return false;
  }
  const bool picture = IsPictureHead(head);
  // File times advance in coarse ticks: a file changed within the last second could change again
  // without a new stamp, so it is not remembered until it has been still for longer.
  const auto now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (now - stamp.changedNs < 1000000000) {
    if (it != known.end()) known.erase(it);
    return picture;
  }
  if (it != known.end()) {
    it->second = {stamp, picture};
    return picture;
  }
  if (known.size() >= 1024) known.clear();
  known.emplace(std::string(path), Known{stamp, picture});
  return picture;
}

std::string_view MainPageName(std::string_view htmlOutputPath) {
  for (size_t i = htmlOutputPath.size(); i > 0; --i)
    if (IsPathSeparator(htmlOutputPath[i - 1])) return htmlOutputPath.substr(i);
  return htmlOutputPath;
}

bool CopyWhole(std::string_view source, std::string_view target, std::string* reason) {
  return fs::CopyWholeFile(source, target, reason);
}

}  // namespace domicra::site
