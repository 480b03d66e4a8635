#include "site/site_rules.h"

#include "listing/text.h"
#include "platform/fs.h"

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
  if (begins("\xFF\xD8\xFF")) return true;                                   // JPEG
  if (begins("GIF87a") || begins("GIF89a")) return true;                      // GIF
  if (begins("\x89PNG\r\n\x1A\n")) return true;                              // PNG
  if (begins("BM") && head.size() >= 6) return true;                          // BMP (with its size field)
  if (begins("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP") return true;  // WebP
  return false;
}

bool HasControlByte(std::string_view path) {
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool PictureExists(std::string_view path) {
  if (HasControlByte(path) || !fs::IsOrdinaryFile(path)) return false;
  std::string head;
  return fs::ReadRegularFileHead(path, kPictureHeadBytes, head) && IsPictureHead(head);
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
