// A project handed from a later start of the program to the copy that already runs, and the
// queue that opens such projects in the main window once it is free.
//
// The running copy listens on a local socket beside its instance lock. A later start that names
// a project connects, sends a greeting line and the project's absolute path ended by a zero
// byte, and waits for "ok\n" (taken) or "no\n" (refused). Plain POSIX sockets: Qt's local server
// would load libQt6Network and its Kerberos and proxy libraries into every start of the program.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>

#include "app/app_shell.h"

namespace domicra {

// The handoff socket: the instance lock's path with ".socket" for ".lock".
QString HandoffSocketPath();

inline constexpr char kHandoffGreeting[] = "domicra-open 1\n";
// The longest path a later start may send, in bytes (Linux's PATH_MAX).
inline constexpr int kMaxHandoffPathBytes = 4096;

// The running copy's end. Each connection gets a few seconds to send its request; only the
// user's own processes are heard.
class HandoffServer : public QObject {
 public:
  // Called with each well-formed absolute path; true when it was taken.
  using Taker = std::function<bool(const QString& path)>;

  explicit HandoffServer(Taker taker, QObject* parent = nullptr);
  ~HandoffServer() override;
  HandoffServer(const HandoffServer&) = delete;
  HandoffServer& operator=(const HandoffServer&) = delete;

  // Listens on path, replacing a socket that a copy which crashed left there (the caller holds
  // the instance lock). False when the socket cannot be made; a file there that is not a socket
  // of this user is left alone.
  bool Listen(const QString& path);

  // How long a connection may take to send its request.
  void SetRequestLimit(std::chrono::milliseconds limit) { requestLimit_ = limit; }

 private:
  class Connection;
  void Accept();
  void Finish(Connection* connection, bool taken);

  Taker taker_;
  int fd_ = -1;
  QString path_;
  unsigned long long device_ = 0, inode_ = 0;  // the socket this server made, removed at the end
  std::chrono::milliseconds requestLimit_{3000};
  int open_ = 0;  // connections being read
};

enum class HandoffResult { Taken, Refused, NoAnswer };

// The later start's end: sends path (absolute) to the copy listening on socketPath. NoAnswer
// when nothing listens or no answer came within limit.
HandoffResult HandOffProject(const QString& socketPath, const QString& path, std::chrono::milliseconds limit);

// Projects waiting to be opened in the main window: each is opened as File > Open Project opens
// a file (with the change check) as soon as the main window is shown and no dialog of the
// program is open. A project added while the start window shows waits for Start.
class ProjectQueue : public QObject {
 public:
  explicit ProjectQueue(AppShell& shell, QObject* parent = nullptr);

  // Queues an absolute path and brings the program's window to the front. False when too many
  // projects wait already.
  bool Add(const QString& path);
  size_t Waiting() const { return paths_.size(); }

  static constexpr size_t kMaxWaiting = 8;

 private:
  void OpenWhenFree();

  AppShell& shell_;
  std::deque<QString> paths_;
  QTimer timer_;
  bool opening_ = false;
};

}  // namespace domicra
