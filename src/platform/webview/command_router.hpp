// Routes one invocation from the bridge: plug-in commands through the
// authority to their plug-in, every other name to the invoke handler.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/webview/app_handle.hpp"
#include "platform/webview/invocation.hpp"
#include "platform/webview/plugin.hpp"

namespace kav::wv {

using InvokeHandler = std::function<bool(AppHandle&, Invocation)>;

// Answers the call itself when it is refused or nobody handles it.
void route_invocation(AppHandle& app, const std::vector<Plugin>& plugins,
                      const InvokeHandler& handler, Invocation call);

}  // namespace kav::wv
