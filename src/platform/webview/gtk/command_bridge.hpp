// The page -> program command bridge of one web view: the injected
// `window.__KAVELUND_BRIDGE__` and the message handler behind it.
#pragma once

#include <string>

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace kav::wv::gtk {

class GtkApp;

// Installs the bridge script (document start, main frame, our origin only),
// the plug-ins' page scripts, and the reply-capable message handler. Messages
// without the run's key, or from a page outside our origin, are dropped.
void install_command_bridge(GtkApp& app, WebKitUserContentManager* manager,
                            WebKitWebView* web_view, const std::string& window_label);

// The injected script for `key` (exposed for tests).
std::string bridge_script(const std::string& key);

}  // namespace kav::wv::gtk
