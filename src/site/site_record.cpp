/*
 * Keeps a JSON record of the files a site run writes, each with its size, SHA-256, style, role and
 * an optional source stamp, and checks a folder against that record before publishing.
 * SiteRecordToJson and SiteRecordFromJson convert records to and from text, and the parser refuses
 * anything malformed. ReadSiteRecord reads the record file without following links, and
 * SiteRecordProblem compares the current digest of each site file with the recorded one.
 * SiteRecorder carries one run: its constructor loads the previous record, or the one set aside
 * under the unfinished name. Wrote, WroteFile and Forget collect what the run wrote, and
 * BeginReplacing moves the record aside. Stage and Finish compose the new record, remove files an
 * earlier run wrote in the other style, and rename the record into place.
 */
#include "site/site_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/text.h"

#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace domicra::site {

namespace {

// Longest record path accepted, in bytes; IsSafeRecordPath refuses anything longer.
constexpr std::size_t kMaxRecordPath = 1024;
// Checked with JsonNestingDepth before the text is parsed, so a more deeply nested record is
// refused without being parsed at all.
constexpr int kMaxJsonDepth = 4;
// The value the "format" field must hold; SiteRecordFromJson refuses any other.
constexpr char kFormat[] = "domicra site record";
// Appended to each problem SiteRecordProblem reports, and to none of its other results.
constexpr char kRemakeAdvice[] = ": make the site again (F9 or domicra-site generate) before publishing";

// Site falls through to the return after the switch, so a value outside the enum is also written
// as "site".
const char* RoleName(RecordedRole role) {
  switch (role) {
    case RecordedRole::Kept: return "kept";
    case RecordedRole::Private: return "private";
    case RecordedRole::Site: break;
  }
  return "site";
}

// The inverse of RoleName; an unknown name gives nullopt, which the parser reports as a missing or
// unknown role.
std::optional<RecordedRole> RoleOf(const std::string& name) {
  if (name == "site") return RecordedRole::Site;
  if (name == "kept") return RecordedRole::Kept;
  if (name == "private") return RecordedRole::Private;
  return std::nullopt;
}

// Only these two styles are known; the parser refuses a record or a file entry with any other.
bool IsStyle(const std::string& style) { return style == kClassicStyle || style == kModernStyle; }


// True when every folder between the site folder and the file is a real folder, not a link.
bool ParentsAreFolders(const std::filesystem::path& folder, const std::string& relative) {
  // Checks each folder part of relative in turn: for "a/b/c.html" it checks folder/a, then
  // folder/a/b. It uses lstat, so a link to a folder fails. The last part, the file itself, is
  // left to the caller.
  std::filesystem::path at = folder;
  std::size_t start = 0;
  for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
    at /= relative.substr(start, slash - start);
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    start = slash + 1;
  }
  return true;
}

// The digest of a file of the site by its record path; nullopt when it is missing, a link, lies
// behind a link or is no ordinary file.
std::optional<FileDigest> DigestInFolder(const std::filesystem::path& folder, const std::string& relative) {
  // The path is checked before it is joined to the folder, so it has no empty part and no part
  // starting with a dot, such as "..".
  if (!IsSafeRecordPath(relative) || !ParentsAreFolders(folder, relative)) return std::nullopt;
  return DigestOfFile(folder / relative, kSiteFileMaxBytes);
}

// Like DigestInFolder, but it only tests what kind of file this is, without reading it; lstat
// makes a link count as not ordinary.
bool IsOrdinaryInFolder(const std::filesystem::path& folder, const std::string& relative) {
  if (!IsSafeRecordPath(relative) || !ParentsAreFolders(folder, relative)) return false;
  struct stat st {};
  return ::lstat((folder / relative).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Shown(const std::filesystem::path& folder) { return folder.string(); }

}  // namespace

// A path is accepted when its non-empty parts are joined by '/', no part starts with '.', and it
// has no control character or backslash. "img/a.jpg" passes; "/a" and "a//b" fail on an empty
// part, and "../a" and "a/.x" fail on a dot part.
bool IsSafeRecordPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxRecordPath || !IsValidUtf8(path)) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    // For the last part, slash is npos and the substring runs to the end.
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part[0] == '.') return false;
    for (char c : part) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f || c == '\\') return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The picture cache is private, as is any name that starts with a dot or is empty (a path ending
// in '/').
bool IsPrivateSitePath(std::string_view path) {
  if (path == kPictureCachePath) return true;
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name[0] == '.') return true;
  // An earlier version's save temporary: NAME.~tmp, six digits, '-', eight hex digits.
  constexpr std::string_view kTmp = ".~tmp";
  // kTail is 20 characters: ".~tmp", six digits, '-' and eight hex digits. The name must be longer
  // than that, so there is a NAME before it, as in "index.html.~tmp123456-0a1b2c3d".
  constexpr std::size_t kTail = 5 + 6 + 1 + 8;
  if (name.size() <= kTail) return false;
  const std::string_view tail = name.substr(name.size() - kTail);
  return tail.substr(0, 5) == kTmp && tail.substr(5, 6).find_first_not_of("0123456789") == std::string_view::npos &&
         tail[11] == '-' && tail.substr(12).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Identifies the open file by device, inode, size and modification and change times in
// nanoseconds, joined by ':'. If fstat fails the stamp is empty, and the JSON then leaves the
// source out.
std::string SourceStamp(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  const auto ns = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec);
  };
  std::string stamp = std::to_string(static_cast<std::uint64_t>(st.st_dev));
  for (std::int64_t part : {static_cast<std::int64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                            ns(st.st_mtim), ns(st.st_ctim)}) {
    stamp += ':';
    stamp += std::to_string(static_cast<std::uint64_t>(part));
  }
  return stamp;
}

// Accepts the form SourceStamp makes: only digits and colons, at most 120 characters. The number
// of parts is not checked.
bool IsSourceStamp(std::string_view stamp) {
  return !stamp.empty() && stamp.size() <= 120 && stamp.find_first_not_of("0123456789:") == std::string_view::npos;
}

// ordered_json keeps keys in the order they are inserted, so the same record always gives the same
// text. Compose supplies the files sorted by path.
std::string SiteRecordToJson(const SiteRecord& record) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const RecordedFile& f : record.files) {
    nlohmann::ordered_json entry{{"path", f.path},
                                 {"size", f.size},
                                 {"sha256", f.sha256},
                                 {"style", f.style},
                                 {"role", RoleName(f.role)}};
    // An empty source means none, and the key is left out, as in records made before stamps
    // existed.
    if (!f.source.empty()) entry["source"] = f.source;
    files.push_back(std::move(entry));
  }
  nlohmann::ordered_json out{{"format", kFormat},
                             {"version", kSiteRecordVersion},
                             {"state", record.complete ? "complete" : "unfinished"},
                             {"style", record.style},
                             {"mainPage", record.mainPage},
                             {"files", std::move(files)}};
  // Indented with one tab per level; the replace handler writes U+FFFD for invalid UTF-8 instead
  // of throwing.
  return out.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<SiteRecord> SiteRecordFromJson(std::string_view json, std::string* reason) {
  auto refuse = [&](std::string why) -> std::optional<SiteRecord> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  // Size and depth are checked before parsing, so oversized or deeply nested text costs no parse.
  if (json.size() > kSiteRecordMaxBytes) return refuse("larger than " + std::to_string(kSiteRecordMaxBytes) + " bytes");
  if (JsonNestingDepth(json) > kMaxJsonDepth) return refuse("nested too deep");
  // With exceptions off, bad JSON gives a discarded value instead of a throw.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) return refuse("not JSON");
  if (!doc.is_object()) return refuse("not a JSON object");
  // Gives null both when the key is absent and when its value is not a string, so each check below
  // treats the two cases alike.
  auto text = [&](const nlohmann::json& object, const char* key) -> const std::string* {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  const std::string* format = text(doc, "format");
  if (!format || *format != kFormat) return refuse("not a site record");
  auto version = doc.find("version");
  // Only exactly kSiteRecordVersion is accepted; a float or a string version is refused.
  if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kSiteRecordVersion)
    return refuse("a version this program does not know");
  SiteRecord record;
  const std::string* state = text(doc, "state");
  if (!state || (*state != "complete" && *state != "unfinished")) return refuse("\"state\" is missing or unknown");
  record.complete = *state == "complete";
  const std::string* style = text(doc, "style");
  if (!style || !IsStyle(*style)) return refuse("\"style\" is missing or unknown");
  record.style = *style;
  const std::string* mainPage = text(doc, "mainPage");
  if (!mainPage || !IsSafeRecordPath(*mainPage)) return refuse("\"mainPage\" is missing or not a safe path");
  record.mainPage = *mainPage;
  auto files = doc.find("files");
  if (files == doc.end() || !files->is_array()) return refuse("\"files\" is missing or not a list");
  if (files->size() > kSiteRecordMaxFiles)
    return refuse("it lists more than " + std::to_string(kSiteRecordMaxFiles) + " files");
  // Each path may appear once; the second time a path is listed, the whole record is refused.
  std::set<std::string> seen;
  for (const nlohmann::json& f : *files) {
    if (!f.is_object()) return refuse("a file entry is not an object");
    const std::string *path = text(f, "path"), *sha = text(f, "sha256"), *fileStyle = text(f, "style"),
                      *role = text(f, "role");
    if (!path || !IsSafeRecordPath(*path)) return refuse("a file entry has no safe path");
    auto size = f.find("size");
    // nlohmann stores a negative number as a signed integer, so is_number_unsigned also refuses
    // negative sizes.
    if (size == f.end() || !size->is_number_unsigned() || size->get<std::uint64_t>() > kSiteFileMaxBytes)
      return refuse(*path + ": the size is missing or out of range");
    if (!sha || !IsSha256Hex(*sha)) return refuse(*path + ": the SHA-256 is missing or malformed");
    if (!fileStyle || !IsStyle(*fileStyle)) return refuse(*path + ": the style is missing or unknown");
    std::optional<RecordedRole> parsedRole = role ? RoleOf(*role) : std::nullopt;
    if (!parsedRole) return refuse(*path + ": the role is missing or unknown");
    if (!seen.insert(*path).second) return refuse(*path + ": listed twice");
    // The source's stamp is optional (records before it have none).
    std::string source;
    if (auto stamp = f.find("source"); stamp != f.end()) {
      const std::string* given = stamp->is_string() ? stamp->get_ptr<const std::string*>() : nullptr;
      if (!given || !IsSourceStamp(*given)) return refuse(*path + ": the source stamp is malformed");
      source = *given;
    }
    // The fields in RecordedFile order: path, size, sha256, style, role, source.
    record.files.push_back({*path, size->get<std::uint64_t>(), *sha, *fileStyle, *parsedRole, std::move(source)});
  }
  return record;
}

namespace {

// Reads a record file: at most kSiteRecordMaxBytes of an ordinary file, never through a link.
RecordRead ReadRecordAt(const std::filesystem::path& path, SiteRecord& record, std::string* reason) {
  auto refuse = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return RecordRead::Refused;
  };
  // O_NOFOLLOW makes a link fail with ELOOP. O_NONBLOCK stops open from waiting on a FIFO, which
  // the fstat check then refuses.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is Absent rather than Refused, so callers can tell "no record" apart from "a
    // bad record".
    if (errno == ENOENT) return RecordRead::Absent;
    return refuse(errno == ELOOP ? "it is a link" : std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse("not an ordinary file");
  }
  std::string bytes;
  std::string piece(1 << 16, '\0');
  // Reads until end of file or until more than kSiteRecordMaxBytes are held. At most one 64 KiB
  // piece past the limit is read, and SiteRecordFromJson then refuses the text on its size.
  while (bytes.size() <= kSiteRecordMaxBytes) {
    ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return refuse(std::strerror(error));
    }
    if (n == 0) break;
    bytes.append(piece.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::string why;
  auto parsed = SiteRecordFromJson(bytes, &why);
  if (!parsed) return refuse(why);
  record = std::move(*parsed);
  return RecordRead::Ok;
}

}  // namespace

// The record always has the fixed name kSiteRecordName inside the folder.
RecordRead ReadSiteRecord(const std::filesystem::path& folder, SiteRecord& record, std::string* reason) {
  return ReadRecordAt(folder / kSiteRecordName, record, reason);
}

// Absent becomes the reason "missing"; Refused keeps the reason the read gave.
std::optional<SiteRecord> ReadSiteRecord(const std::filesystem::path& folder, std::string* reason) {
  SiteRecord record;
  std::string why;
  switch (ReadSiteRecord(folder, record, &why)) {
    case RecordRead::Ok: return record;
    case RecordRead::Absent: why = "missing"; break;
    case RecordRead::Refused: break;
  }
  if (reason) *reason = why;
  return std::nullopt;
}

// Returns an empty string when the folder matches its record, and otherwise one sentence for the
// user. The checks run in order: absent, refused, unfinished, then each Site file through
// digestOf, stopping at the first mismatch. Kept and Private files are not checked.
std::string SiteRecordProblem(const std::filesystem::path& folder, const SiteRecord* record, RecordRead read,
                              const std::string& readReason, const DigestLookup& digestOf) {
  struct stat st {};
  switch (read) {
    case RecordRead::Absent:
      // The set-aside record still existing means a run began replacing files and stopped before
      // it finished.
      if (::lstat((folder / kUnfinishedRecordName).c_str(), &st) == 0)
        return "the last site run in " + Shown(folder) + " did not finish" + std::string(kRemakeAdvice);
      return Shown(folder) + " holds no record of a finished site run (" + kSiteRecordName + ")" + kRemakeAdvice;
    case RecordRead::Refused:
      return std::string(kSiteRecordName) + " in " + Shown(folder) + " cannot be used (" + readReason + ")" +
             kRemakeAdvice;
    case RecordRead::Ok: break;
  }
  if (!record || !record->complete)
    return "the last site run in " + Shown(folder) + " did not finish" + std::string(kRemakeAdvice);
  for (const RecordedFile& f : record->files) {
    if (f.role != RecordedRole::Site) continue;
    std::optional<FileDigest> now = digestOf(f.path);
    if (!now) return f.path + " of the site is missing or not an ordinary file" + std::string(kRemakeAdvice);
    if (now->size != f.size || now->sha256 != f.sha256)
      return f.path + " was changed after the site was made" + std::string(kRemakeAdvice);
  }
  return {};
}

// ---- SiteRecorder

SiteRecorder::SiteRecorder(const std::string& folder, std::string style, const std::string& mainPage)
    : folder_(WithOneTrailingSeparator(folder)), native_(fs::ToNative(StripTrailingSeparators(folder_))),
      style_(std::move(style)) {
  // When stripping the separators leaves an empty path, the folder's text as given is used.
  if (native_.empty()) native_ = fs::ToNative(folder_);
  // The main page lies in the folder; its name alone stands in should the paths not compare.
  mainPage_ = Relative(mainPage).value_or(fs::ToNative(mainPage).filename().string());
  struct stat st {};
  // If lstat fails, st stays zeroed and recordTimeNs_ is 0; Unchanged also needs previousRecord_,
  // which is then unset.
  recordExists_ = ::lstat((native_ / kSiteRecordName).c_str(), &st) == 0;
  // The record's change time: it is renamed into place after every file of its run, and no one
  // can set a change time back.
  recordTimeNs_ = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  unfinishedExists_ = ::lstat((native_ / kUnfinishedRecordName).c_str(), &st) == 0;
  SiteRecord record;
  if (recordExists_) {
    // previous_ is filled even when the record changed between the two looks, so Compose still
    // carries those files; only Unchanged's shortcut depends on previousRecord_.
    if (ReadSiteRecord(native_, record, nullptr) == RecordRead::Ok) {
      // Its time stands for its files only while it is the one looked at.
      struct stat again {};
      if (::lstat((native_ / kSiteRecordName).c_str(), &again) == 0 && again.st_ino == st.st_ino &&
          again.st_ctim.tv_sec == st.st_ctim.tv_sec && again.st_ctim.tv_nsec == st.st_ctim.tv_nsec)
        previousRecord_ = record;
      previous_ = std::move(record.files);
    }
  } else if (unfinishedExists_) {
    // A run stopped after it set the record aside: what earlier runs wrote is still known by it.
    if (ReadRecordAt(native_ / kUnfinishedRecordName, record, nullptr) == RecordRead::Ok)
      previous_ = std::move(record.files);
  }
  // Maps each path to its index in previous_ for Unchanged. The parser refuses duplicate paths, so
  // no entry is lost.
  for (std::size_t k = 0; k < previous_.size(); ++k) previousIndex_[previous_[k].path] = k;
}

SiteRecorder::~SiteRecorder() { DropTemps(); }

// completeTemp_ is the staged record's temporary file. Removing it here means no staged temporary
// outlives the recorder or a new stage.
void SiteRecorder::DropTemps() {
  if (!completeTemp_.empty()) fs::RemoveFile(completeTemp_);
  completeTemp_.clear();
}

// Gives the path relative to the folder, joined with '/', or nullopt. For folder "/s/",
// "/s/img/a.jpg" gives "img/a.jpg". "/s/../t/x" fails the fast test, normalises to "../t/x" and is
// refused.
std::optional<std::string> SiteRecorder::Relative(const std::string& path) const {
  // The usual case without the cost of normalising paths: the folder's own text, then a path a
  // record may name (no empty or dot parts), which normalising would leave as it is.
  if (path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0) {
    std::string rest = path.substr(folder_.size());
    if (IsSafeRecordPath(rest)) return rest;
  }
  const std::filesystem::path relative =
      fs::ToNative(path).lexically_normal().lexically_relative(native_.lexically_normal());
  std::string text = relative.generic_string();
  if (!IsSafeRecordPath(text)) return std::nullopt;
  return text;
}

// A later Wrote for the same path replaces the earlier entry. The change flag stops Finish from
// using a staged record that lacks it.
void SiteRecorder::Wrote(const std::string& path, const FileDigest& digest, RecordedRole role, std::string source) {
  std::optional<std::string> relative = Relative(path);
  if (!relative) return;
  written_[*relative] = RecordedFile{*relative, digest.size, digest.sha256, style_, role, std::move(source)};
  changedSinceStage_ = true;
}

// Trusts the recorded digest without reading the file only when all of these hold: the previous
// record is complete and in the same style, and the entry is not Kept. Its parents must also be
// real folders, its size must match, and neither of its times may be later than the record's
// change time T.
std::optional<FileDigest> SiteRecorder::Unchanged(const std::string& path) const {
  if (!previousRecord_ || !previousRecord_->complete || previousRecord_->style != style_) return std::nullopt;
  std::optional<std::string> relative = Relative(path);
  if (!relative) return std::nullopt;
  auto at = previousIndex_.find(*relative);
  if (at == previousIndex_.end()) return std::nullopt;
  const RecordedFile& f = previous_[at->second];
  if (f.style != style_ || f.role == RecordedRole::Kept || !ParentsAreFolders(native_, f.path)) return std::nullopt;
  struct stat st {};
  const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  // Any write, and any setting of its times, moves a file's change time past the record's.
  if (::lstat((native_ / f.path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) != f.size || ns(st.st_mtim) > recordTimeNs_ ||
      ns(st.st_ctim) > recordTimeNs_)
    return std::nullopt;
  return FileDigest{f.size, f.sha256};
}

// True when writing would change nothing: nothing is set aside, nothing is to be removed, and the
// record composed now equals the one read. Compose may hash files of the other style to decide
// this.
bool SiteRecorder::RecordUnchanged(bool complete) const {
  if (!previousRecord_ || !recordExists_ || unfinishedExists_) return false;
  const Composed composed = Compose(complete);
  return composed.toRemove.empty() && composed.record == *previousRecord_;
}

// Matches on path, style and a non-empty source stamp by scanning previous_. Unlike Unchanged, it
// never looks at the file on disk.
std::optional<FileDigest> SiteRecorder::EarlierCopy(const std::string& path, const std::string& source) const {
  if (source.empty()) return std::nullopt;
  std::optional<std::string> relative = Relative(path);
  if (!relative) return std::nullopt;
  for (const RecordedFile& f : previous_)
    if (f.path == *relative && f.style == style_ && f.source == source) return FileDigest{f.size, f.sha256};
  return std::nullopt;
}

// Tries the cheap Unchanged first, then reads and hashes the file. A file that cannot be digested
// is not recorded.
void SiteRecorder::WroteFile(const std::string& path, RecordedRole role) {
  std::optional<std::string> relative = Relative(path);
  if (!relative) return;
  std::optional<FileDigest> digest = Unchanged(path);
  if (!digest) digest = DigestInFolder(native_, *relative);
  if (digest) Wrote(path, *digest, role);
}

// Once the path is dropped from written_, Compose carries the earlier run's entry again, as Kept.
void SiteRecorder::Forget(const std::string& path) {
  if (std::optional<std::string> relative = Relative(path)) {
    written_.erase(*relative);
    changedSinceStage_ = true;
  }
}

// This run's files win. Each earlier file that was not rewritten is carried along, with role Site
// turned into Kept. On a complete run, earlier files in the other style are never carried: those
// still as recorded go into toRemove, and changed or missing ones drop out.
SiteRecorder::Composed SiteRecorder::Compose(bool complete) const {
  Composed out;
  std::map<std::string, RecordedFile> files = written_;
  for (const RecordedFile& before : previous_) {
    if (files.count(before.path)) continue;
    RecordedFile carried = before;
    if (carried.role == RecordedRole::Site) carried.role = RecordedRole::Kept;
    if (complete && before.style != style_) {
      // Only a file as an earlier run wrote it is ours to remove; a changed one is the user's now.
      std::optional<FileDigest> now = DigestInFolder(native_, before.path);
      if (now && now->size == before.size && now->sha256 == before.sha256) out.toRemove.push_back(before);
      continue;
    }
    // Until a run completes, everything earlier runs wrote stays known; after, what is still there.
    if (!complete || IsOrdinaryInFolder(native_, before.path)) files[carried.path] = carried;
  }
  out.record.complete = complete;
  out.record.style = style_;
  out.record.mainPage = mainPage_;
  // A std::map iterates in key order, so the record's files come out sorted by path.
  for (auto& [path, file] : files) out.record.files.push_back(std::move(file));
  return out;
}

// Deletes each file that still matches its recorded digest. A file that is changed or missing is
// skipped and not recorded; one whose unlink fails stays in the record as Kept. The record is
// sorted again because entries were appended.
bool SiteRecorder::RemoveOtherStyle(const std::vector<RecordedFile>& files, SiteRecord& record) {
  bool all = true;
  std::vector<std::string> removedNow;
  for (const RecordedFile& f : files) {
    // Looked at again just before: a file changed since is the user's and stays.
    std::optional<FileDigest> now = DigestInFolder(native_, f.path);
    if (!now || now->size != f.size || now->sha256 != f.sha256) continue;
    if (::unlink((native_ / f.path).c_str()) == 0) {
      removedNow.push_back(f.path);
      continue;
    }
    // Not removable now: kept in the record, so a later run tries again.
    all = false;
    RecordedFile kept = f;
    if (kept.role == RecordedRole::Site) kept.role = RecordedRole::Kept;
    record.files.push_back(kept);
  }
  std::sort(record.files.begin(), record.files.end(),
            [](const RecordedFile& a, const RecordedFile& b) { return a.path < b.path; });
  // Folders the removed files emptied go too (a folder that still holds anything stays).
  for (const std::string& path : removedNow) {
    // Works upward from the deepest folder: for "a/b/c.png" it tries a/b, then a, and stops at the
    // first rmdir that fails, for example on a folder that is not empty.
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
      if (::rmdir((native_ / path.substr(0, slash)).c_str()) != 0) break;
    }
  }
  // removed_ collects the paths removed across every call.
  removed_.insert(removed_.end(), removedNow.begin(), removedNow.end());
  return all;
}

bool SiteRecorder::WriteTemp(const SiteRecord& record, std::string& temp, std::string* reason) {
  return fs::WriteTemporary(RecordPath(), SiteRecordToJson(record), temp, reason);
}

// Renaming over the record makes the new one appear whole. If the rename fails, the temporary is
// removed and the old record is untouched.
bool SiteRecorder::Write(const SiteRecord& record, std::string* reason) {
  std::string temp;
  if (!WriteTemp(record, temp, reason)) return false;
  if (!fs::RenameOver(temp, RecordPath(), reason)) {
    fs::RemoveFile(temp);
    return false;
  }
  recordExists_ = true;
  // The record set aside is in this one now.
  if (unfinishedExists_) fs::RemoveFile(folder_ + kUnfinishedRecordName);
  unfinishedExists_ = false;
  return true;
}

// A complete stage writes the record to a temporary ahead of time, so Finish only has to rename
// it; an incomplete stage writes nothing. Clearing the flag means any later Wrote or Forget makes
// Finish compose again.
bool SiteRecorder::Stage(bool complete, std::string* reason) {
  DropTemps();
  if (complete) {
    Composed composed = Compose(true);
    if (!WriteTemp(composed.record, completeTemp_, reason)) {
      DropTemps();
      return false;
    }
    stagedRemovals_ = std::move(composed.toRemove);
  }
  changedSinceStage_ = false;
  return true;
}

// Moving the record to the unfinished name leaves a mark if the run stops midway;
// SiteRecordProblem and the next constructor both see it. When there is no record, the run is only
// flagged as replacing.
bool SiteRecorder::BeginReplacing(std::string* reason) {
  if (replacing_) return true;
  if (recordExists_) {
    if (::rename((native_ / kSiteRecordName).c_str(), (native_ / kUnfinishedRecordName).c_str()) != 0) {
      if (reason) *reason = fs::ReasonText(errno);
      return false;
    }
    recordExists_ = false;
    unfinishedExists_ = true;
  }
  replacing_ = true;
  return true;
}

bool SiteRecorder::Finish(bool complete, std::string* reason) {
  // A run that replaced nothing leaves the folder, and its record, as they were.
  if (!replacing_) {
    DropTemps();
    return true;
  }
  // Fast path: the staged record still matches what was written, so only the removals and the
  // rename remain. If a removal fails, it falls through and composes again, which keeps the
  // leftover files in the record.
  if (complete && !completeTemp_.empty() && !changedSinceStage_) {
    SiteRecord record;
    if (RemoveOtherStyle(stagedRemovals_, record)) {
      const bool renamed = fs::RenameOver(completeTemp_, RecordPath(), reason);
      completeTemp_.clear();  // renamed, or removed by the failed rename
      if (renamed && unfinishedExists_) fs::RemoveFile(folder_ + kUnfinishedRecordName);
      if (renamed) unfinishedExists_ = false;
      return renamed;
    }
  }
  DropTemps();
  Composed composed = Compose(complete);
  // A partial run removes nothing; in both cases Write renames the new record over the old one and
  // clears the unfinished mark.
  if (complete) RemoveOtherStyle(composed.toRemove, composed.record);
  return Write(composed.record, reason);
}

}  // namespace domicra::site
