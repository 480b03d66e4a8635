// Files and folders for the program's logic: files and folders (fs.cpp), saves (saves.cpp), the
// site's staged replacement (staged.cpp), all writing through one temporary-name scheme
// (temporary.h). Paths are the file system's bytes (UTF-8 names on Linux), whatever letters they
// hold; only a path stored in a project file is Windows-1252, and PathOfProjectText makes it a
// path. Failures hand back the system's reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace domicra::fs {

// The file system's form of a program path, and back (always a value: any bytes are a path).
std::filesystem::path ToNative(std::string_view path);
std::optional<std::string> FromNative(const std::filesystem::path& path);

// A path as a project file holds it (a picture's, Windows-1252) made a path of the file system,
// and back: nullopt when a project cannot hold the path (a letter outside Windows-1252, or bytes
// that are not UTF-8).
std::string PathOfProjectText(std::string_view projectText);
std::optional<std::string> ProjectTextOfPath(std::string_view path);

// A path shown inside a message, which is a Windows-1252 text: a letter the code page lacks, or
// a byte that is not UTF-8, shows as '?'.
std::string PathForMessage(std::string_view path);

// True when the path names an existing ordinary file that is not hidden
// (hidden: the name begins with a full stop). An empty path is missing.
bool IsOrdinaryFile(std::string_view path);
bool IsFolder(std::string_view path);
bool Exists(std::string_view path);

// Why no file may be made at path, or "" when it may: nothing is there (a link to nothing
// included) or a regular file is. Links are followed, so a link to a device is refused as the
// device is. The reason names what is there, as in "it is a device, not a regular file".
std::string OutputTargetProblem(std::string_view path);

// Why path cannot be a folder to write into, or "" when it can: a folder is there (links
// followed) or nothing is. The reason names what is there, as in "it is a FIFO, not a folder".
std::string OutputFolderProblem(std::string_view path);

// Size of an existing file, nullopt when it cannot be read.
std::optional<std::uint64_t> FileSize(std::string_view path);

// Reads at most maxBytes from the start of a file.
bool ReadFileHead(std::string_view path, std::size_t maxBytes, std::string& bytes, std::string* reason = nullptr);

// Replaces a file safely: writes a temporary file in the same folder (temporary.h), flushes it to
// disk and renames it over the target only when complete, so the old file stays whole on any
// failure. Temporaries of the same target left by killed saves are removed.
bool ReplaceFileSafely(std::string_view path, std::string_view bytes, std::string* reason = nullptr);

// Writes bytes at offset 0 without cutting the file (its bytes beyond stay); creates it when absent.
bool OverwriteStart(std::string_view path, std::string_view bytes, std::string* reason = nullptr);

// Copies a whole file; an existing target is replaced and cut to the source's length. The kernel
// copies the blocks where it can (copy_file_range), otherwise they are read and written in pieces.
bool CopyWholeFile(std::string_view source, std::string_view target, std::string* reason = nullptr);

// Creates one folder (its parent must exist). True when it exists afterwards.
bool CreateFolder(std::string_view path, std::string* reason = nullptr);

// Creates a folder and any missing parents.
bool CreateFolders(std::string_view path, std::string* reason = nullptr);

struct FolderEntry {
  std::string name;  // the file system's bytes
  std::filesystem::path native;
  bool representable = true;  // false when a project file (Windows-1252) cannot hold the name
};

// Ordinary, non-hidden files of a folder (no sub-folders), in no particular order.
std::vector<FolderEntry> ListOrdinaryFiles(std::string_view folder);

// True when the folder holds at least one ordinary, non-hidden file.
bool HasOrdinaryFile(std::string_view folder);

// The system's text for an error number.
std::string ReasonText(int errorNumber);

// The process's current folder; nullopt when it cannot be read.
std::optional<std::string> CurrentFolder();
bool SetCurrentFolder(std::string_view folder);

// ---- Staged replacement, for the site generator: every new file is written completely under a
// temporary name beside its target and renamed into place afterwards. No fsync: a rename after a
// complete write already gives the old or the new file, and a site run writes thousands of them.

// Writes the bytes to a new temporary file beside the target (temporary.h); its path goes into
// temp. The file is created exclusively, so nothing planted under any name is written through.
bool WriteTemporary(std::string_view target, std::string_view bytes, std::string& temp, std::string* reason = nullptr);

// A regular file opened for reading, with its first bytes already read, so that a test of those
// bytes and a copy of the file read one and the same file. Any other kind of file (FIFO, device,
// folder) is refused at once, without waiting for a writer.
class SourceFile {
 public:
  SourceFile() = default;
  ~SourceFile();
  SourceFile(SourceFile&& other) noexcept;
  SourceFile& operator=(SourceFile&& other) noexcept;

  // Opens the file and reads at most headBytes from its start; false with the reason otherwise.
  bool Open(std::string_view path, std::size_t headBytes, std::string* reason = nullptr);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  const std::string& Head() const { return head_; }
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_, head_;
};

// Copies an open source file, from its start, into a new temporary file beside the target (as
// WriteTemporary). The first headBytes bytes of the copy itself go into *head, so the caller
// checks exactly the bytes it publishes. A source that is deleted or renamed over before the copy
// is complete fails it.
bool CopyToTemporary(const SourceFile& source, std::string_view target, std::string& temp, std::size_t headBytes,
                     std::string* head, std::string* reason = nullptr);

// Makes a new temporary name beside the target (as WriteTemporary) that is a hard link to the
// regular file source, which is itself never followed when it is a link. *stamp gets the linked
// file's stamp (its change time is that of the link). False with the reason when no link can be
// made (another file system, too many links, a source that is no regular file).
struct ContentStamp;
bool LinkToTemporary(std::string_view source, std::string_view target, std::string& temp, ContentStamp* stamp,
                     std::string* reason = nullptr);

// Renames a temporary file over its target; a symbolic link at the target is itself replaced.
bool RenameOver(std::string_view temp, std::string_view target, std::string* reason = nullptr);

// Removes a file (a temporary that is no longer needed); errors are ignored.
void RemoveFile(std::string_view path);

// What identifies a regular file's present content: it changes whenever the file is written,
// replaced or renamed over (the status-change time cannot be set back by a user).
struct ContentStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const ContentStamp&) const = default;
};

// Reads at most maxBytes from the start of a regular file; any other kind of file (FIFO, device,
// folder) is refused at once, without waiting for a writer. *stamp gets the stamp of the file
// that was opened, taken before its bytes were read.
bool ReadRegularFileHead(std::string_view path, std::size_t maxBytes, std::string& bytes, std::string* reason = nullptr,
                         ContentStamp* stamp = nullptr);

// The stamp of a regular file (after links); nullopt for a missing file or any other kind.
std::optional<ContentStamp> RegularFileStamp(std::string_view path);

// True when the path itself (not what it points to) is a symbolic link.
bool IsSymbolicLink(std::string_view path);

}  // namespace domicra::fs

// --- Reading and saving the files the user names (project files) ---

namespace domicra::fs {

// What identifies a file's content on disk: a program that rewrites or replaces the file changes it.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path names, links followed; nullopt when there is none.
std::optional<FileStamp> StampOf(std::string_view path);

enum class ReadOutcome { Read, Failed, NotRegular, TooLarge };

// Reads a regular file of at most maxBytes. A FIFO, device or folder is refused without waiting on
// it; reading stops after maxBytes + 1 bytes whatever size the file system reports. *stamp gets
// the stamp of the file that was read. The system's reason goes to *reason on Failed.
ReadOutcome ReadRegularFile(std::string_view path, std::uint64_t maxBytes, std::string& bytes,
                            std::string* reason = nullptr, FileStamp* stamp = nullptr);

// An exclusive lock on the folder of the file a path names (links followed), held while a file
// there is read, changed and written back, so that the saves of cooperating processes (the window,
// domicra-site set) take turns. Waits up to waitMilliseconds for another holder. Where the file
// system offers no locks the save goes on unlocked.
class SaveLock {
 public:
  explicit SaveLock(std::string_view path, int waitMilliseconds = 10000);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  // True when another process held the folder for the whole wait.
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

// Saves a file that the user named; the old file stays whole on any failure.
// - A symbolic link is followed: the file it names is replaced and the link stays.
// - The file keeps its owner, group and permission bits. A file with several hard links, or one
//   whose owner this user cannot give to a new file, is overwritten in place from a complete,
//   flushed copy, so its links and owner stay.
// - A read-only file (by its permission bits, also for root), a folder, a FIFO or a device is
//   refused.
// - With expected given, an existing file whose stamp differs is refused: another program changed
//   it since it was read or saved.
// *written gets the stamp of the saved file.
bool SaveFileSafely(std::string_view path, std::string_view bytes, std::string* reason = nullptr,
                    const FileStamp* expected = nullptr, FileStamp* written = nullptr);

// The reason texts of SaveFileSafely's own refusals.
inline constexpr const char* kReadOnlyReason = "the file is read-only";
inline constexpr const char* kNotRegularReason = "not a regular file (a device, FIFO or socket)";
inline constexpr const char* kChangedOnDiskReason =
    "the file was changed by another program since it was opened or last saved here";

// Where the running program looks for what is installed with it: its own folder (the build's
// stage/), then `relativeToPrefix` under the folder above it (bin/.. of an installation, also one
// moved or installed under another prefix). Empty when the program's path cannot be read.
std::vector<std::filesystem::path> ProgramFolders(std::string_view relativeToPrefix);

}  // namespace domicra::fs
