#include "publish/runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/paths.h"
#include "platform/temporary.h"

namespace domicra::publish {

namespace {

constexpr std::size_t kPiece = 1u << 20;

bool Cancelled(const PublishOptions& options) { return options.cancel && options.cancel->load(); }

std::string HumanBytes(std::uint64_t n) {
  if (n >= (10ull << 20)) return std::to_string(n >> 20) + " MB";
  if (n >= (10ull << 10)) return std::to_string(n >> 10) + " KB";
  return std::to_string(n) + " bytes";
}

// Creates the temporary file of PATH afresh and exclusively: should anything have that name (a
// leftover or a planted link), it is removed and the file created again.
std::unique_ptr<FileWriter> CreateTemporary(Destination& destination, const std::string& temp, std::string* reason) {
  if (auto writer = destination.CreateExclusive(temp, reason)) return writer;
  if (!destination.Remove(temp, reason)) return nullptr;
  return destination.CreateExclusive(temp, reason);
}

// A destination names the file whose flush failed by its temporary name; the user knows it by PATH.
void NameFlushFailure(std::string* reason, const std::string& temp, const std::string& path) {
  if (reason->rfind(temp + ": ", 0) == 0) reason->replace(0, temp.size(), path);
}

// Writes a small file under its temporary name and renames it into place; on a destination that
// flushes at once, one sync before the rename also makes everything done before it durable (the
// renames of the files the manifest names).
bool PutBytes(Destination& destination, const std::string& path, const std::string& bytes, std::string* reason) {
  std::string temp = TemporaryNameFor(path);
  auto writer = CreateTemporary(destination, temp, reason);
  if (!writer) return false;
  const bool atOnce = destination.SyncsAtOnce();
  if (!writer->Write(bytes.data(), bytes.size(), reason) ||
      !(atOnce ? writer->Close(reason) && destination.SyncAll(reason) : writer->Finish(reason))) {
    // The caller names the file.
    if (reason->rfind(temp + ": ", 0) == 0) reason->erase(0, temp.size() + 2);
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
// With staged, the file is closed unflushed under its temporary name, which goes to *staged; the
// caller syncs and renames it.
Outcome SendFile(Destination& destination, const SiteFile& file, const PublishOptions& options, Progress& progress,
                 FileEntry* sent, std::uint64_t* bytesSent, std::string* reason, std::string* staged = nullptr) {
  std::string why;
  int fd = OpenSiteFile(file.native, &why);
  if (fd < 0) {
    *reason = file.path + ": " + why;
    return Outcome::Failed;
  }
  // The file's stamp is recorded only when it is the same after the last byte as before the first.
  auto stampOf = [&fd] {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? LocalStamp(st) : std::string();
  };
  const std::string stampBefore = stampOf();
  // Still the bytes the scan hashed (or the manifest named): not hashed again, as long as the stamp
  // holds to the last byte.
  const bool known = !stampBefore.empty() && stampBefore == file.entry.stamp && !file.entry.sha256.empty();
  std::string temp = TemporaryNameFor(file.path);
  auto writer = CreateTemporary(destination, temp, &why);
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
  // Bytes that need no hashing may go straight from file to file.
  bool direct = known;
  while (true) {
    if (Cancelled(options)) return abandon(Outcome::Cancelled);
    if (direct) {
      std::optional<long long> copied = writer->CopyFrom(fd, kPiece, &why);
      if (!copied) {
        // A refusal copies nothing: reading goes on from where the copying stopped.
        direct = false;
        continue;
      }
      if (*copied < 0) {
        *reason = file.path + ": " + why;
        return abandon(Outcome::Failed);
      }
      if (*copied == 0) break;
      total += static_cast<std::uint64_t>(*copied);
      if (total > kMaxFileBytes) {
        *reason = file.path + ": grew beyond " + std::to_string(kMaxFileBytes >> 20) + " MB while sent";
        return abandon(Outcome::Failed);
      }
      *bytesSent += static_cast<std::uint64_t>(*copied);
      progress.bytesDone += static_cast<std::uint64_t>(*copied);
      if (options.progress) options.progress(progress);
      continue;
    }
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
    if (!known) hash.Add(buffer.data(), static_cast<std::size_t>(n));
    *bytesSent += static_cast<std::uint64_t>(n);
    progress.bytesDone += static_cast<std::uint64_t>(n);
    if (options.progress) options.progress(progress);
  }
  const std::string stampAfter = stampOf();
  if (known && (stampAfter != stampBefore || total != file.entry.size)) {
    *reason = file.path + ": it changed while it was sent; publish again";
    return abandon(Outcome::Failed);
  }
  ::close(fd);
  fd = -1;
  if (!(staged ? writer->Close(&why) : writer->Finish(&why))) {
    writer.reset();
    std::string ignored;
    destination.Remove(temp, &ignored);
    *reason = file.path + ": " + why;
    return Outcome::Failed;
  }
  writer.reset();
  sent->size = total;
  sent->sha256 = known ? file.entry.sha256 : hash.FinishHex();
  sent->stamp = stampBefore == stampAfter ? stampAfter : std::string();
  if (staged) {
    *staged = temp;
    return Outcome::Done;
  }
  if (!destination.Rename(temp, file.path, &why)) {
    std::string ignored;
    destination.Remove(temp, &ignored);
    *reason = file.path + ": " + why;
    return Outcome::Failed;
  }
  return Outcome::Done;
}

// Reads a small ordinary file whole.
ReadResult ReadSmallFile(Destination& destination, const std::string& path, std::size_t maxBytes, std::string& bytes,
                         std::string* reason) {
  std::unique_ptr<FileReader> reader;
  std::uint64_t size = 0;
  ReadResult result = destination.OpenRead(path, &reader, &size, reason);
  if (result != ReadResult::Ok) return result;
  auto tooBig = [&] {
    *reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
    return ReadResult::Failed;
  };
  if (size > maxBytes) return tooBig();
  bytes.clear();
  std::vector<char> buffer(65536);
  while (true) {
    long long n = reader->Read(buffer.data(), buffer.size(), reason);
    if (n < 0) return ReadResult::Failed;
    if (n == 0) return ReadResult::Ok;
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooBig();
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

enum class Match { Same, Differs, Absent, Failed };

// Whether the file at PATH is still the one the manifest records: an ordinary file of its size
// and SHA-256 (of its size alone while the entry is claimed but unfinished).
Match StillAsPublished(Destination& destination, const std::string& path, const FileEntry& entry,
                       const PublishOptions& options, std::string* reason) {
  auto found = destination.Inspect(path, reason);
  if (!found) return Match::Failed;
  if (found->type == EntryType::Absent) return Match::Absent;
  if (found->type != EntryType::File || found->size != entry.size) return Match::Differs;
  if (entry.sha256.empty()) return Match::Same;
  std::unique_ptr<FileReader> reader;
  std::uint64_t size = 0;
  switch (destination.OpenRead(path, &reader, &size, reason)) {
    case ReadResult::Absent: return Match::Absent;
    case ReadResult::Failed: return Match::Failed;
    case ReadResult::Ok: break;
  }
  if (size != entry.size) return Match::Differs;
  Sha256 hash;
  std::vector<char> buffer(kPiece);
  std::uint64_t total = 0;
  while (true) {
    if (Cancelled(options)) {
      *reason = "cancelled";
      return Match::Failed;
    }
    long long n = reader->Read(buffer.data(), buffer.size(), reason);
    if (n < 0) return Match::Failed;
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > entry.size) return Match::Differs;
    hash.Add(buffer.data(), static_cast<std::size_t>(n));
  }
  return total == entry.size && hash.FinishHex() == entry.sha256 ? Match::Same : Match::Differs;
}

std::string NameList(const std::vector<std::string>& paths) {
  std::string list;
  const std::size_t shown = std::min<std::size_t>(paths.size(), 5);
  for (std::size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + paths[i];
  if (paths.size() > shown) list += " and " + std::to_string(paths.size() - shown) + " more";
  return list;
}

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
  // The file layer's scheme with a salt from the path, so the leftover of a stopped upload is
  // known by name on the next run.
  const std::string hash = Sha256Hex(path.data(), path.size());
  std::uint32_t salt = 0;
  std::from_chars(hash.data(), hash.data() + 6, salt, 16);  // six hex digits always fit
  return fs::TemporaryPathFor(path, salt);
}

std::string LegacyTemporaryNameFor(const std::string& path) {
  return FolderOf(path) + "." + FileNameOf(path) + ".domicra-part";
}

PublishReport Publish(const std::string& siteFolder, Destination& destination, const PublishOptions& options) {
  PublishReport report;
  std::string reason;
  // A failure after a cancel is the cancel's doing: it is reported as cancelled.
  auto stop = [&](const std::string& error) {
    report.cancelled = Cancelled(options);
    report.Fail(report.cancelled ? "cancelled" : error);
    return report;
  };
  // A site that may not be published is refused before connecting; its files are read once the
  // manifest is known, which spares reading those unchanged since they were sent.
  if (!RecordedSiteFinished(siteFolder, &reason)) return stop(reason);
  destination.SetCancelFlag(options.cancel);
  if (!destination.Open(&reason)) return stop(reason);
  std::string bytes;
  Manifest old;
  const std::string manifestAt = std::string(kManifestName) + " at " + destination.Describe();
  switch (ReadSmallFile(destination, kManifestName, kManifestMaxBytes, bytes, &reason)) {
    case ReadResult::Absent: break;
    case ReadResult::Failed: return stop(manifestAt + " cannot be used: " + reason + " (remove it to publish afresh)");
    case ReadResult::Ok: {
      auto parsed = ManifestFromJson(bytes, &reason);
      if (!parsed) return stop(manifestAt + " cannot be used: " + reason + " (remove it to publish afresh)");
      old = std::move(*parsed);
      break;
    }
  }
  auto scan = ScanRecordedSite(siteFolder, &reason, options.cancel, &old);
  if (!scan) return stop(reason);
  report.skipped = scan->skipped;
  if (scan->files.empty()) {
    report.Fail(siteFolder + ": the folder holds no files to publish");
    return report;
  }
  report.plan = MakePlan(*scan, old);
  const Plan& plan = report.plan;

  // New names that the destination already has: a file there is someone else's unless allowed;
  // a link is replaced like any leftover; a folder, FIFO or device is refused, never opened.
  // A folder found missing (or a link in its place) holds none of them: one look for all its files.
  std::map<std::string, bool> folderThere;
  std::function<std::optional<bool>(const std::string&, std::string*)> inFolderThere =
      [&](const std::string& path, std::string* why) -> std::optional<bool> {
    const std::string parent = StripTrailingSeparators(FolderOf(path));
    if (parent.empty()) return true;
    if (auto known = folderThere.find(parent); known != folderThere.end()) return known->second;
    auto up = inFolderThere(parent, why);
    if (!up) return std::nullopt;
    bool there = false;
    if (*up) {
      auto found = destination.Inspect(parent, why);
      if (!found) return std::nullopt;
      there = found->type == EntryType::Folder;
    }
    folderThere[parent] = there;
    return there;
  };
  for (const SiteFile& file : plan.upload) {
    if (old.count(file.path)) continue;
    if (Cancelled(options)) return stop("cancelled");
    auto parentThere = inFolderThere(file.path, &reason);
    if (!parentThere) return stop(file.path + ": " + reason);
    if (!*parentThere) continue;
    auto found = destination.Inspect(file.path, &reason);
    if (!found) return stop(file.path + ": " + reason);
    switch (found->type) {
      case EntryType::Absent:
      case EntryType::Link: break;
      case EntryType::File: report.foreign.push_back(file.path); break;
      case EntryType::Folder:
        report.foreign.clear();
        return stop(file.path + ": a folder at the destination has this file's name");
      case EntryType::Other:
        report.foreign.clear();
        return stop(file.path + ": a FIFO, socket or device at the destination has this file's name; it is left alone");
    }
  }
  if (options.dryRun) {
    report.ok = true;
    return report;
  }
  if (!report.foreign.empty() && !options.replaceForeign &&
      !(options.confirmReplaceForeign && options.confirmReplaceForeign(report.foreign)))
    return stop(std::to_string(report.foreign.size()) +
                (report.foreign.size() == 1 ? " file" : " files") + " at " + destination.Describe() +
                " that no publish put there " + (report.foreign.size() == 1 ? "has" : "have") +
                " the name of a site file: " + NameList(report.foreign) + ". Nothing was published.");
  if (!plan.HasWork()) {
    report.ok = true;
    return report;
  }
  if (options.approve && !options.approve(plan)) {
    report.cancelled = true;
    report.Fail("cancelled");
    return report;
  }
  if (!destination.MakeFolders("", &reason)) return stop(destination.Describe() + ": " + reason);

  auto fail = [&](const std::string& error, std::size_t nextUpload, bool removalsDone) {
    stop(error);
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
    // Files flushed at once are all there under temporary names before any old one goes.
    std::uint64_t needed = destination.SyncsAtOnce() ? grow : (grow > freed ? grow - freed : 0) + largest;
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
      current[file.path] = FileEntry{file.entry.size, "", ""};
      claimed = true;
    }
  // A destination that flushes at once gets every file under its temporary name first, then one
  // sync, then the renames: each file is still the old or the new one after a crash. Where names
  // also reach the disk in order, the claim and the final manifest are written before that one
  // sync too, and renamed in their turn: one sync in all.
  const bool atOnce = destination.SyncsAtOnce();
  const bool folded = atOnce && destination.KeepsNameOrder();
  const Manifest claim = current;
  bool claimPending = claimed && folded;
  if (claimed && !folded && !PutBytes(destination, kManifestName, ManifestToJson(claim), &reason))
    return fail(std::string(kManifestName) + ": " + reason, 0, false);
  // On a stop of the folded way, the claim goes out on its own before any file is renamed.
  auto putClaim = [&](std::string* why) {
    if (!claimPending) return true;
    claimPending = false;
    return PutBytes(destination, kManifestName, ManifestToJson(claim), why);
  };

  Progress progress;
  progress.filesTotal = static_cast<int>(plan.upload.size() + plan.remove.size());
  progress.bytesTotal = plan.uploadBytes;
  if (options.progress) options.progress(progress);

  struct Staged {
    std::string temp;
    const SiteFile* file;
    FileEntry sent;
  };
  std::vector<Staged> staged;
  auto recordDone = [&](const SiteFile& file, const FileEntry& sent) {
    current[file.path] = sent;
    report.uploaded.push_back(file.path);
    // An earlier version's temporary copy of this file, left by a stop, goes too.
    std::string ignored;
    destination.Remove(LegacyTemporaryNameFor(file.path), &ignored);
    ++progress.filesDone;
    if (options.progress) options.progress(progress);
  };
  // Renames the staged files into place (after a sync unless synced already); on a failure the
  // rest are removed.
  auto renameStaged = [&](bool synced, std::string* why) {
    bool ok = synced || staged.empty() || destination.SyncAll(why);
    if (!ok)
      for (const Staged& s : staged) NameFlushFailure(why, s.temp, s.file->path);
    for (const Staged& s : staged) {
      std::string ignored;
      if (ok && !destination.Rename(s.temp, s.file->path, why)) {
        *why = s.file->path + ": " + *why;
        ok = false;
      }
      if (!ok) {
        destination.Remove(s.temp, &ignored);
        continue;
      }
      recordDone(*s.file, s.sent);
    }
    staged.clear();
    return ok;
  };
  // After a stop: the claim, then what did arrive completely is kept, as it is when each file is
  // renamed at once.
  auto settle = [&](std::string* why) {
    if (!putClaim(why)) {
      std::string ignored;
      for (const Staged& s : staged) destination.Remove(s.temp, &ignored);
      staged.clear();
      return false;
    }
    return renameStaged(false, why);
  };

  std::set<std::string> folders;
  for (std::size_t i = 0; i < plan.upload.size(); ++i) {
    const SiteFile& file = plan.upload[i];
    const std::string parent = StripTrailingSeparators(FolderOf(file.path));
    if (!parent.empty() && !folders.count(parent)) {
      if (!destination.MakeFolders(parent, &reason)) {
        std::string ignored;
        settle(&ignored);
        return fail(parent + ": " + reason, report.uploaded.size(), false);
      }
      folders.insert(parent);
    }
    progress.currentFile = file.path;
    FileEntry sent;
    std::string temp;
    Outcome outcome =
        SendFile(destination, file, options, progress, &sent, &report.bytesSent, &reason, atOnce ? &temp : nullptr);
    if (outcome == Outcome::Failed && Cancelled(options)) outcome = Outcome::Cancelled;
    switch (outcome) {
      case Outcome::Done: break;
      case Outcome::Failed: {
        std::string ignored;
        settle(&ignored);
        return fail(reason, report.uploaded.size(), false);
      }
      case Outcome::Cancelled: {
        // Record what did arrive, so the next publish does not send it again.
        std::string ignored;
        settle(&ignored);
        report.manifestWritten = PutBytes(destination, kManifestName, ManifestToJson(current), &ignored);
        return fail("cancelled", report.uploaded.size(), false);
      }
    }
    if (atOnce)
      staged.push_back({temp, &file, sent});
    else
      recordDone(file, sent);
  }

  // Which removed site files are still what this program put there: only those are removed; one
  // changed since is left, and the manifest lets go of it.
  std::vector<std::string> toRemove;
  for (std::size_t i = 0; i < plan.remove.size(); ++i) {
    const std::string& path = plan.remove[i];
    progress.currentFile = path;
    Match match = Cancelled(options) ? Match::Failed : StillAsPublished(destination, path, old.at(path), options, &reason);
    if (match == Match::Failed) {
      std::string ignored;
      settle(&ignored);
      if (Cancelled(options)) {
        report.manifestWritten = PutBytes(destination, kManifestName, ManifestToJson(current), &ignored);
        return fail("cancelled", report.uploaded.size(), false);
      }
      return fail(path + ": " + reason, report.uploaded.size(), false);
    }
    if (match == Match::Differs) report.kept.push_back(path);
    if (match == Match::Same) toRemove.push_back(path);
  }

  // The manifest as it will be once the files are renamed and removed.
  Manifest final = current;
  for (const Staged& s : staged) final[s.file->path] = s.sent;
  for (const std::string& path : plan.remove) final.erase(path);
  const std::string finalText = ManifestToJson(final);
  const std::string finalTemp = TemporaryNameFor(std::string(kManifestName) + ".next");
  bool finalStaged = false;
  if (folded) {
    // Both manifests under their temporary names, synced with the files.
    auto stage = [&](const std::string& temp, const std::string& text) {
      auto writer = CreateTemporary(destination, temp, &reason);
      if (writer && writer->Write(text.data(), text.size(), &reason) && writer->Close(&reason)) return true;
      writer.reset();
      std::string ignored;
      destination.Remove(temp, &ignored);
      return false;
    };
    const std::string claimTemp = TemporaryNameFor(kManifestName);
    bool ok = (!claimPending || stage(claimTemp, ManifestToJson(claim))) && stage(finalTemp, finalText);
    finalStaged = ok;
    ok = ok && destination.SyncAll(&reason);
    if (ok && claimPending) {
      ok = destination.Rename(claimTemp, kManifestName, &reason);
      claimPending = !ok;
    }
    if (!ok) {
      std::string ignored, why = std::string(kManifestName) + ": " + reason;
      destination.Remove(finalTemp, &ignored);
      destination.Remove(claimTemp, &ignored);
      for (const Staged& s : staged) destination.Remove(s.temp, &ignored);
      staged.clear();
      return fail(why, report.uploaded.size(), false);
    }
  }
  auto dropFinal = [&] {
    std::string ignored;
    if (finalStaged) destination.Remove(finalTemp, &ignored);
  };
  if (!renameStaged(folded, &reason)) {
    dropFinal();
    return fail(reason, report.uploaded.size(), false);
  }

  for (const std::string& path : plan.remove) {
    progress.currentFile = path;
    if (std::find(toRemove.begin(), toRemove.end(), path) != toRemove.end()) {
      if (!destination.Remove(path, &reason)) {
        dropFinal();
        return fail(path + ": " + reason, plan.upload.size(), false);
      }
      report.removed.push_back(path);
    }
    // A stop during an earlier upload of this file may have left its temporary copy.
    std::string ignored;
    destination.Remove(TemporaryNameFor(path), &ignored);
    destination.Remove(LegacyTemporaryNameFor(path), &ignored);
    ++progress.filesDone;
    if (options.progress) options.progress(progress);
  }

  progress.currentFile = kManifestName;
  if (folded ? !destination.Rename(finalTemp, kManifestName, &reason)
             : !PutBytes(destination, kManifestName, finalText, &reason)) {
    dropFinal();
    return fail(std::string(kManifestName) + ": " + reason, plan.upload.size(), true);
  }
  report.manifestWritten = true;
  report.ok = true;
  return report;
}

}  // namespace domicra::publish
