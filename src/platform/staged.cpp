// The file layer's staged replacement, for the site generator: every new file is written
// completely under a temporary name (temporary.h) beside its target and renamed into place
// afterwards; and regular files read without waiting on anything else.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/fs.h"
#include "platform/fs_internal.h"
#include "platform/temporary.h"

namespace domicra::fs {

using namespace detail;
using faults::Op;

namespace {

// Opens a new temporary file beside the target (O_WRONLY or O_RDWR); -1 with err set when none
// can be made.
int CreateTemporary(std::string_view target, std::string& temp, int& err, int access = O_WRONLY) {
  if (target.empty()) {
    err = ENOENT;
    return -1;
  }
  if (int e = Injected(Op::OpenWrite, target)) {
    err = e;
    return -1;
  }
  return CreateTemporaryFile(target, access, 0666, temp, err);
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
  bool readRest = static_cast<bool>(CurrentHook());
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
  if (int e = Injected(Op::OpenWrite, target)) {
    SetReason(reason, e);
    return false;
  }
  if (RefusedTarget(target, reason)) return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = FreshTemporaryPathFor(target);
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
}  // namespace domicra::fs
