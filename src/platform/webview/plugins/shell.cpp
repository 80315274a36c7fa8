// The shell plug-in: the page may open outside links with the system's URL
// handler (web, mail and phone addresses only). It never starts programs for
// the page: execute, spawn, kill and stdin_write pass the permission check
// but are answered with an error.
#include <string>
#include <utility>

#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/url_opening.hpp"

namespace kav::wv::plugins {
namespace {

// Routes clicks on links that open a new window (target "_blank") with a web,
// mail or phone address to plugin:shell|open. Runs after the bridge, in the
// main frame; the page's own handlers go first and may cancel the click.
constexpr const char* kLinkRoutingScript = R"JS((function () {
  var bridge = window.__KAVELUND_BRIDGE__;
  if (!bridge) return;
  var prefixes = ['http://', 'https://', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0) return;
    var node = event.target;
    var link = node && node.closest ? node.closest('a') : null;
    if (!link || link.target !== '_blank') return;
    var href = link.href;
    if (!prefixes.some(function (p) { return href.indexOf(p) === 0; })) return;
    event.preventDefault();
    bridge.invoke('plugin:shell|open', { path: href }).catch(function (error) {
      console.error('[shell]', error);
    });
  });
})();
)JS";

bool handle_shell_command(AppHandle&, const std::string& command, Invocation& call) {
  if (command == "open") {
    auto path = call.string_arg("path");
    if (!path) {
      call.reject(path.error());
      return true;
    }
    if (auto with = call.args().find("with"); with != call.args().end() && !with->is_null()) {
      call.reject("Failed to open URL: opening with a chosen program is not supported");
      return true;
    }
    open_url_and_answer(std::move(call), std::move(path).value());
    return true;
  }
  if (command == "execute" || command == "spawn" || command == "kill" ||
      command == "stdin_write") {
    call.reject("The shell command " + command +
                " is not available: this program starts no programs for the page");
    return true;
  }
  return false;
}

}  // namespace

Plugin shell() {
  Plugin plugin;
  plugin.name = "shell";
  plugin.handle_command = handle_shell_command;
  plugin.page_script = kLinkRoutingScript;
  return plugin;
}

}  // namespace kav::wv::plugins
