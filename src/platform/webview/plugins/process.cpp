// The process plug-in: the page may end or restart the program.
#include "platform/webview/plugins/builtin_plugins.hpp"

namespace kav::wv::plugins {

Plugin process() {
  Plugin plugin;
  plugin.name = "process";
  plugin.handle_command = [](AppHandle& app, const std::string& command, Invocation& call) {
    if (command == "exit") {
      int code = 0;
      // A missing or non-integer code exits with 0; for example, {"code": "2"} gives 0.
      if (auto it = call.args().find("code"); it != call.args().end() && it->is_number_integer()) {
        code = it->get<int>();
      }
      // The call is answered before the application is asked to end or restart.
      call.resolve(nullptr);
      app.exit(code);
      return true;
    }
    if (command == "restart") {
      call.resolve(nullptr);
      app.restart();
      return true;
    }
    // Any other command is not handled here.
    return false;
  };
  return plugin;
}

}  // namespace kav::wv::plugins
