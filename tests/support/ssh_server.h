// A real OpenSSH server for the publish tests: started as the current user on 127.0.0.1 at a free
// port, with its own host key, configuration and authorized key in a temporary folder. In password
// mode it has no authorized key, takes passwords (root too) and runs in a private mount namespace
// where a given shadow file covers /etc/shadow, so the machine's real accounts stay untouched.
#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace domicra::testing {

inline constexpr char kSshd[] = "/usr/sbin/sshd";
inline constexpr char kSshKeygen[] = "/usr/bin/ssh-keygen";
inline constexpr char kUnshare[] = "/usr/bin/unshare";

inline int FreeLoopbackPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = -1;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

inline bool PortAnswers(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

inline std::string CurrentUser() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? pw->pw_name : "";
}

// A fresh ed25519 key pair at PATH and PATH.pub.
inline bool MakeKey(const std::string& path) {
  return RunProcess({kSshKeygen, "-q", "-t", "ed25519", "-N", "", "-C", "domicra-test", "-f", path}).status == 0;
}

// The SHA256:... fingerprint ssh-keygen shows for a public key.
inline std::string KeygenFingerprint(const std::string& publicKey) {
  std::string out = RunProcess({kSshKeygen, "-l", "-E", "sha256", "-f", publicKey}).out;
  size_t start = out.find("SHA256:");
  if (start == std::string::npos) return "";
  return out.substr(start, out.find(' ', start) - start);
}

class SshServer {
 public:
  // Before Start: log in with the passwords of SHADOW_FILE instead of keys (needs root and unshare).
  void UsePasswords(const std::string& shadowFile) { shadowFile_ = shadowFile; }
  // Before Start: options of the SFTP server, e.g. "-P fsync" to refuse those requests.
  void SftpOptions(const std::string& options) { sftpOptions_ = options; }

  // Empty when the server is running, else why not.
  std::string Start() {
    if (::access(kSshd, X_OK) != 0) return std::string(kSshd) + " is not installed (Debian openssh-server)";
    if (!MakeKey(dir_ / "host_key") || !MakeKey(dir_ / "user_key") || !MakeKey(dir_ / "other_key") ||
        !MakeKey(dir_ / "second_host_key"))
      return "ssh-keygen failed";
    const bool passwords = !shadowFile_.empty();
    if (passwords && ::access(kUnshare, X_OK) != 0) return std::string(kUnshare) + " is not installed (util-linux)";
    if (!passwords) WriteBytes(dir_ / "authorized_keys", ReadBytes(dir_ / "user_key.pub"));
    // sshd insists on its privilege-separation folder even when it never changes user.
    ::mkdir("/run/sshd", 0755);
    port_ = FreeLoopbackPort();
    std::string config = "Port " + std::to_string(port_) + "\nListenAddress 127.0.0.1\nHostKey " + (dir_ / "host_key") +
                         "\nPidFile " + (dir_ / "sshd.pid") + "\nAuthorizedKeysFile " +
                         (passwords ? std::string("none") : dir_ / "authorized_keys") +
                         "\nStrictModes no\nUsePAM no\nPermitRootLogin " + (passwords ? "yes" : "prohibit-password") +
                         "\nPasswordAuthentication " + (passwords ? "yes" : "no") +
                         "\nKbdInteractiveAuthentication no\nSubsystem sftp internal-sftp" +
                         (sftpOptions_.empty() ? "" : " " + sftpOptions_) + "\nMaxStartups 100\n"
                         "LogLevel ERROR\n";
    WriteBytes(dir_ / "sshd_config", config);
    pid_ = ::fork();
    if (pid_ == 0) {
      int log = ::open((dir_ / "sshd.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(log, 2);
      ::setpgid(0, 0);
      if (passwords) {
        // unshare and sh exec in place, so pid_ ends up being sshd itself; the bind mount lives
        // only in the new namespace and goes away with it.
        ::execl(kUnshare, kUnshare, "--mount", "--propagation", "private", "/bin/sh", "-c",
                "mount --bind \"$1\" /etc/shadow && exec /usr/sbin/sshd -D -e -f \"$2\"", "sh", shadowFile_.c_str(),
                (dir_ / "sshd_config").c_str(), static_cast<char*>(nullptr));
      } else {
        ::execl(kSshd, kSshd, "-D", "-e", "-f", (dir_ / "sshd_config").c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      if (PortAnswers(port_)) return "";
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        return "sshd stopped: " + ReadBytes(dir_ / "sshd.log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "sshd does not answer on port " + std::to_string(port_) + ": " + ReadBytes(dir_ / "sshd.log");
  }

  ~SshServer() {
    if (pid_ > 0) {
      KillSessions();
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }

  // Kills every process the server started for a connection: the connections drop, the server
  // keeps listening.
  int KillSessions() { return SignalSessions(SIGKILL); }

  // Sends SIGNAL to every process the server started for a connection (SIGSTOP: a server that
  // stops answering mid-way; SIGCONT lets it go on). Returns how many there were.
  int SignalSessions(int signal) {
    std::set<pid_t> family{pid_};
    bool grew = true;
    while (grew) {
      grew = false;
      DIR* proc = ::opendir("/proc");
      while (dirent* e = proc ? ::readdir(proc) : nullptr) {
        pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0 || family.count(pid)) continue;
        std::string stat = ReadBytes("/proc/" + std::string(e->d_name) + "/stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        pid_t parent = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && family.count(parent)) {
          family.insert(pid);
          grew = true;
        }
      }
      if (proc) ::closedir(proc);
    }
    int killed = 0;
    for (pid_t pid : family)
      if (pid != pid_ && ::kill(pid, signal) == 0) ++killed;
    return killed;
  }

  int port() const { return port_; }
  const TempDir& dir() const { return dir_; }
  std::string hostKeyLine() const {
    return "[127.0.0.1]:" + std::to_string(port_) + " " + ReadBytes(dir_ / "host_key.pub");
  }
  std::string otherHostKeyLine() const {
    return "[127.0.0.1]:" + std::to_string(port_) + " " + ReadBytes(dir_ / "second_host_key.pub");
  }

 private:
  TempDir dir_;
  std::string shadowFile_;
  std::string sftpOptions_;
  int port_ = -1;
  pid_t pid_ = -1;
};

}  // namespace domicra::testing
