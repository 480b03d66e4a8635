// The record a site run leaves in its folder (.domicra-site.json, hidden, never published): the
// style, the main page and every file the run wrote with its size and SHA-256. Publishing trusts a
// folder only by it, and a run of the other style removes by it the files an earlier run wrote.
//
// The record is per folder and holds the last run. Before a run replaces any file it renames the
// record to kUnfinishedRecordName (a rename: no byte to write, so a full disk cannot stop it), and
// it writes the complete record last; a run that stops writes an unfinished record. Files of
// earlier runs of the same style that the last run did not write (the main page of another name,
// a picture the listing no longer has) stay as "kept" entries while they are as that run wrote
// them: they are published like the user's own files and a run of the other style removes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "site/sha256.h"

namespace domicra::site {

inline constexpr char kSiteRecordName[] = ".domicra-site.json";
// The record of the last finished run while a new run replaces files: its name says the folder
// is being rewritten, and the next run still learns from it what earlier runs wrote.
inline constexpr char kUnfinishedRecordName[] = ".domicra-site.json.unfinished";
inline constexpr int kSiteRecordVersion = 1;
// A record larger than this, or listing more files, is refused rather than read.
inline constexpr std::size_t kSiteRecordMaxBytes = 4u << 20;
inline constexpr std::size_t kSiteRecordMaxFiles = 20000;
// A file of the site larger than this is not hashed.
inline constexpr std::uint64_t kSiteFileMaxBytes = 2ull << 30;
// The modern run's picture cache inside the site folder: the run's own, never published.
inline constexpr char kPictureCachePath[] = "images/pictures.cache";

inline constexpr char kClassicStyle[] = "classic";
inline constexpr char kModernStyle[] = "modern";

enum class RecordedRole {
  Site,     // written by the last run: must be there as written for the site to be published
  Kept,     // written by an earlier run and not since: published like the user's files, not checked
  Private,  // the run's own (the picture cache): never published
};

struct RecordedFile {
  std::string path;  // relative to the site folder, '/' between folders, UTF-8
  std::uint64_t size = 0;
  std::string sha256;  // lower-case hex
  std::string style;   // kClassicStyle or kModernStyle: the style of the run that wrote it
  RecordedRole role = RecordedRole::Site;
  // For a copied picture, what identified its source when it was copied (SourceStamp): a later
  // run copying the same unchanged source to the same path takes the digest from here instead of
  // hashing the copy again. Empty for files the run made itself.
  std::string source;
  bool operator==(const RecordedFile&) const = default;
};

struct SiteRecord {
  bool complete = false;
  std::string style;
  std::string mainPage;  // relative to the site folder, UTF-8
  std::vector<RecordedFile> files;
  bool operator==(const SiteRecord&) const = default;
};

// What identifies the content of a source file: device, inode, size, modification and
// status-change times in nanoseconds. Any write changes it (the status-change time cannot be set
// back), so an equal stamp means the same bytes. "" when the file cannot be looked at.
std::string SourceStamp(int fd);
// True for text SourceStamp could have made (bounded, digits and ':' only).
bool IsSourceStamp(std::string_view stamp);

// True for a relative path a record may name: UTF-8, parts separated by single '/', none empty,
// none beginning with '.', no '\\' and no control characters, at most 1024 bytes.
bool IsSafeRecordPath(std::string_view path);

// True for a file of a site folder that is never published: hidden names (the record, temporary
// files of a run, a save or a publish), the save temporaries of earlier versions
// ("NAME.~tmpNNNNNN-XXXXXXXX") and the picture cache. A record's private entries are left out by
// the caller.
bool IsPrivateSitePath(std::string_view path);

std::string SiteRecordToJson(const SiteRecord& record);
// Reads a record; an unknown version, a wrong type, an unsafe path or a bad hash refuses it whole.
std::optional<SiteRecord> SiteRecordFromJson(std::string_view json, std::string* reason);

enum class RecordRead { Ok, Absent, Refused };
// Reads the record of a folder (its native path): at most kSiteRecordMaxBytes of an ordinary file,
// never through a link.
RecordRead ReadSiteRecord(const std::filesystem::path& folder, SiteRecord& record, std::string* reason);
std::optional<SiteRecord> ReadSiteRecord(const std::filesystem::path& folder, std::string* reason);

// Why the site in a folder may not be published, "" when it may: the record must be there, from a
// finished run, and every file it names as the run's (RecordedRole::Site) must be an ordinary
// file with the size and SHA-256 recorded. digestOf gives a file's present digest by its record
// path, nullopt when it is missing or not an ordinary file.
using DigestLookup = std::function<std::optional<FileDigest>(const std::string& path)>;
std::string SiteRecordProblem(const std::filesystem::path& folder, const SiteRecord* record, RecordRead read,
                              const std::string& readReason, const DigestLookup& digestOf);
// The same for a folder, the files hashed from disk; true when the site may be published.
bool CheckSiteRecord(const std::filesystem::path& folder, std::string* reason);

// The record of one run. Made before the run writes anything (it reads the previous record);
// the run reports every file it replaces and finishes it last.
class SiteRecorder {
 public:
  // folder and mainPage are program paths (Windows-1252), the main page inside the folder.
  SiteRecorder(const std::string& folder, std::string style, const std::string& mainPage);
  ~SiteRecorder();
  SiteRecorder(const SiteRecorder&) = delete;
  SiteRecorder& operator=(const SiteRecorder&) = delete;

  // A file the run wrote, or is about to rename into place (a program path inside the folder),
  // with its digest; or hashed now. Forget takes back a file that was not renamed after all.
  void Wrote(const std::string& path, const FileDigest& digest, RecordedRole role = RecordedRole::Site,
             std::string source = {});
  void WroteFile(const std::string& path, RecordedRole role = RecordedRole::Site);
  void Forget(const std::string& path);
  // The digest an earlier run of this style recorded for path when it copied it from a source
  // with this stamp; nullopt when there is none.
  std::optional<FileDigest> EarlierCopy(const std::string& path, const std::string& source) const;
  // The digest the last complete run of this style recorded for path, when the file is still an
  // ordinary file of the recorded size whose modification and change times are no later than the
  // record's change time (a run renames its record into place after all its files; writing a file
  // or setting its times moves its change time to now): nullopt otherwise. The file is not read;
  // publishing still hashes every file. Safe to call from several threads: it only looks.
  std::optional<FileDigest> Unchanged(const std::string& path) const;
  // True when the record this run would write is the one in the folder already, so a run that
  // replaced no file need not write it again.
  bool RecordUnchanged(bool complete) const;

  // For a run that stages its files (every file written under a temporary name before any is
  // renamed): writes the complete record under a temporary name too, so that a full disk stops
  // the run before anything is replaced. The files must all have been reported by then.
  bool Stage(bool complete, std::string* reason);

  // Called before the first file of the site is replaced: a folder's record is renamed to the
  // unfinished name, so a run that stops midway never leaves a record that a publish would trust.
  // Returns false with a reason when that could not be done (the run must not go on).
  bool BeginReplacing(std::string* reason);
  bool Replacing() const { return replacing_; }

  // Ends the run. A complete run first removes the files of the other style that earlier runs
  // wrote, as long as they are as written (never a file this program did not write), then
  // writes the complete record. An incomplete run that replaced files writes an unfinished record
  // naming what it wrote and what earlier runs did. Returns false with a reason when the record
  // could not be written.
  bool Finish(bool complete, std::string* reason);

  // The record's own path (a program path), for messages.
  std::string RecordPath() const { return folder_ + kSiteRecordName; }
  // The relative paths a complete Finish removed, in order.
  const std::vector<std::string>& Removed() const { return removed_; }

 private:
  struct Composed {
    SiteRecord record;
    std::vector<RecordedFile> toRemove;  // files of the other style, as an earlier run wrote them
  };
  std::optional<std::string> Relative(const std::string& path) const;
  Composed Compose(bool complete) const;
  // Removes the files; those that cannot be removed stay in the record. True when all went.
  bool RemoveOtherStyle(const std::vector<RecordedFile>& files, SiteRecord& record);
  bool Write(const SiteRecord& record, std::string* reason);
  bool WriteTemp(const SiteRecord& record, std::string& temp, std::string* reason);
  void DropTemps();

  std::string folder_;  // program path, ending in a separator
  std::filesystem::path native_;
  std::string style_, mainPage_;
  bool recordExists_ = false;      // a record under its own name
  bool unfinishedExists_ = false;  // the record of an earlier run under the unfinished name
  bool replacing_ = false;
  std::vector<RecordedFile> previous_;
  std::map<std::string, std::size_t> previousIndex_;  // path -> position in previous_
  std::optional<SiteRecord> previousRecord_;         // the record under its own name, as read
  std::int64_t recordTimeNs_ = 0;                    // its change time
  std::map<std::string, RecordedFile> written_;
  std::vector<std::string> removed_;
  // The staged complete record and the removals it assumes.
  std::string completeTemp_;
  std::vector<RecordedFile> stagedRemovals_;
  bool changedSinceStage_ = false;
};

}  // namespace domicra::site
