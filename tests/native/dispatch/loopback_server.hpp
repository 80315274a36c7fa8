// A tiny HTTP server on 127.0.0.1 for dispatch tests: answers every request
// with 200 and a JSON body, and records the request lines it saw.
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

namespace kav::test {

class LoopbackServer {
 public:
  // Binding port 0 lets the system pick a free port; the acceptor is bound before the thread
  // starts, so port() is valid at once.
  LoopbackServer() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
    thread_ = std::thread([this] { serve(); });
  }
  // stopping_ is set before the wake-up connection, so serve sees it right after accept returns
  // and leaves the loop, letting join finish.
  ~LoopbackServer() {
    stopping_ = true;
    boost::system::error_code ignored;
    // Wake the blocking accept with one last connection.
    boost::asio::ip::tcp::socket poke(io_);
    poke.connect(acceptor_.local_endpoint(), ignored);
    thread_.join();
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

  std::vector<std::string> request_lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  // Handles one request per connection: it reads only the header up to the blank line, records the
  // request line, sends a fixed reply, and the socket closes when it goes out of scope each turn.
  void serve() {
    while (!stopping_) {
      boost::asio::ip::tcp::socket socket(io_);
      boost::system::error_code error;
      acceptor_.accept(socket, error);
      if (error || stopping_) break;
      boost::asio::streambuf buffer;
      boost::asio::read_until(socket, buffer, "\r\n\r\n", error);
      // A connection that sends no full header is dropped without being recorded.
      if (error) continue;
      std::string head(boost::asio::buffers_begin(buffer.data()),
                       boost::asio::buffers_end(buffer.data()));
      {
        std::lock_guard lock(mutex_);
        lines_.push_back(head.substr(0, head.find("\r\n")));
      }
      // One body serves both kinds of caller: "status":"UP" for health probes and an empty "data"
      // array for fetches.
      const std::string body = R"({"status":"UP","data":[]})";
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                "Connection: close\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
      boost::asio::write(socket, boost::asio::buffer(reply), error);
    }
  }

  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
  // Atomic because the destructor writes it from another thread while serve reads it.
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace kav::test
