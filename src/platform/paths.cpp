/*
 * Splits and trims path texts by scanning backwards for the separator; nothing here touches the
 * disk.
 */
#include "platform/paths.h"

namespace domicra {

// Scanning from the end, the first separator met is the last one: "a/b/c.txt" gives "a/b/".
std::string FolderOf(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return std::string(path.substr(0, i));
  return {};
}

std::string FileNameOf(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return std::string(path.substr(i));
  return std::string(path);
}

std::string StripTrailingSeparators(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;
  return std::string(path.substr(0, end));
}

// Stripping first means "x//" and "x" both give "x/"; an empty path gives "/".
std::string WithOneTrailingSeparator(std::string_view path) { return StripTrailingSeparators(path) + kPathSeparator; }

}  // namespace domicra
