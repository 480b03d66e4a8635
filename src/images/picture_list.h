// The pictures of a folder as the image slot dialog lists them.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace domicra {

struct PictureEntry {
  QString shownName;             // the name in lower case, as the list shows it
  std::string name;              // the real name (Windows-1252); empty when it cannot be held
  bool representable = true;     // false when Windows-1252 cannot hold the real name
  std::filesystem::path native;  // the real file
};

// The .jpg, .jpeg and .gif files of a folder (endings in any case; ordinary, non-hidden files
// only; bitmaps are not listed), sorted by their lower-case names. Each entry keeps the real file,
// so a lower-cased name still finds it on a file system where case counts.
std::vector<PictureEntry> FillPictureList(const std::string& folder);

}  // namespace domicra
