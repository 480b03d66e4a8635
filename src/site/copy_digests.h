// Digests of copied pictures by the stamp of the file they were copied from (SourceStamp). A run
// that copies a source it has seen before, unchanged, takes the copy's digest from here instead of
// hashing the copy again: hashing the photos costs more than copying them. Kept for a batch in
// memory, and between runs in a small file of the user's cache, as git's index keeps each file's
// status beside its hash. A wrong entry can only make a publish refuse the site (its file would
// not be as the record says), never publish other bytes.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "site/sha256.h"

namespace domicra::site {

class CopyDigests {
 public:
  // The file keeps at most this many entries (the newest), and is refused when larger than
  // kMaxFileBytes.
  static constexpr std::size_t kMaxEntries = 2048;
  static constexpr std::size_t kMaxFileBytes = 512u << 10;

  std::optional<FileDigest> Find(const std::string& stamp) const;
  // Remembers a copy's digest. Only a stamp whose times are over two seconds old goes to the file:
  // a write within the same tick of the clock can leave a file's times as they were.
  void Remember(const std::string& stamp, const FileDigest& digest);

  // Reads the entries of a file written by Save: an ordinary file of at most kMaxFileBytes. A
  // missing file is no fault; a file of another kind or format is ignored (false with the
  // reason), lines that do not parse are left out. Entries already known stay.
  bool Load(const std::string& path, std::string* reason = nullptr);
  // Writes the lasting entries to path (a temporary file renamed into place, the folder made when
  // missing), only when one was remembered since the last Load or Save. True when nothing needed
  // writing or it was written.
  bool Save(const std::string& path, std::string* reason = nullptr);

  // The file in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache); "" when neither is set.
  static std::string UserFile();

  // The text Save writes and Load reads, for tests.
  std::string FileText() const;
  void ReadFileText(std::string_view text);

 private:
  void AddLocked(const std::string& stamp, const FileDigest& digest, bool lasting);

  mutable std::mutex mutex_;
  struct Entry {
    FileDigest digest;
    bool lasting = false;
  };
  std::map<std::string, Entry> known_;
  std::deque<std::string> order_;  // oldest first
  bool changed_ = false;
};

// True when both times of a SourceStamp lie more than two seconds before nowNs.
bool StampIsSettled(std::string_view stamp, std::int64_t nowNs);

}  // namespace domicra::site
