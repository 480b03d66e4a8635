// The file layer's saves: files replaced whole and flushed (ReplaceFileSafely), and the files the
// user names, read bounded and saved with their links, owner and mode kept (SaveFileSafely).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/fs.h"
#include "platform/fs_internal.h"
#include "platform/temporary.h"

namespace domicra::fs {

using namespace detail;
using faults::Op;

namespace {

// Fills a new temporary of a save: the bytes, then the mode (after any change of owner, which
// clears set-id bits that the mode restores), flushed to disk and closed.
bool FillTemporary(Fd& fd, std::string_view bytes, mode_t mode, std::string_view path, int& err) {
  if (!WriteAll(fd.get(), bytes, err, path)) return false;
  if (::fchmod(fd.get(), mode) != 0) {
    // Not fatal: the file is still ours to write.
  }
  return SyncAndClose(fd, path, err);
}

// Creates a save's temporary beside target (mode 0600) and locks it until it is renamed or
// removed, so that no other save takes it for a leftover; -1 with err on failure.
int CreateSaveTemporary(const std::filesystem::path& target, std::string_view path, std::filesystem::path& temp,
                        int& err) {
  if ((err = Injected(Op::OpenWrite, path)) != 0) return -1;
  std::string name;
  int fd = CreateTemporaryFile(target.native(), O_WRONLY, 0600, name, err);
  if (fd < 0) return -1;
  temp = name;
  ::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// Removes the temporary files that earlier saves of the same file left when they were killed
// before their rename: only temporaries of this name (IsTemporaryOf), regular files of this user
// with one link, that no running save holds locked.
void RemoveInterruptedTemporaries(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryOf(it->path().filename().native(), name)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace

bool ReplaceFileSafely(std::string_view path, std::string_view bytes, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, ENOENT);
    return false;
  }
  std::filesystem::path target = ToNative(path);
  // A folder, device, FIFO or socket in the target's place is left alone, never replaced.
  if (std::string problem = OutputTargetProblem(path); !problem.empty()) {
    if (reason) *reason = std::move(problem);
    return false;
  }
  // Keep the permissions of an existing file.
  mode_t mode = 0666 & ~[] {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  struct stat st;
  bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed) mode = st.st_mode & 07777;

  std::filesystem::path temp;
  int createErr = 0;
  int raw = CreateSaveTemporary(target, path, temp, createErr);
  if (raw < 0) {
    SetReason(reason, createErr);
    return false;
  }
  Fd fd(raw, temp.native());
  int err = 0;
  bool ok = FillTemporary(fd, bytes, mode, temp.native(), err);
  if (ok && (err = Injected(Op::Rename, path)) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    SetReason(reason, err);
    return false;
  }
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  SyncFolder(folder);
  RemoveInterruptedTemporaries(folder, target.filename().native());
  return true;
}


namespace {

FileStamp StampOfStat(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modifiedSeconds = st.st_mtim.tv_sec;
  s.modifiedNanoseconds = st.st_mtim.tv_nsec;
  return s;
}

// The path that symbolic links finally lead to (the path itself when it is no link); the last
// link may name a file that does not exist yet. Empty with err set on a loop or unreadable link.
std::filesystem::path FinalTarget(std::filesystem::path p, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) {
      err = ec.value();
      return {};
    }
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  err = ELOOP;
  return {};
}

std::filesystem::path FolderOfNative(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// True when the file's permission bits or the system let nobody (or not this user) write it.
// Root passes the system's test for any file, so the bits are looked at first.
bool ReadOnly(const std::filesystem::path& file, const struct stat& st, int& err) {
  if ((st.st_mode & 0222) == 0) {
    err = EACCES;
    return true;
  }
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOSYS) {
    err = errno;
    return true;
  }
  return false;
}

// Overwrites an existing file in place with bytes: room is reserved first where the file system
// allows it, then the bytes are written from the start, the rest cut off and everything flushed.
bool OverwriteInPlace(const std::filesystem::path& file, const struct stat& before, std::string_view bytes, int& err) {
  if ((err = Injected(Op::OpenWrite, file.native())) != 0) return false;
  Fd fd(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC), file.native());
  if (fd.get() < 0) {
    err = errno;
    return false;
  }
  struct stat now;
  if (::fstat(fd.get(), &now) != 0 || now.st_dev != before.st_dev || now.st_ino != before.st_ino) {
    err = ESTALE;
    return false;
  }
  if (!bytes.empty()) {
    int e = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (e == ENOSPC || e == EFBIG) {
      err = e;
      return false;
    }
  }
  if (!WriteAll(fd.get(), bytes, err, file.native())) return false;
  if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) {
    err = errno;
    return false;
  }
  return SyncAndClose(fd, file.native(), err);
}

}  // namespace

std::optional<FileStamp> StampOf(std::string_view path) {
  struct stat st;
  if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

ReadOutcome ReadRegularFile(std::string_view path, std::uint64_t maxBytes, std::string& bytes, std::string* reason,
                            FileStamp* stamp) {
  bytes.clear();
  if (path.empty()) {
    SetReason(reason, ENOENT);
    return ReadOutcome::Failed;
  }
  if (int e = Injected(Op::OpenRead, path)) {
    SetReason(reason, e);
    return ReadOutcome::Failed;
  }
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  Fd fd(::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    SetReason(reason, errno);
    return ReadOutcome::Failed;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) {
    SetReason(reason, errno);
    return ReadOutcome::Failed;
  }
  if (S_ISDIR(st.st_mode)) {
    SetReason(reason, EISDIR);
    return ReadOutcome::Failed;
  }
  if (!S_ISREG(st.st_mode)) return ReadOutcome::NotRegular;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return ReadOutcome::TooLarge;
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  if (stamp) *stamp = StampOfStat(st);
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    std::uint64_t room = maxBytes + 1 - bytes.size();
    ssize_t n = ::read(fd.get(), buffer, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, room)));
    if (n < 0) {
      if (errno == EINTR) continue;
      SetReason(reason, errno);
      bytes.clear();
      return ReadOutcome::Failed;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) {
      bytes.clear();
      return ReadOutcome::TooLarge;
    }
  }
  return ReadOutcome::Read;
}

SaveLock::SaveLock(std::string_view path, int waitMilliseconds) {
  int err = 0;
  std::filesystem::path target = FinalTarget(ToNative(path), err);
  if (target.empty()) return;
  fd_ = ::open(FolderOfNative(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  for (int waited = 0;; waited += 20) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here: go on unlocked
    if (waited >= waitMilliseconds) {
      busy_ = true;
      break;
    }
    ::usleep(20000);
  }
  ::close(fd_);
  fd_ = -1;
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool SaveFileSafely(std::string_view path, std::string_view bytes, std::string* reason, const FileStamp* expected,
                    FileStamp* written) {
  auto fail = [&](int err) {
    SetReason(reason, err);
    return false;
  };
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (path.empty()) return fail(ENOENT);
  int err = 0;
  const std::filesystem::path target = FinalTarget(ToNative(path), err);
  if (target.empty()) return fail(err);
  const std::filesystem::path folder = FolderOfNative(target);

  mode_t mode = 0666 & ~[] {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  struct stat st;
  const bool existed = ::lstat(target.c_str(), &st) == 0;
  bool inPlace = false;
  if (existed) {
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (!S_ISREG(st.st_mode)) return refuse(kNotRegularReason);
    if (ReadOnly(target, st, err)) return err == EACCES ? refuse(kReadOnlyReason) : fail(err);
    if (expected && !(StampOfStat(st) == *expected)) return refuse(kChangedOnDiskReason);
    mode = st.st_mode & 07777;
    // A rename would give the name a new file and leave the other links with the old content.
    inPlace = st.st_nlink > 1;
  }

  std::filesystem::path temp;
  int raw = CreateSaveTemporary(target, path, temp, err);
  if (raw < 0) return fail(err);
  Fd fd(raw, temp.native());
  // The owner before the bytes: the open descriptor stays writable, and the mode set after the
  // bytes restores the set-id bits that a change of owner clears.
  if (existed && !inPlace && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd.get(), st.st_uid, st.st_gid) != 0)
    inPlace = true;  // only the owner's own file keeps its owner
  if (!FillTemporary(fd, bytes, mode, temp.native(), err)) {
    ::unlink(temp.c_str());
    return fail(err);
  }

  if (inPlace) {
    // The complete new content is on disk in the temporary, so an overwrite cut short leaves it
    // there to recover from; it is named in the reason.
    if (!OverwriteInPlace(target, st, bytes, err)) {
      std::string why = ReasonText(err);
      if (auto name = FromNative(temp)) why += "; the complete new content is in " + *name;
      if (reason) *reason = why;
      return false;
    }
    ::unlink(temp.c_str());
  } else {
    if ((err = Injected(Op::Rename, path)) == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
      ::unlink(temp.c_str());
      return fail(err);
    }
  }
  SyncFolder(folder);
  RemoveInterruptedTemporaries(folder, target.filename().native());
  if (written) {
    struct stat now;
    if (::stat(target.c_str(), &now) == 0) *written = StampOfStat(now);
  }
  return true;
}

}  // namespace domicra::fs
