#include "project/settings.h"

#include <cstring>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace domicra {

namespace {

std::string* FolderField(Session& s, int i) {
  std::string* fields[4] = {&s.programFolder, &s.pictureFolder, &s.saveFolder, &s.openFolder};
  return fields[i];
}

std::string SettingsPathIn(const std::string& folder) {
  return StripTrailingSeparators(folder) + kPathSeparator + kSettingsFileName;
}

}  // namespace

void ReadSettings(Session& state) {
  std::string path = SettingsPathIn(state.startupFolder);
  std::string bytes;
  bool present = fs::Exists(path);
  if (present) fs::ReadFileHead(path, kSettingsRecordSize, bytes);
  ReadSettingsFrom(bytes, present, state);
}

void ReadSettingsFrom(std::string_view bytes, bool present, Session& state) {
  const std::string defaultFolder = WithOneTrailingSeparator(state.startupFolder);
  state.settingsRecord.fill(0);
  std::memcpy(state.settingsRecord.data(), bytes.data(), std::min(bytes.size(), kSettingsRecordSize));

  for (int i = 0; i < 4; ++i) {
    std::string* folder = FolderField(state, i);
    if (!present) {
      *folder = defaultFolder;
      continue;
    }
    std::string field =
        Trim(std::string_view(state.settingsRecord.data() + kSettingsFolderOffset[i], kSettingsFolderSize));
    // A blank field or one holding zero bytes (a short or damaged file) falls back to the default,
    // so a damaged file cannot leave the program without its data folder.
    // The file keeps Windows-1252 texts; the program's folders are the file system's bytes.
    if (field.empty() || field.find('\0') != std::string::npos)
      *folder = defaultFolder;
    else
      *folder = fs::PathOfProjectText(field);
  }
}

bool WriteSettings(Session& state) {
  for (int i = 0; i < 4; ++i) {
    // A folder the file's Windows-1252 cannot hold is not remembered: its field keeps what it had.
    const std::optional<std::string> stored = fs::ProjectTextOfPath(*FolderField(state, i));
    if (!stored) continue;
    const std::string& folder = *stored;
    char* dest = state.settingsRecord.data() + kSettingsFolderOffset[i];
    size_t n = std::min(folder.size(), kSettingsFolderSize);
    std::memcpy(dest, folder.data(), n);
    std::memset(dest + n, ' ', kSettingsFolderSize - n);
  }
  std::string path = SettingsPathIn(state.programFolder);
  // A folder text with a zero byte reaches the system cut there.
  path = path.substr(0, path.find('\0'));
  if (path.empty()) return false;
  return fs::OverwriteStart(path, std::string_view(state.settingsRecord.data(), kSettingsRecordSize));
}

}  // namespace domicra
