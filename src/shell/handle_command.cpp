#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include "shell/handle_command.hpp"

#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/webview/url_opening.hpp"
#include "runtime/runtime.hpp"
#include "supervisor/backend_manager.hpp"
#include "supervisor/control_commands.hpp"
#include "supervisor/data_commands.hpp"

namespace kav {
namespace {

// The framework's text when a command's managed state is missing.
std::string missing_state_text(std::string_view command) {
  return fmt::format("state not managed for field `backend` on command `{}`", command);
}

// The managed BackendHandle, or nothing (answered with the state error).
std::optional<BackendHandle> backend_state(wv::AppHandle& app, const wv::Invocation& call) {
  const BackendHandle* handle = app.state<BackendHandle>();
  if (handle == nullptr || !*handle) {
    call.reject(missing_state_text(call.name()));
    return std::nullopt;
  }
  return *handle;
}

// The read commands probe the port the supervisor was set up with.
DataBridgeSettings data_settings(wv::AppHandle& app) {
  DataBridgeSettings settings;
  if (const BackendHandle* handle = app.state<BackendHandle>(); handle != nullptr && *handle) {
    settings.port = (*handle)->settings.port;
  }
  return settings;
}

void answer_get_api_base(wv::AppHandle&, wv::Invocation call) { call.resolve(api_base()); }

// The opener may wait as long as the browser it started: the answer comes
// from its own thread, and the window's loop goes on meanwhile.
void answer_open_external_url(wv::AppHandle&, wv::Invocation call) {
  auto url = call.string_arg("url");
  if (!url) {
    call.reject(url.error());
    return;
  }
  wv::open_url_and_answer(std::move(call), std::move(*url));
}

using ControlCommand = awaitable<void> (*)(wv::Invocation, BackendHandle);
using DataCommand = awaitable<void> (*)(wv::Invocation, DataBridgeSettings);

template <ControlCommand command>
void start_control_task(wv::AppHandle& app, wv::Invocation call) {
  auto backend = backend_state(app, call);
  if (!backend) return;
  runtime::spawn_detached(command(std::move(call), std::move(*backend)));
}

template <DataCommand command>
void start_data_task(wv::AppHandle& app, wv::Invocation call) {
  runtime::spawn_detached(command(std::move(call), data_settings(app)));
}

struct CommandEntry {
  std::string_view name;
  void (*run)(wv::AppHandle&, wv::Invocation);
};

constexpr std::array<CommandEntry, 10> kCommands = {{
    {"get_api_base", answer_get_api_base},
    {"open_external_url", answer_open_external_url},
    {"start_backend", start_control_task<start_backend>},
    {"stop_backend", start_control_task<stop_backend>},
    {"get_backend_boot_status", start_control_task<get_backend_boot_status>},
    {"check_health", start_data_task<check_health>},
    {"fetch_models", start_data_task<fetch_models>},
    {"fetch_server_info", start_data_task<fetch_server_info>},
    {"fetch_savings", start_data_task<fetch_savings>},
    {"fetch_agents", start_data_task<fetch_agents>},
}};

}  // namespace

std::string api_base() { return fmt::format("http://127.0.0.1:{}", BACKEND_PORT); }

bool handle_command(wv::AppHandle& app, wv::Invocation call) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == call.name()) {
      entry.run(app, std::move(call));
      return true;
    }
  }
  return false;
}

}  // namespace kav
