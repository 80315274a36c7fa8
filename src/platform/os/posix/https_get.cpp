// HTTPS through Boost.Beast over the system's OpenSSL, verified against its
// default trust store (SSL_CERT_FILE and SSL_CERT_DIR name others, as for
// every OpenSSL program) and the host name.
#include "platform/os/https_get.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/os/http_exchange.hpp"

namespace kav::os {
namespace {

// OpenSSL's own check of the name: the certificate must be issued for `host`
// (an address literal against its IP entries). A mismatch fails the
// verification with a reason of its own.
bool expect_host(SSL* ssl, const std::string& host) {
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  boost::system::error_code not_an_address;
  boost::asio::ip::make_address(host, not_an_address);
  if (!not_an_address) return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1;
}

// Why the certificate was refused, in the words the Windows client uses for
// the same reasons; OpenSSL's own words for the rarer ones.
std::string certificate_refusal(long verdict) {
  switch (verdict) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return "it is not issued by a trusted authority";
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return "it is issued for another name";
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return "it has expired or is not valid yet";
    case X509_V_ERR_CERT_REVOKED:
      return "it has been revoked";
    default:
      return X509_verify_cert_error_string(verdict);
  }
}

}  // namespace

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
  if (!expect_host(stream.native_handle(), request.host)) {
    co_return error_text(fmt::format("error sending request for url ({}): cannot check the server's name", url));
  }
  beast::get_lowest_layer(stream).expires_at(request.deadline);
  co_await beast::get_lowest_layer(stream).async_connect(endpoints, token);
  if (error) co_return error_text(describe_request_error(url, error));
  co_await stream.async_handshake(asio::ssl::stream_base::client, token);
  if (const long verdict = SSL_get_verify_result(stream.native_handle()); error && verdict != X509_V_OK) {
    co_return error_text(fmt::format("error sending request for url ({}): the server's certificate was not accepted: {}",
                                     url, certificate_refusal(verdict)));
  }
  if (error) co_return error_text(describe_request_error(url, error));
  co_return co_await exchange_and_receive(stream, url, request.host, request.path, request.read_body,
                                          request.body_limit);
}

}  // namespace kav::os
