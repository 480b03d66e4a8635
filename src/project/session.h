// What the program remembers besides the listing: its folders, the attached file and its stamp,
// the last site's main page and the picture slot on show. One lives from start-up to exit.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/fs.h"

namespace domicra {

inline constexpr std::size_t kSettingsRecordSize = 1048;

struct Session {
  std::string startupFolder;                  // current folder at start-up, as the system reports it
  std::string manualFolder;                   // startupFolder without trailing separators, at most 255 characters
  std::string programFolder;                  // remembered folder 1: data folder, ends with a separator
  std::string pictureFolder;                  // remembered folder 2: the picture dialog's folder
  std::string saveFolder;                     // remembered folder 3: where projects and sites are saved
  std::string openFolder;                     // remembered folder 4: where projects are opened from
  std::string projectPath;                    // the attached project file; empty when none is
  std::optional<fs::FileStamp> projectStamp;  // the attached file as last read or saved here
  std::string htmlOutputPath;                 // main page of the last site run
  std::string htmlOutputFolder;               // its folder, ending with a separator
  std::string copyDigestsFile;                // the user's cache of picture copies' digests; empty: none
  int currentImageSlot = 0;                   // slot the picture dialog edits, 0..8
  std::array<char, kSettingsRecordSize> settingsRecord{};  // the settings file as read, written back at the end
};

}  // namespace domicra
