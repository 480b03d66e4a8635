#include "publish/local_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "platform/temporary.h"
#include "publish/manifest.h"

namespace domicra::publish {

namespace {

std::string Reason(int error) {
  if (error == EROFS) return "the destination is read-only (its file system is mounted read-only)";
  return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

class LocalWriter : public FileWriter {
 public:
  explicit LocalWriter(int fd) : fd_(fd) {}
  bool Write(const char* data, std::size_t size, std::string* reason) override {
    while (size > 0) {
      ssize_t n = ::write(fd_.get(), data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *reason = Reason(errno);
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  // In the kernel, without a copy through this process; another file system may refuse.
  std::optional<long long> CopyFrom(int fd, std::size_t size, std::string* reason) override {
    while (true) {
      ssize_t n = ::copy_file_range(fd, nullptr, fd_.get(), nullptr, size, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) return std::nullopt;
      if (n < 0) *reason = Reason(errno);
      return n;
    }
  }
  bool Finish(std::string* reason) override {
    if (::fsync(fd_.get()) != 0) {
      *reason = Reason(errno);
      return false;
    }
    return Close(reason);
  }
  bool Close(std::string* reason) override {
    if (::close(fd_.Release()) != 0) {
      *reason = Reason(errno);
      return false;
    }
    return true;
  }

 private:
  Fd fd_;
};

class LocalReader : public FileReader {
 public:
  explicit LocalReader(int fd) : fd_(fd) {}
  long long Read(char* data, std::size_t size, std::string* reason) override {
    while (true) {
      ssize_t n = ::read(fd_.get(), data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) *reason = Reason(errno);
      return n;
    }
  }

 private:
  Fd fd_;
};

enum class Walk { Ok, NotThere, Failed };

// Everything goes through descriptors: the root is opened once, each folder below it is opened
// relative to its parent with O_NOFOLLOW, and files are made, renamed and removed relative to the
// folder that holds them, so a link planted anywhere below the root is never followed.
class LocalDestination : public Destination {
 public:
  explicit LocalDestination(std::string root) : root_(std::move(root)) {}

  std::string Describe() const override { return root_; }

  bool Open(std::string* reason) override {
    if (OpenRoot()) return true;
    if (errno == ENOENT) return true;
    *reason = root_ + ": " + Reason(errno);
    return false;
  }

  std::optional<Entry> Inspect(const std::string& path, std::string* reason) override {
    std::string leaf;
    Fd parent;
    switch (OpenParent(path, false, &parent, &leaf, reason)) {
      case Walk::NotThere: return Entry{};
      case Walk::Failed: return std::nullopt;
      case Walk::Ok: break;
    }
    struct stat st {};
    if (::fstatat(parent.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return Entry{};
      *reason = Reason(errno);
      return std::nullopt;
    }
    return EntryOf(st);
  }

  ReadResult OpenRead(const std::string& path, std::unique_ptr<FileReader>* reader, std::uint64_t* size,
                      std::string* reason) override {
    std::string leaf;
    Fd parent;
    switch (OpenParent(path, false, &parent, &leaf, reason)) {
      case Walk::NotThere: return ReadResult::Absent;
      case Walk::Failed: return ReadResult::Failed;
      case Walk::Ok: break;
    }
    struct stat before {};
    if (::fstatat(parent.get(), leaf.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return ReadResult::Absent;
      *reason = Reason(errno);
      return ReadResult::Failed;
    }
    if (!S_ISREG(before.st_mode)) {
      *reason = NotOrdinary(EntryOf(before).type);
      return ReadResult::Failed;
    }
    // O_NONBLOCK: should a FIFO be swapped in after the look, the open does not wait for a writer.
    Fd fd(::openat(parent.get(), leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
      *reason = Reason(errno);
      return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode) || st.st_ino != before.st_ino || st.st_dev != before.st_dev) {
      *reason = "it changed while it was opened";
      return ReadResult::Failed;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    *size = static_cast<std::uint64_t>(st.st_size);
    *reader = std::make_unique<LocalReader>(fd.Release());
    return ReadResult::Ok;
  }

  bool MakeFolders(const std::string& path, std::string* reason) override {
    if (rootFd_.get() < 0) {
      // The root is the folder the user named: made as given, links in it followed.
      std::error_code ec;
      std::filesystem::create_directories(root_, ec);
      if (!OpenRoot()) {
        *reason = ec ? ec.message() : Reason(errno);
        return false;
      }
    }
    Fd folder;
    return WalkFolders(PathParts(path), true, &folder, reason) == Walk::Ok;
  }

  std::unique_ptr<FileWriter> CreateExclusive(const std::string& path, std::string* reason) override {
    std::string leaf;
    Fd parent;
    Walk walk = OpenParent(path, false, &parent, &leaf, reason);
    if (walk == Walk::NotThere) *reason = "its folder is missing";
    if (walk != Walk::Ok) return nullptr;
    int error = 0;
    int fd = fs::CreateExclusiveAt(parent.get(), leaf.c_str(), O_WRONLY, 0644, error);
    if (fd < 0) {
      *reason = Reason(error);
      return nullptr;
    }
    return std::make_unique<LocalWriter>(fd);
  }

  bool Rename(const std::string& from, const std::string& to, std::string* reason) override {
    std::string fromLeaf, toLeaf;
    Fd fromParent, toParent;
    for (auto [path, parent, leaf] : {std::tuple{&from, &fromParent, &fromLeaf}, std::tuple{&to, &toParent, &toLeaf}}) {
      Walk walk = OpenParent(*path, false, parent, leaf, reason);
      if (walk == Walk::NotThere) *reason = "its folder is missing";
      if (walk != Walk::Ok) return false;
    }
    if (::renameat(fromParent.get(), fromLeaf.c_str(), toParent.get(), toLeaf.c_str()) != 0) {
      *reason = errno == EISDIR ? std::string("a folder has its name") : Reason(errno);
      return false;
    }
    return true;
  }

  bool Remove(const std::string& path, std::string* reason) override {
    std::string leaf;
    Fd parent;
    switch (OpenParent(path, false, &parent, &leaf, reason)) {
      case Walk::NotThere: return true;
      case Walk::Failed: return false;
      case Walk::Ok: break;
    }
    if (::unlinkat(parent.get(), leaf.c_str(), 0) != 0 && errno != ENOENT) {
      *reason = errno == EISDIR ? std::string("it is a folder") : Reason(errno);
      return false;
    }
    return true;
  }

  // One syncfs costs about what one fsync does, where an fsync per file made a publish of many
  // small files wait on the disk for each.
  bool SyncsAtOnce() const override { return true; }
  bool SyncAll(std::string* reason) override {
    if (rootFd_.get() >= 0 && ::syncfs(rootFd_.get()) != 0) {
      *reason = Reason(errno);
      return false;
    }
    return true;
  }

  // ext4, XFS and btrfs journal names in order; tmpfs never reaches a disk at all. Others (network
  // and FUSE file systems, overlays) get a sync between the steps.
  bool KeepsNameOrder() override {
    struct statfs st {};
    if (rootFd_.get() < 0 || ::fstatfs(rootFd_.get(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
      case 0xEF53:      // ext4 (ext2 and ext3 share the number; ext2 without a journal is rare)
      case 0x58465342:  // XFS
      case 0x9123683E:  // btrfs
      case 0x01021994:  // tmpfs
        return true;
      default: return false;
    }
  }

  std::optional<std::uint64_t> FreeBytes() override {
    struct statvfs st {};
    if (rootFd_.get() < 0 || ::fstatvfs(rootFd_.get(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
  }

 private:
  static Entry EntryOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {EntryType::File, static_cast<std::uint64_t>(st.st_size)};
    if (S_ISDIR(st.st_mode)) return {EntryType::Folder, 0};
    if (S_ISLNK(st.st_mode)) return {EntryType::Link, 0};
    return {EntryType::Other, 0};
  }

  static std::string NotOrdinary(EntryType type) {
    switch (type) {
      case EntryType::Link: return "it is a symbolic link, not an ordinary file";
      case EntryType::Folder: return "it is a folder, not an ordinary file";
      default: return "it is a FIFO, socket or device, not an ordinary file";
    }
  }

  bool OpenRoot() {
    rootFd_.Reset(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return rootFd_.get() >= 0;
  }

  // Opens the folder that holds PATH's last part, which goes to *leaf.
  Walk OpenParent(const std::string& path, bool create, Fd* parent, std::string* leaf, std::string* reason) {
    std::vector<std::string> parts = PathParts(path);
    if (parts.empty()) {
      *reason = "no file name";
      return Walk::Failed;
    }
    *leaf = parts.back();
    parts.pop_back();
    return WalkFolders(parts, create, parent, reason);
  }

  // Opens the folders of PARTS one below the other, from the root. When CREATE, a missing folder
  // is made and a link in its place removed first; a file in its place is never removed.
  Walk WalkFolders(const std::vector<std::string>& parts, bool create, Fd* folder, std::string* reason) {
    if (rootFd_.get() < 0) {
      if (!create) return Walk::NotThere;
      *reason = "the folder is missing";
      return Walk::Failed;
    }
    Fd current(::dup(rootFd_.get()));
    if (current.get() < 0) {
      *reason = Reason(errno);
      return Walk::Failed;
    }
    std::string sofar;
    for (const std::string& part : parts) {
      sofar += sofar.empty() ? part : "/" + part;
      int next = -1;
      for (int attempt = 0; attempt < 3 && next < 0; ++attempt) {
        next = ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next >= 0) break;
        int error = errno;
        struct stat st {};
        bool exists = ::fstatat(current.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (error != ENOENT && error != ELOOP && error != ENOTDIR) {
          *reason = sofar + ": " + Reason(error);
          return Walk::Failed;
        }
        if (!create) return Walk::NotThere;
        if (exists && S_ISLNK(st.st_mode)) {
          if (::unlinkat(current.get(), part.c_str(), 0) != 0 && errno != ENOENT) {
            *reason = sofar + ": cannot remove the link in the folder's place: " + Reason(errno);
            return Walk::Failed;
          }
        } else if (exists && !S_ISDIR(st.st_mode)) {
          *reason = sofar + ": not a folder";
          return Walk::Failed;
        }
        if (::mkdirat(current.get(), part.c_str(), 0755) != 0 && errno != EEXIST) {
          *reason = "cannot make the folder " + sofar + ": " + Reason(errno);
          return Walk::Failed;
        }
      }
      if (next < 0) {
        *reason = sofar + ": not a folder";
        return Walk::Failed;
      }
      current.Reset(next);
    }
    *folder = std::move(current);
    return Walk::Ok;
  }

  std::string root_;
  Fd rootFd_;
};

}  // namespace

std::unique_ptr<Destination> MakeLocalDestination(const std::string& folder) {
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return std::make_unique<LocalDestination>(root);
}

}  // namespace domicra::publish
