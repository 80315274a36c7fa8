// The global-shortcut plug-in, registered with no shortcut and no handler:
// nothing is ever registered, and the page cannot register one either.
#include <string>

#include "platform/webview/plugins/builtin_plugins.hpp"

namespace kav::wv::plugins {
namespace {

bool handle_shortcut_command(AppHandle&, const std::string& command, Invocation& call) {
  if (command == "register" || command == "register_all") {
    call.reject("Global shortcuts are not supported by this program");
  } else if (command == "unregister" || command == "unregister_all") {
    call.resolve(nullptr);  // nothing is registered, so nothing is left to remove
  } else if (command == "is_registered") {
    call.resolve(false);
  } else {
    return false;
  }
  return true;
}

}  // namespace

Plugin global_shortcut() {
  Plugin plugin;
  plugin.name = "global-shortcut";
  plugin.handle_command = handle_shortcut_command;
  return plugin;
}

}  // namespace kav::wv::plugins
