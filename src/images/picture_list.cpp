#include "images/picture_list.h"

#include <algorithm>

#include "platform/fs.h"

namespace domicra {

static bool HasListedEnding(const QString& lowerName) {
  return lowerName.endsWith(QLatin1String(".jpg")) || lowerName.endsWith(QLatin1String(".jpeg")) ||
         lowerName.endsWith(QLatin1String(".gif"));
}

std::vector<PictureEntry> FillPictureList(const std::string& folder) {
  std::vector<PictureEntry> list;
  for (fs::FolderEntry& file : fs::ListOrdinaryFiles(folder)) {
    const std::string native = file.native.filename().native();
    QString shown = QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size())).toLower();
    if (!HasListedEnding(shown)) continue;
    // The name as a project file would store it (the folder list holds the file system's bytes).
    std::string name = fs::ProjectTextOfPath(file.name).value_or(std::string());
    list.push_back(PictureEntry{std::move(shown), std::move(name), file.representable, std::move(file.native)});
  }
  // Names that differ only in case keep a fixed order among themselves.
  std::sort(list.begin(), list.end(), [](const PictureEntry& a, const PictureEntry& b) {
    if (int c = QString::compare(a.shownName, b.shownName); c != 0) return c < 0;
    return a.native < b.native;
  });
  return list;
}

}  // namespace domicra
