#include "loopback_http_server.hpp"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace kav::test {
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

// Shared ownership keeps the buffer, request and response alive across the asynchronous read and
// write, whose handlers hold the pointer.
struct Connection : std::enable_shared_from_this<Connection> {
  explicit Connection(std::shared_ptr<tcp::socket> s) : socket(std::move(s)) {}
  std::shared_ptr<tcp::socket> socket;
  boost::beast::flat_buffer buffer;
  http::request<http::string_body> request;
  http::response<http::string_body> response;
};

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler, std::uint16_t port)
    : handler_(std::move(handler)),
      acceptor_(context_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port)) {
  // With port 0 the system picks the port, so the bound one is read back.
  port_ = acceptor_.local_endpoint().port();
  // The first accept is queued before the thread starts running the loop, so run() has work and
  // does not return at once.
  accept_next();
  thread_ = std::thread([this] { context_.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Closing and stopping are posted onto the loop, so the acceptor and held_ are only touched on
  // the loop thread. join() then waits for run() to return.
  boost::asio::post(context_, [this] {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    for (auto& socket : held_) socket->close(ignored);
    context_.stop();
  });
  thread_.join();
}

std::vector<std::string> LoopbackHttpServer::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

void LoopbackHttpServer::accept_next() {
  auto socket = std::make_shared<tcp::socket>(context_);
  acceptor_.async_accept(*socket, [this, socket](boost::system::error_code error) {
    // Once the acceptor is closed, the pending accept fails and the chain of accepts ends.
    if (error) return;
    accept_next();
    auto connection = std::make_shared<Connection>(socket);
    http::async_read(*socket, connection->buffer, connection->request,
                     [this, connection](boost::system::error_code error, std::size_t) {
                       if (error) return;
                       {
                         std::lock_guard lock(mutex_);
                         // targets_ is read by test threads through targets(), hence the lock.
                         // requests_ is atomic and needs none.
                         targets_.push_back(std::string(connection->request.target()));
                       }
                       requests_.fetch_add(1);
                       const auto reply = handler_(std::string(connection->request.target()));
                       if (reply.never_answer) {
                         // A held socket stays open, with no reply, until the destructor closes
                         // it.
                         held_.push_back(connection->socket);
                         return;
                       }
                       auto& response = connection->response;
                       response.version(11);
                       response.result(reply.status);
                       if (!reply.content_type.empty()) response.set(http::field::content_type, reply.content_type);
                       // 204 and 304 answers carry no body by definition.
                       if (reply.status != 204 && reply.status != 304) response.body() = reply.body;
                       // Keep-alive is off, and prepare_payload sets Content-Length from the body,
                       // so each connection serves exactly one request.
                       response.keep_alive(false);
                       response.prepare_payload();
                       http::async_write(*connection->socket, response,
                                         [connection](boost::system::error_code, std::size_t) {
                                           boost::system::error_code ignored;
                                           // Shutting down both directions after the write ends
                                           // the connection, with or without a write error.
                                           connection->socket->shutdown(tcp::socket::shutdown_both, ignored);
                                         });
                     });
  });
}

}  // namespace kav::test
