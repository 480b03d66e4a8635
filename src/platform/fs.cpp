#include "platform/fs.h"
#include "platform/fs_faults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "listing/cp1252.h"
#include "listing/text.h"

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

std::filesystem::path ToNative(std::string_view path) {
  return std::filesystem::path(Cp1252ToUtf8(path));
}

std::optional<std::string> FromNative(const std::filesystem::path& path) {
  return Utf8ToCp1252(path.string());
}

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

// Removes the temporary files that earlier saves of the same file left when they were killed
// before their rename ("NAME.~tmp" followed by digits).
static void RemoveInterruptedTemporaries(const std::filesystem::path& folder, const std::string& name) {
  const std::string prefix = name + ".~tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = it->path().filename().native();
    if (other.size() <= prefix.size() || other.compare(0, prefix.size(), prefix) != 0) continue;
    if (other.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    std::error_code sec;
    if (it->is_regular_file(sec)) ::unlink(it->path().c_str());
  }
}

bool ReplaceFileSafely(std::string_view path, std::string_view bytes, std::string* reason) {
  if (path.empty()) {
    SetReason(reason, ENOENT);
    return false;
  }
  std::filesystem::path target = ToNative(path);
  if (IsFolder(path)) {
    SetReason(reason, EISDIR);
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

  std::random_device rd;
  std::filesystem::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temp = target;
    temp += ".~tmp" + std::to_string(rd() % 1000000);
    if (int e = Injected(Op::OpenWrite, temp.native())) {
      SetReason(reason, e);
      return false;
    }
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    SetReason(reason, errno);
    return false;
  }
  Fd fd(raw, temp.native());
  int err = 0;
  bool ok = WriteAll(fd.get(), bytes, err, temp.native());
  if (ok && ::fchmod(fd.get(), mode) != 0) {
    // Not fatal: the file is still ours to write.
  }
  if (ok && (err = Injected(Op::Sync, temp.native())) != 0) ok = false;
  if (ok && ::fsync(fd.get()) != 0) {
    err = errno;
    ok = false;
  }
  if (ok) ok = fd.Close(err);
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
  // Make the rename itself durable.
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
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
  if (::stat(nativeTarget.c_str(), &existing) == 0 && existing.st_dev == st.st_dev &&
      existing.st_ino == st.st_ino)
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

// Opens a new temporary file beside the target; -1 with err set when none can be made.
int CreateTemporary(std::string_view target, std::string& temp, int& err) {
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
    int fd = ::open(NativePath(temp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  err = errno;
  temp.clear();
  return -1;
}

// Opens a file for reading only when it is a regular file; O_NONBLOCK keeps a FIFO from waiting
// for a writer. -1 with err set otherwise. Only the copies pass the fault hook; the tests of a
// picture's first bytes do not.
int OpenRegular(std::string_view path, int& err, bool hooked) {
  if (path.empty()) {
    err = ENOENT;
    return -1;
  }
  if (int e = hooked ? Injected(Op::OpenRead, path) : 0) {
    err = e;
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
  // O_NONBLOCK has no effect on a regular file's reads: it may stay.
  return fd;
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

bool CopyToTemporary(std::string_view source, std::string_view target, std::string& temp, std::size_t headBytes,
                     std::string* head, std::string* reason) {
  int err = 0;
  int rawIn = OpenRegular(source, err, true);
  if (rawIn < 0) {
    SetReason(reason, err);
    return false;
  }
  Fd in(rawIn);
  if (head && !ReadHeadAt(in.get(), headBytes, *head, err)) {
    SetReason(reason, err);
    return false;
  }
  int rawOut = CreateTemporary(target, temp, err);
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
  // The kernel copies the blocks where it can; with a fault hook, or where it cannot, every piece
  // is read and written here.
  bool readRest = static_cast<bool>(faults::CurrentHook());
  while (!readRest) {
    ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, 1 << 30, 0);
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
      ssize_t n = ::read(in.get(), buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(errno);
      }
      if (n == 0) break;
      if (!WriteAll(out.get(), std::string_view(buffer, static_cast<size_t>(n)), err, target)) return fail(err);
    }
  }
  if (!out.Close(err)) return fail(err);
  return true;
}

bool RenameOver(std::string_view temp, std::string_view target, std::string* reason) {
  if (int e = Injected(Op::Rename, target)) {
    RemoveFile(temp);
    SetReason(reason, e);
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

bool ReadRegularFileHead(std::string_view path, std::size_t maxBytes, std::string& bytes, std::string* reason) {
  bytes.clear();
  int err = 0;
  int raw = OpenRegular(path, err, false);
  if (raw < 0) {
    SetReason(reason, err);
    return false;
  }
  Fd fd(raw);
  if (!ReadHeadAt(fd.get(), maxBytes, bytes, err)) {
    SetReason(reason, err);
    return false;
  }
  return true;
}

std::optional<FileStamp> RegularFileStamp(std::string_view path) {
  if (path.empty()) return std::nullopt;
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

bool IsSymbolicLink(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::lstat(NativePath(StripTrailingSeparators(path)).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SameFile(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa, sb;
  if (::stat(NativePath(a).c_str(), &sa) != 0 || ::stat(NativePath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace domicra::fs
