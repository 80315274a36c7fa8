// The shell plug-in. Its page-facing commands are added with the command
// providers; until then every command of it answers "not found".
#include "platform/webview/plugins/builtin_plugins.hpp"

namespace kav::wv::plugins {

Plugin shell() {
  Plugin plugin;
  plugin.name = "shell";
  return plugin;
}

}  // namespace kav::wv::plugins
