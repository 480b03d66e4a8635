// Path texts: the program's paths are the file system's bytes, split and joined here without
// touching the disk (src/platform/fs.h does that).
#pragma once

#include <string>
#include <string_view>

namespace domicra {

// The path separator: the program is built for POSIX systems only.
inline constexpr char kPathSeparator = '/';
inline bool IsPathSeparator(char c) { return c == '/'; }

// Text of a path up to and including its last separator; empty when it has none.
std::string FolderOf(std::string_view path);

// Text of a path after its last separator; the whole path when it has none.
std::string FileNameOf(std::string_view path);

// A path without its trailing separators.
std::string StripTrailingSeparators(std::string_view path);

// A folder path ending in exactly one separator.
std::string WithOneTrailingSeparator(std::string_view path);

}  // namespace domicra
