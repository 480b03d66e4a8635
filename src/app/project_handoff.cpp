/*
 * Passes a project path from a later start to the copy holding the lock over a Unix-domain stream
 * socket named after the lock file. A request is the greeting, the absolute path in the file
 * system's encoding and a zero byte, and the reply is "ok\n" or "no\n". HandoffServer accepts
 * connections from the same user and gives each a Connection that reads without blocking under a
 * deadline; Finish then asks the taker, replies and drops the connection. In RunFirstCopy the
 * taker is ProjectQueue::Add, whose timer opens waiting paths one at a time once the main window
 * is free. HandOffProject is the sending side, retrying its connect until its time limit.
 */
#include "app/project_handoff.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>
#include <cstring>
#include <thread>

#include "app/program_main.h"
#include "commands/project_commands.h"
#include "platform/qt/qt_text.h"

namespace domicra {

namespace {

constexpr char kTaken[] = "ok\n";
constexpr char kRefused[] = "no\n";
// sizeof counts the greeting array's terminating zero, which the request does not carry.
constexpr qsizetype kGreetingSize = sizeof kHandoffGreeting - 1;
// A request: the greeting, the path and its zero byte.
constexpr qsizetype kMaxRequest = kGreetingSize + kMaxHandoffPathBytes + 1;

// An empty name, or one that fills sun_path completely, is refused. Every accepted name is
// therefore followed by a zero from the memset; on Linux, where sun_path holds 108 bytes, a name
// can have at most 107 bytes.
bool SocketAddress(const QString& path, sockaddr_un& address) {
  QByteArray name = QFile::encodeName(path);
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  return true;
}

// True when the process at the other end of the socket runs as this user.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // SO_PEERCRED gives the peer's credentials from connect time. Both sides use this check: the
  // server refuses other users, and the sender will not write to another user's listener.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == ::geteuid();
}

// MSG_NOSIGNAL makes send fail rather than raise SIGPIPE when the peer has gone. The result is
// ignored because nothing more is done with the connection.
void SendReply(int fd, const char* reply) { (void)::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL); }

}  // namespace

// Swaps the ".lock" ending (five characters) for ".socket", so every copy derives the same socket
// path from the guard name, for example ".../X.lock" becomes ".../X.socket".
QString HandoffSocketPath() {
  QString lock = InstanceLockPath();
  if (lock.endsWith(QStringLiteral(".lock"))) lock.chop(5);
  return lock + QStringLiteral(".socket");
}

// One later start's request, read as it arrives.
class HandoffServer::Connection : public QObject {
 public:
  // The connection is parented to the server and dies with it. If the request is not whole within
  // requestLimit_, the deadline finishes it as refused.
  Connection(HandoffServer& server, int fd)
      : QObject(&server), server_(server), fd_(fd), notifier_(fd, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { server_.Finish(this, false); });
    deadline_.start(server.requestLimit_);
  }
  // Closing the descriptor here is why Finish sends its reply before deleteLater.
  ~Connection() override { ::close(fd_); }

  int fd() const { return fd_; }
  const QString& path() const { return path_; }
  // After Stop, neither the notifier nor the timer can call Finish again before the deferred
  // delete.
  void Stop() {
    notifier_.setEnabled(false);
    deadline_.stop();
  }

 private:
  // Reads until recv would block. Each read is capped to the room left under kMaxRequest, so data_
  // never grows past it. The greeting is compared as far as it has come: after 3 bytes, only those
  // 3 are checked.
  void Read() {
    char buffer[1024];
    for (;;) {
      const qsizetype room = kMaxRequest - data_.size();
      ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(std::min(room, static_cast<qsizetype>(sizeof buffer))), 0);
      if (n < 0 && errno == EINTR) continue;
      // The socket was accepted non-blocking, so EAGAIN means waiting for the notifier's next
      // signal.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more later
      if (n <= 0) {                                                    // closed before the request was whole
        server_.Finish(this, false);
        return;
      }
      data_.append(buffer, n);
      // The greeting first, as far as it has come.
      const qsizetype seen = std::min(data_.size(), kGreetingSize);
      if (std::memcmp(data_.constData(), kHandoffGreeting, static_cast<size_t>(seen)) != 0) {
        server_.Finish(this, false);
        return;
      }
      const qsizetype end = data_.indexOf('\0', kGreetingSize);
      if (end >= 0) {
        QByteArray name = data_.mid(kGreetingSize, end - kGreetingSize);
        // The zero must be the last byte received and the path must be absolute, so greeting +
        // "/a.qvt\0x" or a relative name is refused.
        const bool wellFormed = end + 1 == data_.size() && name.startsWith('/');
        if (wellFormed) path_ = QFile::decodeName(name);
        server_.Finish(this, wellFormed);
        return;
      }
      // kMaxRequest bytes have arrived with no zero after the greeting.
      if (data_.size() >= kMaxRequest) {  // a path longer than any the system has
        server_.Finish(this, false);
        return;
      }
    }
  }

  HandoffServer& server_;
  int fd_;
  QSocketNotifier notifier_;
  QTimer deadline_;
  QByteArray data_;
  QString path_;
};

HandoffServer::HandoffServer(Taker taker, QObject* parent) : QObject(parent), taker_(std::move(taker)) {}

// Compares the device and inode recorded by Listen, so a socket file that another server has since
// put at the path is left in place.
HandoffServer::~HandoffServer() {
  if (fd_ < 0) return;
  ::close(fd_);
  // Removed only while it is still the socket this server made.
  struct stat st {};
  QByteArray name = QFile::encodeName(path_);
  if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == device_ && st.st_ino == inode_)
    ::unlink(name.constData());
}

bool HandoffServer::Listen(const QString& path) {
  sockaddr_un address;
  // A server that already listens, or an unusable path, fails at once.
  if (fd_ >= 0 || !SocketAddress(path, address)) return false;
  struct stat st {};
  if (::lstat(address.sun_path, &st) == 0) {
    // An existing file is removed only if it is a socket owned by this user. Anything else makes
    // Listen fail and leaves the file untouched.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return false;
    ::unlink(address.sun_path);
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // If bind, chmod to owner-only, listen with a backlog of 8, or the lstat that records the
  // socket's identity fails, the descriptor is closed and fd_ stays negative.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 8) != 0 || ::lstat(address.sun_path, &st) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] { Accept(); });
  return true;
}

// Accepts until accept4 fails with anything but EINTR, which on this non-blocking socket includes
// EAGAIN once no connection waits.
void HandoffServer::Accept() {
  for (;;) {
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A few requests at a time; a start that finds no room is told no.
    if (!PeerIsThisUser(fd) || open_ >= 4) {
      // With four connections open, a fifth is told "no\n" and closed at once.
      SendReply(fd, kRefused);
      ::close(fd);
      continue;
    }
    ++open_;
    // The connection owns the descriptor and is parented to the server, so no pointer to it is
    // kept.
    new Connection(*this, fd);
  }
}

void HandoffServer::Finish(Connection* connection, bool wellFormed) {
  connection->Stop();
  // The taker is asked only for a well-formed request and only if it is set; the reply is "ok"
  // only when it returns true.
  const bool taken = wellFormed && taker_ && taker_(connection->path());
  SendReply(connection->fd(), taken ? kTaken : kRefused);
  --open_;
  // Deleted later because Finish is called from the connection's own slots.
  connection->deleteLater();
}

HandoffResult HandOffProject(const QString& socketPath, const QString& path, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + limit;
  QByteArray name = QFile::encodeName(path);
  // A relative, overlong or zero-containing path is Refused without contacting the running copy,
  // while a bad socket path is NoAnswer.
  if (!name.startsWith('/') || name.size() > kMaxHandoffPathBytes || name.contains('\0')) return HandoffResult::Refused;
  sockaddr_un address;
  if (!SocketAddress(socketPath, address)) return HandoffResult::NoAnswer;

  // The running copy may have taken its lock a moment ago and not be listening yet.
  int fd = -1;
  // Retries every 50 ms while connect fails with ENOENT, ECONNREFUSED, EAGAIN or EINTR. With a
  // five-second limit that is about 100 tries; any other error, or the limit, gives NoAnswer.
  for (;;) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return HandoffResult::NoAnswer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    const int error = errno;
    ::close(fd);
    fd = -1;
    if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN && error != EINTR) || Clock::now() >= until)
      return HandoffResult::NoAnswer;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
  // The remaining time, at least 100 ms, bounds each send and recv. For example, 1.25 s gives
  // tv_sec 1 and tv_usec 250000.
  if (left.count() < 100000) left = std::chrono::microseconds(100000);
  timeval wait{};
  wait.tv_sec = static_cast<time_t>(left.count() / 1000000);
  wait.tv_usec = static_cast<suseconds_t>(left.count() % 1000000);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);

  HandoffResult result = HandoffResult::NoAnswer;
  QByteArray request = QByteArray(kHandoffGreeting) + name;
  request.append('\0');
  qsizetype sent = 0;
  // If the listener belongs to another user, nothing is sent and the result stays NoAnswer.
  bool whole = PeerIsThisUser(fd);
  while (whole && sent < request.size()) {
    ssize_t n = ::send(fd, request.constData() + sent, static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      whole = false;
    else
      sent += n;
  }
  if (whole) {
    char reply[3];
    size_t got = 0;
    while (got < sizeof reply) {
      ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // Only exactly three bytes matching "ok\n" or "no\n" count. A short reply, a timeout or other
    // bytes leave NoAnswer.
    if (got == sizeof reply && std::memcmp(reply, kTaken, sizeof reply) == 0)
      result = HandoffResult::Taken;
    else if (got == sizeof reply && std::memcmp(reply, kRefused, sizeof reply) == 0)
      result = HandoffResult::Refused;
  }
  ::close(fd);
  return result;
}

ProjectQueue::ProjectQueue(AppShell& shell, QObject* parent) : QObject(parent), shell_(shell) {
  // While paths wait, the timer checks every 100 ms whether the window is free.
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, [this] { OpenWhenFree(); });
}

bool ProjectQueue::Add(const QString& path) {
  // At kMaxWaiting waiting paths a new one is refused, and that false becomes the later start's
  // "no".
  if (paths_.size() >= kMaxWaiting) return false;
  paths_.push_back(path);
  if (QWidget* window = shell_.mainWindow) {
    window->raise();
    window->activateWindow();
  }
  if (!timer_.isActive()) timer_.start();
  return true;
}

// The timer stops when nothing waits. opening_ stays true during OpenNamedProject, so a tick that
// arrives while it runs, for example in a dialog's event loop, opens nothing.
void ProjectQueue::OpenWhenFree() {
  if (paths_.empty()) {
    timer_.stop();
    return;
  }
  // Not before the main window shows, and never under one of its dialogs or questions.
  if (opening_ || !shell_.program.form || QApplication::activeModalWidget()) return;
  QString path = paths_.front();
  paths_.pop_front();
  opening_ = true;
  // The path is handed over with native separators, in the platform's path type.
  OpenNamedProject(shell_.program.document, shell_.program.session, *shell_.program.platform, shell_.program.form,
                   PathFromQt(QDir::toNativeSeparators(path)));
  opening_ = false;
}

}  // namespace domicra
