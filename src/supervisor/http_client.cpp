#include "supervisor/http_client.hpp"

#include <optional>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <fmt/format.h>

#include "platform/os/http_exchange.hpp"
#include "platform/os/https_get.hpp"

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

// One request, no redirects. `deadline` bounds every step, the lookup included
// (https: the system's TLS client, platform/os/https_get.hpp).
awaitable<Expected<os::RawHttpResponse>> get_once(const std::string& url, const Target& target,
                                                   Clock::time_point deadline, bool read_body) {
  if (target.tls) {
    // A named request: GCC 12 mishandles a temporary argument inside co_await.
    os::HttpsGetRequest request{url, target.host, target.port, target.path, read_body, kBodyLimit, deadline};
    auto response = co_await os::https_get_once(std::move(request));
    co_return response;
  }
  auto executor = co_await asio::this_coro::executor;
  beast::error_code error;
  auto endpoints = co_await os::resolve_within(executor, target.host, target.port, deadline, error);
  if (error) co_return error_text(os::describe_request_error(url, error));

  beast::tcp_stream stream(executor);
  stream.expires_at(deadline);
  co_await stream.async_connect(endpoints, asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return error_text(os::describe_request_error(url, error));
  auto received = co_await os::exchange_and_receive(stream, url, target.host, target.path, read_body, kBodyLimit);
  stream.socket().shutdown(tcp::socket::shutdown_both, error);
  co_return received;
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
    auto response = co_await get_once(url, *target, deadline, options.read_body);
    if (!response) co_return error_text(response.error());
    const unsigned status = response->status;
    if (response->body_error) co_return HttpResponse{status, {}, std::move(response->body_error)};
    if (is_redirect(status) && response->location && redirects < options.max_redirects) {
      auto base = boost::urls::parse_uri(url);
      auto reference = boost::urls::parse_uri_reference(*response->location);
      if (base && reference) {
        boost::urls::url next;
        if (boost::urls::resolve(*base, *reference, next)) {
          url = std::string(next.buffer());
          continue;
        }
      }
    }
    co_return HttpResponse{status, std::move(response->body), std::nullopt};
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
