// The settings file QV_Domicra.INI: one 1048-byte record with the four remembered folders.
#pragma once

#include <string>
#include <string_view>

#include "project/session.h"

namespace domicra {

inline constexpr char kSettingsFileName[] = "QV_Domicra.INI";
inline constexpr std::size_t kSettingsFolderSize = 260;
// Offsets of programFolder, pictureFolder, saveFolder and openFolder in the record (its first 8
// bytes are reserved).
inline constexpr std::size_t kSettingsFolderOffset[4] = {8, 268, 528, 788};

// Fills the four remembered folders from the settings file in startupFolder, or from their
// defaults (startupFolder with one trailing separator) when the file is missing, unreadable or a
// field is blank or damaged. Keeps the record in Session for WriteSettings.
void ReadSettings(Session& state);

// The reading rules on the bytes of a settings file (present) or of none (absent).
void ReadSettingsFrom(std::string_view bytes, bool present, Session& state);

// Writes the four folders into QV_Domicra.INI in programFolder, over the first 1048 bytes;
// the reserved bytes stay as read. False when nothing could be written.
bool WriteSettings(Session& state);

}  // namespace domicra
