#include "supervisor/http_client.hpp"

#include <optional>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <fmt/format.h>

namespace kav {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kBodyLimit = 64ull * 1024 * 1024;

struct Target {
  bool tls = false;
  std::string host;
  std::string port;
  std::string path;  // origin form: path and query
};

Expected<Target> parse_target(const std::string& url) {
  auto parsed = boost::urls::parse_uri(url);
  if (!parsed) return error_text(fmt::format("invalid URL {:?}: {}", url, parsed.error().message()));
  const auto& uri = *parsed;
  Target target;
  const auto scheme = uri.scheme_id();
  if (scheme == boost::urls::scheme::https) {
    target.tls = true;
  } else if (scheme != boost::urls::scheme::http) {
    return error_text(fmt::format("invalid URL {:?}: unsupported scheme", url));
  }
  if (!uri.has_authority() || uri.encoded_host().empty()) {
    return error_text(fmt::format("invalid URL {:?}: no host", url));
  }
  // Brackets of an IPv6 literal are not part of the name to resolve.
  target.host = uri.host_type() == boost::urls::host_type::ipv6 ? std::string(uri.host_ipv6_address().to_string())
                                                                 : std::string(uri.host());
  target.port = uri.has_port() ? std::string(uri.port()) : (target.tls ? "443" : "80");
  target.path = std::string(uri.encoded_target());
  if (target.path.empty() || target.path.front() != '/') target.path.insert(0, "/");
  return target;
}

std::string describe(const std::string& url, const beast::error_code& error) {
  if (error == beast::error::timeout || error == asio::error::operation_aborted) {
    return fmt::format("error sending request for url ({}): operation timed out", url);
  }
  return fmt::format("error sending request for url ({}): {}", url, error.message());
}

// How an exchange ended: `in_body` tells a failure after the answer's headers
// (reset, time limit, size cap while reading the body) from one before them.
struct Exchanged {
  beast::error_code error;
  bool in_body = false;
};

template <typename Stream>
awaitable<Exchanged> exchange(Stream& stream, const Target& target, bool read_body,
                              http::response_parser<http::string_body>& parser) {
  beast::error_code error;
  auto token = asio::redirect_error(asio::use_awaitable, error);
  http::request<http::empty_body> request{http::verb::get, target.path, 11};
  request.set(http::field::host, target.host);
  request.set(http::field::user_agent, "kavelund-desktop");
  request.set(http::field::accept, "*/*");
  request.set(http::field::connection, "close");
  co_await http::async_write(stream, request, token);
  if (error) co_return Exchanged{error};
  beast::flat_buffer buffer;
  parser.body_limit(kBodyLimit);
  co_await http::async_read_header(stream, buffer, parser, token);
  if (error || !read_body) co_return Exchanged{error};
  co_await http::async_read(stream, buffer, parser, token);
  co_return Exchanged{error, true};
}

// The answer, or why its body could not be read.
struct Received {
  http::response<http::string_body> message;
  std::optional<std::string> body_error;
};

std::string describe_body_failure(const std::string& url, const beast::error_code& error) {
  if (error == beast::error::timeout || error == asio::error::operation_aborted) {
    return fmt::format("error reading the body of {}: operation timed out", url);
  }
  return fmt::format("error reading the body of {}: {}", url, error.message());
}

template <typename Stream>
awaitable<Expected<Received>> exchange_and_receive(Stream& stream, const std::string& url, const Target& target,
                                                   bool read_body) {
  http::response_parser<http::string_body> parser;
  const Exchanged done = co_await exchange(stream, target, read_body, parser);
  if (done.error && !done.in_body) co_return error_text(describe(url, done.error));
  Received received{parser.release(), std::nullopt};
  if (done.error) received.body_error = describe_body_failure(url, done.error);
  co_return received;
}

// The addresses of the target. A numeric address (the local server's
// 127.0.0.1) needs no lookup; a name's lookup ends at the deadline, so one
// name that does not resolve cannot hold a request past its time limit.
template <typename Executor>
awaitable<std::vector<tcp::endpoint>> resolve_within(Executor executor, const Target& target,
                                                    Clock::time_point deadline, beast::error_code& error) {
  std::vector<tcp::endpoint> endpoints;
  error = {};
  const auto address = asio::ip::make_address(target.host, error);
  if (!error) {
    unsigned long port = 65536;
    try {
      port = std::stoul(target.port);
    } catch (const std::exception&) {
    }
    if (port > 65535) {
      error = asio::error::invalid_argument;
    } else {
      endpoints.emplace_back(address, static_cast<std::uint16_t>(port));
    }
    co_return endpoints;
  }
  error = {};
  auto resolver = std::make_shared<tcp::resolver>(executor);
  asio::steady_timer limit(executor, deadline);
  limit.async_wait([weak = std::weak_ptr<tcp::resolver>(resolver)](const beast::error_code& cancelled) {
    if (cancelled) return;  // the lookup ended first
    if (auto lookup = weak.lock()) lookup->cancel();
  });
  auto results =
      co_await resolver->async_resolve(target.host, target.port, asio::redirect_error(asio::use_awaitable, error));
  limit.cancel();
  if (error == asio::error::operation_aborted || (!error && Clock::now() >= deadline)) {
    error = beast::error::timeout;
  }
  for (const auto& entry : results) endpoints.push_back(entry.endpoint());
  co_return endpoints;
}

// One request, no redirects. `deadline` bounds every step, the lookup included.
awaitable<Expected<Received>> get_once(const std::string& url, const Target& target, Clock::time_point deadline,
                                       bool read_body) {
  auto executor = co_await asio::this_coro::executor;
  beast::error_code error;
  auto token = asio::redirect_error(asio::use_awaitable, error);

  auto endpoints = co_await resolve_within(executor, target, deadline, error);
  if (error) co_return error_text(describe(url, error));

  if (!target.tls) {
    beast::tcp_stream stream(executor);
    stream.expires_at(deadline);
    co_await stream.async_connect(endpoints, token);
    if (error) co_return error_text(describe(url, error));
    auto received = co_await exchange_and_receive(stream, url, target, read_body);
    stream.socket().shutdown(tcp::socket::shutdown_both, error);
    co_return received;
  }

  asio::ssl::context context(asio::ssl::context::tls_client);
  context.set_default_verify_paths();
  context.set_verify_mode(asio::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(executor, context);
  if (!SSL_set_tlsext_host_name(stream.native_handle(), target.host.c_str())) {
    co_return error_text(fmt::format("error sending request for url ({}): cannot set TLS server name", url));
  }
  stream.set_verify_callback(asio::ssl::host_name_verification(target.host));
  beast::get_lowest_layer(stream).expires_at(deadline);
  co_await beast::get_lowest_layer(stream).async_connect(endpoints, token);
  if (error) co_return error_text(describe(url, error));
  co_await stream.async_handshake(asio::ssl::stream_base::client, token);
  if (error) co_return error_text(describe(url, error));
  co_return co_await exchange_and_receive(stream, url, target, read_body);
}

bool is_redirect(unsigned status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

awaitable<Expected<HttpResponse>> get_following_redirects(std::string url, HttpGetOptions options) {
  const auto deadline = Clock::now() + options.time_limit;
  for (int redirects = 0;; ++redirects) {
    auto target = parse_target(url);
    if (!target) co_return error_text(target.error());
    // A redirect's body is not wanted, but its Location header is.
    auto received = co_await get_once(url, *target, deadline, options.read_body);
    if (!received) co_return error_text(received.error());
    auto& response = received->message;
    const unsigned status = response.result_int();
    if (received->body_error) co_return HttpResponse{status, {}, std::move(received->body_error)};
    const auto location = response.find(http::field::location);
    if (is_redirect(status) && location != response.end() && redirects < options.max_redirects) {
      auto base = boost::urls::parse_uri(url);
      auto reference = boost::urls::parse_uri_reference(location->value());
      if (base && reference) {
        boost::urls::url next;
        if (boost::urls::resolve(*base, *reference, next)) {
          url = std::string(next.buffer());
          continue;
        }
      }
    }
    co_return HttpResponse{status, options.read_body ? std::move(response.body()) : std::string(), std::nullopt};
  }
}

}  // namespace

awaitable<Expected<HttpResponse>> http_get(std::string url, HttpGetOptions options) {
  // A stream's deadline timer closes the socket from its own handler; on the
  // multi-threaded pool that must not run beside the coroutine, so each call
  // runs on a strand of its own.
  // (co_spawn needs a default-constructible result, hence the optional.)
  auto on_strand = [](std::string url, HttpGetOptions options) -> awaitable<std::optional<Expected<HttpResponse>>> {
    co_return co_await get_following_redirects(std::move(url), options);
  };
  auto result = co_await asio::co_spawn(asio::make_strand(runtime::executor()), on_strand(std::move(url), options),
                                        asio::use_awaitable);
  co_return std::move(*result);
}

}  // namespace kav
