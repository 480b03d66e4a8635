// The one temporary-name scheme of the file layer and of publishing: a file is written under ".~"
// and twelve hex digits in its target's folder, created exclusively, and renamed into place.
// Hidden, so a served or published folder shows no half-written file under a real name; short
// whatever the target's name, so a 255-byte name still has one; tied to its target by its last six
// digits, a check over the target's name and the first six, so a save finds the leftovers of its
// own interrupted runs and never takes a user's file for one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace domicra::fs {

inline constexpr std::size_t kTemporaryNameLength = 14;

// The temporary name for a target's file name (its last part) and a salt (its low 24 bits count).
std::string TemporaryName(std::string_view targetName, std::uint32_t salt);

// True when name has the scheme's shape.
bool IsTemporaryName(std::string_view name);

// True when name is a temporary of the target with that file name.
bool IsTemporaryOf(std::string_view name, std::string_view targetName);

// The path of a temporary beside target: the target's folder part and a temporary name.
std::string TemporaryPathFor(std::string_view target, std::uint32_t salt);

// A temporary path beside target under a fresh random salt, for a caller that makes the file
// itself (a hard link, say) and tries again on EEXIST.
std::string FreshTemporaryPathFor(std::string_view target);

// Creates a new temporary file beside target under a fresh random name, exclusively and never
// through a link; access is O_WRONLY or O_RDWR. Its path goes into temp. The descriptor, or -1
// with err set.
int CreateTemporaryFile(std::string_view target, int access, mode_t mode, std::string& temp, int& err);

// Creates the file name in an open folder exclusively and never through a link (O_EXCL |
// O_NOFOLLOW), for callers that walk folders by descriptor. The descriptor, or -1 with err set.
int CreateExclusiveAt(int folder, const char* name, int access, mode_t mode, int& err);

}  // namespace domicra::fs
