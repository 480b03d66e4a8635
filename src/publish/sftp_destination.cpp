#include "publish/sftp_destination.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace domicra::publish {

namespace {

// SFTP write requests stay below the 256 KB packet limit of common servers.
constexpr std::size_t kWritePiece = 128u << 10;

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
  ~SftpWriter() override {
    if (file_) sftp_close(file_);
  }
  bool Write(const char* data, std::size_t size, std::string* reason) override;
  bool Finish(std::string* reason) override;

 private:
  SftpDestination& owner_;
  sftp_file file_;
  std::string name_;
};

class SftpDestination : public Destination {
 public:
  SftpDestination(SftpAddress address, SftpOptions options)
      : address_(std::move(address)), options_(std::move(options)) {
    if (address_.user.empty()) address_.user = CurrentUserName();
    if (options_.knownHostsFile.empty()) options_.knownHostsFile = HomeFolder() + "/.ssh/known_hosts";
  }
  ~SftpDestination() override {
    if (sftp_) sftp_free(sftp_);
    if (session_) {
      if (ssh_is_connected(session_)) ssh_disconnect(session_);
      ssh_free(session_);
    }
  }

  std::string Describe() const override { return SftpAddressText(address_); }

  bool Open(std::string* reason) override {
    session_ = ssh_new();
    if (!session_) {
      *reason = "the SSH library could not start a session";
      return false;
    }
    long timeout = options_.timeoutSeconds;
    int port = address_.port;
    bool no = false;
    ssh_options_set(session_, SSH_OPTIONS_HOST, address_.host.c_str());
    ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
    ssh_options_set(session_, SSH_OPTIONS_USER, address_.user.c_str());
    ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, options_.knownHostsFile.c_str());
    // Only the known-hosts file given is trusted, and ~/.ssh/config does not redirect the host.
    ssh_options_set(session_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &no);
    if (ssh_connect(session_) != SSH_OK) {
      *reason = HostText() + ": cannot connect: " + ssh_get_error(session_);
      return false;
    }
    if (!CheckHostKey(reason) || !LogIn(reason)) return false;
    sftp_ = sftp_new(session_);
    if (!sftp_ || sftp_init(sftp_) != SSH_OK) {
      *reason = HostText() + ": the server does not offer SFTP: " + ssh_get_error(session_);
      return false;
    }
    posixRename_ = sftp_extension_supported(sftp_, "posix-rename@openssh.com", "1");
    return true;
  }

  ReadResult ReadFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* reason) override {
    sftp_file file = sftp_open(sftp_, Full(path).c_str(), O_RDONLY, 0);
    if (!file) {
      if (sftp_get_error(sftp_) == SSH_FX_NO_SUCH_FILE) return ReadResult::Absent;
      *reason = LastError();
      return ReadResult::Failed;
    }
    sftp_attributes attributes = sftp_fstat(file);
    bool ordinary = attributes && attributes->type == SSH_FILEXFER_TYPE_REGULAR && attributes->size <= maxBytes;
    if (attributes) sftp_attributes_free(attributes);
    if (!ordinary) {
      sftp_close(file);
      *reason = "not an ordinary file of at most " + std::to_string(maxBytes) + " bytes";
      return ReadResult::Failed;
    }
    bytes.clear();
    char buffer[65536];
    while (true) {
      ssize_t n = sftp_read(file, buffer, sizeof buffer);
      if (n < 0) {
        *reason = LastError();
        sftp_close(file);
        return ReadResult::Failed;
      }
      if (n == 0) break;
      if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
        *reason = "larger than " + std::to_string(maxBytes) + " bytes";
        sftp_close(file);
        return ReadResult::Failed;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    sftp_close(file);
    return ReadResult::Ok;
  }

  bool MakeFolders(const std::string& path, std::string* reason) override {
    std::string full = Full(path);
    if (IsFolder(full)) return true;
    // Walk down from the first part, making what is missing.
    std::string sofar = full.size() && full[0] == '/' ? "/" : "";
    std::size_t start = sofar.size();
    while (start <= full.size()) {
      std::size_t slash = full.find('/', start);
      std::string part = full.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!part.empty()) {
        sofar += part;
        if (!IsFolder(sofar) && sftp_mkdir(sftp_, sofar.c_str(), 0755) != SSH_OK && !IsFolder(sofar)) {
          *reason = "cannot make the folder " + sofar + ": " + LastError();
          return false;
        }
        sofar += "/";
      }
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return true;
  }

  std::unique_ptr<FileWriter> Create(const std::string& path, std::string* reason) override {
    sftp_file file = sftp_open(sftp_, Full(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file) {
      *reason = LastError();
      return nullptr;
    }
    return std::make_unique<SftpWriter>(*this, file, path);
  }

  bool Rename(const std::string& from, const std::string& to, std::string* reason) override {
    if (posixRename_) return PosixRename(Full(from), Full(to), reason);
    // Plain SFTP refuses an existing target, so without the extension the target goes first.
    std::string ignored;
    Remove(to, &ignored);
    if (sftp_rename(sftp_, Full(from).c_str(), Full(to).c_str()) != SSH_OK) {
      *reason = LastError();
      return false;
    }
    return true;
  }

  bool Remove(const std::string& path, std::string* reason) override {
    if (sftp_unlink(sftp_, Full(path).c_str()) != SSH_OK && sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE) {
      *reason = LastError();
      return false;
    }
    return true;
  }

  std::optional<std::uint64_t> FreeBytes() override {
    if (!sftp_ || !sftp_extension_supported(sftp_, "statvfs@openssh.com", "2")) return std::nullopt;
    sftp_statvfs_t st = sftp_statvfs(sftp_, Full("").c_str());
    if (!st) return std::nullopt;
    std::uint64_t free = st->f_bavail * st->f_frsize;
    sftp_statvfs_free(st);
    return free;
  }

  // The reason of the last failed request, with a hint when the disk is full.
  std::string LastError() {
    if (!sftp_) return ssh_get_error(session_);
    if (!ssh_is_connected(session_)) return std::string("the connection was lost: ") + ssh_get_error(session_);
    int code = sftp_get_error(sftp_);
    std::string text = SftpErrorText(code);
    if (code == SSH_FX_FAILURE) {
      auto free = FreeBytes();
      if (free && *free < kWritePiece) text += " (the destination's disk is full)";
    }
    return text;
  }

  sftp_session Sftp() { return sftp_; }
  bool CanFsync() {
    if (fsync_ < 0) fsync_ = sftp_extension_supported(sftp_, "fsync@openssh.com", "1") ? 1 : 0;
    return fsync_ == 1;
  }

 private:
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
    int rc = ssh_userauth_none(session_, nullptr);
    if (rc == SSH_AUTH_SUCCESS) return true;
    const auto methods = static_cast<unsigned>(ssh_userauth_list(session_, nullptr));
    if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
      if (!options_.identityFile.empty()) {
        ssh_key key = nullptr;
        if (ssh_pki_import_privkey_file(options_.identityFile.c_str(), nullptr, nullptr, nullptr, &key) != SSH_OK) {
          *reason = options_.identityFile + ": cannot read the key (a key with a passphrase needs the ssh agent)";
          return false;
        }
        rc = ssh_userauth_publickey(session_, nullptr, key);
        ssh_key_free(key);
        if (rc == SSH_AUTH_SUCCESS) return true;
        tried.push_back("the key " + options_.identityFile);
      } else {
        if (std::getenv("SSH_AUTH_SOCK")) {
          if (ssh_userauth_agent(session_, nullptr) == SSH_AUTH_SUCCESS) return true;
          tried.push_back("the ssh agent");
        }
        if (ssh_userauth_publickey_auto(session_, nullptr, nullptr) == SSH_AUTH_SUCCESS) return true;
        tried.push_back("the keys in ~/.ssh");
      }
      if (rc == SSH_AUTH_ERROR) {
        *reason = HostText() + ": log-in failed: " + ssh_get_error(session_);
        return false;
      }
    }
    bool noPassword = false;
    if ((methods & SSH_AUTH_METHOD_PASSWORD) && options_.password) {
      auto password = options_.password(address_.user + "@" + HostText() + "'s password: ");
      noPassword = !password;
      if (password) {
        rc = ssh_userauth_password(session_, nullptr, password->c_str());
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
  // sent here on the SFTP channel while no other request is outstanding (this class sends one
  // request at a time), and its status reply is read back before libssh reads again.
  bool PosixRename(const std::string& from, const std::string& to, std::string* reason) {
    static constexpr char kName[] = "posix-rename@openssh.com";
    std::uint32_t id = ++sftp_->id_counter;
    std::string body;
    auto put32 = [&body](std::uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) body += static_cast<char>((v >> shift) & 0xFF);
    };
    auto putString = [&](const std::string& text) {
      put32(static_cast<std::uint32_t>(text.size()));
      body += text;
    };
    body += static_cast<char>(SSH_FXP_EXTENDED);
    put32(id);
    putString(kName);
    putString(from);
    putString(to);
    std::string packet;
    std::swap(packet, body);
    put32(static_cast<std::uint32_t>(packet.size()));
    body += packet;
    if (ssh_channel_write(sftp_->channel, body.data(), static_cast<std::uint32_t>(body.size())) !=
        static_cast<int>(body.size())) {
      *reason = std::string("the connection was lost: ") + ssh_get_error(session_);
      return false;
    }
    auto readExactly = [&](char* into, std::uint32_t count) {
      std::uint32_t got = 0;
      while (got < count) {
        int n = ssh_channel_read_timeout(sftp_->channel, into + got, count - got, 0, options_.timeoutSeconds * 1000);
        if (n <= 0) return false;
        got += static_cast<std::uint32_t>(n);
      }
      return true;
    };
    unsigned char head[4];
    if (!readExactly(reinterpret_cast<char*>(head), 4)) {
      *reason = std::string("the connection was lost: ") + ssh_get_error(session_);
      return false;
    }
    std::uint32_t length =
        (std::uint32_t{head[0]} << 24) | (std::uint32_t{head[1]} << 16) | (std::uint32_t{head[2]} << 8) | head[3];
    if (length < 13 || length > 65536) {
      *reason = "the server sent a malformed reply";
      return false;
    }
    std::string reply(length, '\0');
    if (!readExactly(reply.data(), length)) {
      *reason = std::string("the connection was lost: ") + ssh_get_error(session_);
      return false;
    }
    auto get32 = [&reply](std::size_t at) {
      return (std::uint32_t{static_cast<unsigned char>(reply[at])} << 24) |
             (std::uint32_t{static_cast<unsigned char>(reply[at + 1])} << 16) |
             (std::uint32_t{static_cast<unsigned char>(reply[at + 2])} << 8) |
             static_cast<unsigned char>(reply[at + 3]);
    };
    if (static_cast<unsigned char>(reply[0]) != SSH_FXP_STATUS || get32(1) != id) {
      *reason = "the server sent an unexpected reply";
      return false;
    }
    std::uint32_t code = get32(5);
    if (code != SSH_FX_OK) {
      *reason = SftpErrorText(static_cast<int>(code));
      return false;
    }
    return true;
  }

  bool IsFolder(const std::string& full) {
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

  SftpAddress address_;
  SftpOptions options_;
  ssh_session session_ = nullptr;
  sftp_session sftp_ = nullptr;
  bool posixRename_ = false;
  int fsync_ = -1;
};

bool SftpWriter::Write(const char* data, std::size_t size, std::string* reason) {
  while (size > 0) {
    std::size_t piece = std::min(size, kWritePiece);
    ssize_t n = sftp_write(file_, data, piece);
    if (n < 0 || static_cast<std::size_t>(n) != piece) {
      *reason = owner_.LastError();
      return false;
    }
    data += piece;
    size -= piece;
  }
  return true;
}

bool SftpWriter::Finish(std::string* reason) {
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

}  // namespace

std::unique_ptr<Destination> MakeSftpDestination(const SftpAddress& address, SftpOptions options) {
  return std::make_unique<SftpDestination>(address, std::move(options));
}

}  // namespace domicra::publish
