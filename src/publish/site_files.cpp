/*
 * Lists the publishable files of a site folder, giving each a size, a SHA-256 and a stamp, and
 * checks a finished site record against that list. Scan walks the folder depth-first, filling one
 * SiteScan, and takes each file's entry from the known manifest when KnownEntry finds its stamp
 * unchanged; otherwise HashFile reads the file. ScanSiteFolder sorts what Scan collected, and
 * ScanRecordedSite relies on that order to look paths up by binary search. HashFile keeps a stamp
 * only when the stamps taken before and after reading agree, so an entry carries a stamp only if
 * its bytes did not change while they were hashed.
 */
#include "publish/site_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <vector>

#include "site/site_record.h"

namespace domicra::publish {

namespace {

// Scan starts at depth 0 for the top folder, so folders down to depth 16 are listed, and a
// sub-folder met at depth 16 is noted in skipped instead of being entered.
constexpr int kMaxDepth = 16;
// Read in 1 MiB pieces, so a 3 MiB file takes three reads and then a fourth that returns 0.
constexpr std::size_t kReadPiece = 1u << 20;

std::string SystemReason(int error) { return std::strerror(error); }

// Hashes one ordinary file; the size is what was read.
bool HashFile(const std::string& native, FileEntry& entry, std::string* reason) {
  std::uint64_t size = 0;
  // The size comes from fstat on the open descriptor, so it belongs to the file actually opened
  // rather than whatever is at the path now.
  int fd = OpenSiteFile(native, reason, &size);
  if (fd < 0) return false;
  struct stat before {};
  // A failed fstat leaves a zeroed stat, whose stamp will not match the one taken after reading,
  // so the entry gets no stamp and is hashed again next time.
  if (::fstat(fd, &before) != 0) before = {};
  // A file already over the limit is refused without being read; 2ull << 30 is 2 GiB, which the
  // message gives as 2048 MB.
  if (size > kMaxFileBytes) {
    ::close(fd);
    *reason = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  Sha256 hash;
  std::vector<char> buffer(kReadPiece);
  std::uint64_t total = 0;
  while (true) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is retried, not treated as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *reason = SystemReason(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    // The file can grow after the size was taken, so the limit is also checked against the bytes
    // actually read.
    if (total > kMaxFileBytes) {
      *reason = "grew beyond " + std::to_string(kMaxFileBytes >> 20) + " MB while read";
      ::close(fd);
      return false;
    }
    hash.Add(buffer.data(), static_cast<std::size_t>(n));
  }
  // The stamp tells a sender that the bytes are still the ones hashed here.
  struct stat after {};
  const std::string stamp = ::fstat(fd, &after) == 0 ? LocalStamp(after) : std::string();
  ::close(fd);
  // The size recorded is the count of bytes hashed, not st_size, so size and hash always describe
  // the same bytes.
  entry.size = total;
  entry.sha256 = hash.FinishHex();
  // LocalStamp is empty for times under two seconds old, so a file changed just before or during
  // the read gets no stamp and is not trusted without rereading.
  entry.stamp = !stamp.empty() && stamp == LocalStamp(before) ? stamp : std::string();
  return true;
}

// Size, SHA-256 and stamp from what known records, when the file is still the one it names.
bool KnownEntry(const std::string& native, const std::string& rel, const Manifest* known, FileEntry& entry) {
  // Only an entry that has both a stamp and a hash can stand in for reading the file.
  if (!known) return false;
  auto it = known->find(rel);
  if (it == known->end() || it->second.stamp.empty() || it->second.sha256.empty()) return false;
  struct stat st {};
  // lstat does not follow links, so a link or special file now at the path is read through
  // HashFile's own checks instead of taking the old entry.
  if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Both size and stamp must match; a fresh file's empty LocalStamp never equals the non-empty
  // recorded one.
  if (static_cast<std::uint64_t>(st.st_size) != it->second.size || LocalStamp(st) != it->second.stamp) return false;
  entry = it->second;
  return true;
}

// prefix is the relative path of folder with a trailing '/', empty at the top; the first failure
// stops the whole walk and leaves its text in reason.
bool Scan(const std::filesystem::path& folder, const std::string& prefix, int depth, SiteScan& scan,
          std::string* reason, const std::atomic<bool>* cancel, const Manifest* known) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  if (ec) {
    *reason = (prefix.empty() ? folder.string() : prefix) + ": " + ec.message();
    return false;
  }
  // Errors from increment land in ec and end the loop; they are reported after it.
  for (; it != end; it.increment(ec)) {
    // Cancellation is checked once per entry, in nested folders as well.
    if (cancel && cancel->load()) {
      *reason = "cancelled";
      return false;
    }
    std::string name = it->path().filename().string();
    std::string rel = prefix + name;
    if (name.empty() || name[0] == '.') continue;  // hidden files, our own temporaries
    // symlink_status does not follow links, so a link to a folder is reported as a link, never
    // entered.
    auto status = it->symlink_status(ec);
    if (ec) {
      *reason = rel + ": " + ec.message();
      return false;
    }
    if (std::filesystem::is_directory(status)) {
      if (depth >= kMaxDepth) {
        scan.skipped.push_back(rel + ": folders nested too deep");
        continue;
      }
      if (!Scan(it->path(), rel + "/", depth + 1, scan, reason, cancel, known)) return false;
      continue;
    }
    if (!std::filesystem::is_regular_file(status)) {
      scan.skipped.push_back(rel + (std::filesystem::is_symlink(status) ? ": a link" : ": not an ordinary file"));
      continue;
    }
    // Private files of a site run are left out silently, without a skipped note.
    if (site::IsPrivateSitePath(rel)) continue;
    if (!IsSafeRelativePath(rel)) {
      scan.skipped.push_back(rel + ": the name is not valid UTF-8 or holds control characters");
      continue;
    }
    SiteFile file{rel, it->path().string(), {}};
    std::string why;
    // A matching known entry spares the read; HashFile runs only when there is none, and its
    // failure ends the scan.
    if (!KnownEntry(file.native, rel, known, file.entry) && !HashFile(file.native, file.entry, &why)) {
      *reason = rel + ": " + why;
      return false;
    }
    scan.files.push_back(std::move(file));
  }
  if (ec) {
    *reason = (prefix.empty() ? folder.string() : prefix) + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

// Any modification or status-change time later than two seconds before now, future times included,
// yields an empty stamp: with now at 1000 s, a time of 998 s is kept and 999 s is not. Otherwise
// device, inode, size and both times are joined with ':' and hashed.
std::string LocalStamp(const struct stat& st) {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (const timespec& t : {st.st_mtim, st.st_ctim})
    if (t.tv_sec > now.tv_sec - 2) return {};
  std::string text = std::to_string(static_cast<std::uint64_t>(st.st_dev));
  for (std::int64_t part : {static_cast<std::int64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                            static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec),
                            static_cast<std::int64_t>(st.st_ctim.tv_sec), static_cast<std::int64_t>(st.st_ctim.tv_nsec)})
    text += ':' + std::to_string(part);
  return Sha256Hex(text.data(), text.size());
}

int OpenSiteFile(const std::string& native, std::string* reason, std::uint64_t* size) {
  // O_NOFOLLOW refuses a link as the last component, and O_NONBLOCK keeps the open of a FIFO from
  // waiting for a writer.
  int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *reason = SystemReason(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *reason = "not an ordinary file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (size) *size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

std::optional<SiteScan> ScanSiteFolder(const std::string& folder, std::string* reason,
                                       const std::atomic<bool>* cancel, const Manifest* known) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    *reason = folder + ": not a folder";
    return std::nullopt;
  }
  SiteScan scan;
  if (!Scan(folder, "", 0, scan, reason, cancel, known)) return std::nullopt;
  // Sorting by std::string comparison gives byte order, which ScanRecordedSite's lower_bound
  // depends on.
  std::sort(scan.files.begin(), scan.files.end(), [](const SiteFile& a, const SiteFile& b) { return a.path < b.path; });
  std::sort(scan.skipped.begin(), scan.skipped.end());
  return scan;
}

namespace {

// Reads the folder's site record into record; false with the reason unless it is a finished run's.
bool ReadFinishedRecord(const std::string& folder, site::SiteRecord& record, std::string* reason) {
  std::string why;
  const site::RecordRead read = site::ReadSiteRecord(folder, record, &why);
  // A record that reads correctly but is not marked complete still fails, and SiteRecordProblem
  // supplies the reason.
  if (read == site::RecordRead::Ok && record.complete) return true;
  *reason = site::SiteRecordProblem(folder, &record, read, why, {});
  return false;
}

}  // namespace

bool RecordedSiteFinished(const std::string& folder, std::string* reason) {
  site::SiteRecord record;
  return ReadFinishedRecord(folder, record, reason);
}

std::optional<SiteScan> ScanRecordedSite(const std::string& folder, std::string* reason,
                                         const std::atomic<bool>* cancel, const Manifest* known) {
  site::SiteRecord record;
  // The record is checked before the folder is scanned, so an unfinished run costs no hashing.
  if (!ReadFinishedRecord(folder, record, reason)) return std::nullopt;
  auto scan = ScanSiteFolder(folder, reason, cancel, known);
  if (!scan) return std::nullopt;
  std::set<std::string> privateFiles;
  for (const site::RecordedFile& f : record.files)
    if (f.role == site::RecordedRole::Private) privateFiles.insert(f.path);
  // erase_if keeps the remaining files in sorted order.
  std::erase_if(scan->files, [&](const SiteFile& f) { return privateFiles.count(f.path) != 0; });
  std::string problem =
      site::SiteRecordProblem(folder, &record, site::RecordRead::Ok, {}, [&](const std::string& path) -> std::optional<FileDigest> {
        // The lookup gives SiteRecordProblem the size and hash of each path the run wrote, or
        // nullopt when that path is absent from the scan.
        auto it = std::lower_bound(scan->files.begin(), scan->files.end(), path,
                                   [](const SiteFile& f, const std::string& p) { return f.path < p; });
        if (it == scan->files.end() || it->path != path) return std::nullopt;
        return FileDigest{it->entry.size, it->entry.sha256};
      });
  // Any problem text, such as a file that is missing or differs from what the run wrote, refuses
  // the whole scan.
  if (!problem.empty()) {
    *reason = problem;
    return std::nullopt;
  }
  return scan;
}

}  // namespace domicra::publish
