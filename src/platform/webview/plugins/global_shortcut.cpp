// The global-shortcut plug-in, registered with no shortcut and no handler:
// nothing is ever registered, and the page cannot register one either.
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/plugins/unsupported_plugin.hpp"

namespace kav::wv::plugins {

Plugin global_shortcut() {
  return unsupported_plugin("global-shortcut",
                            {
                                // Nothing is registered, so nothing is left to remove.
                                {"unregister", nullptr},
                                {"unregister_all", nullptr},
                                {"is_registered", false},
                            },
                            {"register", "register_all"},
                            "Global shortcuts are not supported by this program");
}

}  // namespace kav::wv::plugins
