#include "publish/sftp_destination.h"
#include "media/media_table.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "publish/manifest.h"

namespace domicra::publish {

namespace {

// SFTP write requests stay below the 256 KB packet limit of common servers.
constexpr std::size_t kWritePiece = 128u << 10;
// Writes sent ahead of their answers: 2 MB in flight, about the channel window of OpenSSH's server.
constexpr std::size_t kWritesInFlight = 16;
// Files closed whose flush is not answered yet, at most: each holds a handle open on the server.
constexpr std::size_t kFlushesAhead = 64;
// Channels that flush files, beside the one that writes them. Four, which let the server's file
// system commit several fsyncs at once, were no faster than one in the publish benchmark.
constexpr std::size_t kFlushers = 1;
// After a cancel, a request still waiting this long is cut off by closing the connection; a
// server that answers lets the publish stop cleanly at the next piece before that.
constexpr std::chrono::milliseconds kCancelGrace{400};
constexpr std::chrono::milliseconds kWatchEvery{50};
// statvfs@openssh.com's flag for a file system mounted read-only.
constexpr std::uint64_t kStatvfsReadOnly = 0x1;

using Clock = std::chrono::steady_clock;

std::string CurrentUserName() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_dir;
  return ".";
}

std::string SftpErrorText(int code) {
  switch (code) {
    case SSH_FX_EOF: return "end of file";
    case SSH_FX_NO_SUCH_FILE: return "no such file or folder";
    case SSH_FX_PERMISSION_DENIED: return "permission denied";
    case SSH_FX_FAILURE: return "the server reported a failure";
    case SSH_FX_BAD_MESSAGE: return "the server did not understand the request";
    case SSH_FX_NO_CONNECTION: return "no connection";
    case SSH_FX_CONNECTION_LOST: return "the connection was lost";
    case SSH_FX_OP_UNSUPPORTED: return "the server does not support this";
    case SSH_FX_FILE_ALREADY_EXISTS: return "it exists already";
    case SSH_FX_WRITE_PROTECT: return "the file system is write-protected";
    case SSH_FX_NO_MEDIA: return "no medium";
    default: return "error " + std::to_string(code);
  }
}

class SftpDestination;

class SftpWriter : public FileWriter {
 public:
  SftpWriter(SftpDestination& owner, sftp_file file, std::string name)
      : owner_(owner), file_(file), name_(std::move(name)) {}
  ~SftpWriter() override;
  bool Write(const char* data, std::size_t size, std::string* reason) override;
  bool Finish(std::string* reason) override;
  // Closes without waiting for the flush: that goes to another channel (SyncAll waits for it).
  bool Close(std::string* reason) override;

 private:
  // Reads answers until at most KEEP writes wait for theirs; the first refusal fails.
  bool Settle(std::size_t keep, std::string* reason);

  SftpDestination& owner_;
  sftp_file file_;
  std::string name_;
  std::deque<std::uint32_t> waiting_;  // ids of writes sent and not yet answered
  std::uint64_t offset_ = 0;
  std::uint32_t refused_ = 0;  // the status code of the first refused request
  std::string failed_;         // its reason
};

class SftpReader : public FileReader {
 public:
  SftpReader(SftpDestination& owner, sftp_file file) : owner_(owner), file_(file) {}
  ~SftpReader() override;
  long long Read(char* data, std::size_t size, std::string* reason) override;

 private:
  SftpDestination& owner_;
  sftp_file file_;
};

enum class Walk { Ok, NotThere, Failed };

class SftpDestination : public Destination {
 public:
  SftpDestination(SftpAddress address, SftpOptions options)
      : address_(std::move(address)), options_(std::move(options)) {
    if (address_.user.empty()) address_.user = CurrentUserName();
    if (options_.knownHostsFile.empty()) options_.knownHostsFile = HomeFolder() + "/.ssh/known_hosts";
    if (options_.timeoutSeconds < 1) options_.timeoutSeconds = 1;
  }
  ~SftpDestination() override {
    {
      // Closing may wait on the server too: bounded like every request, and cut at once after a
      // cancel or a stop.
      auto busy = Busy();
      const bool stopped = Cut() || Cancelled();
      if (stopped) ShutDownSocket();
      for (auto& f : flushers_) sftp_free(f->sftp);
      if (sftp_) sftp_free(sftp_);
      if (session_ && !stopped && ssh_is_connected(session_)) ssh_disconnect(session_);
    }
    StopWatcher();
    if (session_) ssh_free(session_);
    // libssh leaves a socket it was given open; its copy is closed here only while it is still
    // that socket, so a number it closed and that was used again elsewhere is left alone.
    struct stat ours {}, theirs {};
    if (libsshFd_ >= 0 && ::fstat(fd_, &ours) == 0 && ::fstat(libsshFd_, &theirs) == 0 &&
        ours.st_ino == theirs.st_ino && ours.st_dev == theirs.st_dev)
      ::close(libsshFd_);
    if (fd_ >= 0) ::close(fd_);
  }

  std::string Describe() const override { return SftpAddressText(address_); }

  void SetCancelFlag(const std::atomic<bool>* cancel) override { cancel_ = cancel; }

  bool Open(std::string* reason) override {
    session_ = ssh_new();
    if (!session_) {
      *reason = "the SSH library could not start a session";
      return false;
    }
    if (!ConnectSocket(reason)) return false;
    StartWatcher();
    long timeout = options_.timeoutSeconds;
    int port = address_.port;
    int yes = 1;
    bool no = false;
    ssh_options_set(session_, SSH_OPTIONS_HOST, address_.host.c_str());
    ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
    ssh_options_set(session_, SSH_OPTIONS_USER, address_.user.c_str());
    ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout);
    // Small requests go out at once instead of waiting for the previous one's acknowledgement.
    ssh_options_set(session_, SSH_OPTIONS_NODELAY, &yes);
#if defined(__x86_64__) || defined(__i386__)
    // With AES instructions, AES-GCM costs both ends less than ChaCha20-Poly1305, the default.
    if (__builtin_cpu_supports("aes")) {
      static constexpr char kCiphers[] =
          "aes128-gcm@openssh.com,aes256-gcm@openssh.com,chacha20-poly1305@openssh.com,aes256-ctr,aes192-ctr,aes128-ctr";
      ssh_options_set(session_, SSH_OPTIONS_CIPHERS_C_S, kCiphers);
      ssh_options_set(session_, SSH_OPTIONS_CIPHERS_S_C, kCiphers);
    }
#endif
    ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, options_.knownHostsFile.c_str());
    // Only the known-hosts file given is trusted, and ~/.ssh/config does not redirect the host.
    ssh_options_set(session_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &no);
    libsshFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (libsshFd_ < 0) {
      *reason = std::string("cannot connect: ") + std::strerror(errno);
      return false;
    }
    ssh_options_set(session_, SSH_OPTIONS_FD, &libsshFd_);
    int connected;
    {
      auto busy = Busy();
      connected = ssh_connect(session_);
    }
    if (connected != SSH_OK) {
      *reason = HostText() + ": cannot connect: " + SessionError();
      return false;
    }
    if (!CheckHostKey(reason) || !LogIn(reason)) return false;
    auto busy = Busy();
    sftp_ = sftp_new(session_);
    if (!sftp_ || sftp_init(sftp_) != SSH_OK) {
      *reason = HostText() + ": the server does not offer SFTP: " + SessionError();
      return false;
    }
    posixRename_ = sftp_extension_supported(sftp_, "posix-rename@openssh.com", "1");
    fsync_ = sftp_extension_supported(sftp_, "fsync@openssh.com", "1") ? 1 : 0;
    return true;
  }

  std::optional<Entry> Inspect(const std::string& path, std::string* reason) override {
    switch (WalkFolders(PathParts(path), 1, false, reason)) {
      case Walk::NotThere: return Entry{};
      case Walk::Failed: return std::nullopt;
      case Walk::Ok: break;
    }
    return Look(Full(path), reason);
  }

  ReadResult OpenRead(const std::string& path, std::unique_ptr<FileReader>* reader, std::uint64_t* size,
                      std::string* reason) override {
    auto found = Inspect(path, reason);
    if (!found) return ReadResult::Failed;
    if (found->type == EntryType::Absent) return ReadResult::Absent;
    if (found->type != EntryType::File) {
      *reason = NotOrdinary(found->type);
      return ReadResult::Failed;
    }
    auto busy = Busy();
    sftp_file file = sftp_open(sftp_, Full(path).c_str(), O_RDONLY, 0);
    if (!file) {
      if (sftp_get_error(sftp_) == SSH_FX_NO_SUCH_FILE) return ReadResult::Absent;
      *reason = LastError();
      return ReadResult::Failed;
    }
    sftp_attributes attributes = sftp_fstat(file);
    bool ordinary = attributes && attributes->type == SSH_FILEXFER_TYPE_REGULAR;
    if (ordinary) *size = attributes->size;
    if (attributes) sftp_attributes_free(attributes);
    if (!ordinary) {
      sftp_close(file);
      *reason = "it changed while it was opened";
      return ReadResult::Failed;
    }
    *reader = std::make_unique<SftpReader>(*this, file);
    return ReadResult::Ok;
  }

  bool MakeFolders(const std::string& path, std::string* reason) override {
    if (!rootReady_) {
      // The root is the folder the user named: made as given, links in it followed.
      std::string full = Full("");
      if (!IsFolder(full)) {
        std::string sofar = full.size() && full[0] == '/' ? "/" : "";
        for (const std::string& part : PathParts(full)) {
          sofar += part;
          auto busy = Busy();
          if (!IsFolder(sofar) && sftp_mkdir(sftp_, sofar.c_str(), 0755) != SSH_OK && !IsFolder(sofar)) {
            *reason = "cannot make the folder " + sofar + ": " + LastError();
            return false;
          }
          sofar += "/";
        }
      }
      rootReady_ = true;
    }
    return WalkFolders(PathParts(path), 0, true, reason) == Walk::Ok;
  }

  std::unique_ptr<FileWriter> CreateExclusive(const std::string& path, std::string* reason) override {
    auto busy = Busy();
    sftp_file file = sftp_open(sftp_, Full(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    PumpFlushes();
    if (!file) {
      *reason = LastError();
      return nullptr;
    }
    return std::make_unique<SftpWriter>(*this, file, path);
  }

  bool Rename(const std::string& from, const std::string& to, std::string* reason) override {
    if (posixRename_) return PosixRename(Full(from), Full(to), reason);
    // Plain SFTP refuses an existing target, so without the extension the target goes first, but
    // only once the server said that much: a rename refused for another reason keeps the old file.
    auto plain = [&] {
      auto busy = Busy();
      return sftp_rename(sftp_, Full(from).c_str(), Full(to).c_str());
    };
    if (plain() == SSH_OK) return true;
    const int code = Cut() ? SSH_FX_CONNECTION_LOST : sftp_get_error(sftp_);
    if (code == SSH_FX_FAILURE || code == SSH_FX_FILE_ALREADY_EXISTS) {
      std::string ignored;
      Remove(to, &ignored);
      if (plain() == SSH_OK) return true;
    }
    *reason = LastError();
    return false;
  }

  bool Remove(const std::string& path, std::string* reason) override {
    auto found = Inspect(path, reason);
    if (!found) return false;
    if (found->type == EntryType::Absent) return true;
    if (found->type == EntryType::Folder) {
      *reason = "it is a folder";
      return false;
    }
    auto busy = Busy();
    if (sftp_unlink(sftp_, Full(path).c_str()) != SSH_OK && sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE) {
      *reason = LastError();
      return false;
    }
    return true;
  }

  // The server's fsync of each file is asked for on another channel of the connection (another
  // server process: OpenSSH's takes one request at a time), so that it runs while the next files
  // travel on the first.
  bool SyncsAtOnce() const override { return fsync_ == 1; }

  bool SyncAll(std::string* reason) override {
    // After a cancel the flushes still due are waited for a short while, so that what arrived can
    // be kept; then the channels are let go and the first one stays usable to clean up.
    std::optional<Clock::time_point> cancelSeen;
    while (FlushesDue()) {
      if (Cancelled()) {
        if (!cancelSeen) cancelSeen = Clock::now();
        if (Clock::now() - *cancelSeen >= kCancelGrace / 2) {
          for (auto& f : flushers_) DropFlusher(*f, "cancelled");
          break;
        }
      }
      AwaitFlushes();
    }
    if (flushFailure_.empty() && flushCode_ == 0) return true;
    // Told once: the caller drops every file written before.
    *reason = flushCode_ ? (flushName_.empty() ? "" : flushName_ + ": ") + ErrorText(static_cast<int>(flushCode_))
                         : flushFailure_;
    flushName_.clear();
    flushFailure_.clear();
    flushCode_ = 0;
    return false;
  }

  // Asks for the flush of the file written at PATH (all its writes answered) on a flushing
  // channel; false when there is none, and the caller flushes on the first.
  bool QueueFlush(const std::string& path) {
    if (Cut()) return false;
    PumpFlushes();
    std::size_t due = 0;
    for (auto& f : flushers_) due += f->flushes.size();
    while (due >= kFlushesAhead && FlushesDue()) {
      AwaitFlushes();
      due = 0;
      for (auto& f : flushers_) due += f->flushes.size();
    }
    // The least busy channel; another one while every one is busy.
    Flusher* least = nullptr;
    for (auto& f : flushers_)
      if (f->ready && (!least || f->flushes.size() < least->flushes.size())) least = f.get();
    if ((!least || !least->flushes.empty()) && moreFlushers_ && flushers_.size() < kFlushers)
      if (Flusher* started = StartFlusher()) least = started;
    if (!least) return false;
    Flush flush;
    flush.name = path;
    flush.openId = ++flushIds_;
    std::string body;
    PutString(body, Full(path));
    Put32(body, SSH_FXF_READ);
    Put32(body, 0);  // no attributes
    std::string why;
    if (!SendOn(least->sftp->channel, SSH_FXP_OPEN, flush.openId, body.data(), body.size(), nullptr, 0, &why)) {
      DropFlusher(*least, why);
      return false;
    }
    least->flushes.push_back(std::move(flush));
    return true;
  }

  // Reads whatever answers the flushing channels have, without waiting, and sends what they
  // allow. True when any answer came.
  bool PumpFlushes() {
    bool answered = false;
    for (auto& f : flushers_) {
      if (Cut()) break;
      char buffer[4096];
      while (f->ready && !f->flushes.empty()) {
        int n = ssh_channel_read_nonblocking(f->sftp->channel, buffer, sizeof buffer, 0);
        if (n == 0) break;
        if (n < 0) {
          DropFlusher(*f, FlusherLostReason(*f));
          break;
        }
        f->in.append(buffer, static_cast<std::size_t>(n));
        answered = true;
      }
      TakeFlushReplies(*f);
    }
    return answered;
  }

  std::optional<std::uint64_t> FreeBytes() override {
    auto st = Statvfs();
    if (!st) return std::nullopt;
    return st->free;
  }

  // The reason of the last failed request, with a hint when the disk is full or read-only.
  std::string LastError() {
    if (Cut()) return CutReason();
    if (!sftp_) return SessionError();
    if (!ssh_is_connected(session_)) return std::string("the connection was lost: ") + ssh_get_error(session_);
    return ErrorText(sftp_get_error(sftp_));
  }

  // The reason for a status code the server sent.
  std::string ErrorText(int code) {
    std::string text = SftpErrorText(code);
    if (code == SSH_FX_WRITE_PROTECT || code == SSH_FX_FAILURE || code == SSH_FX_PERMISSION_DENIED) {
      // OpenSSH's server reports a read-only file system as a plain failure; its flags tell.
      auto st = Statvfs();
      if (code == SSH_FX_WRITE_PROTECT || (st && st->readOnly))
        return "the destination is read-only (its file system is mounted read-only)";
      if (code == SSH_FX_FAILURE && st && st->free < kWritePiece) text += " (the destination's disk is full)";
    }
    return text;
  }

  // While one lives, a request is waiting on the server: the watcher cuts the connection when it
  // waits past the timeout, or past a short grace once cancelled.
  class BusyScope {
   public:
    explicit BusyScope(SftpDestination& owner) : owner_(owner) {
      if (owner_.busyDepth_++ == 0) owner_.busySince_ = Clock::now().time_since_epoch().count();
    }
    ~BusyScope() {
      if (--owner_.busyDepth_ == 0) owner_.busySince_ = 0;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    SftpDestination& owner_;
  };
  [[nodiscard]] BusyScope Busy() { return BusyScope(*this); }
  template <class F>
  auto Waiting(F call) {
    auto busy = Busy();
    return call();
  }

  sftp_session Sftp() { return sftp_; }
  bool CanFsync() const { return fsync_ == 1; }

 private:
  struct FileSystem {
    std::uint64_t free = 0;
    bool readOnly = false;
  };

  std::optional<FileSystem> Statvfs() {
    if (!sftp_ || Cut() || !sftp_extension_supported(sftp_, "statvfs@openssh.com", "2")) return std::nullopt;
    auto busy = Busy();
    sftp_statvfs_t st = sftp_statvfs(sftp_, Full("").c_str());
    if (!st) return std::nullopt;
    FileSystem fs{st->f_bavail * st->f_frsize, (st->f_flag & kStatvfsReadOnly) != 0};
    sftp_statvfs_free(st);
    return fs;
  }

  bool Cancelled() const { return cancel_ && cancel_->load(); }
  bool Cut() const { return cut_.load() != 0; }
  std::string CutReason() const {
    if (cut_.load() == kCutCancelled) return "cancelled";
    return "the server did not answer within " + std::to_string(options_.timeoutSeconds) + " seconds";
  }
  std::string SessionError() const { return Cut() ? CutReason() : std::string(ssh_get_error(session_)); }

  void ShutDownSocket() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
  }

  // Connects the TCP socket here rather than in libssh, so that the wait can be cancelled and the
  // watcher holds the socket from the start.
  bool ConnectSocket(std::string* reason) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(address_.port);
    int rc = ::getaddrinfo(address_.host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0) {
      *reason = HostText() + ": cannot connect: " + ::gai_strerror(rc);
      return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(options_.timeoutSeconds);
    std::string last = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
      int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
      if (fd < 0) {
        last = std::strerror(errno);
        continue;
      }
      int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
      while (error == EINPROGRESS || error == EINTR) {
        if (Cancelled()) {
          ::close(fd);
          ::freeaddrinfo(found);
          *reason = "cancelled";
          return false;
        }
        if (Clock::now() >= deadline) {
          error = ETIMEDOUT;
          break;
        }
        pollfd p{fd, POLLOUT, 0};
        int n = ::poll(&p, 1, static_cast<int>(kWatchEvery.count()));
        if (n > 0) {
          socklen_t length = sizeof error;
          if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        } else if (n < 0 && errno != EINTR) {
          error = errno;
        }
      }
      if (error == 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        fd_ = fd;
        ::freeaddrinfo(found);
        return true;
      }
      last = error == ETIMEDOUT ? "no answer within " + std::to_string(options_.timeoutSeconds) + " seconds"
                                : std::string(std::strerror(error));
      ::close(fd);
    }
    ::freeaddrinfo(found);
    *reason = HostText() + ": cannot connect: " + last;
    return false;
  }

  void StartWatcher() {
    watcher_ = std::thread([this] {
      const auto timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(options_.timeoutSeconds));
      const auto grace = std::chrono::duration_cast<Clock::duration>(kCancelGrace);
      std::unique_lock lock(watchMutex_);
      while (!stopWatching_) {
        watchWake_.wait_for(lock, kWatchEvery);
        Clock::rep since = busySince_.load();
        if (stopWatching_ || since == 0) continue;
        auto waited = Clock::now().time_since_epoch() - Clock::duration(since);
        int why = Cancelled() && waited >= grace ? kCutCancelled : waited >= timeout ? kCutTimedOut : 0;
        if (why) {
          cut_ = why;
          ShutDownSocket();
          return;
        }
      }
    });
  }

  void StopWatcher() {
    if (!watcher_.joinable()) return;
    {
      std::lock_guard lock(watchMutex_);
      stopWatching_ = true;
    }
    watchWake_.notify_all();
    watcher_.join();
  }

  static std::string NotOrdinary(EntryType type) {
    switch (type) {
      case EntryType::Link: return "it is a symbolic link, not an ordinary file";
      case EntryType::Folder: return "it is a folder, not an ordinary file";
      default: return "it is a FIFO, socket or device, not an ordinary file";
    }
  }

  // What is at a full path, links not followed.
  std::optional<Entry> Look(const std::string& full, std::string* reason) {
    auto busy = Busy();
    sftp_attributes attributes = sftp_lstat(sftp_, full.c_str());
    if (!attributes) {
      if (!Cut() && sftp_get_error(sftp_) == SSH_FX_NO_SUCH_FILE) return Entry{};
      *reason = LastError();
      return std::nullopt;
    }
    Entry entry;
    switch (attributes->type) {
      case SSH_FILEXFER_TYPE_REGULAR: entry = {EntryType::File, attributes->size}; break;
      case SSH_FILEXFER_TYPE_DIRECTORY: entry.type = EntryType::Folder; break;
      case SSH_FILEXFER_TYPE_SYMLINK: entry.type = EntryType::Link; break;
      default: entry.type = EntryType::Other; break;
    }
    sftp_attributes_free(attributes);
    return entry;
  }

  // Checks the folders of PARTS (all but the last DROP) one below the other from the root. When
  // CREATE, a missing folder is made and a link in its place removed first; a file in its place is
  // never removed. Folders seen whole are remembered for the session.
  Walk WalkFolders(const std::vector<std::string>& parts, std::size_t drop, bool create, std::string* reason) {
    std::string sofar;
    for (std::size_t i = 0; i + drop < parts.size(); ++i) {
      sofar += sofar.empty() ? parts[i] : "/" + parts[i];
      std::string full = Full(sofar);
      if (folders_.count(full)) continue;
      auto found = Look(full, reason);
      if (!found) return Walk::Failed;
      if (found->type != EntryType::Folder) {
        if (!create) return Walk::NotThere;
        if (found->type == EntryType::File || found->type == EntryType::Other) {
          *reason = sofar + ": not a folder";
          return Walk::Failed;
        }
        auto busy = Busy();
        if (found->type == EntryType::Link && sftp_unlink(sftp_, full.c_str()) != SSH_OK &&
            sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE) {
          *reason = sofar + ": cannot remove the link in the folder's place: " + LastError();
          return Walk::Failed;
        }
        if (sftp_mkdir(sftp_, full.c_str(), 0755) != SSH_OK) {
          std::string why = LastError();
          auto again = Look(full, reason);
          if (!again || again->type != EntryType::Folder) {
            *reason = "cannot make the folder " + sofar + ": " + why;
            return Walk::Failed;
          }
        }
      }
      folders_.insert(full);
    }
    return Walk::Ok;
  }

  std::string HostText() const {
    return address_.port == 22 ? address_.host : address_.host + ":" + std::to_string(address_.port);
  }

  std::string Fingerprint() {
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session_, &key) != SSH_OK) return "";
    unsigned char* hash = nullptr;
    size_t length = 0;
    std::string text;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == SSH_OK) {
      char* printable = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
      if (printable) text = printable;
      ssh_string_free_char(printable);
      ssh_clean_pubkey_hash(&hash);
    }
    ssh_key_free(key);
    return text;
  }

  bool CheckHostKey(std::string* reason) {
    std::string fingerprint = Fingerprint();
    switch (ssh_session_is_known_server(session_)) {
      case SSH_KNOWN_HOSTS_OK: return true;
      case SSH_KNOWN_HOSTS_CHANGED:
      case SSH_KNOWN_HOSTS_OTHER:
        *reason = "WARNING: the host key of " + HostText() + " has changed (it now shows " + fingerprint +
                  "). Someone may be listening in, or the server was reinstalled. Publishing is refused; if the "
                  "change is expected, remove the old key of " +
                  HostText() + " from " + options_.knownHostsFile +
                  " after checking the new fingerprint with the host's administrator.";
        return false;
      case SSH_KNOWN_HOSTS_UNKNOWN:
      case SSH_KNOWN_HOSTS_NOT_FOUND: {
        bool accept = options_.acceptUnknownHostKey && options_.acceptUnknownHostKey(HostText(), fingerprint);
        if (!accept) {
          *reason = "the host key of " + HostText() + " is not known (" + fingerprint + ", not in " +
                    options_.knownHostsFile + "); publishing refused until it is accepted";
          return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(options_.knownHostsFile).parent_path(), ec);
        if (ssh_session_update_known_hosts(session_) != SSH_OK) {
          *reason = options_.knownHostsFile + ": cannot record the host key: " + ssh_get_error(session_);
          return false;
        }
        return true;
      }
      case SSH_KNOWN_HOSTS_ERROR:
      default: *reason = HostText() + ": cannot check the host key: " + ssh_get_error(session_); return false;
    }
  }

  bool LogIn(std::string* reason) {
    std::vector<std::string> tried;
    int rc = Waiting([&] { return ssh_userauth_none(session_, nullptr); });
    if (rc == SSH_AUTH_SUCCESS) return true;
    const auto methods = static_cast<unsigned>(ssh_userauth_list(session_, nullptr));
    if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
      if (!options_.identityFile.empty()) {
        ssh_key key = nullptr;
        if (ssh_pki_import_privkey_file(options_.identityFile.c_str(), nullptr, nullptr, nullptr, &key) != SSH_OK) {
          *reason = options_.identityFile + ": cannot read the key (a key with a passphrase needs the ssh agent)";
          return false;
        }
        rc = Waiting([&] { return ssh_userauth_publickey(session_, nullptr, key); });
        ssh_key_free(key);
        if (rc == SSH_AUTH_SUCCESS) return true;
        tried.push_back("the key " + options_.identityFile);
      } else {
        if (std::getenv("SSH_AUTH_SOCK")) {
          if (Waiting([&] { return ssh_userauth_agent(session_, nullptr); }) == SSH_AUTH_SUCCESS) return true;
          tried.push_back("the ssh agent");
        }
        if (Waiting([&] { return ssh_userauth_publickey_auto(session_, nullptr, nullptr); }) == SSH_AUTH_SUCCESS) return true;
        tried.push_back("the keys in ~/.ssh");
      }
      if (rc == SSH_AUTH_ERROR) {
        *reason = HostText() + ": log-in failed: " + SessionError();
        return false;
      }
    }
    bool noPassword = false;
    if ((methods & SSH_AUTH_METHOD_PASSWORD) && options_.password) {
      auto password = options_.password(address_.user + "@" + HostText() + "'s password: ");
      noPassword = !password;
      if (password) {
        rc = Waiting([&] { return ssh_userauth_password(session_, nullptr, password->c_str()); });
        // Overwrite the copy before it is freed.
        std::fill(password->begin(), password->end(), '\0');
        if (rc == SSH_AUTH_SUCCESS) return true;
        tried.push_back("a password");
      }
    }
    std::string list;
    for (std::size_t i = 0; i < tried.size(); ++i) list += (i ? ", " : "") + tried[i];
    *reason = HostText() + ": the server refused the log-in of " + address_.user +
              (list.empty() ? std::string(" (no log-in method it takes was available)") : " with " + list) +
              (noPassword ? "; no password was given" : "");
    return false;
  }

  // libssh 0.10 renames with the plain SFTP request only, which refuses an existing target; the
  // posix-rename@openssh.com request replaces it in one step. libssh has no call for it, so it is
  // sent here on the SFTP channel while no libssh request is outstanding, and its status reply is
  // read back before libssh reads again.
  bool PosixRename(const std::string& from, const std::string& to, std::string* reason) {
    static constexpr char kName[] = "posix-rename@openssh.com";
    auto busy = Busy();
    std::uint32_t id = NextId();
    std::string body;
    PutString(body, kName);
    PutString(body, from);
    PutString(body, to);
    if (!SendPacket(SSH_FXP_EXTENDED, id, body.data(), body.size(), nullptr, 0, reason)) return false;
    std::uint32_t code = 0, replyId = 0;
    if (!ReadStatus(&replyId, &code, reason)) return false;
    if (replyId != id) {
      *reason = "the server sent an unexpected reply";
      return false;
    }
    if (code != SSH_FX_OK) {
      *reason = SftpErrorText(static_cast<int>(code));
      return false;
    }
    return true;
  }

 public:
  std::uint32_t NextId() { return ++sftp_->id_counter; }
  // True once the connection was cut: nothing more is read or sent on it.
  bool Broken() const { return Cut(); }

  static void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  }
  static void PutString(std::string& out, std::string_view text) {
    Put32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text.data(), text.size());
  }

  // Sends one SFTP request of TYPE and ID: its fields in BODY, then TAIL (file bytes) as they are.
  bool SendPacket(int type, std::uint32_t id, const char* body, std::size_t bodySize, const char* tail,
                  std::size_t tailSize, std::string* reason) {
    return SendOn(sftp_->channel, type, id, body, bodySize, tail, tailSize, reason);
  }
  bool SendOn(ssh_channel channel, int type, std::uint32_t id, const char* body, std::size_t bodySize,
              const char* tail, std::size_t tailSize, std::string* reason) {
    packet_.clear();
    AppendPacket(packet_, type, id, std::string_view(body, bodySize), std::string_view(tail, tailSize));
    return SendBytes(channel, packet_, reason);
  }
  static void AppendPacket(std::string& out, int type, std::uint32_t id, std::string_view body,
                           std::string_view tail = {}) {
    Put32(out, static_cast<std::uint32_t>(1 + 4 + body.size() + tail.size()));
    out += static_cast<char>(type);
    Put32(out, id);
    if (!body.empty()) out.append(body.data(), body.size());
    if (!tail.empty()) out.append(tail.data(), tail.size());
  }
  bool SendBytes(ssh_channel channel, const std::string& bytes, std::string* reason) {
    if (ssh_channel_write(channel, bytes.data(), static_cast<std::uint32_t>(bytes.size())) !=
        static_cast<int>(bytes.size())) {
      *reason = LostReason();
      return false;
    }
    return true;
  }
  std::string LostReason() {
    return Cut() ? CutReason() : std::string("the connection was lost: ") + ssh_get_error(session_);
  }

  // Reads one status reply that a request sent by SendPacket asked for: its id and code.
  bool ReadStatus(std::uint32_t* id, std::uint32_t* code, std::string* reason) {
    auto lost = [&] {
      *reason = Cut() ? CutReason() : std::string("the connection was lost: ") + ssh_get_error(session_);
      return false;
    };
    // The watcher cuts a wait that lasts too long; should the read end first, it ends the same way.
    auto readExactly = [&](char* into, std::uint32_t count) {
      std::uint32_t got = 0;
      while (got < count) {
        int n = ssh_channel_read_timeout(sftp_->channel, into + got, count - got, 0,
                                         (options_.timeoutSeconds + 1) * 1000);
        if (n == 0 && !Cut()) {
          int none = 0;
          cut_.compare_exchange_strong(none, kCutTimedOut);
          ShutDownSocket();
        }
        if (n <= 0) return false;
        got += static_cast<std::uint32_t>(n);
      }
      return true;
    };
    unsigned char head[4];
    if (!readExactly(reinterpret_cast<char*>(head), 4)) return lost();
    std::uint32_t length =
        (std::uint32_t{head[0]} << 24) | (std::uint32_t{head[1]} << 16) | (std::uint32_t{head[2]} << 8) | head[3];
    if (length < 13 || length > 65536) {
      *reason = "the server sent a malformed reply";
      return false;
    }
    reply_.resize(length);
    if (!readExactly(reply_.data(), length)) return lost();
    auto get32 = [this](std::size_t at) {
      return (std::uint32_t{static_cast<unsigned char>(reply_[at])} << 24) |
             (std::uint32_t{static_cast<unsigned char>(reply_[at + 1])} << 16) |
             (std::uint32_t{static_cast<unsigned char>(reply_[at + 2])} << 8) |
             static_cast<unsigned char>(reply_[at + 3]);
    };
    if (static_cast<unsigned char>(reply_[0]) != SSH_FXP_STATUS) {
      *reason = "the server sent an unexpected reply";
      return false;
    }
    *id = get32(1);
    *code = get32(5);
    return true;
  }

 private:
  // One file's flush: open (for a handle of its own), then fsync and close together.
  struct Flush {
    std::string name;
    std::uint32_t openId = 0, fsyncId = 0, closeId = 0;
  };
  // A channel that flushes files, and what it still owes.
  struct Flusher {
    sftp_session sftp = nullptr;
    bool ready = false;
    std::deque<Flush> flushes;
    std::string in;  // bytes read from it, not yet a whole reply
  };

  bool FlushesDue() const {
    for (const auto& f : flushers_)
      if (f->ready && !f->flushes.empty()) return true;
    return false;
  }

  // Opens one more SFTP channel on the connection. Without one (a server that allows one session,
  // or a channel without fsync) each file is flushed on the first channel as before.
  Flusher* StartFlusher() {
    auto busy = Busy();
    sftp_session sftp = sftp_new(session_);
    if (sftp && sftp_init(sftp) == SSH_OK && sftp_extension_supported(sftp, "fsync@openssh.com", "1")) {
      flushers_.push_back(std::make_unique<Flusher>());
      flushers_.back()->sftp = sftp;
      flushers_.back()->ready = true;
      return flushers_.back().get();
    }
    if (sftp) sftp_free(sftp);
    moreFlushers_ = false;
    return nullptr;
  }

  // The channel cannot be used any more; the files it did not answer for fail with WHY.
  void DropFlusher(Flusher& f, const std::string& why) {
    if (!f.flushes.empty()) FlushFailed(f.flushes.front().name, 0, why);
    f.flushes.clear();
    f.in.clear();
    f.ready = false;
    moreFlushers_ = false;
  }

  // Remembers the first failure for SyncAll: a status CODE the server sent, or a reason WHY.
  void FlushFailed(const std::string& name, std::uint32_t code, const std::string& why) {
    if (flushCode_ || !flushFailure_.empty()) return;
    flushName_ = name;
    flushCode_ = code;
    flushFailure_ = code ? "" : (name.empty() || why == "cancelled" ? why : name + ": " + why);
  }

  std::string FlusherLostReason(Flusher& f) {
    if (!Cut() && ssh_channel_is_eof(f.sftp->channel)) return "the server ended a session of the connection";
    return LostReason();
  }

  // Waits until a flushing channel answers (bounded by the watcher like every request), or a
  // while after a cancel, which SyncAll weighs.
  void AwaitFlushes() {
    auto busy = Busy();
    while (FlushesDue()) {
      if (Cut()) {
        for (auto& f : flushers_) DropFlusher(*f, CutReason());
        return;
      }
      if (PumpFlushes()) return;
      // libssh has taken every whole packet in: what comes next shows on the socket.
      pollfd p{libsshFd_, POLLIN, 0};
      int n = ::poll(&p, 1, static_cast<int>(kWatchEvery.count()));
      if (n == 0 && Cancelled()) return;
    }
  }

  // Acts on every whole reply read from channel F.
  void TakeFlushReplies(Flusher& f) {
    std::string& in = f.in;
    std::size_t at = 0;
    auto get32 = [&in](std::size_t i) {
      return (std::uint32_t{static_cast<unsigned char>(in[i])} << 24) |
             (std::uint32_t{static_cast<unsigned char>(in[i + 1])} << 16) |
             (std::uint32_t{static_cast<unsigned char>(in[i + 2])} << 8) | static_cast<unsigned char>(in[i + 3]);
    };
    while (f.ready && in.size() - at >= 4) {
      const std::uint32_t length = get32(at);
      if (length < 9 || length > 65536) return DropFlusher(f, "the server sent a malformed reply");
      if (in.size() - at - 4 < length) break;
      const std::size_t packet = at + 4;
      at += 4 + length;
      const int type = static_cast<unsigned char>(in[packet]);
      const std::uint32_t id = get32(packet + 1);
      auto it = std::find_if(f.flushes.begin(), f.flushes.end(), [id](const Flush& one) {
        return one.openId == id || one.fsyncId == id || one.closeId == id;
      });
      if (it == f.flushes.end()) return DropFlusher(f, "the server sent an unexpected reply");
      if (id == it->openId && type == SSH_FXP_HANDLE) {
        const std::uint32_t size = get32(packet + 5);
        if (size > length - 9) return DropFlusher(f, "the server sent a malformed reply");
        const std::string handle = in.substr(packet + 9, size);
        // The server takes one request after the other: the close follows the fsync in the same
        // message.
        std::string body, both, why;
        PutString(body, "fsync@openssh.com");
        PutString(body, handle);
        it->fsyncId = ++flushIds_;
        AppendPacket(both, SSH_FXP_EXTENDED, it->fsyncId, body);
        body.clear();
        PutString(body, handle);
        it->closeId = ++flushIds_;
        AppendPacket(both, SSH_FXP_CLOSE, it->closeId, body);
        if (!SendBytes(f.sftp->channel, both, &why)) return DropFlusher(f, why);
        continue;
      }
      if (type != SSH_FXP_STATUS) return DropFlusher(f, "the server sent an unexpected reply");
      const std::uint32_t code = get32(packet + 5);
      if (id == it->openId) {
        // Not opened: nothing else was sent for it.
        FlushFailed(it->name, code == SSH_FX_OK ? SSH_FX_FAILURE : code, "");
        f.flushes.erase(it);
      } else if (id == it->fsyncId) {
        if (code != SSH_FX_OK) FlushFailed(it->name, code, "");
      } else {
        // Closed: the fsync before it was answered.
        f.flushes.erase(it);
      }
    }
    in.erase(0, at);
  }

  bool IsFolder(const std::string& full) {
    auto busy = Busy();
    sftp_attributes attributes = sftp_stat(sftp_, full.c_str());
    bool folder = attributes && attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    if (attributes) sftp_attributes_free(attributes);
    return folder;
  }

  std::string Full(const std::string& path) const {
    std::string root = address_.path;
    if (path.empty()) return root.empty() ? "." : root;
    if (root.empty()) return path;
    return root.back() == '/' ? root + path : root + "/" + path;
  }

  static constexpr int kCutCancelled = 1;
  static constexpr int kCutTimedOut = 2;

  SftpAddress address_;
  SftpOptions options_;
  ssh_session session_ = nullptr;
  sftp_session sftp_ = nullptr;
  bool posixRename_ = false;
  int fsync_ = 0;
  // The channels that flush files (opened as needed, up to kFlushers), and the first failure
  // among them: the file and why, or a status code.
  std::vector<std::unique_ptr<Flusher>> flushers_;
  bool moreFlushers_ = true;
  std::uint32_t flushIds_ = 0;
  std::string flushName_, flushFailure_;
  std::uint32_t flushCode_ = 0;
  int fd_ = -1;        // the connection's socket, closed last
  int libsshFd_ = -1;  // a second descriptor of it that libssh works on
  bool rootReady_ = false;
  std::set<std::string> folders_;  // full paths seen to be folders, not links
  std::string packet_, reply_;     // reused for requests sent by hand and their replies
  const std::atomic<bool>* cancel_ = nullptr;
  // The watcher thread and what it watches.
  std::thread watcher_;
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool stopWatching_ = false;
  std::atomic<Clock::rep> busySince_{0};
  int busyDepth_ = 0;
  std::atomic<int> cut_{0};
};

// libssh frees a file only in sftp_close, which asks the server first; on a connection that is
// gone or out of step that question cannot be asked, so the handle is let go here.
void ForgetFile(sftp_file file) {
  ssh_string_free(file->handle);
  std::free(file->name);
  std::free(file);
}

SftpWriter::~SftpWriter() {
  if (!file_) return;
  if (owner_.Broken()) {
    ForgetFile(file_);
    return;
  }
  auto busy = owner_.Busy();
  // Answers still due are read first: the next request's reply must be the next one on the line.
  std::string ignored;
  if (Settle(0, &ignored) || waiting_.empty())
    sftp_close(file_);
  else
    ForgetFile(file_);
}

bool SftpWriter::Settle(std::size_t keep, std::string* reason) {
  // After a refusal every answer is read: the reason may ask the server a question of its own.
  while (waiting_.size() > (refused_ ? 0 : keep)) {
    std::uint32_t id = 0, code = 0;
    if (!owner_.ReadStatus(&id, &code, reason)) return false;
    auto it = std::find(waiting_.begin(), waiting_.end(), id);
    if (it == waiting_.end()) {
      *reason = "the server sent an unexpected reply";
      return false;
    }
    waiting_.erase(it);
    if (code != SSH_FX_OK && !refused_) refused_ = code;
    owner_.PumpFlushes();
  }
  if (refused_) {
    if (failed_.empty()) failed_ = owner_.ErrorText(static_cast<int>(refused_));
    *reason = failed_;
    return false;
  }
  return true;
}

// Several writes travel before the first answer comes back, as scp and sftp do: waiting for each
// piece's answer left the connection idle for a round trip per piece.
bool SftpWriter::Write(const char* data, std::size_t size, std::string* reason) {
  auto busy = owner_.Busy();
  const ssh_string handle = file_->handle;
  std::string fields;
  while (size > 0) {
    std::size_t piece = std::min(size, kWritePiece);
    if (!Settle(kWritesInFlight - 1, reason)) return false;
    fields.clear();
    SftpDestination::PutString(fields, std::string_view(static_cast<const char*>(ssh_string_data(handle)),
                                                        ssh_string_len(handle)));
    SftpDestination::Put32(fields, static_cast<std::uint32_t>(offset_ >> 32));
    SftpDestination::Put32(fields, static_cast<std::uint32_t>(offset_));
    SftpDestination::Put32(fields, static_cast<std::uint32_t>(piece));
    std::uint32_t id = owner_.NextId();
    if (!owner_.SendPacket(SSH_FXP_WRITE, id, fields.data(), fields.size(), data, piece, reason)) return false;
    waiting_.push_back(id);
    offset_ += piece;
    data += piece;
    size -= piece;
  }
  file_->offset = offset_;
  return true;
}

bool SftpWriter::Finish(std::string* reason) {
  auto busy = owner_.Busy();
  if (!Settle(0, reason)) return false;
  if (owner_.CanFsync() && sftp_fsync(file_) != SSH_OK) {
    *reason = owner_.LastError();
    return false;
  }
  int rc = sftp_close(file_);
  file_ = nullptr;
  if (rc != SSH_OK) {
    *reason = owner_.LastError();
    return false;
  }
  return true;
}

bool SftpWriter::Close(std::string* reason) {
  auto busy = owner_.Busy();
  if (!Settle(0, reason)) return false;
  // Every write is answered, so the bytes are the server's: the flush may go its own way. Should
  // there be no second channel, the flush is done here as Finish does it.
  if (owner_.CanFsync() && !owner_.QueueFlush(name_) && sftp_fsync(file_) != SSH_OK) {
    *reason = owner_.LastError();
    return false;
  }
  int rc = sftp_close(file_);
  file_ = nullptr;
  owner_.PumpFlushes();
  if (rc != SSH_OK) {
    *reason = owner_.LastError();
    return false;
  }
  return true;
}

SftpReader::~SftpReader() {
  auto busy = owner_.Busy();
  sftp_close(file_);
}

long long SftpReader::Read(char* data, std::size_t size, std::string* reason) {
  auto busy = owner_.Busy();
  ssize_t n = sftp_read(file_, data, size);
  if (n < 0) *reason = owner_.LastError();
  return n;
}

}  // namespace

std::unique_ptr<Destination> ConnectSftpDestination(const SftpAddress& address, SftpOptions options) {
  return std::make_unique<SftpDestination>(address, std::move(options));
}

}  // namespace domicra::publish
