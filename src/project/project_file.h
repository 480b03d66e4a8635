// The project file (*.qvt): comment lines and "##KEY = value" lines, CR LF after every line.
// The format alone: it reads, writes and checks, and returns what went wrong; the commands that
// ask and show messages are in commands/project_commands.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"
#include "platform/fs.h"
#include "platform/platform.h"

namespace domicra {

// The whole file as SaveProject writes it, dated with the given local date.
std::string ProjectFileText(const Listing& listing, LocalDate date);

// Writes the file safely (the old file stays whole on failure). False with the reason on failure.
// Values that would not read back (CheckProjectValues) are refused with their keys. The file is
// saved through fs::SaveFileSafely: links followed, owner and mode kept; with expected given, a
// file changed on disk since is refused. *written gets the saved file's stamp.
bool WriteProjectFile(const std::string& path, const Listing& listing, LocalDate date, std::string* reason = nullptr,
                      const fs::FileStamp* expected = nullptr, fs::FileStamp* written = nullptr);

// Applies every key line of the file's bytes to the listing; "##DOMICRA_..." lines of keys this
// version does not know replace the listing's unknownLines (to be written back in place), other
// unknown lines are ignored and
// fields whose key does not appear keep their values. Lines end at CR (a LF right after it
// belongs to the line end); in a file that holds no CR at all, lines end at LF. Returns how many
// lines named one of the 64 keys or an extension key.
std::size_t ReadProjectFile(std::string_view bytes, Listing& listing);

// Files shorter than this are refused.
inline constexpr std::size_t kMinProjectFileSize = 30;

// Files larger than this are refused unread: a project is a few kilobytes, and a foreign file of
// gigabytes must not exhaust memory (reading takes up to three times the file's size).
inline constexpr std::uint64_t kMaxProjectFileSize = std::uint64_t{128} << 20;

// The reason given for a file in which no line names a field.
inline constexpr const char* kNoFieldsReason = "no Domicra fields found";

// Reads a project file from disk onto the listing as Open Project does. False with the reason when
// the file cannot be opened, is no regular file, is too short or too large, or names no field;
// the listing is then unchanged. *stamp gets the stamp of the file that was read.
bool LoadProjectFile(const std::string& path, Listing& listing, std::string* reason = nullptr,
                     fs::FileStamp* stamp = nullptr);

// A value that would not read back as it was written.
struct ValueProblem {
  std::optional<FieldId> field;        // one of the 64 fields,
  std::optional<Extension> extension;  // or an extension setting
  std::string key;                     // its key, without "##"
  std::string reason;
};

// The values of the listing that the file would not give back: a line break in a one-line
// value, a line of a multi-line value that would read as a key line or as one of the writer's
// comment lines, a line break other than CR LF in a multi-line value, and Ctrl+Z, which ends a
// file's data. Spaces around a value are not counted: reading trims them by design.
std::vector<ValueProblem> CheckProjectValues(const Listing& listing);

}  // namespace domicra
