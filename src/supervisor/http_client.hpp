// A small asynchronous HTTP/1.1 GET client over Boost.Beast (https through the
// system's TLS provider, platform/os/https_get.hpp). Each call uses its own connection; nothing
// blocks a worker thread. Failures come back as descriptive texts.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "runtime/expected.hpp"
#include "runtime/runtime.hpp"

namespace kav {

struct HttpResponse {
  unsigned status = 0;
  std::string body;  // empty unless the body was asked for
  // The answer's headers arrived but its body could not be read (connection
  // reset, time limit or size cap): why, as a descriptive text.
  std::optional<std::string> body_error;
};

struct HttpGetOptions {
  // The whole call, redirects included, must end within this time.
  std::chrono::milliseconds time_limit{30000};
  bool read_body = true;
  int max_redirects = 10;
};

awaitable<Expected<HttpResponse>> http_get(std::string url, HttpGetOptions options);

}  // namespace kav
