// The notification plug-in: this program shows no system notifications, and
// says so plainly. Permission queries answer "denied" so that a page that
// checks first never tries.
#include <string>

#include "platform/webview/plugins/builtin_plugins.hpp"

namespace kav::wv::plugins {
namespace {

const char* const kCommands[] = {
    "batch",          "cancel",        "check_permissions",     "create_channel",
    "delete_channel", "get_active",    "get_pending",           "is_permission_granted",
    "list_channels",  "notify",        "permission_state",      "register_action_types",
    "register_listener", "remove_active", "request_permission", "show",
};

bool known(const std::string& command) {
  for (const char* name : kCommands) {
    if (command == name) return true;
  }
  return false;
}

bool handle_notification_command(AppHandle&, const std::string& command, Invocation& call) {
  if (command == "is_permission_granted") {
    call.resolve(false);
  } else if (command == "request_permission" || command == "permission_state") {
    call.resolve("denied");
  } else if (command == "check_permissions") {
    call.resolve(nlohmann::json{{"display", "denied"}});
  } else if (command == "get_active" || command == "get_pending" || command == "list_channels") {
    call.resolve(nlohmann::json::array());
  } else if (known(command)) {
    call.reject("Notifications are not supported by this program");
  } else {
    return false;
  }
  return true;
}

}  // namespace

Plugin notification() {
  Plugin plugin;
  plugin.name = "notification";
  plugin.handle_command = handle_notification_command;
  return plugin;
}

}  // namespace kav::wv::plugins
