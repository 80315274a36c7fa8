// One HTTPS GET through the system's TLS provider, certificates checked
// against the system's trust store and the host name: OpenSSL with its
// default paths on Linux, WinHTTP on Windows. No redirects are followed; the
// caller does that with the Location header.
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/expected.hpp"
#include "runtime/runtime.hpp"

namespace kav::os {

struct HttpsGetRequest {
  std::string url;   // for error texts
  std::string host;  // without the brackets of an IPv6 literal
  std::string port;
  std::string path;  // origin form: path and query
  bool read_body = true;
  std::uint64_t body_limit = 0;
  std::chrono::steady_clock::time_point deadline;
};

struct RawHttpResponse {
  unsigned status = 0;
  std::optional<std::string> location;
  std::string body;  // empty unless asked for
  // The headers arrived but the body could not be read: why.
  std::optional<std::string> body_error;
};

// The error reads "error sending request for url (URL): ..." like the plain
// client's; a deadline that passes reads "... operation timed out".
awaitable<Expected<RawHttpResponse>> https_get_once(HttpsGetRequest request);

}  // namespace kav::os
