/*
 * Collects plug-ins, the setup hook and the command handler through chained calls, then hands
 * everything to the platform in one spec at build time.
 */
#include "platform/webview/builder.hpp"

#include <algorithm>

namespace kav::wv {

Builder& Builder::plugin(Plugin plugin) {
  // A plug-in whose name is already registered is overwritten in the earlier one's position, so
  // the order stays that of first registration.
  auto same = std::find_if(plugins_.begin(), plugins_.end(),
                           [&](const Plugin& p) { return p.name == plugin.name; });
  if (same != plugins_.end()) {
    *same = std::move(plugin);
  } else {
    plugins_.push_back(std::move(plugin));
  }
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
  invoke_handler_ = std::move(handler);
  return *this;
}

Expected<App> Builder::build(ApplicationContext context) {
  // Every collected member is moved into the spec, so the builder does not keep them after build.
  AppSpec spec{std::move(context), std::move(spec_state_), std::move(plugins_), std::move(setup_),
               std::move(invoke_handler_)};
  auto runtime = create_app_runtime(std::move(spec));
  if (!runtime) return error_text(runtime.error());
  return App(std::move(*runtime));
}

}  // namespace kav::wv
