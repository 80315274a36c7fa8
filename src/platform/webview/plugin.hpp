// A plug-in of the layer: a name, a start-up step and the commands the page
// reaches as "plugin:<name>|<command>" (after the authority check).
#pragma once

#include <functional>
#include <string>

#include "platform/webview/app_handle.hpp"
#include "platform/webview/invocation.hpp"
#include "runtime/expected.hpp"

namespace kav::wv {

struct Plugin {
  std::string name;
  // Runs while the application is built, in registration order; may be empty.
  // An error fails the build.
  std::function<Status(AppHandle&)> initialize;
  // Handles `command` (the part after "|"); false means "no such command" and
  // the layer rejects the call. May be empty (the plug-in offers no commands).
  std::function<bool(AppHandle&, const std::string& command, Invocation& call)> handle_command;
  // Script injected into the main frame at document start, after the bridge.
  std::string page_script;
};

}  // namespace kav::wv
