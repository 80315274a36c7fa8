/*
 * Adds an opt-in benchmark hook to a web view, driven by two environment variables.
 * `install_bench_hook` reads the script named by the script variable through `bench_script_at`,
 * injects it at document start, and registers the `kavelundBench` message handler. Each posted
 * value is printed to standard error by `on_bench_message`. `report_draws_if_asked` is meant to be
 * called only after a successful install; it hooks the view's draw signal so `on_draw` prints the
 * clip rectangles on the same stream.
 */
#include "platform/webview/gtk/bench_hook.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

namespace kav::wv::gtk {
namespace {

// This must match the detail in the "script-message-received::kavelundBench" signal name below.
constexpr const char* HANDLER_NAME = "kavelundBench";

void on_bench_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // This converts any JavaScript value to text, so posted numbers or objects are printed too, not
  // only strings.
  gchar* text = jsc_value_to_string(value);
  std::fprintf(stderr, "kavelund-bench %s\n", text);
  std::fflush(stderr);
  g_free(text);
}

// The web view's draw handler runs over the region WebKit marked as changed:
// its clip rectangles are what the page's last frames repainted.
gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer) {
  // When the clip cannot be expressed as rectangles, the status is not success and an empty list
  // "[]" is printed.
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  std::string rects;
  if (list->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      char one[96];
      // Each rectangle after the first gets a leading comma. For example, a full repaint of an
      // 800×600 view prints "[0,0,800,600]".
      std::snprintf(one, sizeof one, "%s[%.0f,%.0f,%.0f,%.0f]", i == 0 ? "" : ",", r.x, r.y, r.width,
                    r.height);
      rects += one;
    }
  }
  cairo_rectangle_list_destroy(list);
  std::fprintf(stderr, "kavelund-bench {\"event\":\"draw\",\"rects\":[%s]}\n", rects.c_str());
  std::fflush(stderr);
  // FALSE lets the web view's own draw handler run after this one.
  return FALSE;
}

}  // namespace

std::optional<std::string> bench_script_at(const char* path) {
  // An unset or empty variable gives nothing, silently; only a read failure is reported.
  if (path == nullptr || *path == '\0') return std::nullopt;
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path, &contents, &length, &error)) {
    std::fprintf(stderr, "%s: %s\n", BENCH_SCRIPT_VARIABLE, error->message);
    g_error_free(error);
    return std::nullopt;
  }
  // The copy uses `length`, so the file's bytes are kept whole, including any embedded NULs.
  std::string script(contents, length);
  g_free(contents);
  return script;
}

bool install_bench_hook(WebKitUserContentManager* manager) {
  std::optional<std::string> source = bench_script_at(std::getenv(BENCH_SCRIPT_VARIABLE));
  if (!source) return false;
  WebKitUserScript* script =
      webkit_user_script_new(source->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  // The handler is connected before the name is registered, so the first message already finds it.
  g_signal_connect(manager, "script-message-received::kavelundBench", G_CALLBACK(on_bench_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(manager, HANDLER_NAME);
  return true;
}

void report_draws_if_asked(WebKitWebView* view) {
  const char* value = std::getenv(BENCH_DRAWS_VARIABLE);
  // Only the exact value "1" turns draw reporting on; "true" or "yes" do not.
  if (value == nullptr || std::string_view(value) != "1") return;
  g_signal_connect(view, "draw", G_CALLBACK(on_draw), nullptr);
}

}  // namespace kav::wv::gtk
