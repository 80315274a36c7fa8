/*
 * Connects a page's `window.__KAVELUND_BRIDGE__.invoke(name, args)` to the application's command
 * router. `install_command_bridge` injects the bridge script and the plug-ins' page scripts for
 * the asset origin, and registers a reply-capable handler served by `on_message`. `on_message`
 * drops messages whose view is off the origin, or that lack the run's key or a string name. It
 * then wraps the WebKit reply in an `AnswerChannel` and routes an `Invocation`. Answers may arrive
 * on any thread: `deliver_on_main` serialises them as an ok/value or ok/error envelope and hands
 * the text back to the page on the main loop.
 */
#include "platform/webview/gtk/command_bridge.hpp"

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include "platform/webview/gtk/asset_scheme.hpp"
#include "platform/webview/gtk/gtk_app.hpp"
#include "platform/webview/json_limits.hpp"

namespace kav::wv::gtk {
namespace {

// This name appears in the signal detail, in the handler registration and in the injected script's
// `messageHandlers` lookup; all three must match.
constexpr const char* HANDLER_NAME = "kavelund";

// A reply waiting to be handed back to the page on the main loop.
struct PendingReply {
  // These are owned references, released by the destroy notify in `deliver_on_main`.
  WebKitScriptMessageReply* reply;
  JSCContext* js_context;
  std::string text;
};

// Takes over the references to `reply` and `js_context`: the answer channel
// delivers exactly once, so each reference is released exactly once.
void deliver_on_main(WebKitScriptMessageReply* reply, JSCContext* js_context, bool ok,
                     const nlohmann::json& payload) {
  // For example, success with 42 becomes {"ok":true,"value":42}, and a failure with "no such
  // command" becomes {"ok":false,"error":"no such command"}. The bridge script parses exactly this
  // shape.
  nlohmann::json envelope = ok ? nlohmann::json{{"ok", true}, {"value", payload}}
                               : nlohmann::json{{"ok", false}, {"error", payload}};
  auto* pending = new PendingReply{
      reply, js_context, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
  // A null context means the default main context. The first function returns the value to the
  // page once; the destroy notify then releases both references and frees the record.
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<PendingReply*>(data);
        JSCValue* value = jsc_value_new_string(p->js_context, p->text.c_str());
        webkit_script_message_reply_return_value(p->reply, value);
        g_object_unref(value);
        return G_SOURCE_REMOVE;
      },
      pending,
      [](gpointer data) {
        auto* p = static_cast<PendingReply*>(data);
        webkit_script_message_reply_unref(p->reply);
        g_object_unref(p->js_context);
        delete p;
      });
}

struct BridgeBinding {
  GtkApp* app;
  WebKitWebView* web_view;
  std::string window_label;
};

// This tests the view's current address, not the frame that posted. The user scripts are limited
// to the top frame and to the origin.
bool from_our_origin(WebKitWebView* web_view) {
  const char* uri = webkit_web_view_get_uri(web_view);
  return uri != nullptr && on_asset_origin(uri);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* binding = static_cast<BridgeBinding*>(data);
  // Returning FALSE means the message is not answered, so the reply is never used.
  if (!from_our_origin(binding->web_view) || !jsc_value_is_string(value)) return FALSE;
  gchar* raw = jsc_value_to_string(value);
  // Parsing without exceptions yields a discarded value on bad text. That value is not an object,
  // so the check below drops it.
  nlohmann::json message = nlohmann::json::parse(raw, raw + strlen(raw), nullptr, false);
  g_free(raw);
  // Only the injected script knows the key: anything else did not come from it.
  // (A key of another type must not throw: the page chooses what it posts.)
  const auto key = message.is_object() ? message.find("key") : message.end();
  if (!message.is_object() || key == message.end() || !key->is_string() ||
      key->get_ref<const std::string&>() != binding->app->bridge_key() ||
      !message.contains("name") || !message["name"].is_string()) {
    return FALSE;
  }
  // The lambda holds its own references to the reply and the context; `deliver_on_main` takes them
  // over when the channel answers.
  JSCContext* js_context = jsc_value_get_context(value);
  std::string name = message["name"].get<std::string>();
  auto channel = std::make_shared<AnswerChannel>(
      name, [reply = webkit_script_message_reply_ref(reply),
             js_context = JSC_CONTEXT(g_object_ref(js_context))](bool ok, nlohmann::json payload) {
        deliver_on_main(reply, js_context, ok, payload);
      });
  // Moved, not copied: a copy recurses once per level of the page's value.
  nlohmann::json args = message.contains("args") ? std::move(message["args"]) : nlohmann::json::object();
  // Deeply nested arguments are rejected through the same channel before routing, so the page
  // still gets an error answer.
  if (json_value_nested_deeper_than(args)) {
    channel->reject(fmt::format("the arguments of command {} are nested more than {} levels deep",
                                name, MAX_JSON_NESTING));
    // TRUE tells WebKit the reply is, or will be, answered.
    return TRUE;
  }
  binding->app->route(Invocation(std::move(name), std::move(args), binding->window_label, std::move(channel)));
  return TRUE;
}

}  // namespace

// The key is placed verbatim between double quotes in the script, so it must contain no quote,
// backslash or line break. The run's key is lowercase hex.
std::string bridge_script(const std::string& key) {
  // The key stays in this closure and never passes through anything the page
  // can replace: every function used on the message text is taken here, at
  // injection, and the text is cleaned before the key is added.
  return R"JS((function () {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.)JS" + std::string(HANDLER_NAME) + R"JS(;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseOf = Promise;
  const replaceMatches = Function.prototype.call.bind(RegExp.prototype[Symbol.replace]);
  const loneSurrogate = /(?<=(?:^|[^\\])(?:\\\\)*)\\ud[89a-f][0-9a-f]{2}/gi;
  const key = ")JS" + key + R"JS(";
  // JSON.stringify writes a lone surrogate as a \uD8xx escape that no UTF-8
  // reader accepts (the call would never settle); send U+FFFD instead.
  function pageJson(value) {
    const text = replaceMatches(loneSurrogate, stringify(value), "\\ufffd");
    if (typeof text !== "string") throw new TypeError("the arguments cannot be sent");
    return text;
  }
  function invoke(name, args) {
    return new PromiseOf(function (resolve, reject) {
      if (typeof name !== "string") { reject("command name must be a string"); return; }
      let nameText, argsText;
      try {
        nameText = pageJson(name);
        argsText = pageJson(args === undefined || args === null ? {} : args);
      } catch (error) { reject(String(error)); return; }
      post('{"key":"' + key + '","name":' + nameText + ',"args":' + argsText + "}").then(function (text) {
        const answer = parse(text);
        if (answer.ok) resolve(answer.value); else reject(answer.error);
      }, function (error) { reject(String(error)); });
    });
  }
  Object.defineProperty(window, "__KAVELUND_BRIDGE__", {
    value: Object.freeze({ invoke: invoke }), writable: false, configurable: false, enumerable: false
  });
})();
)JS";
}

void install_command_bridge(GtkApp& app, WebKitUserContentManager* manager, WebKitWebView* web_view,
                            const std::string& window_label) {
  std::string origin_pattern = std::string(ASSET_ORIGIN) + "/*";
  const gchar* allow_list[] = {origin_pattern.c_str(), nullptr};
  auto add_script = [&](const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
  };
  // The bridge script is added before any plug-in script.
  add_script(bridge_script(app.bridge_key()));
  for (const Plugin& plugin : app.plugins()) {
    if (!plugin.page_script.empty()) add_script(plugin.page_script);
  }

  // The binding lives as long as the signal connection; its closure's destroy notify deletes it.
  auto* binding = new BridgeBinding{&app, web_view, window_label};
  g_signal_connect_data(manager, "script-message-with-reply-received::kavelund", G_CALLBACK(on_message),
                        binding, [](gpointer data, GClosure*) { delete static_cast<BridgeBinding*>(data); },
                        GConnectFlags(0));
  // A null world name means the page's default script world, where the bridge script runs.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, HANDLER_NAME, nullptr);
}

}  // namespace kav::wv::gtk
