#include "platform/webview/command_router.hpp"

#include <string_view>

#include "context/application_context.hpp"
#include "platform/webview/command_authority.hpp"

namespace kav::wv {
namespace {

constexpr std::string_view PLUGIN_PREFIX = "plugin:";

void route_plugin_command(AppHandle& app, const std::vector<Plugin>& plugins, Invocation call) {
  auto allowed = check_command_authority(app.context().permissions, call.name(), call.window_label());
  if (!allowed) {
    call.reject(allowed.error());
    return;
  }
  // "plugin:<name>|<command>"
  std::string_view rest = std::string_view(call.name()).substr(PLUGIN_PREFIX.size());
  auto bar = rest.find('|');
  if (bar != std::string_view::npos) {
    std::string plugin_name(rest.substr(0, bar));
    std::string command(rest.substr(bar + 1));
    for (const Plugin& plugin : plugins) {
      if (plugin.name != plugin_name || !plugin.handle_command) continue;
      if (plugin.handle_command(app, command, call)) return;
      break;
    }
  }
  call.reject(command_not_found_text(call.name()));
}

}  // namespace

void route_invocation(AppHandle& app, const std::vector<Plugin>& plugins,
                      const InvokeHandler& handler, Invocation call) {
  if (std::string_view(call.name()).starts_with(PLUGIN_PREFIX)) {
    route_plugin_command(app, plugins, std::move(call));
    return;
  }
  // Keep the channel alive across the handler, so that "not handled" answers
  // with the not-found text rather than the dropped-call text.
  auto channel = call.channel();
  std::string name = call.name();
  bool handled = handler && handler(app, std::move(call));
  if (!handled) channel->reject(command_not_found_text(name));
}

}  // namespace kav::wv
