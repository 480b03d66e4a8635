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

bool PictureExists(std::string_view path) { return fs::IsOrdinaryFile(path); }

std::string_view MainPageName(std::string_view htmlOutputPath) {
  for (size_t i = htmlOutputPath.size(); i > 0; --i)
    if (IsPathSeparator(htmlOutputPath[i - 1])) return htmlOutputPath.substr(i);
  return htmlOutputPath;
}

bool CopyWhole(std::string_view source, std::string_view target, std::string* reason) {
  return fs::CopyWholeFile(source, target, reason);
}

}  // namespace domicra::site
