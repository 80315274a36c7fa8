// The single-instance plug-in: a second copy hands over and ends with code 0
// while the application is built, before any window, tray icon or server.
#include <cstdio>
#include <cstdlib>

#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/single_instance_channel.hpp"
#include "context/application_context.hpp"

namespace kav::wv::plugins {

Plugin single_instance(SecondInstanceCallback on_second_instance) {
  Plugin plugin;
  plugin.name = "single-instance";
  plugin.initialize = [callback = std::move(on_second_instance)](AppHandle& app) -> Status {
    AppHandle* handle = &app;  // lives as long as the application
    auto role = claim_single_instance(
        app.context().config.identifier, process_arguments(), current_folder(),
        [handle, callback](std::vector<std::string> args, std::string cwd) {
          if (callback) callback(*handle, std::move(args), std::move(cwd));
        });
    if (!role) return error_text(role.error());
    if (*role == InstanceRole::Secondary) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
    return ok();
  };
  return plugin;
}

}  // namespace kav::wv::plugins
