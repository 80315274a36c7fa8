// The baseline for start-up figures: a bare GTK 3 window with one WebKitGTK
// web view that loads one small page from a custom scheme, nothing else.
//   webview_baseline            the built-in small page
//   webview_baseline <folder>   <folder>/index.html, with the files beside it
// It takes the program's opt-in benchmark script hook (KAVELUND_BENCH_SCRIPT)
// so that both report their first paint the same way.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

#include "platform/webview/gtk/bench_hook.hpp"

namespace {

// The same page as small_page/index.html, which the program variant embeds.
constexpr const char* PAGE =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>baseline</title></head>"
    "<body style=\"font-family:sans-serif\"><h1>Baseline</h1><p>One small embedded page.</p></body></html>";

const char* content_type_of(const std::string& path) {
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".woff2")) return "font/woff2";
  return "text/html";
}

void serve(WebKitURISchemeRequest* request, gpointer folder) {
  if (folder == nullptr) {
    GInputStream* stream = g_memory_input_stream_new_from_data(PAGE, static_cast<gssize>(std::strlen(PAGE)), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(PAGE)), "text/html");
    g_object_unref(stream);
    return;
  }
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  gchar* file = g_build_filename(static_cast<const char*>(folder), path.c_str(), nullptr);
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (path.find("..") != std::string::npos || !g_file_get_contents(file, &contents, &length, &error)) {
    if (!error) error = g_error_new_literal(G_FILE_ERROR, G_FILE_ERROR_NOENT, "not served");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  } else {
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(length), content_type_of(path));
    g_object_unref(stream);
  }
  g_free(file);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "baseline", serve, argc > 1 ? argv[1] : nullptr, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "webview baseline");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  kav::wv::gtk::install_bench_hook(content);
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "baseline://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
