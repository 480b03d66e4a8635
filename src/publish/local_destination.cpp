#include "publish/local_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace domicra::publish {

namespace {

std::string Reason(int error) { return std::strerror(error); }

class LocalWriter : public FileWriter {
 public:
  LocalWriter(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~LocalWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Write(const char* data, std::size_t size, std::string* reason) override {
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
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
  bool Finish(std::string* reason) override {
    int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0) {
      *reason = Reason(errno);
      ::close(fd);
      return false;
    }
    if (::close(fd) != 0) {
      *reason = Reason(errno);
      return false;
    }
    return true;
  }

 private:
  int fd_;
  std::string name_;
};

class LocalDestination : public Destination {
 public:
  explicit LocalDestination(std::string root) : root_(std::move(root)) {}

  std::string Describe() const override { return root_; }

  bool Open(std::string*) override { return true; }

  ReadResult ReadFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* reason) override {
    int fd = ::open(Full(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return ReadResult::Absent;
      *reason = Reason(errno);
      return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
      *reason = "not an ordinary file of at most " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return ReadResult::Failed;
    }
    bytes.clear();
    char buffer[65536];
    while (true) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *reason = Reason(errno);
        ::close(fd);
        return ReadResult::Failed;
      }
      if (n == 0) break;
      if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
        *reason = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadResult::Failed;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
  }

  bool MakeFolders(const std::string& path, std::string* reason) override {
    std::error_code ec;
    std::string full = Full(path);
    if (std::filesystem::is_directory(full, ec)) return true;
    std::filesystem::create_directories(full, ec);
    if (ec || !std::filesystem::is_directory(full)) {
      *reason = ec ? ec.message() : "not a folder";
      return false;
    }
    return true;
  }

  std::unique_ptr<FileWriter> Create(const std::string& path, std::string* reason) override {
    int fd = ::open(Full(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      *reason = Reason(errno);
      return nullptr;
    }
    return std::make_unique<LocalWriter>(fd, path);
  }

  bool Rename(const std::string& from, const std::string& to, std::string* reason) override {
    if (std::rename(Full(from).c_str(), Full(to).c_str()) != 0) {
      *reason = Reason(errno);
      return false;
    }
    return true;
  }

  bool Remove(const std::string& path, std::string* reason) override {
    if (::unlink(Full(path).c_str()) != 0 && errno != ENOENT) {
      *reason = Reason(errno);
      return false;
    }
    return true;
  }

  std::optional<std::uint64_t> FreeBytes() override {
    struct statvfs st {};
    if (::statvfs(root_.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
  }

 private:
  std::string Full(const std::string& path) const { return path.empty() ? root_ : root_ + "/" + path; }
  std::string root_;
};

}  // namespace

std::unique_ptr<Destination> MakeLocalDestination(const std::string& folder) {
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return std::make_unique<LocalDestination>(root);
}

}  // namespace domicra::publish
