// The file layer's files and folders: native paths, tests, whole reads and writes, copies and
// folders; and the fault hook every part of the layer asks (fs_internal.h).
#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/cp1252.h"
#include "platform/fs_faults.h"
#include "platform/fs_internal.h"
#include "platform/paths.h"

namespace domicra::fs {

namespace faults {
// One hook for the whole process, held in a function-local static so it exists before any caller
// uses it; it starts empty, and an empty hook injects nothing.
static Hook& Installed() {
  static Hook hook;
  return hook;
}
void SetHook(Hook hook) { Installed() = std::move(hook); }
}  // namespace faults

namespace detail {

using faults::Op;

const faults::Hook& CurrentHook() { return faults::Installed(); }

// Returns the error number the hook chooses for this operation, or 0 when no hook is set; through
// bytes a hook may also shrink the size of one write.
int Injected(Op op, std::string_view path, std::size_t* bytes) {
  const faults::Hook& hook = CurrentHook();
  return hook ? hook(op, path, bytes) : 0;
}

// The reason is optional; with a null pointer no text is built.
void SetReason(std::string* reason, int err) {
  if (reason) *reason = ReasonText(err);
}

// Writes all bytes to an open descriptor, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, int& err, std::string_view path) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    size_t chunk = left;
    // A chunk cut to zero is reported as ENOSPC, since a zero-length write would make no progress
    // and the loop would never end.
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
    // A short write advances past what was written, and the loop writes the rest.
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool Fd::Close(int& err) {
  int fd = fd_;
  // The object gives up the descriptor before close, whatever close returns. The real close still
  // runs when a fault is injected, so no descriptor leaks, and the injected error is reported only
  // after it.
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

// Flushes a complete file to disk and closes it; false with err set when either fails.
bool SyncAndClose(Fd& fd, std::string_view path, int& err) {
  // On a sync failure the descriptor is not closed here; it stays with fd.
  if ((err = Injected(Op::Sync, path)) != 0) return false;
  if (::fsync(fd.get()) != 0) {
    err = errno;
    return false;
  }
  return fd.Close(err);
}

// Makes the renames in a folder durable.
void SyncFolder(const std::filesystem::path& folder) {
  // Failures are ignored: a folder that cannot be opened is simply not synced.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace detail

using namespace detail;
using faults::Op;

namespace {

// A path ending in a separator has an empty filename, which does not count as hidden.
bool HiddenName(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

// True when the text after the path's last separator begins with a full stop.
bool HiddenNameText(std::string_view path) {
  // For "a/.b" start is 2 and the result is true; for "a/" start equals the size and the result is
  // false.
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

std::filesystem::path ToNative(std::string_view path) { return std::filesystem::path(std::string(path)); }

std::optional<std::string> FromNative(const std::filesystem::path& path) { return path.string(); }

std::string PathOfProjectText(std::string_view projectText) { return Cp1252ToUtf8(projectText); }

// Fails both on bytes that are not UTF-8 and on letters outside Windows-1252, since Utf8ToCp1252
// refuses both.
std::optional<std::string> ProjectTextOfPath(std::string_view path) { return Utf8ToCp1252(path); }

std::string PathForMessage(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size();) {
    if (auto cp = NextUtf8CodePoint(path, i)) {
      auto byte = CodePointToCp1252(*cp);
      out += byte ? static_cast<char>(*byte) : '?';
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

bool IsOrdinaryFile(std::string_view path) {
  // The hidden test looks at the text alone, before any stat; stat follows links, so a link to a
  // regular file counts.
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
  // stat follows links, and any existing file reports its st_size, not only a regular one.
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
  // A folder opens read-only without error, so it is refused here with EISDIR.
  if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetReason(reason, EISDIR);
    return false;
  }
  // The reservation is capped at maxBytes and is made only for a non-empty regular file, whose
  // size is known.
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(st.st_size)));
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    // Each read asks for at most what is left under maxBytes: with maxBytes 100000 the reads ask
    // for 65536 and then 34464 bytes. On a read error the function returns false, and bytes keeps
    // what was read so far.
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
  // The result of close counts too, since close can report a failed write; when WriteAll fails,
  // Close is not reached here.
  if (!WriteAll(fd.get(), bytes, err, path) || !fd.Close(err)) {
    SetReason(reason, err);
    return false;
  }
  return true;
}

bool OverwriteStart(std::string_view path, std::string_view bytes, std::string* reason) {
  // Passes no O_TRUNC, so 4 bytes written over a 10-byte file leave bytes 4 to 9 as they were.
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
  // stat follows links, so a target that is a link to the source also matches by device and inode
  // and is left untouched.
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
  bool readRest = !(S_ISREG(st.st_mode) && st.st_size > 0) || CurrentHook();
  // Zero-size or non-regular sources start with left at 0 and go straight to reading until end of
  // file. So does any copy while a fault hook is set, so that the hook's write faults in WriteAll
  // reach it.
  std::uint64_t left = readRest ? 0 : static_cast<std::uint64_t>(st.st_size);
  while (left > 0) {
    ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, left, 0);
    if (n > 0) {
      left -= static_cast<std::uint64_t>(n);
      continue;
    }
    if (n == 0) break;  // the source shrank
    if (errno == EINTR) continue;
    // These errors are taken to mean the kernel will not copy between this pair of descriptors.
    // Whatever it has already copied stays, and reading continues from the offsets it left.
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
  // mkdir makes only the last component, so a missing parent fails with ENOENT.
  if (::mkdir(native.c_str(), 0777) == 0) return true;
  int err = errno;
  // An existing folder, or a link to one since IsFolder follows links, counts as success; an
  // existing file still fails with EEXIST.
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
  // Success is judged by IsFolder afterwards, not by ec, so a folder that already existed still
  // succeeds. When ec holds no error, the reason is ENOTDIR's text.
  if (IsFolder(path)) return true;
  if (reason) *reason = ec ? ec.message() : ReasonText(ENOTDIR);
  return false;
}

std::vector<FolderEntry> ListOrdinaryFiles(std::string_view folder) {
  std::vector<FolderEntry> out;
  std::error_code ec;
  // An empty folder path lists the current folder.
  std::filesystem::path native = ToNative(folder.empty() ? std::string_view(".") : folder);
  // An error opening or advancing the iterator ends the listing quietly with what was gathered so
  // far.
  for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& entry = *it;
    if (HiddenName(entry.path())) continue;
    std::error_code sec;
    // is_regular_file follows links, so a link to a regular file is listed; an entry whose status
    // cannot be read is skipped.
    if (!entry.is_regular_file(sec)) continue;
    FolderEntry e;
    e.native = entry.path();
    e.name = entry.path().filename().string();
    // A name that is not UTF-8 or holds a letter outside Windows-1252 is still listed, only
    // marked.
    e.representable = Utf8ToCp1252(e.name).has_value();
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
    // Stops at the first match instead of walking the whole folder.
    if (it->is_regular_file(sec)) return true;
  }
  return false;
}

bool IsSymbolicLink(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  // lstat does not follow a link, so the path itself is tested.
  return ::lstat(NativePath(StripTrailingSeparators(path)).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<std::filesystem::path> ProgramFolders(std::string_view relativeToPrefix) {
  std::error_code ec;
  // /proc/self/exe is Linux's link to the running executable; when it cannot be read no folder is
  // returned.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // lexically_normal removes the ".." without touching the disk: for /opt/app/bin/prog and
  // share/data the second folder is /opt/app/share/data.
  return {exe.parent_path(), (exe.parent_path() / ".." / relativeToPrefix).lexically_normal()};
}

}  // namespace domicra::fs
