// The GET exchange shared by the plain client and the TLS one: the bounded
// lookup, the request this program sends, the reading of the answer, and the
// texts that describe a failure.
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fmt/format.h>

#include "platform/os/https_get.hpp"
#include "runtime/expected.hpp"
#include "runtime/runtime.hpp"

namespace kav::os {

inline std::string describe_request_error(const std::string& url, const boost::beast::error_code& error) {
  if (error == boost::beast::error::timeout || error == boost::asio::error::operation_aborted) {
    return fmt::format("error sending request for url ({}): operation timed out", url);
  }
  return fmt::format("error sending request for url ({}): {}", url, error.message());
}

inline std::string describe_body_failure(const std::string& url, const boost::beast::error_code& error) {
  if (error == boost::beast::error::timeout || error == boost::asio::error::operation_aborted) {
    return fmt::format("error reading the body of {}: operation timed out", url);
  }
  return fmt::format("error reading the body of {}: {}", url, error.message());
}

// The addresses of a host. A numeric address (the local server's 127.0.0.1)
// needs no lookup; a name's lookup ends at the deadline, so one name that does
// not resolve cannot hold a request past its time limit.
template <typename Executor>
awaitable<std::vector<boost::asio::ip::tcp::endpoint>> resolve_within(Executor executor, const std::string& host,
                                                                      const std::string& port_text,
                                                                      std::chrono::steady_clock::time_point deadline,
                                                                      boost::beast::error_code& error) {
  namespace asio = boost::asio;
  std::vector<asio::ip::tcp::endpoint> endpoints;
  error = {};
  const auto address = asio::ip::make_address(host, error);
  if (!error) {
    unsigned long port = 65536;
    try {
      port = std::stoul(port_text);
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
  auto resolver = std::make_shared<asio::ip::tcp::resolver>(executor);
  asio::steady_timer limit(executor, deadline);
  limit.async_wait([weak = std::weak_ptr<asio::ip::tcp::resolver>(resolver)](const boost::beast::error_code& cancelled) {
    if (cancelled) return;  // the lookup ended first
    if (auto lookup = weak.lock()) lookup->cancel();
  });
  auto results = co_await resolver->async_resolve(host, port_text, asio::redirect_error(asio::use_awaitable, error));
  limit.cancel();
  if (error == asio::error::operation_aborted || (!error && std::chrono::steady_clock::now() >= deadline)) {
    error = boost::beast::error::timeout;
  }
  for (const auto& entry : results) endpoints.push_back(entry.endpoint());
  co_return endpoints;
}

// How an exchange ended: `in_body` tells a failure after the answer's headers
// (reset, time limit, size cap while reading the body) from one before them.
struct Exchanged {
  boost::beast::error_code error;
  bool in_body = false;
};

template <typename Stream>
awaitable<Exchanged> http_get_exchange(Stream& stream, const std::string& host, const std::string& path,
                                       bool read_body, std::uint64_t body_limit,
                                       boost::beast::http::response_parser<boost::beast::http::string_body>& parser) {
  namespace http = boost::beast::http;
  boost::beast::error_code error;
  auto token = boost::asio::redirect_error(boost::asio::use_awaitable, error);
  http::request<http::empty_body> request{http::verb::get, path, 11};
  request.set(http::field::host, host);
  request.set(http::field::user_agent, "kavelund-desktop");
  request.set(http::field::accept, "*/*");
  request.set(http::field::connection, "close");
  co_await http::async_write(stream, request, token);
  if (error) co_return Exchanged{error};
  boost::beast::flat_buffer buffer;
  parser.body_limit(body_limit);
  co_await http::async_read_header(stream, buffer, parser, token);
  if (error || !read_body) co_return Exchanged{error};
  co_await http::async_read(stream, buffer, parser, token);
  co_return Exchanged{error, true};
}

// The answer, or why the request failed before its headers arrived.
template <typename Stream>
awaitable<Expected<RawHttpResponse>> exchange_and_receive(Stream& stream, const std::string& url,
                                                          const std::string& host, const std::string& path,
                                                          bool read_body, std::uint64_t body_limit) {
  namespace http = boost::beast::http;
  http::response_parser<http::string_body> parser;
  const Exchanged done = co_await http_get_exchange(stream, host, path, read_body, body_limit, parser);
  if (done.error && !done.in_body) co_return error_text(describe_request_error(url, done.error));
  auto message = parser.release();
  RawHttpResponse out;
  out.status = message.result_int();
  if (auto location = message.find(http::field::location); location != message.end()) {
    out.location = std::string(location->value());
  }
  if (done.error) {
    out.body_error = describe_body_failure(url, done.error);
  } else if (read_body) {
    out.body = std::move(message.body());
  }
  co_return out;
}

}  // namespace kav::os
