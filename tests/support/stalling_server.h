// A server on 127.0.0.1 that answers badly, run on a thread of the test itself: it reads each
// request, sends a fixed beginning of an answer (maybe none) and then either holds the connection
// open without a further byte or closes it. Stopped (and its connections closed) on destruction.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace domicra::testing {

class StallingServer {
 public:
  // answer: the bytes sent after the request; closeAfter: close then instead of stalling.
  explicit StallingServer(std::string answer = {}, bool closeAfter = false)
      : answer_(std::move(answer)), closeAfter_(closeAfter) {}

  // "" when listening, else what went wrong.
  std::string Start() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) return "no socket";
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return "cannot listen on 127.0.0.1";
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return "";
  }
  ~StallingServer() {
    if (thread_.joinable()) {
      (void)!::write(stop_[1], "x", 1);
      thread_.join();
    }
    for (int fd : held_) ::close(fd);
    for (int fd : {listen_, stop_[0], stop_[1]})
      if (fd >= 0) ::close(fd);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Requests read so far.
  int Requests() const { return requests_; }

 private:
  // Waits for fd to be readable; false when the server is being stopped.
  bool Wait(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    return ::poll(fds, 2, -1) > 0 && !(fds[1].revents & POLLIN);
  }
  void Serve() {
    while (Wait(listen_)) {
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      held_.push_back(fd);
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!Wait(fd)) return;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      ++requests_;
      if (!answer_.empty()) (void)!::send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      if (closeAfter_) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        held_.pop_back();
      }
    }
  }

  std::string answer_;
  bool closeAfter_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::vector<int> held_;  // only the serving thread touches it until it has stopped
  std::thread thread_;
};

}  // namespace domicra::testing
