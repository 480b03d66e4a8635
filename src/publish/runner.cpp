#include "publish/runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace domicra::publish {

namespace {

constexpr std::size_t kPiece = 1u << 20;

bool Cancelled(const PublishOptions& options) { return options.cancel && options.cancel->load(); }

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string HumanBytes(std::uint64_t n) {
  if (n >= (10ull << 20)) return std::to_string(n >> 20) + " MB";
  if (n >= (10ull << 10)) return std::to_string(n >> 10) + " KB";
  return std::to_string(n) + " bytes";
}

// Writes a small file under its temporary name and renames it into place.
bool PutBytes(Destination& destination, const std::string& path, const std::string& bytes, std::string* reason) {
  std::string temp = TemporaryNameFor(path);
  auto writer = destination.Create(temp, reason);
  if (!writer) return false;
  if (!writer->Write(bytes.data(), bytes.size(), reason) || !writer->Finish(reason)) {
    writer.reset();
    std::string ignored;
    destination.Remove(temp, &ignored);
    return false;
  }
  return destination.Rename(temp, path, reason);
}

enum class Outcome { Done, Failed, Cancelled };

// Sends one site file; on success *sent holds the size and SHA-256 of the bytes that travelled,
// which the manifest records even when the file changed since the scan.
Outcome SendFile(Destination& destination, const SiteFile& file, const PublishOptions& options, Progress& progress,
                 FileEntry* sent, std::uint64_t* bytesSent, std::string* reason) {
  int fd = ::open(file.native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *reason = file.path + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  std::string temp = TemporaryNameFor(file.path);
  std::string why;
  auto writer = destination.Create(temp, &why);
  if (!writer) {
    ::close(fd);
    *reason = file.path + ": " + why;
    return Outcome::Failed;
  }
  auto abandon = [&](Outcome outcome) {
    ::close(fd);
    writer.reset();
    std::string ignored;
    destination.Remove(temp, &ignored);
    return outcome;
  };
  Sha256 hash;
  std::vector<char> buffer(kPiece);
  std::uint64_t total = 0;
  while (true) {
    if (Cancelled(options)) return abandon(Outcome::Cancelled);
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *reason = file.path + ": " + std::strerror(errno);
      return abandon(Outcome::Failed);
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxFileBytes) {
      *reason = file.path + ": grew beyond " + std::to_string(kMaxFileBytes >> 20) + " MB while sent";
      return abandon(Outcome::Failed);
    }
    if (!writer->Write(buffer.data(), static_cast<std::size_t>(n), &why)) {
      *reason = file.path + ": " + why;
      return abandon(Outcome::Failed);
    }
    hash.Add(buffer.data(), static_cast<std::size_t>(n));
    *bytesSent += static_cast<std::uint64_t>(n);
    progress.bytesDone += static_cast<std::uint64_t>(n);
    if (options.progress) options.progress(progress);
  }
  ::close(fd);
  fd = -1;
  if (!writer->Finish(&why)) {
    writer.reset();
    std::string ignored;
    destination.Remove(temp, &ignored);
    *reason = file.path + ": " + why;
    return Outcome::Failed;
  }
  writer.reset();
  if (!destination.Rename(temp, file.path, &why)) {
    *reason = file.path + ": " + why;
    return Outcome::Failed;
  }
  sent->size = total;
  sent->sha256 = hash.FinishHex();
  return Outcome::Done;
}

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
  size_t slash = path.rfind('/');
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + ".domicra-part";
}

PublishReport Publish(const std::string& siteFolder, Destination& destination, const PublishOptions& options) {
  PublishReport report;
  std::string reason;
  auto scan = ScanRecordedSite(siteFolder, &reason, options.cancel);
  if (!scan) {
    report.cancelled = Cancelled(options);
    report.error = report.cancelled ? "cancelled" : reason;
    return report;
  }
  report.skipped = scan->skipped;
  if (scan->files.empty()) {
    report.error = siteFolder + ": the folder holds no files to publish";
    return report;
  }
  if (!destination.Open(&reason)) {
    report.error = reason;
    return report;
  }
  std::string bytes;
  Manifest old;
  switch (destination.ReadFile(kManifestName, kManifestMaxBytes, bytes, &reason)) {
    case ReadResult::Absent: break;
    case ReadResult::Failed: report.error = std::string(kManifestName) + ": " + reason; return report;
    case ReadResult::Ok: {
      auto parsed = ManifestFromJson(bytes, &reason);
      if (!parsed) {
        report.error = std::string(kManifestName) + " at " + destination.Describe() + " cannot be used: " + reason +
                       " (remove it to publish afresh)";
        return report;
      }
      old = std::move(*parsed);
      break;
    }
  }
  report.plan = MakePlan(*scan, old);
  const Plan& plan = report.plan;
  if (options.dryRun || !plan.HasWork()) {
    report.ok = true;
    return report;
  }
  if (options.approve && !options.approve(plan)) {
    report.cancelled = true;
    report.error = "cancelled";
    return report;
  }
  if (!destination.MakeFolders("", &reason)) {
    report.error = destination.Describe() + ": " + reason;
    return report;
  }

  auto fail = [&](const std::string& error, std::size_t nextUpload, bool removalsDone) {
    report.error = error;
    for (std::size_t i = nextUpload; i < plan.upload.size(); ++i)
      report.left.push_back("upload " + plan.upload[i].path);
    if (!removalsDone)
      for (const auto& path : plan.remove) report.left.push_back("remove " + path);
    report.left.push_back(std::string("write ") + kManifestName);
    return report;
  };

  // Space: the new bytes less what replaced files free, plus room for the largest temporary copy.
  if (auto free = destination.FreeBytes()) {
    std::uint64_t grow = 0, largest = 0, freed = 0;
    for (const SiteFile& file : plan.upload) {
      grow += file.entry.size;
      largest = std::max(largest, file.entry.size);
      auto it = old.find(file.path);
      if (it != old.end()) freed += it->second.size;
    }
    std::uint64_t needed = (grow > freed ? grow - freed : 0) + largest;
    if (*free < needed)
      return fail("the destination " + destination.Describe() + " has " + HumanBytes(*free) +
                      " free; the upload needs about " + HumanBytes(needed),
                  0, false);
  }

  // Claim new paths in the manifest before their files exist, so a stop midway never leaves a
  // file of ours that a later publish would take for a foreign one.
  Manifest current = old;
  bool claimed = false;
  for (const SiteFile& file : plan.upload)
    if (!current.count(file.path)) {
      current[file.path] = FileEntry{file.entry.size, ""};
      claimed = true;
    }
  if (claimed && !PutBytes(destination, kManifestName, ManifestToJson(current), &reason))
    return fail(std::string(kManifestName) + ": " + reason, 0, false);

  Progress progress;
  progress.filesTotal = static_cast<int>(plan.upload.size() + plan.remove.size());
  progress.bytesTotal = plan.uploadBytes;
  if (options.progress) options.progress(progress);

  std::set<std::string> folders;
  for (std::size_t i = 0; i < plan.upload.size(); ++i) {
    const SiteFile& file = plan.upload[i];
    std::string parent = ParentOf(file.path);
    if (!parent.empty() && !folders.count(parent)) {
      if (!destination.MakeFolders(parent, &reason)) return fail(parent + ": " + reason, i, false);
      folders.insert(parent);
    }
    progress.currentFile = file.path;
    FileEntry sent;
    switch (SendFile(destination, file, options, progress, &sent, &report.bytesSent, &reason)) {
      case Outcome::Done: break;
      case Outcome::Failed: return fail(reason, i, false);
      case Outcome::Cancelled: {
        report.cancelled = true;
        // Record what did arrive, so the next publish does not send it again.
        std::string ignored;
        report.manifestWritten = PutBytes(destination, kManifestName, ManifestToJson(current), &ignored);
        return fail("cancelled", i, false);
      }
    }
    current[file.path] = sent;
    report.uploaded.push_back(file.path);
    ++progress.filesDone;
    if (options.progress) options.progress(progress);
  }

  for (std::size_t i = 0; i < plan.remove.size(); ++i) {
    const std::string& path = plan.remove[i];
    progress.currentFile = path;
    if (!destination.Remove(path, &reason)) return fail(path + ": " + reason, plan.upload.size(), false);
    // A stop during an earlier upload of this file may have left its temporary copy.
    std::string ignored;
    destination.Remove(TemporaryNameFor(path), &ignored);
    current.erase(path);
    report.removed.push_back(path);
    ++progress.filesDone;
    if (options.progress) options.progress(progress);
  }

  progress.currentFile = kManifestName;
  if (!PutBytes(destination, kManifestName, ManifestToJson(current), &reason))
    return fail(std::string(kManifestName) + ": " + reason, plan.upload.size(), true);
  report.manifestWritten = true;
  report.ok = true;
  return report;
}

}  // namespace domicra::publish
