// A process of another user (uid and gid 65534, "nobody") for tests of what
// another user on the machine can do. Needs root; callers skip otherwise.
//
// The body runs in a forked child of a multi-threaded test: it may use only
// system calls (no allocation, no locks) and its return value is the exit code.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace kav::test {

inline constexpr uid_t OTHER_UID = 65534;

class OtherUserProcess {
 public:
  // body(ready_fd, report_fd): write one byte to ready_fd once set up; what it
  // writes to report_fd the test reads with report().
  template <typename Body>
  explicit OtherUserProcess(Body body) {
    int ready[2];
    int report[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(report[0]);
      if (::setgroups(0, nullptr) != 0 || ::setgid(OTHER_UID) != 0 || ::setuid(OTHER_UID) != 0) ::_exit(90);
      ::_exit(body(ready[1], report[1]));
    }
    ::close(ready[1]);
    ::close(report[1]);
    ready_fd_ = ready[0];
    report_fd_ = report[0];
  }
  ~OtherUserProcess() {
    stop();
    if (ready_fd_ >= 0) ::close(ready_fd_);
    if (report_fd_ >= 0) ::close(report_fd_);
  }
  OtherUserProcess(const OtherUserProcess&) = delete;
  OtherUserProcess& operator=(const OtherUserProcess&) = delete;

  static bool possible() { return ::geteuid() == 0; }

  // True once the body said it is set up (within 5 s).
  bool ready() {
    pollfd waiting{ready_fd_, POLLIN, 0};
    char byte = 0;
    return ready_fd_ >= 0 && ::poll(&waiting, 1, 5000) == 1 && ::read(ready_fd_, &byte, 1) == 1;
  }

  // Ends the process (if it still runs).
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  // What the body wrote to its report descriptor, up to its end or 5 s.
  std::string report() {
    std::string out;
    char buffer[256];
    pollfd waiting{report_fd_, POLLIN, 0};
    while (::poll(&waiting, 1, 5000) == 1) {
      const ssize_t n = ::read(report_fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  pid_t pid_ = -1;
  int ready_fd_ = -1;
  int report_fd_ = -1;
};

enum class Loopback { V4, V6 };

// Body: an HTTP server on 127.0.0.1:port (or [::1]:port only) that answers
// every request 200 with a health document, and reports one "." per request,
// until killed.
inline auto healthy_http_server(std::uint16_t port, Loopback loopback = Loopback::V4) {
  return [port, loopback](int ready_fd, int report_fd) -> int {
    const int on = 1;
    int fd = -1;
    int bound = -1;
    if (loopback == Loopback::V4) {
      fd = ::socket(AF_INET, SOCK_STREAM, 0);
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
      fd = ::socket(AF_INET6, SOCK_STREAM, 0);
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
      sockaddr_in6 address{};
      address.sin6_family = AF_INET6;
      address.sin6_port = htons(port);
      address.sin6_addr = in6addr_loopback;
      bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (bound != 0 || ::listen(fd, 16) != 0) return 91;
    (void)::write(ready_fd, "r", 1);
    static const char kReply[] =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
        "{\"status\":\"UP\"}";
    for (;;) {
      const int client = ::accept(fd, nullptr, nullptr);
      if (client < 0) continue;
      char request[4096];
      (void)::read(client, request, sizeof request);
      (void)::write(report_fd, ".", 1);
      (void)::write(client, kReply, sizeof kReply - 1);
      ::close(client);
    }
  };
}

}  // namespace kav::test
