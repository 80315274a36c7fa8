// HTTPS through Boost.Beast over the system's OpenSSL, verified against its
// default trust store and the host name.
#include "platform/os/https_get.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>

#include "platform/os/http_exchange.hpp"

namespace kav::os {

awaitable<Expected<RawHttpResponse>> https_get_once(HttpsGetRequest request) {
  namespace asio = boost::asio;
  namespace beast = boost::beast;
  const std::string& url = request.url;
  auto executor = co_await asio::this_coro::executor;
  beast::error_code error;
  auto token = asio::redirect_error(asio::use_awaitable, error);

  auto endpoints = co_await resolve_within(executor, request.host, request.port, request.deadline, error);
  if (error) co_return error_text(describe_request_error(url, error));

  asio::ssl::context context(asio::ssl::context::tls_client);
  context.set_default_verify_paths();
  context.set_verify_mode(asio::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(executor, context);
  if (!SSL_set_tlsext_host_name(stream.native_handle(), request.host.c_str())) {
    co_return error_text(fmt::format("error sending request for url ({}): cannot set TLS server name", url));
  }
  stream.set_verify_callback(asio::ssl::host_name_verification(request.host));
  beast::get_lowest_layer(stream).expires_at(request.deadline);
  co_await beast::get_lowest_layer(stream).async_connect(endpoints, token);
  if (error) co_return error_text(describe_request_error(url, error));
  co_await stream.async_handshake(asio::ssl::stream_base::client, token);
  if (error) co_return error_text(describe_request_error(url, error));
  co_return co_await exchange_and_receive(stream, url, request.host, request.path, request.read_body,
                                          request.body_limit);
}

}  // namespace kav::os
