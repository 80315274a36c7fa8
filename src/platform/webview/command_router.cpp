/*
 * Asks the permission authority about each invocation and acts on its decision. Refused calls are
 * rejected with the authority's text, plug-in calls go to the plug-in it names, and application
 * calls go to the invoke handler. Every path answers the call, either through a handler or with a
 * rejection.
 */
#include "platform/webview/command_router.hpp"

#include <string_view>

#include "context/application_context.hpp"
#include "context/permissions/command_authority.hpp"

namespace kav::wv {
namespace {

void route_plugin_command(AppHandle& app, const std::vector<Plugin>& plugins,
                          const permissions::AuthorityDecision& decision, Invocation call) {
  // The first plug-in with the decided name settles the call; a missing command hook, or one that
  // declines, gives the not-found text.
  for (const Plugin& plugin : plugins) {
    if (plugin.name != decision.plugin) continue;
    if (plugin.handle_command && plugin.handle_command(app, decision.command, call)) return;
    call.reject(command_not_found_text(call.name()));
    return;
  }
  // Granted, but no registered plug-in provides it (autostart, updater, ...).
  call.reject("command " + call.name() + " has no provider: the plug-in " + decision.plugin +
              " is not part of this program");
}

}  // namespace

void route_invocation(AppHandle& app, const std::vector<Plugin>& plugins,
                      const InvokeHandler& handler, Invocation call) {
  // The window label serves as the web view label too, and every call counts as coming from a
  // local origin.
  permissions::Caller caller{.window_label = call.window_label(),
                             .webview_label = call.window_label(),
                             .local_origin = true,
                             .remote_url = {}};
  auto decision = permissions::decide_command(app.context().permissions.resolved, call.name(), caller);
  switch (decision.route) {
    case permissions::AuthorityDecision::Route::refused:
      call.reject(decision.refusal);
      return;
    case permissions::AuthorityDecision::Route::plugin:
      route_plugin_command(app, plugins, decision, std::move(call));
      return;
    case permissions::AuthorityDecision::Route::application:
      break;
  }
  // Keep the channel alive across the handler, so that "not handled" answers
  // with the not-found text rather than the dropped-call text.
  auto channel = call.channel();
  std::string name = call.name();
  // The call is moved into the handler, so its name is saved beforehand for the rejection text.
  bool handled = handler && handler(app, std::move(call));
  if (!handled) channel->reject(command_not_found_text(name));
}

}  // namespace kav::wv
