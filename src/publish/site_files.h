// The files of a generated site folder, with their sizes and SHA-256.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publish/manifest.h"
#include "site/sha256.h"

namespace domicra::publish {

// Files larger than this are not read.
inline constexpr std::uint64_t kMaxFileBytes = 2ull << 30;

struct SiteFile {
  std::string path;    // relative, '/' between folders, UTF-8
  std::string native;  // full path on this machine
  FileEntry entry;
};

struct SiteScan {
  std::vector<SiteFile> files;  // sorted by path
  // Entries left out, each "PATH: reason" (links, special files, hidden names are not published).
  std::vector<std::string> skipped;
};

// Opens a site file for reading: an ordinary file only, never through a link, and without waiting
// on a FIFO put in its place. The descriptor (with blocking reads) and, when asked, its size; or -1
// with the reason.
int OpenSiteFile(const std::string& native, std::string* reason, std::uint64_t* size = nullptr);

// What identifies a local file's bytes without reading them: lower-case hex SHA-256 of its device,
// inode, size and modification and status-change times. Any write changes the status-change time,
// which cannot be set back. Empty while either time is under two seconds old: a write within the
// same tick of the clock can leave the times as they were.
std::string LocalStamp(const struct stat& st);

// Lists the ordinary, non-hidden files of a folder and its sub-folders and hashes them; the private
// files of a site run (site::IsPrivateSitePath) are left out. A file whose stamp is the one known
// records for its path takes size and SHA-256 from there unread. On failure returns nullopt with a
// reason that names the file.
std::optional<SiteScan> ScanSiteFolder(const std::string& folder, std::string* reason,
                                       const std::atomic<bool>* cancel = nullptr, const Manifest* known = nullptr);

// Whether the folder's site record is that of a finished run; the reason when not.
bool RecordedSiteFinished(const std::string& folder, std::string* reason);

// The files a publish sends: the folder's scan, refused (nullopt with the reason) unless the
// folder's site record is that of a finished run and every file the run wrote is there as it
// wrote it. Files the user added are in the scan; the run's private files are not.
std::optional<SiteScan> ScanRecordedSite(const std::string& folder, std::string* reason,
                                         const std::atomic<bool>* cancel = nullptr, const Manifest* known = nullptr);

// Hashing lives in the core, beside the site record that names files by it too.
using ::domicra::Sha256;
using ::domicra::Sha256Hex;

}  // namespace domicra::publish
