// Where a site is published to: a folder on this machine or an SFTP server. Paths are relative to
// the destination's root, '/' between folders, UTF-8. Reasons say why; the caller names the file.
//
// Below the root nothing is followed: a link or a non-folder met on the way to a path means the
// path is not there (reading, removing) or is replaced by a folder (MakeFolders removes a link,
// never a file), and the last part is never opened through a link, a FIFO or a device.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace domicra::publish {

// One file being written; dropped without Finish() it leaves a partial file behind under its
// (temporary) name.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual bool Write(const char* data, std::size_t size, std::string* reason) = 0;
  // Flushes to the destination's disk where it can and closes.
  virtual bool Finish(std::string* reason) = 0;
  // Closes without flushing, for a destination that flushes many files at once (SyncAll).
  virtual bool Close(std::string* reason) { return Finish(reason); }
  // Up to size bytes straight from a file of this machine at its position, without passing
  // through the caller: the count (0 at its end), -1 with a reason, or nullopt when this writer
  // cannot (the caller then reads and writes).
  virtual std::optional<long long> CopyFrom(int /*fd*/, std::size_t /*size*/, std::string* /*reason*/) {
    return std::nullopt;
  }
};

// One ordinary file being read.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Up to size bytes into data: the count, 0 at the end, -1 with a reason.
  virtual long long Read(char* data, std::size_t size, std::string* reason) = 0;
};

enum class ReadResult { Ok, Absent, Failed };

enum class EntryType { Absent, File, Folder, Link, Other };

struct Entry {
  EntryType type = EntryType::Absent;
  std::uint64_t size = 0;  // for a file
};

class Destination {
 public:
  virtual ~Destination() = default;
  // For messages: the folder or sftp://user@host:port/path.
  virtual std::string Describe() const = 0;
  // A flag that, once set, ends whatever request is waiting (connecting included); set before Open.
  virtual void SetCancelFlag(const std::atomic<bool>*) {}
  // Connects (and checks the server, logs in); a missing root folder is no error yet.
  virtual bool Open(std::string* reason) = 0;
  // What is at a path, links not followed; Absent also when a folder on the way is missing, a link
  // or not a folder. nullopt with a reason when it cannot be told.
  virtual std::optional<Entry> Inspect(const std::string& path, std::string* reason) = 0;
  // Opens an ordinary file; a link, folder, FIFO or device is refused (Failed) without opening it.
  virtual ReadResult OpenRead(const std::string& path, std::unique_ptr<FileReader>* reader, std::uint64_t* size,
                              std::string* reason) = 0;
  // Makes a folder and its missing parents ("" is the root); a link where a folder belongs is
  // removed and replaced.
  virtual bool MakeFolders(const std::string& path, std::string* reason) = 0;
  // Creates a new file in an existing folder; fails when anything, a link included, has the name.
  virtual std::unique_ptr<FileWriter> CreateExclusive(const std::string& path, std::string* reason) = 0;
  // Renames within one folder over an existing file or link in one step (never onto a folder).
  virtual bool Rename(const std::string& from, const std::string& to, std::string* reason) = 0;
  // Removes a file or a link itself. True when nothing is there afterwards (also when it was not
  // there, or a folder on the way is a link).
  virtual bool Remove(const std::string& path, std::string* reason) = 0;
  // True when files written are better flushed all at once: the caller closes them unflushed
  // (FileWriter::Close), then calls SyncAll once before it renames them into place.
  virtual bool SyncsAtOnce() const { return false; }
  // Makes everything written so far durable.
  virtual bool SyncAll(std::string* /*reason*/) { return true; }
  // True when renames and removals reach the disk in the order they were made (a journalling file
  // system): one SyncAll of every file and both manifests, then the renames, then leaves each file
  // old or new and the manifest never ahead of the files after a crash.
  virtual bool KeepsNameOrder() { return false; }
  // Bytes the destination can still take, when it can tell.
  virtual std::optional<std::uint64_t> FreeBytes() = 0;
};

}  // namespace domicra::publish
