// A static file server on 127.0.0.1 for one test (python3's http.server on a free loopback port),
// serving a temporary folder; it logs each request with its status, stopped on destruction.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ssh_server.h"
#include "support/temp_dir.h"

namespace domicra::testing {

class HttpServer {
 public:
  // Starts serving dir(); "" when it answers, else what went wrong.
  std::string Start() {
    port_ = FreeLoopbackPort();
    pid_ = ::fork();
    if (pid_ == 0) {
      int log = ::open((dir_ / ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(log, 2);
      ::dup2(log, 1);
      ::execl("/usr/bin/python3", "python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
              dir_.path().c_str(), std::to_string(port_).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      if (PortAnswers(port_)) return "";
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        return "the HTTP server stopped: " + ReadBytes(dir_ / ".log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "the HTTP server does not answer on port " + std::to_string(port_);
  }
  ~HttpServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  // The served folder; files put there are served at Url("/NAME").
  const TempDir& dir() const { return dir_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request lines logged so far, as '"GET /a.jpg HTTP/1.1" 200 -'.
  std::string Log() const { return ReadBytes(dir_ / ".log"); }

 private:
  TempDir dir_;
  int port_ = -1;
  pid_t pid_ = -1;
};

}  // namespace domicra::testing
