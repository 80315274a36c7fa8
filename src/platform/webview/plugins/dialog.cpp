// The dialog plug-in. Its page-facing commands are added with the command
// providers; until then every command of it answers "not found".
#include "platform/webview/plugins/builtin_plugins.hpp"

namespace kav::wv::plugins {

Plugin dialog() {
  Plugin plugin;
  plugin.name = "dialog";
  return plugin;
}

}  // namespace kav::wv::plugins
