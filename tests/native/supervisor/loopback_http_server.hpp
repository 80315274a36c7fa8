// A real HTTP server on 127.0.0.1 for tests, on its own thread: answers each
// request through a handler, records the request targets, and can accept and
// read a request without ever answering it.
#pragma once

#include <utility>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace kav::test {

struct CannedReply {
  unsigned status = 200;
  std::string content_type = "application/json";
  std::string body;
  bool never_answer = false;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<CannedReply(const std::string& target)>;

  explicit LoopbackHttpServer(Handler handler, std::uint16_t port = 0);
  ~LoopbackHttpServer();

  std::uint16_t port() const { return port_; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> targets() const;
  int requests() const { return requests_.load(); }

 private:
  void accept_next();

  Handler handler_;
  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::atomic<int> requests_{0};
  std::vector<std::shared_ptr<boost::asio::ip::tcp::socket>> held_;
  std::thread thread_;
};

}  // namespace kav::test
