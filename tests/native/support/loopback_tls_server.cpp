/*
 * Runs an HTTPS test server on its own io_context and thread: the constructor loads the
 * certificate and key, binds a loopback port the system picks, and starts an accept loop that
 * spawns one coroutine per connection. Each connection counts its request before answering, and
 * the destructor shuts the server down from inside its own thread before joining it.
 */
#include "loopback_tls_server.hpp"

#include <chrono>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace kav::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// One connection: the handshake, one request, one answer. Any failure (the
// client refusing the certificate above all) just ends it.
asio::awaitable<void> serve(tcp::socket socket, asio::ssl::context& tls, std::atomic<int>& requests) {
  // redirect_error stores failures in error instead of throwing, so each step can just end the
  // connection.
  beast::error_code error;
  auto token = asio::redirect_error(asio::use_awaitable, error);
  beast::ssl_stream<beast::tcp_stream> stream(std::move(socket), tls);
  // The 30 s limit on the underlying TCP stream bounds a client that stalls during the handshake
  // or the request.
  beast::get_lowest_layer(stream).expires_after(30s);
  co_await stream.async_handshake(asio::ssl::stream_base::server, token);
  if (error) co_return;
  beast::flat_buffer buffer;
  http::request<http::empty_body> request;
  co_await http::async_read(stream, buffer, request, token);
  if (error) co_return;
  requests.fetch_add(1);  // before the answer, so a client that has it sees the count
  http::response<http::string_body> response{http::status::ok, request.version()};
  response.set(http::field::content_type, "application/json");
  response.body() = R"({"served":true})";
  response.keep_alive(false);
  response.prepare_payload();
  co_await http::async_write(stream, response, token);
  // The shutdown's result is not checked; the connection ends either way when the coroutine
  // returns.
  co_await stream.async_shutdown(token);
}

asio::awaitable<void> accept_all(tcp::acceptor& acceptor, asio::ssl::context& tls, std::atomic<int>& requests) {
  for (;;) {
    beast::error_code error;
    tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
    // Any accept error, including the one caused by the close in the destructor, ends the loop.
    if (error) co_return;  // closed
    // Each connection runs detached, so the loop goes back to accepting while earlier connections
    // are still served.
    asio::co_spawn(acceptor.get_executor(), serve(std::move(socket), tls, requests), asio::detached);
  }
}

}  // namespace

LoopbackTlsServer::LoopbackTlsServer(const std::string& certificate_file, const std::string& key_file)
    : tls_(asio::ssl::context::tls_server),
      acceptor_(context_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
  tls_.use_certificate_chain_file(certificate_file);
  tls_.use_private_key_file(key_file, asio::ssl::context::pem);
  // The acceptor was bound to port 0, so this reads back the port the system chose.
  port_ = acceptor_.local_endpoint().port();
  asio::co_spawn(context_, accept_all(acceptor_, tls_, requests_), asio::detached);
  thread_ = std::thread([this] { context_.run(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
  // Posted so the acceptor is closed on the server thread that uses it rather than from the
  // destroying thread; stop() then makes run() return, which lets the join finish.
  asio::post(context_, [this] {
    beast::error_code ignored;
    acceptor_.close(ignored);
    context_.stop();
  });
  thread_.join();
}

}  // namespace kav::test
