// The project file (*.qvt): comment lines and "##KEY = value" lines, CR LF after every line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/app_state.h"

namespace domicra {

// The whole file as SaveProject writes it, dated with the given local date.
std::string ProjectFileText(const Listing& listing, LocalDate date);

// Writes the file safely (the old file stays whole on failure). False with the reason on failure.
bool WriteProjectFile(const std::string& path, const Listing& listing, LocalDate date, std::string* reason = nullptr);

// Applies every key line of the file's bytes to the listing; unknown lines are ignored and
// fields whose key does not appear keep their values.
void ReadProjectFile(std::string_view bytes, Listing& listing);

// Files shorter than this are refused.
inline constexpr std::size_t kMinProjectFileSize = 30;

// Files larger than this are refused unread: a project is a few kilobytes, and a foreign file of
// gigabytes must not exhaust memory (reading takes up to three times the file's size).
inline constexpr std::uint64_t kMaxProjectFileSize = std::uint64_t{128} << 20;

// Reads a project file from disk onto the listing as Open Project does. False when the file
// cannot be opened, is too short ("Bad file mode") or too large; the listing is then unchanged.
bool LoadProjectFile(const std::string& path, Listing& listing);

// The Save Project / Save Project As command.
void SaveProject(Program& p, bool saveAs);

// The Open Project command.
void LoadProject(Program& p);

}  // namespace domicra
