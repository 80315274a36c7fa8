// A real HTTPS server on 127.0.0.1 for tests, on its own thread. It presents
// the given certificate (PEM, with the key that signed it) and answers every
// request "200 OK" with the body {"served":true}; a client that refuses the
// certificate ends the handshake and is answered nothing.
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

namespace kav::test {

class LoopbackTlsServer {
 public:
  // Throws when the files cannot be read or do not match.
  LoopbackTlsServer(const std::string& certificate_file, const std::string& key_file);
  ~LoopbackTlsServer();
  LoopbackTlsServer(const LoopbackTlsServer&) = delete;
  LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

  std::uint16_t port() const { return port_; }
  // Requests received so far (after a completed handshake).
  int requests() const { return requests_.load(); }

 private:
  boost::asio::io_context context_;
  boost::asio::ssl::context tls_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::uint16_t port_ = 0;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace kav::test
