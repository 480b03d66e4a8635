#include "platform/fs.h"
#include "platform/fs_faults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "listing/cp1252.h"
#include "listing/text.h"
#include "platform/paths.h"

namespace domicra::fs {

namespace faults {
static Hook& CurrentHook() {
  static Hook hook;
  return hook;
}
void SetHook(Hook hook) { CurrentHook() = std::move(hook); }
}  // namespace faults

namespace {

using faults::Op;

// 0, or the error that a test's fault hook injects into this operation.
int Injected(Op op, std::string_view path, std::size_t* bytes = nullptr) {
  const faults::Hook& hook = faults::CurrentHook();
  return hook ? hook(op, path, bytes) : 0;
}

void SetReason(std::string* reason, int err) {
  if (reason) *reason = ReasonText(err);
}

bool HiddenName(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

// Writes all bytes to an open descriptor, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, int& err, std::string_view path) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    size_t chunk = left;
    if (int e = Injected(Op::Write, path, &chunk); e || chunk == 0) {
      err = e ? e : ENOSPC;
      return false;
    }
    ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

class Fd {
 public:
  explicit Fd(int fd, std::string_view path = {}) : fd_(fd), path_(path) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the error of the close, which can carry a failed delayed write.
  bool Close(int& err) {
    int fd = fd_;
    fd_ = -1;
    int injected = Injected(Op::Close, path_);
    if (::close(fd) != 0) {
      err = errno;
      return false;
    }
    if (injected) {
      err = injected;
      return false;
    }
    return true;
  }

 private:
  int fd_;
  std::string_view path_;
};

// Flushes a complete file to disk and closes it; false with err set when either fails.
bool SyncAndClose(Fd& fd, std::string_view path, int& err) {
  if ((err = Injected(Op::Sync, path)) != 0) return false;
  if (::fsync(fd.get()) != 0) {
    err = errno;
    return false;
  }
  return fd.Close(err);
}

// Fills a new temporary of a save: the bytes, then the mode (after any change of owner, which
// clears set-id bits that the mode restores), flushed to disk and closed.
bool FillTemporary(Fd& fd, std::string_view bytes, mode_t mode, std::string_view path, int& err) {
  if (!WriteAll(fd.get(), bytes, err, path)) return false;
  if (::fchmod(fd.get(), mode) != 0) {
    // Not fatal: the file is still ours to write.
  }
  return SyncAndClose(fd, path, err);
}

// Makes the renames in a folder durable.
void SyncFolder(const std::filesystem::path& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A path as the system takes it: Windows-1252 made UTF-8. Short ASCII paths, the usual case, are
// held on the stack so the frequent existence tests allocate nothing.
class NativePath {
 public:
  explicit NativePath(std::string_view path) {
    bool plain = path.size() < sizeof small_;
    for (size_t i = 0; plain && i < path.size(); ++i) plain = static_cast<unsigned char>(path[i]) < 0x80;
    if (plain) {
      std::memcpy(small_, path.data(), path.size());
      small_[path.size()] = '\0';
      text_ = small_;
    } else {
      long_ = Cp1252ToUtf8(path);
      text_ = long_.c_str();
    }
  }
  NativePath(const NativePath&) = delete;
  NativePath& operator=(const NativePath&) = delete;
  const char* c_str() const { return text_; }

 private:
  char small_[256];
  std::string long_;
  const char* text_;
};

// True when the text after the path's last separator begins with a full stop.
bool HiddenNameText(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  return start < path.size() && path[start] == '.';
}

}  // namespace

std::string ReasonText(int errorNumber) { return std::strerror(errorNumber); }

std::optional<std::string> CurrentFolder() {
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return std::nullopt;
  return FromNative(here);
}

bool SetCurrentFolder(std::string_view folder) {
  std::error_code ec;
  std::filesystem::current_path(ToNative(folder), ec);
  return !ec;
}

std::filesystem::path ToNative(std::string_view path) { return std::filesystem::path(Cp1252ToUtf8(path)); }

std::optional<std::string> FromNative(const std::filesystem::path& path) { return Utf8ToCp1252(path.string()); }

bool IsOrdinaryFile(std::string_view path) {
  if (path.empty() || HiddenNameText(path)) return false;
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode);
}

bool IsFolder(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(NativePath(path).c_str(), &st) == 0;
}

namespace {

// What a file of this mode is, as a message names it.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a file of another kind";
}

}  // namespace

std::string OutputTargetProblem(std::string_view path) {
  struct stat st;
  if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return std::string("it is ") + KindOf(st.st_mode) + ", not a regular file";
}

std::string OutputFolderProblem(std::string_view path) {
  struct stat st;
  if (path.empty() || ::stat(NativePath(StripTrailingSeparators(path)).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    return {};
  return std::string("it is ") + KindOf(st.st_mode) + ", not a folder";
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
  struct stat st;
  if (path.empty() || ::stat(ToNative(path).c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

static bool ReadUpTo(std::string_view path, std::size_t maxBytes, std::string& bytes, std::string* reason) {
  bytes.clear();
  if (path.empty()) {
    SetReason(reason, ENOENT);
    return false;
  }
  if (int e = Injected(Op::OpenRead, path)) {
    SetReason(reason, e);
    return false;
  }
  Fd fd(::open(ToNative(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    SetReason(reason, errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetReason(reason, EISDIR);
    return false;
  }
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(st.st_size)));
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    ssize_t n = ::read(fd.get(), buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      SetReason(reason, errno);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool ReadWholeFile(std::string_view path, std::string& bytes, std::string* reason) {
  return ReadUpTo(path, std::string::npos - 1, bytes, reason);
}

bool ReadFileHead(std::string_view path, std::size_t maxBytes, std::string& bytes, std::string* reason) {
  return ReadUpTo(path, maxBytes, bytes, reason);
}

// Opens a file for writing with the given extra flags and writes the bytes from its start.
static bool WriteFromStart(std::string_view path, std::string_view bytes, int flags, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, ENOENT);
    return false;
  }
  if (int e = Injected(Op::OpenWrite, path)) {
    SetReason(reason, e);
    return false;
  }
  Fd fd(::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666), path);
  if (fd.get() < 0) {
    SetReason(reason, errno);
    return false;
  }
  int err = 0;
  if (!WriteAll(fd.get(), bytes, err, path) || !fd.Close(err)) {
    SetReason(reason, err);
    return false;
  }
  return true;
}

bool WriteWholeFile(std::string_view path, std::string_view bytes, std::string* reason) {
  return WriteFromStart(path, bytes, O_TRUNC, reason);
}

// Temporary files of saves are "NAME.~tmp", six random digits, "-" and eight hex digits of a
// check over the name and the digits, so a user's file that merely looks alike is never taken for
// one. The save holds a lock on its temporary until it is renamed or removed.
static std::string TemporaryCheck(const std::string& name, const std::string& digits) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : "domicra temporary:" + name + ":" + digits) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return hex;
}

// Creates a new temporary beside target (O_EXCL, mode 0600) and locks it; -1 with errno on failure.
static int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temp, int& err) {
  std::random_device rd;
  const std::string name = target.filename().native();
  for (int attempt = 0; attempt < 16; ++attempt) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(rd() % 1000000));
    temp = target;
    temp += std::string(".~tmp") + digits + "-" + TemporaryCheck(name, digits);
    if (int e = Injected(Op::OpenWrite, temp.native())) {
      err = e;
      return -1;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  err = errno;
  return -1;
}

// Removes the temporary files that earlier saves of the same file left when they were killed
// before their rename: only names of our pattern with a matching check, regular files of this
// user with one link, that no running save holds locked.
static void RemoveInterruptedTemporaries(const std::filesystem::path& folder, const std::string& name) {
  const std::string prefix = name + ".~tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = it->path().filename().native();
    if (other.size() != prefix.size() + 15 || other.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = other.substr(prefix.size(), 6);
    if (digits.find_first_not_of("0123456789") != std::string::npos || other[prefix.size() + 6] != '-') continue;
    if (other.substr(prefix.size() + 7) != TemporaryCheck(name, digits)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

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
  int raw = CreateTemporary(target, temp, createErr);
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

bool OverwriteStart(std::string_view path, std::string_view bytes, std::string* reason) {
  return WriteFromStart(path, bytes, 0, reason);
}

bool CopyWholeFile(std::string_view source, std::string_view target, std::string* reason) {
  if (source.empty() || target.empty()) {
    SetReason(reason, ENOENT);
    return false;
  }
  NativePath nativeSource(source), nativeTarget(target);
  if (int e = Injected(Op::OpenRead, source)) {
    SetReason(reason, e);
    return false;
  }
  Fd in(::open(nativeSource.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    SetReason(reason, errno);
    return false;
  }
  struct stat st;
  if (::fstat(in.get(), &st) != 0) {
    SetReason(reason, errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetReason(reason, EISDIR);
    return false;
  }
  // A file copied onto itself already holds its bytes; cutting it first would lose them.
  struct stat existing;
  if (::stat(nativeTarget.c_str(), &existing) == 0 && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino)
    return true;
  if (int e = Injected(Op::OpenWrite, target)) {
    SetReason(reason, e);
    return false;
  }
  Fd out(::open(nativeTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), target);
  if (out.get() < 0) {
    SetReason(reason, errno);
    return false;
  }
  int err = 0;
  // The kernel copies (or shares) the blocks without passing them through user space; where it
  // cannot, the rest is read and written in pieces. Both continue at the descriptors' offsets.
  bool readRest = !(S_ISREG(st.st_mode) && st.st_size > 0) || faults::CurrentHook();
  std::uint64_t left = readRest ? 0 : static_cast<std::uint64_t>(st.st_size);
  while (left > 0) {
    ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, left, 0);
    if (n > 0) {
      left -= static_cast<std::uint64_t>(n);
      continue;
    }
    if (n == 0) break;  // the source shrank
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
        errno == EPERM) {
      readRest = true;
      break;
    }
    SetReason(reason, errno);
    return false;
  }
  if (readRest) {
    char buffer[65536];
    while (true) {
      ssize_t n = ::read(in.get(), buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        SetReason(reason, errno);
        return false;
      }
      if (n == 0) break;
      if (!WriteAll(out.get(), std::string_view(buffer, static_cast<size_t>(n)), err, target)) {
        SetReason(reason, err);
        return false;
      }
    }
  }
  if (!out.Close(err)) {
    SetReason(reason, err);
    return false;
  }
  return true;
}

bool CreateFolder(std::string_view path, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, ENOENT);
    return false;
  }
  if (int e = Injected(Op::MakeFolder, path)) {
    SetReason(reason, e);
    return false;
  }
  std::filesystem::path native = ToNative(StripTrailingSeparators(path));
  if (::mkdir(native.c_str(), 0777) == 0) return true;
  int err = errno;
  if (err == EEXIST && IsFolder(path)) return true;
  SetReason(reason, err);
  return false;
}

bool CreateFolders(std::string_view path, std::string* reason) {
  if (int e = Injected(Op::MakeFolder, path)) {
    SetReason(reason, e);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(ToNative(StripTrailingSeparators(path)), ec);
  if (IsFolder(path)) return true;
  if (reason) *reason = ec ? ec.message() : ReasonText(ENOTDIR);
  return false;
}

std::vector<FolderEntry> ListOrdinaryFiles(std::string_view folder) {
  std::vector<FolderEntry> out;
  std::error_code ec;
  std::filesystem::path native = ToNative(folder.empty() ? std::string_view(".") : folder);
  for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& entry = *it;
    if (HiddenName(entry.path())) continue;
    std::error_code sec;
    if (!entry.is_regular_file(sec)) continue;
    FolderEntry e;
    e.native = entry.path();
    auto name = FromNative(entry.path().filename());
    e.representable = name.has_value();
    if (name) e.name = *name;
    out.push_back(std::move(e));
  }
  return out;
}

bool HasOrdinaryFile(std::string_view folder) {
  std::error_code ec;
  std::filesystem::path native = ToNative(folder.empty() ? std::string_view(".") : folder);
  for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
    if (HiddenName(it->path())) continue;
    std::error_code sec;
    if (it->is_regular_file(sec)) return true;
  }
  return false;
}

}  // namespace domicra::fs

// --- Reading and saving the files the user names ---

namespace domicra::fs {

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
  int raw = CreateTemporary(target, temp, err);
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

// ---- Staged replacement ----

namespace domicra::fs {

namespace {

// ".NAME.~siteNNNNNN" in the target's folder: hidden, so a site that is published while a run is
// under way or after a killed one shows no half-written page under a real name.
std::string TemporaryBeside(std::string_view target, unsigned number) {
  size_t slash = target.rfind('/');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::string temp(target.substr(0, nameStart));
  temp += '.';
  temp += target.substr(nameStart);
  temp += ".~site";
  temp += std::to_string(number);
  return temp;
}

// Opens a new temporary file beside the target (O_WRONLY or O_RDWR); -1 with err set when none
// can be made.
int CreateTemporary(std::string_view target, std::string& temp, int& err, int access = O_WRONLY) {
  static thread_local std::minstd_rand numbers(std::random_device{}());
  if (target.empty()) {
    err = ENOENT;
    return -1;
  }
  if (int e = Injected(Op::OpenWrite, target)) {
    err = e;
    return -1;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = TemporaryBeside(target, static_cast<unsigned>(numbers() % 1000000));
    // O_EXCL refuses any existing name, a link included: nothing is written through.
    int fd = ::open(NativePath(temp).c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  err = errno;
  temp.clear();
  return -1;
}

// Opens a file for reading only when it is a regular file; O_NONBLOCK keeps a FIFO from waiting
// for a writer. -1 with err set otherwise. The fault hook is not asked here but by the copy, so
// that a test's injected failure makes a copy fail rather than a picture count as missing.
int OpenRegular(std::string_view path, int& err, struct stat* seen = nullptr) {
  if (path.empty()) {
    err = ENOENT;
    return -1;
  }
  int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return -1;
  }
  if (seen) *seen = st;
  // O_NONBLOCK has no effect on a regular file's reads: it may stay.
  return fd;
}

ContentStamp ContentStampOf(const struct stat& st) {
  ContentStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

// True, with the reason, when a staged file must not be renamed to target (OutputTargetProblem).
bool RefusedTarget(std::string_view target, std::string* reason) {
  std::string problem = OutputTargetProblem(target);
  if (problem.empty()) return false;
  if (reason) *reason = std::move(problem);
  return true;
}

// Reads up to maxBytes from offset 0 of an open file without moving its offset.
bool ReadHeadAt(int fd, std::size_t maxBytes, std::string& bytes, int& err) {
  bytes.assign(maxBytes, '\0');
  size_t got = 0;
  while (got < maxBytes) {
    ssize_t n = ::pread(fd, bytes.data() + got, maxBytes - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace

bool WriteTemporary(std::string_view target, std::string_view bytes, std::string& temp, std::string* reason) {
  if (RefusedTarget(target, reason)) return false;
  int err = 0;
  int raw = CreateTemporary(target, temp, err);
  if (raw < 0) {
    SetReason(reason, err);
    return false;
  }
  Fd fd(raw, target);
  if (!WriteAll(fd.get(), bytes, err, target) || !fd.Close(err)) {
    ::unlink(NativePath(temp).c_str());
    temp.clear();
    SetReason(reason, err);
    return false;
  }
  return true;
}

SourceFile::~SourceFile() { Close(); }

SourceFile::SourceFile(SourceFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), head_(std::move(other.head_)) {}

SourceFile& SourceFile::operator=(SourceFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    head_ = std::move(other.head_);
  }
  return *this;
}

void SourceFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  head_.clear();
}

bool SourceFile::Open(std::string_view path, std::size_t headBytes, std::string* reason) {
  Close();
  path_.assign(path);
  int err = 0;
  int raw = OpenRegular(path, err);
  if (raw < 0) {
    SetReason(reason, err);
    return false;
  }
  fd_ = raw;
  if (!ReadHeadAt(fd_, headBytes, head_, err)) {
    Close();
    SetReason(reason, err);
    return false;
  }
  return true;
}

bool CopyToTemporary(const SourceFile& source, std::string_view target, std::string& temp, std::size_t headBytes,
                     std::string* head, std::string* reason) {
  if (int e = Injected(Op::OpenRead, source.Path())) {
    SetReason(reason, e);
    return false;
  }
  if (!source.IsOpen()) {
    SetReason(reason, EBADF);
    return false;
  }
  if (RefusedTarget(target, reason)) return false;
  int err = 0;
  // Readable too, so that the first bytes of the copy itself can be read back.
  int rawOut = CreateTemporary(target, temp, err, head ? O_RDWR : O_WRONLY);
  if (rawOut < 0) {
    SetReason(reason, err);
    return false;
  }
  Fd out(rawOut, target);
  auto fail = [&](int e) {
    ::unlink(NativePath(temp).c_str());
    temp.clear();
    SetReason(reason, e);
    return false;
  };
  // The source is read from its start by explicit offsets, whatever reads it had before. The
  // kernel copies (or shares) the blocks where it can; with a fault hook, or where it cannot,
  // every piece is read and written here.
  const int in = source.Descriptor();
  loff_t offset = 0;
  bool readRest = static_cast<bool>(faults::CurrentHook());
  while (!readRest) {
    ssize_t n = ::copy_file_range(in, &offset, out.get(), nullptr, 1 << 30, 0);
    if (n > 0) continue;
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
        errno == EPERM) {
      readRest = true;
      break;
    }
    return fail(errno);
  }
  if (readRest) {
    char buffer[65536];
    while (true) {
      ssize_t n = ::pread(in, buffer, sizeof buffer, offset);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(errno);
      }
      if (n == 0) break;
      if (!WriteAll(out.get(), std::string_view(buffer, static_cast<size_t>(n)), err, target)) return fail(err);
      offset += n;
    }
  }
  // A source deleted (or replaced by a rename) before its copy was complete is reported as gone,
  // rather than published from a file that is no longer under its name.
  struct stat st;
  if (::fstat(in, &st) != 0) return fail(errno);
  if (st.st_nlink == 0) return fail(ENOENT);
  // What the copy holds is what gets published, so its own first bytes are handed back: a source
  // changed since it was opened cannot slip other bytes past the caller's check.
  if (head && !ReadHeadAt(out.get(), headBytes, *head, err)) return fail(err);
  if (!out.Close(err)) return fail(err);
  return true;
}

bool LinkToTemporary(std::string_view source, std::string_view target, std::string& temp, ContentStamp* stamp,
                     std::string* reason) {
  static thread_local std::minstd_rand numbers(std::random_device{}());
  if (int e = Injected(Op::OpenWrite, target)) {
    SetReason(reason, e);
    return false;
  }
  if (RefusedTarget(target, reason)) return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = TemporaryBeside(target, static_cast<unsigned>(numbers() % 1000000));
    // Like O_EXCL, linkat refuses any existing name; without AT_SYMLINK_FOLLOW a link as the
    // source is linked itself, and refused below.
    if (::linkat(AT_FDCWD, NativePath(source).c_str(), AT_FDCWD, NativePath(temp).c_str(), 0) != 0) {
      if (errno == EEXIST) continue;
      int err = errno;
      temp.clear();
      SetReason(reason, err);
      return false;
    }
    struct stat st {};
    if (::lstat(NativePath(temp).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      ::unlink(NativePath(temp).c_str());
      temp.clear();
      SetReason(reason, EINVAL);
      return false;
    }
    *stamp = ContentStampOf(st);
    return true;
  }
  temp.clear();
  SetReason(reason, EEXIST);
  return false;
}

bool RenameOver(std::string_view temp, std::string_view target, std::string* reason) {
  if (int e = Injected(Op::Rename, target)) {
    RemoveFile(temp);
    SetReason(reason, e);
    return false;
  }
  // Something other than a file may have taken the name since the temporary was written.
  if (RefusedTarget(target, reason)) {
    RemoveFile(temp);
    return false;
  }
  // rename() replaces a link at the target by the file; it never follows it.
  if (::rename(NativePath(temp).c_str(), NativePath(target).c_str()) != 0) {
    int err = errno;
    RemoveFile(temp);
    SetReason(reason, err);
    return false;
  }
  return true;
}

void RemoveFile(std::string_view path) {
  if (!path.empty()) ::unlink(NativePath(path).c_str());
}

bool ReadRegularFileHead(std::string_view path, std::size_t maxBytes, std::string& bytes, std::string* reason,
                         ContentStamp* stamp) {
  bytes.clear();
  int err = 0;
  struct stat st;
  int raw = OpenRegular(path, err, &st);
  if (raw < 0) {
    SetReason(reason, err);
    return false;
  }
  if (stamp) *stamp = ContentStampOf(st);
  Fd fd(raw);
  if (!ReadHeadAt(fd.get(), maxBytes, bytes, err)) {
    SetReason(reason, err);
    return false;
  }
  return true;
}

std::optional<ContentStamp> RegularFileStamp(std::string_view path) {
  if (path.empty()) return std::nullopt;
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ContentStampOf(st);
}

bool IsSymbolicLink(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::lstat(NativePath(StripTrailingSeparators(path)).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<std::filesystem::path> ProgramFolders(std::string_view relativeToPrefix) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return {exe.parent_path(), (exe.parent_path() / ".." / relativeToPrefix).lexically_normal()};
}

}  // namespace domicra::fs
