// The page's read commands: health and four JSON documents of the local
// server, each fetched with its own connection and answered through the
// invocation. Each has a time limit, so a server that accepts connections and
// never answers cannot pile up pending calls.
#pragma once

#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/webview/invocation.hpp"
#include "runtime/expected.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {

struct DataBridgeSettings {
  std::uint16_t port = BACKEND_PORT;
  std::chrono::milliseconds health_time_limit{10000};
  std::chrono::milliseconds fetch_time_limit{30000};
};

awaitable<void> check_health(wv::Invocation invocation, DataBridgeSettings settings = {});
awaitable<void> fetch_models(wv::Invocation invocation, DataBridgeSettings settings = {});
awaitable<void> fetch_server_info(wv::Invocation invocation, DataBridgeSettings settings = {});
awaitable<void> fetch_savings(wv::Invocation invocation, DataBridgeSettings settings = {});
awaitable<void> fetch_agents(wv::Invocation invocation, DataBridgeSettings settings = {});

// The URL of a fetch: the default base when `api_url` is empty, else `api_url`
// with the path appended as text (nothing trimmed or normalised).
std::string fetch_url(const std::string& api_url, std::string_view path, std::uint16_t port);

}  // namespace kav
