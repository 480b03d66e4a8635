// Where a site is published to: a folder on this machine or an SFTP server. Paths are relative to
// the destination's root, '/' between folders, UTF-8. Reasons say why; the caller names the file.
#pragma once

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
};

enum class ReadResult { Ok, Absent, Failed };

class Destination {
 public:
  virtual ~Destination() = default;
  // For messages: the folder or sftp://user@host:port/path.
  virtual std::string Describe() const = 0;
  // Connects (and checks the server, logs in); a missing root folder is no error yet.
  virtual bool Open(std::string* reason) = 0;
  virtual ReadResult ReadFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                              std::string* reason) = 0;
  // Makes a folder and its missing parents ("" is the root).
  virtual bool MakeFolders(const std::string& path, std::string* reason) = 0;
  virtual std::unique_ptr<FileWriter> Create(const std::string& path, std::string* reason) = 0;
  // Renames over an existing target in one step.
  virtual bool Rename(const std::string& from, const std::string& to, std::string* reason) = 0;
  // True when the file is gone afterwards (also when it was not there).
  virtual bool Remove(const std::string& path, std::string* reason) = 0;
  // Bytes the destination can still take, when it can tell.
  virtual std::optional<std::uint64_t> FreeBytes() = 0;
};

}  // namespace domicra::publish
