#include "site/site_writer.h"

#include <optional>
#include <utility>

#include "site/site_rules.h"

namespace domicra::site {

namespace {

// The digest of a picture's copy: from what digests remembers for its source's stamp, else hashed
// and remembered there.
std::optional<FileDigest> DigestOfCopy(const std::string& temp, const std::string& source, CopyDigests* digests,
                                       std::string* reason) {
  if (digests && !source.empty())
    if (std::optional<FileDigest> known = digests->Find(source)) return known;
  std::optional<FileDigest> digest = DigestOfFile(fs::ToNative(temp), kSiteFileMaxBytes, reason);
  if (digest && digests && !source.empty()) digests->Remember(source, *digest);
  return digest;
}

}  // namespace

std::optional<FixedImageLinks::Shared> FixedImageLinks::Find(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shared_.find(name);
  if (it == shared_.end()) return std::nullopt;
  return it->second;
}

void FixedImageLinks::Offer(const std::string& name, Shared shared, bool replace) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (replace || !shared_.count(name)) shared_[name] = std::move(shared);
}

void SiteWriter::LinkOrCopy(FixedImageLinks* links, const std::string& name, const std::string& source,
                            fs::SourceFile& file, const std::string& target) {
  bool replace = false;
  if (std::optional<FixedImageLinks::Shared> shared = links ? links->Find(name) : std::nullopt) {
    std::string temp, reason;
    fs::ContentStamp stamp;
    if (fs::LinkToTemporary(shared->path, target, temp, &stamp, &reason)) {
      // The change time moves with every link; the rest says it is the file offered.
      stamp.changedNs = shared->stamp.changedNs;
      if (stamp == shared->stamp) {
        file.Close();
        std::lock_guard<std::mutex> lock(mutex_);
        staged_.push_back({std::move(temp), target, target + " (from " + source + ")", Kind::Picture, shared->digest,
                           {}, {}, false});
        return;
      }
      fs::RemoveFile(temp);
    }
    // Changed since, or it takes no more links: a copy of this run stands in for it from now on.
    replace = true;
  }
  std::size_t before;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    before = staged_.size();
  }
  Copy(source, file, target);
  std::lock_guard<std::mutex> lock(mutex_);
  if (staged_.size() == before) return;
  // Recorded without a source stamp, linked or copied alike: a site is the same either way.
  staged_.back().source.clear();
  if (links) {
    staged_.back().shareAs = name;
    staged_.back().replaceShare = replace;
    links_ = links;
  }
}

std::string FailureSummary(std::size_t n, bool nothingReplaced) {
  const std::string files = std::to_string(n) + (n == 1 ? " file" : " files");
  return nothingReplaced ? "The web site was not written: " + files +
                               " could not be written, so no file of the site was replaced."
                         : "The web site is incomplete: " + files + " could not be written.";
}

void AddFailureProblem(SiteRunResult& result) {
  std::string details;
  for (const SiteFailure& f : result.failures) {
    if (!details.empty()) details += "\r\n";
    details += f.path + ": " + f.reason;
  }
  result.problems.push_back(
      {Severity::Error, FailureSummary(result.failures.size(), result.nothingReplaced), std::move(details)});
}

void SiteWriter::Copy(const std::string& source, fs::SourceFile& file, const std::string& target) {
  std::string temp, head, reason;
  const std::string shown = target + " (from " + source + ")";
  const bool opened = file.IsOpen() || file.Open(source, kPictureHeadBytes, &reason);
  const std::string before = opened && recorder_ ? SourceStamp(file.Descriptor()) : std::string();
  const bool copied = opened && fs::CopyToTemporary(file, target, temp, kPictureHeadBytes, &head, &reason);
  // The source's stamp stands for the copy only when the source did not change while it was
  // copied.
  const std::string stamp = copied && !before.empty() && SourceStamp(file.Descriptor()) == before ? before : "";
  file.Close();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!copied) return FailedLocked(shown, reason);
  // The bytes copied are checked, not only those tested before: a file swapped in since then is
  // not published.
  if (!IsPictureHead(head)) {
    fs::RemoveFile(temp);
    return FailedLocked(shown, "not a picture");
  }
  FileDigest digest;
  if (recorder_) {
    // A source copied unchanged to the same place by an earlier run has the digest it recorded.
    std::optional<FileDigest> copy = recorder_->EarlierCopy(target, stamp);
    if (!copy) copy = DigestOfCopy(temp, stamp, digests_, &reason);
    if (!copy) {
      fs::RemoveFile(temp);
      return FailedLocked(shown, reason);
    }
    digest = *copy;
  }
  staged_.push_back({std::move(temp), target, shown, Kind::Picture, std::move(digest), stamp, {}, false});
}

bool SiteWriter::Stage(const std::string& path, std::string_view bytes, Kind kind, std::string* reason) {
  std::string temp, why;
  // Hashed and written outside the lock: the picture module stages from several threads.
  FileDigest digest;
  if (recorder_) {
    digest = {bytes.size(), Sha256Hex(bytes)};
    // The same bytes as the file the last run left in place: nothing to write.
    if (std::optional<FileDigest> earlier = recorder_->Unchanged(path); earlier && *earlier == digest) {
      std::lock_guard<std::mutex> lock(mutex_);
      recorder_->Wrote(path, digest, RoleOf(kind));
      // Counted with the others once the run replaces its files.
      if (kind == Kind::Page || kind == Kind::MainPage) ++unchangedPages_;
      if (kind == Kind::MainPage) unchangedMainPage_ = true;
      return true;
    }
  }
  const bool written = fs::WriteTemporary(path, bytes, temp, &why);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!written) {
    FailedLocked(path, why);
    if (reason) *reason = why;
    return false;
  }
  staged_.push_back({std::move(temp), path, path, kind, std::move(digest), {}, {}, false});
  return true;
}

RecordedRole SiteWriter::RoleOf(Kind kind) { return kind == Kind::Private ? RecordedRole::Private : RecordedRole::Site; }

void SiteWriter::Write(const std::string& path, std::string_view bytes) { Stage(path, bytes, Kind::Picture, nullptr); }

void SiteWriter::WritePage(const std::string& path, std::string_view bytes, bool mainPage) {
  Stage(path, bytes, mainPage ? Kind::MainPage : Kind::Page, nullptr);
}

void SiteWriter::WritePrivate(const std::string& path, std::string_view bytes) {
  Stage(path, bytes, Kind::Private, nullptr);
}

bool SiteWriter::WriteFile(const std::string& path, std::string_view bytes, std::string* reason) {
  return Stage(path, bytes, Kind::Picture, reason);
}

void SiteWriter::Keep(const std::string& path, RecordedRole role) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (recorder_) recorder_->WroteFile(path, role);
}

bool SiteWriter::Failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stagingFailed_;
}

void SiteWriter::FailedLocked(const std::string& shown, const std::string& reason) {
  stagingFailed_ = true;
  result_.failures.push_back({shown, reason});
}

bool SiteWriter::Finish(bool completes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A run that replaces no file leaves the record alone when it is the record it would write, or
  // when the run does not complete: an unchanged listing costs a few looks and no write.
  if (recorder_ && (stagingFailed_ || !staged_.empty() || (completes && !recorder_->RecordUnchanged(true)))) {
    for (const Staged& f : staged_) recorder_->Wrote(f.target, f.digest, RoleOf(f.kind), f.source);
    // The record is a file of the run like the others: it is tried even after another failed, so
    // that every file that could not be written is named.
    std::string reason;
    if (!recorder_->Stage(completes, &reason) || (!stagingFailed_ && !recorder_->BeginReplacing(&reason))) {
      stagingFailed_ = true;
      result_.failures.push_back({recorder_->RecordPath(), reason});
    }
    // A record staged while another file failed is dropped with them (it would name files that
    // are not there); it is no failure of its own, so only the files that failed are named.
    if (stagingFailed_)
      for (const Staged& f : staged_) recorder_->Forget(f.target);
  }
  if (stagingFailed_) {
    result_.nothingReplaced = true;
    for (Staged& f : staged_) fs::RemoveFile(f.temp);
    staged_.clear();
    return false;
  }
  for (Staged& f : staged_) {
    std::string reason;
    if (!fs::RenameOver(f.temp, f.target, &reason)) {
      result_.failures.push_back({f.shown, reason});
      if (recorder_) recorder_->Forget(f.target);
      continue;
    }
    if (f.kind == Kind::Page || f.kind == Kind::MainPage) ++result_.pagesWritten;
    if (f.kind == Kind::MainPage) result_.mainPageWritten = true;
    if (!f.shareAs.empty() && links_) {
      if (auto stamp = fs::RegularFileStamp(f.target)) links_->Offer(f.shareAs, {f.target, *stamp, f.digest}, f.replaceShare);
    }
  }
  staged_.clear();
  result_.pagesWritten += std::exchange(unchangedPages_, 0);
  if (std::exchange(unchangedMainPage_, false)) result_.mainPageWritten = true;
  return true;
}

void SiteWriter::FinishRecord(bool complete) {
  std::string reason;
  if (recorder_ && !recorder_->Finish(complete, &reason)) result_.failures.push_back({recorder_->RecordPath(), reason});
}

void SiteWriter::Discard() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Staged& f : staged_) fs::RemoveFile(f.temp);
  staged_.clear();
}

}  // namespace domicra::site
