#include "supervisor/data_commands.hpp"

#include <fmt/format.h>

#include "platform/webview/json_limits.hpp"
#include "supervisor/boot_loop.hpp"
#include "supervisor/http_client.hpp"
#include "supervisor/server_address.hpp"

namespace kav {
namespace {

// How one fetch command differs from the others.
struct FetchKind {
  std::string_view path;
  std::string_view fetch_error;   // followed by the client's description
  bool models = false;            // answer the "data" array; fixed parse error
};

constexpr FetchKind kModels{"/v1/models", "Failed to fetch models: ", true};
constexpr FetchKind kServerInfo{"/v1/info", "Failed to fetch server info: "};
constexpr FetchKind kSavings{"/v1/savings", "Failed to fetch savings: "};
constexpr FetchKind kAgents{"/v1/agents", "Failed to fetch agents: "};

// A body that could not be read or parsed; only the models command leaves
// the detail out.
std::string parse_failure(const FetchKind& kind, std::string_view detail) {
  if (kind.models) return "Failed to parse models response";
  return fmt::format("Failed to parse response: {}", detail);
}

// The answer to send, or the rejection text.
Expected<nlohmann::json> interpret_body(const FetchKind& kind, const HttpResponse& response) {
  if (response.body_error) return error_text(parse_failure(kind, *response.body_error));
  // Copying or writing a deeper value would recurse past the stack.
  if (wv::json_text_nested_deeper_than(response.body)) {
    return error_text(parse_failure(
        kind, fmt::format("the document is nested more than {} levels deep", wv::MAX_JSON_NESTING)));
  }
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(response.body);
  } catch (const nlohmann::json::parse_error& error) {
    return error_text(parse_failure(kind, error.what()));
  }
  if (!kind.models) return value;
  if (value.is_object()) {
    if (auto data = value.find("data"); data != value.end() && data->is_array()) return *data;
  }
  return nlohmann::json::array();
}

awaitable<void> fetch_document(wv::Invocation invocation, DataBridgeSettings settings, const FetchKind& kind) {
  auto api_url = invocation.string_arg("apiUrl");
  if (!api_url) {
    invocation.reject(api_url.error());
    co_return;
  }
  const auto url = fetch_url(*api_url, kind.path, settings.port);
  // As the boot does: another user's listener there is not our server.
  if (is_own_server_address(url, settings.port) && port_held_by_another_user(settings.port)) {
    invocation.reject(fmt::format("{}{}", kind.fetch_error, foreign_port_text(settings.port)));
    co_return;
  }
  auto response = co_await http_get(url, HttpGetOptions{settings.fetch_time_limit, /*read_body=*/true});
  if (!response) {
    invocation.reject(fmt::format("{}{}", kind.fetch_error, response.error()));
    co_return;
  }
  // The status code does not matter: an error answer with a JSON body is
  // passed on like any other.
  auto answer = interpret_body(kind, *response);
  if (!answer) {
    invocation.reject(answer.error());
    co_return;
  }
  invocation.resolve(std::move(*answer));
}

}  // namespace

std::string fetch_url(const std::string& api_url, std::string_view path, std::uint16_t port) {
  if (api_url.empty()) return fmt::format("http://127.0.0.1:{}{}", port, path);
  return api_url + std::string(path);
}

awaitable<void> check_health(wv::Invocation invocation, DataBridgeSettings settings) {
  if (port_held_by_another_user(settings.port)) {
    invocation.resolve(false);
    co_return;
  }
  auto response = co_await http_get(backend_health_url(settings.port),
                                    HttpGetOptions{settings.health_time_limit, /*read_body=*/false});
  invocation.resolve(response && response->status >= 200 && response->status <= 299);
}

awaitable<void> fetch_models(wv::Invocation invocation, DataBridgeSettings settings) {
  co_await fetch_document(std::move(invocation), settings, kModels);
}

awaitable<void> fetch_server_info(wv::Invocation invocation, DataBridgeSettings settings) {
  co_await fetch_document(std::move(invocation), settings, kServerInfo);
}

awaitable<void> fetch_savings(wv::Invocation invocation, DataBridgeSettings settings) {
  co_await fetch_document(std::move(invocation), settings, kSavings);
}

awaitable<void> fetch_agents(wv::Invocation invocation, DataBridgeSettings settings) {
  co_await fetch_document(std::move(invocation), settings, kAgents);
}

}  // namespace kav
