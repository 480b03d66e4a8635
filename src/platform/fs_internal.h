// What the parts of the file layer (fs.cpp, temporary.cpp, saves.cpp, staged.cpp) share: the fault
// hook, the writes that go through it, and paths as the system takes them. Not for other callers.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fs_faults.h"

namespace domicra::fs::detail {

// The hook a test installed, or an empty one.
const faults::Hook& CurrentHook();

// 0, or the error that a test's fault hook injects into this operation.
int Injected(faults::Op op, std::string_view path, std::size_t* bytes = nullptr);

void SetReason(std::string* reason, int err);

// Writes all bytes to an open descriptor, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, int& err, std::string_view path);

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
  bool Close(int& err);

 private:
  int fd_;
  std::string_view path_;
};

// Flushes a complete file to disk and closes it; false with err set when either fails.
bool SyncAndClose(Fd& fd, std::string_view path, int& err);

// Makes the renames in a folder durable.
void SyncFolder(const std::filesystem::path& folder);

// A path as the system takes it: its bytes, ended by a NUL. Short paths, the usual case, are held
// on the stack so the frequent existence tests allocate nothing.
class NativePath {
 public:
  explicit NativePath(std::string_view path) {
    if (path.size() < sizeof small_) {
      std::memcpy(small_, path.data(), path.size());
      small_[path.size()] = '\0';
      text_ = small_;
    } else {
      long_ = std::string(path);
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

}  // namespace domicra::fs::detail
