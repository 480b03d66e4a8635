/*
 * Keeps a mutex-guarded map from source stamp to size and SHA-256, bounded by kMaxEntries, so
 * copies can reuse digests already computed; the map loads from and saves to a text file. Remember
 * marks an entry as lasting only when its stamp's times are settled. Only lasting entries are
 * written, and only they set changed_, so Save writes nothing unless one has arrived since the
 * last Load or Save. The file holds kFirstLine, then one "stamp size sha256" line per entry,
 * oldest first.
 */
#include "site/copy_digests.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/fs.h"
#include "platform/paths.h"
#include "site/site_record.h"

namespace domicra::site {

namespace {

constexpr std::string_view kFirstLine = "domicra copy digests 1";

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Splitting stops after six parts, so a stamp with more than five parts counts six and fails, as
// does one with fewer than five.
bool StampIsSettled(std::string_view stamp, std::int64_t nowNs) {
  // device:inode:size:modified:changed, the two times in nanoseconds.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (parts.size() < 6) {
    const std::size_t colon = stamp.find(':', start);
    parts.push_back(stamp.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() != 5) return false;
  for (std::size_t i : {3u, 4u}) {
    std::uint64_t t = 0;
    const std::string_view p = parts[i];
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), t);
    if (p.empty() || ec != std::errc() || end != p.data() + p.size()) return false;
    // Both times must be whole numbers, not in the future, and more than 2 s old: with now at 10
    // 000 000 000 ns, a time of 8 000 000 000 is a difference of exactly 2 s and fails, while 7
    // 999 999 999 passes.
    if (t > static_cast<std::uint64_t>(nowNs) || static_cast<std::uint64_t>(nowNs) - t <= 2'000'000'000u) return false;
  }
  return true;
}

// Entries that are not lasting are found too; they are only left out of the file.
std::optional<FileDigest> CopyDigests::Find(const std::string& stamp) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = known_.find(stamp);
  if (it == known_.end()) return std::nullopt;
  return it->second.digest;
}

void CopyDigests::Remember(const std::string& stamp, const FileDigest& digest) {
  // Malformed stamps and hashes are dropped without a word, so the map and the file hold only
  // well-formed entries.
  if (!IsSourceStamp(stamp) || !IsSha256Hex(digest.sha256)) return;
  const bool lasting = StampIsSettled(stamp, NowNs());
  std::lock_guard<std::mutex> lock(mutex_);
  AddLocked(stamp, digest, lasting);
  if (lasting) changed_ = true;
}

// The caller holds mutex_. A stamp already present keeps its place in order_ while its value is
// replaced, so eviction drops the earliest-inserted stamps first.
void CopyDigests::AddLocked(const std::string& stamp, const FileDigest& digest, bool lasting) {
  auto [it, added] = known_.insert_or_assign(stamp, Entry{digest, lasting});
  if (added) order_.push_back(stamp);
  while (order_.size() > kMaxEntries) {
    known_.erase(order_.front());
    order_.pop_front();
  }
}

// Takes the lock itself, so it must not be called while mutex_ is held.
std::string CopyDigests::FileText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text(kFirstLine);
  text += '\n';
  for (const std::string& stamp : order_) {
    const Entry& e = known_.at(stamp);
    if (!e.lasting) continue;
    text += stamp;
    text += ' ';
    text += std::to_string(e.digest.size);
    text += ' ';
    text += e.digest.sha256;
    text += '\n';
  }
  return text;
}

void CopyDigests::ReadFileText(std::string_view text) {
  const std::size_t firstEnd = text.find('\n');
  // A file whose first line is not kFirstLine exactly is ignored entirely.
  if (firstEnd == std::string_view::npos || text.substr(0, firstEnd) != kFirstLine) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t pos = firstEnd + 1;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A line cut off at the end (a file written by something else) is left out.
    if (end == std::string_view::npos) break;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t a = line.find(' ');
    // A line needs two spaces; everything after the second one is taken as the hash.
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos) continue;
    const std::string_view stamp = line.substr(0, a), size = line.substr(a + 1, b - a - 1), hash = line.substr(b + 1);
    std::uint64_t bytes = 0;
    const auto [sizeEnd, ec] = std::from_chars(size.data(), size.data() + size.size(), bytes);
    if (!IsSourceStamp(stamp) || size.empty() || ec != std::errc() || sizeEnd != size.data() + size.size() ||
        !IsSha256Hex(hash))
      continue;
    // Entries the process already knows are newer than the file's.
    if (known_.count(std::string(stamp))) continue;
    // Entries read from a file count as lasting and do not set changed_.
    AddLocked(std::string(stamp), FileDigest{bytes, std::string(hash)}, true);
  }
}

bool CopyDigests::Load(const std::string& path, std::string* reason) {
  std::string bytes, why;
  switch (fs::ReadRegularFile(path, kMaxFileBytes, bytes, &why)) {
    case fs::ReadOutcome::Read:
      break;
    case fs::ReadOutcome::NotRegular:
      if (reason) *reason = fs::kNotRegularReason;
      return false;
    case fs::ReadOutcome::TooLarge:
      if (reason) *reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
      return false;
    case fs::ReadOutcome::Failed:
      // A missing file is an empty cache, not a failure.
      if (!fs::Exists(path)) return true;
      if (reason) *reason = why;
      return false;
  }
  ReadFileText(bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  // The map now matches the file, so changed_ is cleared, including for lasting entries remembered
  // before the load.
  changed_ = false;
  return true;
}

bool CopyDigests::Save(const std::string& path, std::string* reason) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock is released before FileText, which takes mutex_ again.
    if (!changed_) return true;
  }
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !fs::IsFolder(folder) && !fs::CreateFolders(folder, reason)) return false;
  // A cache: no flush to disk; a crash leaves the old file or the new one, both sound.
  std::string temp;
  // The text is written to a temporary beside the target, then renamed over it.
  if (!fs::WriteTemporary(path, FileText(), temp, reason)) return false;
  // Only a file or a link is replaced; the temporary goes either way.
  if (!fs::RenameOver(temp, path, reason)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  changed_ = false;
  return true;
}

// An absolute XDG_CACHE_HOME wins; otherwise an absolute HOME of "/home/u" gives
// "/home/u/.cache/domicra/copy-digests"; with neither, the empty result means there is no file.
std::string CopyDigests::UserFile() {
  std::string folder;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CACHE_HOME is to be ignored.
  if (cache && cache[0] == '/')
    folder = cache;
  else if (home && home[0] == '/')
    folder = std::string(home) + "/.cache";
  else
    return {};
  return WithOneTrailingSeparator(folder) + "domicra/copy-digests";
}

}  // namespace domicra::site
